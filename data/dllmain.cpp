#include <windows.h>

#include "tz455dat.h"
#include "tzexport.h"

// The data module keeps no state of its own: every table is constant.
TZ_EXPORT BOOL WINAPI DllMain(HINSTANCE, DWORD, LPVOID) {
    return TRUE;
}
