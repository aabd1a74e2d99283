// Stand-in for the interface module in the test printers of Wine's spooler, which asks the
// driver's interface module for its document properties while it adds a printer. The tests
// call the real interface module's entry points themselves.
#include <windows.h>

#include "tzexport.h"

TZ_EXPORT LONG WINAPI DrvDocumentPropertySheets(LPVOID, LPARAM) {
    return -1;
}

TZ_EXPORT BOOL WINAPI DllMain(HINSTANCE, DWORD, LPVOID) {
    return TRUE;
}
