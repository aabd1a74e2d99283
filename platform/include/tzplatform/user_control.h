// Inspection of the native user services for tests: the message boxes shown so far. There is
// no display natively; every box is recorded and answered as if its first button (OK, Yes)
// was pressed.
#pragma once

#include <windows.h>

#include <string>
#include <vector>

namespace tzuser {

using Text = std::basic_string<WCHAR>;

struct MessageBoxRecord {
    HWND owner = nullptr;
    Text text;
    Text caption;
    bool has_caption = false; // false for a null caption
    UINT type = 0;
};

// The boxes shown since the last clear, oldest first.
std::vector<MessageBoxRecord> MessageBoxes();
void ClearMessageBoxes();

} // namespace tzuser
