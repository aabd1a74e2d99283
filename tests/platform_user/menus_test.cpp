// Popup menus without a display: the items a shown menu offers, the test's choice and where
// it goes, and a right click that asks a dialog for its context menu.
#include <gtest/gtest.h>

#include <windows.h>

#include <tzplatform/dialog_control.h>

#include <vector>

namespace tzuser {
namespace {

// What the dialog heard: WM_COMMAND ids and the windows WM_CONTEXTMENU named.
struct Heard {
    // Filled by Record through a pointer kept in the dialog, so it must live longer than the
    // window. The fixture holds it as a member and destroys the window in TearDown.
    std::vector<int> commands;
    std::vector<HWND> contextMenus;
    POINT at{};
};

// The Heard pointer arrives as the creation parameter and is stored on WM_INITDIALOG. Before that
// the slot reads as null, and messages such as WM_SETFONT may come earlier, so the default branch
// must not touch heard.
INT_PTR CALLBACK Record(HWND dialog, UINT message, WPARAM wparam, LPARAM lparam) {
    auto* heard = reinterpret_cast<Heard*>(GetWindowLongPtrW(dialog, DWLP_USER));
    switch (message) {
    case WM_INITDIALOG:
        SetWindowLongPtrW(dialog, DWLP_USER, lparam);
        return TRUE;
    case WM_COMMAND:
        // The low word is the id; the notification code in the high word is dropped.
        heard->commands.push_back(LOWORD(wparam));
        return TRUE;
    case WM_CONTEXTMENU:
        heard->contextMenus.push_back(reinterpret_cast<HWND>(wparam));
        // Screen coordinates can be negative, as on a monitor left of the primary one. The cast to
        // SHORT keeps the sign that LOWORD and HIWORD lose.
        heard->at = {static_cast<SHORT>(LOWORD(lparam)), static_cast<SHORT>(HIWORD(lparam))};
        return TRUE;
    default:
        return FALSE;
    }
}

class Menus : public testing::Test {
protected:
    // Builds one dialog and a menu with a plain, a separator, a greyed and a checked item. A
    // failed ASSERT here makes googletest skip the test body.
    void SetUp() override {
        dialog = CreateDialogParamW(nullptr, MAKEINTRESOURCEW(200), nullptr, Record,
                                    reinterpret_cast<LPARAM>(&heard));
        ASSERT_NE(dialog, nullptr);
        menu = CreatePopupMenu();
        ASSERT_NE(menu, nullptr);
        ASSERT_TRUE(AppendMenuW(menu, MF_STRING, 41, u"Top"));
        ASSERT_TRUE(AppendMenuW(menu, MF_SEPARATOR, 0, nullptr));
        ASSERT_TRUE(AppendMenuW(menu, MF_STRING | MF_GRAYED, 42, u"Remove"));
        ASSERT_TRUE(AppendMenuW(menu, MF_STRING | MF_CHECKED, 43, u"Help(&W)"));
    }
    void TearDown() override {
        // The menu belongs to no window, so destroying the dialog would not free it.
        DestroyMenu(menu);
        DestroyWindow(dialog);
        ClearScripts();
    }
    // Shows the menu with the test's choice; the answer of TrackPopupMenu.
    BOOL Show(UINT choice, UINT flags = TPM_LEFTALIGN | TPM_RIGHTBUTTON) {
        PushMenuChoice([this, choice](const MenuRecord& shown) {
            seen = shown;
            return choice;
        });
        return TrackPopupMenu(menu, flags, 30, 40, 0, dialog, nullptr);
    }
    Heard heard;
    HWND dialog = nullptr;
    HMENU menu = nullptr;
    MenuRecord seen;
};

TEST_F(Menus, AShownMenuOffersItsItems) {
    // True although nothing was chosen: without TPM_RETURNCMD the answer tells only that the menu
    // was shown.
    EXPECT_TRUE(Show(0));
    EXPECT_EQ(seen.owner, dialog);
    EXPECT_EQ(seen.at.x, 30);
    EXPECT_EQ(seen.at.y, 40);
    // The fields after the id are separator, enabled and checked. The separator counts as an
    // enabled item with no text, and the ampersand stays in the label.
    std::vector<MenuItemRecord> items = {
        {u"Top", 41, false, true, false},
        {u"", 0, true, true, false},
        {u"Remove", 42, false, false, false},
        {u"Help(&W)", 43, false, true, true},
    };
    EXPECT_EQ(seen.items, items);
    EXPECT_EQ(GetMenuItemCount(menu), 4);
}

TEST_F(Menus, TheChoiceGoesToTheOwnerOrIsTheAnswer) {
    struct Case {
        const char* what;
        UINT choice;
        UINT flags;
        BOOL answer;
        std::vector<int> commands;
    };
    // Without TPM_RETURNCMD the answer is TRUE whatever was picked, and the id goes to the owner
    // as WM_COMMAND. With it the id is the answer and the owner hears nothing. A greyed or unknown
    // id counts as no choice either way.
    const Case cases[] = {
        {"an item", 41, 0, TRUE, {41}},
        {"outside", 0, 0, TRUE, {}},
        {"a greyed item", 42, 0, TRUE, {}},
        {"no such item", 99, 0, TRUE, {}},
        {"returned", 43, TPM_RETURNCMD, 43, {}},
        {"greyed, returned", 42, TPM_RETURNCMD, 0, {}},
        {"no notification", 41, TPM_NONOTIFY, TRUE, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        heard.commands.clear();
        EXPECT_EQ(Show(c.choice, c.flags), c.answer);
        EXPECT_EQ(heard.commands, c.commands);
    }
    heard.commands.clear();
    EXPECT_EQ(TrackPopupMenuEx(menu, TPM_RETURNCMD, 0, 0, dialog, nullptr), 0)
        << "no choice waiting: dismissed";
}

TEST_F(Menus, ItemsCanBeEnabledAndGreyed) {
    // The result is the item's previous state, or -1 when there is no such item. Position 0 is
    // "Top", id 41, so the two calls swap which of 41 and 42 can be chosen below.
    EXPECT_EQ(EnableMenuItem(menu, 42, MF_ENABLED), MF_GRAYED);
    EXPECT_EQ(EnableMenuItem(menu, 0, MF_BYPOSITION | MF_GRAYED), MF_ENABLED);
    EXPECT_EQ(EnableMenuItem(menu, 99, MF_GRAYED), -1);
    EXPECT_EQ(Show(42, TPM_RETURNCMD), 42);
    EXPECT_EQ(Show(41, TPM_RETURNCMD), 0);
}

TEST_F(Menus, BadHandlesAndItemsAreRefused) {
    HMENU other = CreatePopupMenu();
    ASSERT_TRUE(DestroyMenu(other));
    EXPECT_FALSE(DestroyMenu(other));
    EXPECT_EQ(GetLastError(), DWORD(ERROR_INVALID_MENU_HANDLE));
    EXPECT_FALSE(AppendMenuW(other, MF_STRING, 1, u"gone"));
    EXPECT_EQ(GetMenuItemCount(other), -1);
    EXPECT_FALSE(TrackPopupMenu(other, 0, 0, 0, 0, dialog, nullptr));
    // With MF_POPUP the id argument is read as a submenu handle, and this one has been destroyed.
    EXPECT_FALSE(AppendMenuW(menu, MF_POPUP, reinterpret_cast<UINT_PTR>(other), u"More"));
    EXPECT_FALSE(AppendMenuW(menu, MF_STRING, 5, nullptr));
    // The address of an ordinary object stands where a window handle belongs.
    EXPECT_FALSE(TrackPopupMenu(menu, 0, 0, 0, 0, reinterpret_cast<HWND>(&heard), nullptr));
    EXPECT_EQ(GetLastError(), DWORD(ERROR_INVALID_WINDOW_HANDLE));
}

TEST_F(Menus, ARightClickAsksTheDialogForItsContextMenu) {
    ASSERT_TRUE(RightClick(dialog, 306));
    ASSERT_EQ(heard.contextMenus.size(), 1u);
    EXPECT_EQ(heard.contextMenus[0], GetDlgItem(dialog, 306));
    // The list box lies at 110, 40, 100 by 40 in the dialog at 10, 20.
    RECT screen{};
    ASSERT_TRUE(GetWindowRect(GetDlgItem(dialog, 306), &screen));
    // Dialog origin plus control offset: 10 + 110 = 120 and 20 + 40 = 60. The size of 100 by 40
    // gives the other two edges.
    EXPECT_EQ(screen.left, 120);
    EXPECT_EQ(screen.top, 60);
    EXPECT_EQ(screen.right, 220);
    EXPECT_EQ(screen.bottom, 100);
    // The click falls in the middle of the control: (120 + 220) / 2 = 170 and (60 + 100) / 2 = 80.
    EXPECT_EQ(heard.at.x, 170);
    EXPECT_EQ(heard.at.y, 80);
    EXPECT_FALSE(RightClick(dialog, 312)) << "disabled";
    EXPECT_FALSE(RightClick(dialog, 313)) << "hidden";
    EXPECT_FALSE(RightClick(dialog, 999));
    // The three refused clicks sent no message.
    EXPECT_EQ(heard.contextMenus.size(), 1u);
}

} // namespace
} // namespace tzuser
