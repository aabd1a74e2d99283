// HTML Help, loaded on the first request and kept for the life of the process.
#pragma once

#include <windows.h>

namespace tzui {

// Shows the help file's topic `context`: the help window, or null when HTML Help cannot be
// loaded. After one failure to load it, every request answers null at once.
HWND ShowHelp(HWND owner, LPCWSTR help_file, DWORD context);

} // namespace tzui
