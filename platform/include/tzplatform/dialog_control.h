// Dialogs and property sheets without a display, for tests: scripts that act on a modal
// dialog or a sheet while it is open, and what a user does and sees on its controls. Nothing
// of this exists on Windows.
#pragma once

#include <windows.h>

#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace tzuser {

using Text = std::basic_string<WCHAR>;

// Each modal dialog (DialogBoxParamW) and each property sheet (PropertySheetW) takes the
// oldest script waiting for its kind and runs it once it has started; one without a script,
// or left open by its script, is closed as with Cancel.
using Script = std::function<void(HWND window)>;
void PushModalScript(Script script);
void PushSheetScript(Script script);
// Drops every script, menu choice and file answer still waiting.
void ClearScripts();

// Popup menus (TrackPopupMenu): each takes the oldest choice waiting; one without a choice is
// dismissed. A choice answers the command of the item clicked, or 0 for a click outside; a
// separator or a disabled item cannot be clicked, so choosing one dismisses the menu.
struct MenuItemRecord {
    Text text;
    UINT id = 0;
    bool separator = false;
    bool enabled = true;
    bool checked = false;
    bool operator==(const MenuItemRecord&) const = default;
};
struct MenuRecord {
    HWND owner = nullptr;
    POINT at{};
    std::vector<MenuItemRecord> items;
};
using MenuChoice = std::function<UINT(const MenuRecord& menu)>;
void PushMenuChoice(MenuChoice choice);

// The file dialogs (GetOpenFileNameW, GetSaveFileNameW): each takes the oldest answer
// waiting; one without an answer is cancelled. An answer is the name the user enters, or
// nothing for Cancel. A name without an extension gets the default one; a missing file the
// dialog requires (OFN_FILEMUSTEXIST) is refused and the next answer asked for; an existing
// file to be overwritten (OFN_OVERWRITEPROMPT) is confirmed.
struct FileFilter {
    Text text;
    Text pattern;
    bool operator==(const FileFilter&) const = default;
};
struct FileDialogRecord {
    bool save = false;
    HWND owner = nullptr;
    Text title;
    std::vector<FileFilter> filters;
    DWORD filterIndex = 0;
    Text defaultExtension;
    DWORD flags = 0;
    DWORD capacity = 0; // nMaxFile
    Text initialName;
};
using FileAnswer = std::function<std::optional<Text>(const FileDialogRecord& dialog)>;
void PushFileAnswer(FileAnswer answer);

// What a user does. Each fails (false) when the control is missing, hidden or disabled.
// A button click: check boxes and radio buttons change, the dialog gets BN_CLICKED.
bool Click(HWND dialog, int id);
// Chooses the item of a list or combo box: LBN_SELCHANGE, or CBN_SELENDOK and CBN_SELCHANGE.
bool Choose(HWND dialog, int id, int index);
bool ChooseText(HWND dialog, int id, const Text& text);
// Gives an edit box the focus and replaces its text: EN_SETFOCUS, EN_CHANGE.
bool Type(HWND dialog, int id, const Text& text);
// A right click on the control: the dialog gets WM_CONTEXTMENU with the control's handle and
// the middle of the control on the screen (GetWindowRect) as the point.
bool RightClick(HWND dialog, int id);
// Moves the focus to the control (an edit box that loses it sends EN_KILLFOCUS).
bool FocusOn(HWND dialog, int id);
// Drags a trackbar to a position (limited to its range): WM_HSCROLL (WM_VSCROLL when
// vertical) with TB_THUMBPOSITION, then TB_ENDTRACK.
bool Slide(HWND dialog, int id, LONG position);
// Clicks an up-down control's arrows `steps` times (negative: down): the position moves
// within the range, the buddy shows it, WM_VSCROLL (WM_HSCROLL when horizontal) with
// SB_THUMBPOSITION for each step that moved it, then SB_ENDSCROLL.
bool Spin(HWND dialog, int id, int steps);

// What a user sees.
struct ItemRecord {
    Text text;
    LPARAM data = 0;
    bool operator==(const ItemRecord&) const = default;
};
struct ControlRecord {
    bool exists = false;
    Text className;
    DWORD style = 0;
    RECT rect{}; // dialog units
    Text text;
    bool enabled = false;
    bool visible = false;
    UINT check = 0;
    std::vector<ItemRecord> items;
    int selection = -1;
    LONG low = 0;
    LONG high = 0;
    LONG position = 0;
    int redraws = 0; // InvalidateRect calls
};
ControlRecord Control(HWND dialog, int id);
// The ids of a dialog's controls in template order.
std::vector<int> ControlIds(HWND dialog);
// The dialog's frame in dialog units.
RECT DialogRect(HWND dialog);

// Property sheets: the pages in order, each null until first shown.
std::vector<HWND> SheetPages(HWND sheet);
// Shows the page (PSN_KILLACTIVE to the current one, which may refuse; the page is created on
// first showing; PSN_SETACTIVE); its window, null when refused or not made.
HWND ShowPage(HWND sheet, int index);
// OK: PSN_KILLACTIVE to the current page, PSN_APPLY to every page made; false when a page
// refuses, the sheet then stays open.
bool PressOk(HWND sheet);
// Cancel: PSN_QUERYCANCEL to the current page, PSN_RESET to every page made; false when the
// page refuses.
bool PressCancel(HWND sheet);
// Whether a page has told the sheet of a change (PSM_CHANGED).
bool SheetChanged(HWND sheet);

} // namespace tzuser
