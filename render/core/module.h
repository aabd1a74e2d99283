// Process-wide state of the render module: its own handle.
#pragma once

#include <windows.h>

namespace tzrender {

// The module's own handle, set at process attach; its string table names the data module's
// entry points.
HINSTANCE ModuleHandle();
void SetModuleHandle(HINSTANCE module);

} // namespace tzrender
