// A DLL that imports the one system function named by TZ_PROBE_IMPORT, for the tests of the
// modules' import check.
#include <windows.h>

#include <malloc.h>

using AnyFunction = void (*)();

extern "C" __declspec(dllexport) AnyFunction TzProbe() {
    return reinterpret_cast<AnyFunction>(&TZ_PROBE_IMPORT);
}
