// Controls of the native platform for tests and the tool: injected allocation failures, the
// ANSI code page, and the contents of the registry store. Nothing of this exists on Windows.
#pragma once

#include <windows.h>

extern "C" {

// Allocations are the calls of GlobalAlloc and GlobalReAlloc. A failing allocation returns
// null with ERROR_NOT_ENOUGH_MEMORY and leaves the caller's block untouched.
// The nth allocation from now fails (1: the next one), once; 0 cancels.
void TzControlFailAllocation(DWORD nth);
// Every allocation of more than this many bytes fails; 0 cancels.
void TzControlFailAllocationsAbove(SIZE_T bytes);
void TzControlResetAllocationFailures(void);
// Allocations attempted (failed ones included) since the last reset.
DWORD TzControlAllocationCount(void);
// Global memory blocks allocated and not yet freed.
SIZE_T TzControlLiveBlocks(void);

// The ANSI code page behind CP_ACP: 1252 (the default) or 932. Other values are refused.
BOOL TzControlSetAnsiCodePage(UINT codePage);

// Registry store. Setting a value creates its key and the keys above it; names of keys and
// values compare without regard to case. FALSE for an unknown root or a null key.
BOOL TzControlRegistrySetValue(HKEY root, LPCWSTR key, LPCWSTR name, DWORD type, LPCVOID data,
                               DWORD size);
// REG_SZ with its terminator.
BOOL TzControlRegistrySetString(HKEY root, LPCWSTR key, LPCWSTR name, LPCWSTR value);
BOOL TzControlRegistrySetDword(HKEY root, LPCWSTR key, LPCWSTR name, DWORD value);
void TzControlRegistryClear(void);

// The command line of the last WinExec call; empty before the first.
LPCSTR TzControlLastProgram(void);

// Allocation failures, code page and registry store back to their defaults.
void TzControlReset(void);
}
