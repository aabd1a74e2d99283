// Popup menus without a display: their items, and the test's choice when one is shown
// (tzplatform/dialog_control.h).
#include "window.h"

#include "scripts.h"

#include <map>
#include <memory>

namespace tzuser {
namespace {

struct Menu {
    std::vector<MenuItemRecord> items;
};

// Menus by handle; an HMENU is the address of its record. Never destroyed: modules may still
// call it while the process exits.
using Menus = std::map<const Menu*, std::unique_ptr<Menu>>;
Menus& TheMenus() {
    static auto* menus = new Menus;
    return *menus;
}

Menu* FindMenu(HMENU handle) {
    Menus& menus = TheMenus();
    auto found = menus.find(reinterpret_cast<const Menu*>(handle));
    if (found == menus.end()) {
        SetLastError(ERROR_INVALID_MENU_HANDLE);
        return nullptr;
    }
    return found->second.get();
}

MenuItemRecord* FindItem(Menu& menu, UINT item, UINT flags) {
    if ((flags & MF_BYPOSITION) != 0) {
        return item < menu.items.size() ? &menu.items[item] : nullptr;
    }
    for (MenuItemRecord& record : menu.items) {
        if (!record.separator && record.id == item) {
            return &record;
        }
    }
    return nullptr;
}

// The command the test chose, 0 when it clicked outside or on what cannot be clicked.
UINT ChosenCommand(const Menu& menu, HWND owner, int x, int y) {
    MenuRecord shown{owner, {x, y}, menu.items};
    UINT command = ChooseFromMenu(shown);
    for (const MenuItemRecord& item : shown.items) {
        if (command != 0 && !item.separator && item.id == command) {
            return item.enabled ? command : 0;
        }
    }
    return 0;
}

} // namespace
} // namespace tzuser

extern "C" HMENU WINAPI CreatePopupMenu(void) {
    auto menu = std::make_unique<tzuser::Menu>();
    const tzuser::Menu* record = menu.get();
    tzuser::TheMenus().emplace(record, std::move(menu));
    return reinterpret_cast<HMENU>(const_cast<tzuser::Menu*>(record));
}

extern "C" BOOL WINAPI DestroyMenu(HMENU handle) {
    tzuser::Menus& menus = tzuser::TheMenus();
    auto found = menus.find(reinterpret_cast<const tzuser::Menu*>(handle));
    if (found == menus.end()) {
        SetLastError(ERROR_INVALID_MENU_HANDLE);
        return FALSE;
    }
    menus.erase(found);
    return TRUE;
}

// Text items and separators; a submenu (MF_POPUP) is not supported.
extern "C" BOOL WINAPI AppendMenuW(HMENU handle, UINT flags, UINT_PTR id, LPCWSTR text) {
    tzuser::Menu* menu = tzuser::FindMenu(handle);
    if (menu == nullptr) {
        return FALSE;
    }
    bool separator = (flags & MF_SEPARATOR) != 0;
    if ((flags & MF_POPUP) != 0 || (!separator && text == nullptr)) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    tzuser::MenuItemRecord item;
    item.separator = separator;
    item.id = separator ? 0 : static_cast<UINT>(id);
    item.text = separator ? tzuser::Text() : tzuser::Text(text);
    item.enabled = (flags & (MF_GRAYED | MF_DISABLED)) == 0;
    item.checked = (flags & MF_CHECKED) != 0;
    menu->items.push_back(std::move(item));
    return TRUE;
}

extern "C" BOOL WINAPI EnableMenuItem(HMENU handle, UINT item, UINT flags) {
    tzuser::Menu* menu = tzuser::FindMenu(handle);
    tzuser::MenuItemRecord* record =
        menu != nullptr ? tzuser::FindItem(*menu, item, flags) : nullptr;
    if (record == nullptr) {
        return -1;
    }
    BOOL previous = record->enabled ? MF_ENABLED : MF_GRAYED;
    record->enabled = (flags & (MF_GRAYED | MF_DISABLED)) == 0;
    return previous;
}

extern "C" int WINAPI GetMenuItemCount(HMENU handle) {
    tzuser::Menu* menu = tzuser::FindMenu(handle);
    return menu != nullptr ? static_cast<int>(menu->items.size()) : -1;
}

// With TPM_RETURNCMD the answer is the command chosen (0 for none); otherwise the owner gets
// it as WM_COMMAND, unless TPM_NONOTIFY, and the answer is TRUE.
extern "C" BOOL WINAPI TrackPopupMenuEx(HMENU handle, UINT flags, int x, int y, HWND owner,
                                        LPTPMPARAMS) {
    tzuser::Menu* menu = tzuser::FindMenu(handle);
    if (menu == nullptr) {
        return FALSE;
    }
    if (tzuser::Find(owner) == nullptr) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return FALSE;
    }
    UINT command = tzuser::ChosenCommand(*menu, owner, x, y);
    if ((flags & TPM_RETURNCMD) != 0) {
        return static_cast<BOOL>(command);
    }
    if (command != 0 && (flags & TPM_NONOTIFY) == 0) {
        SendMessageW(owner, WM_COMMAND, MAKEWPARAM(command, 0), 0);
    }
    return TRUE;
}

extern "C" BOOL WINAPI TrackPopupMenu(HMENU handle, UINT flags, int x, int y, int, HWND owner,
                                      const RECT*) {
    return TrackPopupMenuEx(handle, flags, x, y, owner, nullptr);
}
