#include <windows.h>

#include "core/module.h"
#include "tzdataaccess/client.h"
#include "tzexport.h"

// The module handle keys this module's string table, which names the data module's entries;
// the data-module client's lock lives from process attach to detach, and the detach unloads
// the data module and forgets its path.
TZ_EXPORT BOOL WINAPI DllMain(HINSTANCE module, DWORD reason, LPVOID) {
    switch (reason) {
    case DLL_PROCESS_ATTACH:
        tzui::SetModule(module);
        tzaccess::Start(module);
        DisableThreadLibraryCalls(module);
        break;
    case DLL_PROCESS_DETACH:
        tzaccess::Stop();
        break;
    default:
        break;
    }
    return TRUE;
}
