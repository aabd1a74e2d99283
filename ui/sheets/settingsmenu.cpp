#include "sheets/settingsmenu.h"

#include "sheets/settings.h"

#include <advancedids.rh>

namespace tzui {
namespace {

constexpr UINT kFirstText = 15909;
constexpr UINT kSeparator = 0;
constexpr int kFromKeyboard = -1; // both coordinates of WM_CONTEXTMENU's point

// In menu order, a separator where the command is 0; the texts follow each other.
constexpr UINT kItems[] = {IDC_ADV_TOP, IDC_ADV_UP,     IDC_ADV_DOWN, IDC_ADV_BOTTOM,
                           kSeparator,  IDC_ADV_REMOVE, kSeparator,   kSettingsMenuHelp};

} // namespace

UINT ChooseFromSettingsMenu(HWND dialog, HWND list, LPARAM point, bool removable) {
    HMENU menu = CreatePopupMenu();
    if (menu == nullptr) {
        return 0;
    }
    UINT text = kFirstText;
    bool built = true;
    for (UINT command : kItems) {
        if (command == kSeparator) {
            built = built && AppendMenuW(menu, MF_SEPARATOR, 0, nullptr);
            continue;
        }
        UINT state = command == IDC_ADV_REMOVE && !removable ? MF_GRAYED : MF_ENABLED;
        built = built && AppendMenuW(menu, MF_STRING | state, command, LoadText(text++).c_str());
    }
    // The point's coordinates are signed: a second screen may lie left of or above the first.
    int x = static_cast<SHORT>(LOWORD(point));
    int y = static_cast<SHORT>(HIWORD(point));
    RECT corner{};
    if (x == kFromKeyboard && y == kFromKeyboard && GetWindowRect(list, &corner)) {
        x = corner.left;
        y = corner.top;
    }
    UINT command = built ? static_cast<UINT>(
                               TrackPopupMenu(menu, TPM_LEFTALIGN | TPM_RIGHTBUTTON | TPM_RETURNCMD,
                                              x, y, 0, dialog, nullptr))
                         : 0;
    DestroyMenu(menu);
    return command;
}

} // namespace tzui
