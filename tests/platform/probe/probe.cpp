// A module for the loader and resource tests: it reports its process attach and detach to the
// probe log and reads one of its own strings while attaching.
#include <windows.h>

#include "probelog.h"
#include "tzexport.h"

TZ_EXPORT BOOL WINAPI DllMain(HINSTANCE module, DWORD reason, LPVOID) {
    WCHAR text[16];
    int length = reason == DLL_PROCESS_ATTACH ? LoadStringW(module, 16, text, 16) : 0;
    ProbeLogRecord(reason, module, length);
    return reason == DLL_PROCESS_ATTACH && ProbeLogAttachRefused() ? FALSE : TRUE;
}

TZ_EXPORT int ProbeAnswer(void) {
    return 42;
}
