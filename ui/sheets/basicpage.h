// The Basic page (dialog 100): media type, size and source, plot direction and rotation, the
// registered setting in force, the preview and the output-setting summary.
#pragma once

#include <windows.h>

namespace tzui {

INT_PTR CALLBACK BasicPageProc(HWND page, UINT message, WPARAM wparam, LPARAM lparam);

} // namespace tzui
