// The context menu of the Advanced dialog's list of registered settings: move the selected
// setting to the top, up, down or to the bottom, remove it, or open the list's help.
#pragma once

#include <windows.h>

namespace tzui {

// The menu's help item; the others carry the commands of the dialog's controls.
constexpr UINT kSettingsMenuHelp = 8047;

// Shows the menu over the dialog at the screen point of WM_CONTEXTMENU, or at the list's corner
// when the keyboard asked for it; the command chosen, 0 for none. "Remove" is greyed unless
// `removable`.
UINT ChooseFromSettingsMenu(HWND dialog, HWND list, LPARAM point, bool removable);

} // namespace tzui
