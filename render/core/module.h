// Process-wide state of the render module: its own handle and the driver lock.
#pragma once

#include <windows.h>

namespace tzrender {

// The module's own handle, set at process attach; its string table names the data module's
// entry points.
HINSTANCE ModuleHandle();
void SetModuleHandle(HINSTANCE module);

// Serialises every call into the data module; alive from DrvEnableDriver to DrvDisableDriver.
void InitDriverLock();
void DeleteDriverLock();

} // namespace tzrender
