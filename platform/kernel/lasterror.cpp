/*
 * Holds a separate error code per thread, zero until set; reading keeps it.
 */
#include <windows.h>

namespace {
thread_local DWORD t_last_error = 0;
}

extern "C" void WINAPI SetLastError(DWORD code) { t_last_error = code; }

extern "C" DWORD WINAPI GetLastError(void) { return t_last_error; }
