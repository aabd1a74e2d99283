// The Utility page (dialog 103): the plotter's maintenance commands, each sent as a print job
// of its own after the user confirms it.
#pragma once

#include <windows.h>

namespace tzui {

INT_PTR CALLBACK UtilityPageProc(HWND page, UINT message, WPARAM wparam, LPARAM lparam);

} // namespace tzui
