#include <windows.h>

#include "tz455dat.h"
#include "tzexport.h"

namespace {
// The module's handle, from the loader's process attach: every table itself is constant.
HINSTANCE g_module = nullptr;
} // namespace

TZ_EXPORT BOOL WINAPI DllMain(HINSTANCE module, DWORD reason, LPVOID) {
    if (reason == DLL_PROCESS_ATTACH) {
        g_module = module;
    }
    return TRUE;
}
