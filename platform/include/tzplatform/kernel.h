// Kernel services of the native platform: error codes, memory, locks, modules, resources,
// code pages, strings, files and registry reads.
#pragma once

#define ERROR_SUCCESS 0L
#define NO_ERROR 0L
#define ERROR_FILE_NOT_FOUND 2L
#define ERROR_NOT_ENOUGH_MEMORY 8L
#define ERROR_INVALID_PARAMETER 87L
#define ERROR_INSUFFICIENT_BUFFER 122L
#define ERROR_MOD_NOT_FOUND 126L
#define ERROR_PROC_NOT_FOUND 127L
#define ERROR_RESOURCE_NAME_NOT_FOUND 1814L

extern "C" {
void WINAPI SetLastError(DWORD code);
DWORD WINAPI GetLastError(void);
}
