#include <windows.h>

#include "tzexport.h"

namespace {
HINSTANCE g_module;
}

// The module handle keys this module's string table, which names the data module's entries.
TZ_EXPORT BOOL WINAPI DllMain(HINSTANCE module, DWORD reason, LPVOID) {
    if (reason == DLL_PROCESS_ATTACH) {
        g_module = module;
    }
    return TRUE;
}
