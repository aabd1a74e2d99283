#include <windows.h>

#include "core/module.h"
#include "tzdataaccess/client.h"
#include "tzexport.h"

// The module handle keys this module's string table, which names the data module's entries;
// the data-module client's lock lives from process attach to detach. The detach runs under the
// loader lock, so it forgets the data module and its path without taking the client's lock or
// unloading anything.
TZ_EXPORT BOOL WINAPI DllMain(HINSTANCE module, DWORD reason, LPVOID) {
    switch (reason) {
    case DLL_PROCESS_ATTACH:
        tzui::SetModule(module);
        tzaccess::Start(module);
        DisableThreadLibraryCalls(module);
        break;
    case DLL_PROCESS_DETACH:
        tzaccess::StopInDllMain();
        break;
    default:
        break;
    }
    return TRUE;
}
