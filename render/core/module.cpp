#include "module.h"

namespace tzrender {

namespace {

HINSTANCE g_module;
CRITICAL_SECTION g_driverLock;

} // namespace

HINSTANCE ModuleHandle() {
    return g_module;
}

void SetModuleHandle(HINSTANCE module) {
    g_module = module;
}

void InitDriverLock() {
    InitializeCriticalSection(&g_driverLock);
}

void DeleteDriverLock() {
    DeleteCriticalSection(&g_driverLock);
}

} // namespace tzrender
