// The Option page (dialog 102): scaling, mirroring, margins, media top feed, copies,
// auto-connection, the 16-bit compatible mode, rasterising by computer and the reset to the
// driver's defaults, with the Basic page's preview and output-setting summary.
#pragma once

#include <windows.h>

namespace tzui {

INT_PTR CALLBACK OptionPageProc(HWND page, UINT message, WPARAM wparam, LPARAM lparam);

} // namespace tzui
