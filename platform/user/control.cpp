// What a test does and sees on dialogs without a display (tzplatform/dialog_control.h).
#include "window.h"

#include <tzplatform/dialog_control.h>

#include <commctrl.h>

#include <algorithm>

namespace tzuser {
namespace {

// The control a user can reach: present, visible and enabled.
Window* Reachable(HWND dialog, int id) {
    Window* window = Find(dialog);
    Window* control = window != nullptr ? FindChild(*window, id) : nullptr;
    return control != nullptr && control->enabled && IsWindowVisible(HandleOf(control)) ? control
                                                                                        : nullptr;
}

// Tells the parent what a trackbar or up-down control would after a move. The position travels in
// 16 bits, so 70000 arrives as 4464.
void Scroll(Window& control, UINT message, WORD code, LONG position) {
    if (control.parent != nullptr) {
        SendMessageW(HandleOf(control.parent), message,
                     MAKEWPARAM(code, static_cast<WORD>(position)),
                     reinterpret_cast<LPARAM>(HandleOf(&control)));
    }
}

} // namespace

// The focus is moved before ClickButton changes the check state and notifies the parent. False
// means the button could not be reached and nothing was done.
bool Click(HWND dialog, int id) {
    Window* button = Reachable(dialog, id);
    if (button == nullptr || button->kind != Kind::kButton) {
        return false;
    }
    MoveFocus(button);
    ClickButton(*button);
    return true;
}

// LB_SETCURSEL and CB_SETCURSEL only move the selection, so the notifications that a user's choice
// raises are sent by hand afterwards. The index is checked first: 3 in a box of three items is
// refused.
bool Choose(HWND dialog, int id, int index) {
    Window* box = Reachable(dialog, id);
    if (box == nullptr || (box->kind != Kind::kListBox && box->kind != Kind::kComboBox) ||
        index < 0 || index >= static_cast<int>(box->items.size())) {
        return false;
    }
    MoveFocus(box);
    HWND handle = HandleOf(box);
    UINT select = box->kind == Kind::kListBox ? LB_SETCURSEL : CB_SETCURSEL;
    SendMessageW(handle, select, static_cast<WPARAM>(index), 0);
    if (box->kind == Kind::kListBox) {
        NotifyParent(*box, LBN_SELCHANGE);
    } else {
        NotifyParent(*box, CBN_SELENDOK);
        // The CBN_SELENDOK handler may close the dialog and take the box with it, so the handle is
        // looked up again before box is used.
        if (Find(handle) != nullptr) {
            NotifyParent(*box, CBN_SELCHANGE);
        }
    }
    return true;
}

// The text must match exactly, case included, and the first of several equal items is taken.
// Choose then repeats the reachability check and adds the check of the control's kind.
bool ChooseText(HWND dialog, int id, const Text& text) {
    Window* box = Reachable(dialog, id);
    if (box == nullptr) {
        return false;
    }
    auto at = std::find_if(box->items.begin(), box->items.end(),
                           [&text](const ListItem& item) { return item.text == text; });
    return at != box->items.end() &&
           Choose(dialog, id, static_cast<int>(std::distance(box->items.begin(), at)));
}

bool Type(HWND dialog, int id, const Text& text) {
    Window* box = Reachable(dialog, id);
    if (box == nullptr || box->kind != Kind::kEdit) {
        return false;
    }
    MoveFocus(box);
    // The whole text is replaced at once, so the parent gets one EN_CHANGE however long the text
    // is.
    SendMessageW(HandleOf(box), WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text.c_str()));
    return true;
}

bool RightClick(HWND dialog, int id) {
    Window* control = Reachable(dialog, id);
    if (control == nullptr) {
        return false;
    }
    RECT at{};
    GetWindowRect(HandleOf(control), &at);
    // The dialog gets the message, with the control's handle in wparam and the middle of its
    // rectangle as the point: edges 10 and 50 give x = 30.
    SendMessageW(dialog, WM_CONTEXTMENU, reinterpret_cast<WPARAM>(HandleOf(control)),
                 MAKELPARAM((at.left + at.right) / 2, (at.top + at.bottom) / 2));
    return true;
}

bool FocusOn(HWND dialog, int id) {
    Window* control = Reachable(dialog, id);
    if (control == nullptr) {
        return false;
    }
    MoveFocus(control);
    return true;
}

bool Slide(HWND dialog, int id, LONG position) {
    Window* bar = Reachable(dialog, id);
    if (bar == nullptr || bar->kind != Kind::kTrackbar) {
        return false;
    }
    HWND handle = HandleOf(bar);
    SendMessageW(handle, TBM_SETPOS, TRUE, position);
    UINT message = (bar->style & TBS_VERT) != 0 ? WM_VSCROLL : WM_HSCROLL;
    // TBM_SETPOS clamps to the range, so the parent is told the position reached, not the one
    // asked for: 150 on a bar from 0 to 100 reports 100.
    Scroll(*bar, message, TB_THUMBPOSITION, bar->position);
    // The handler of the first message may have destroyed the bar, so the end of the drag is
    // reported only if it is still there.
    if (Find(handle) != nullptr) {
        Scroll(*bar, message, TB_ENDTRACK, bar->position);
    }
    return true;
}

// Moves one unit at a time, with a scroll message for each step that changes the position and one
// SB_ENDSCROLL at the end. A step past the end of the range is clamped and sends no position
// message; with steps 0 only the end is reported.
bool Spin(HWND dialog, int id, int steps) {
    Window* updown = Reachable(dialog, id);
    if (updown == nullptr || updown->kind != Kind::kUpDown) {
        return false;
    }
    HWND handle = HandleOf(updown);
    UINT message = (updown->style & UDS_HORZ) != 0 ? WM_HSCROLL : WM_VSCROLL;
    // The up arrow moves towards the range's second end, wherever that lies.
    LONG step = (updown->high >= updown->low) == (steps > 0) ? 1 : -1;
    // With low 100 and high 0, three steps up make step -1 and take 50 to 47; with low 0 and high
    // 100 they take it to 53. The handle is looked up before each step because a scroll handler
    // may close the dialog.
    for (int n = 0; n < std::abs(steps) && Find(handle) != nullptr; ++n) {
        LONG before = updown->position;
        SendMessageW(handle, UDM_SETPOS32, 0, before + step);
        if (updown->position != before) {
            Scroll(*updown, message, SB_THUMBPOSITION, updown->position);
        }
    }
    if (Find(handle) != nullptr) {
        Scroll(*updown, message, SB_ENDSCROLL, updown->position);
    }
    return true;
}

// Copies the fields out, so the record stays usable after the control is gone. Unlike the actions
// above, it also reports hidden and disabled controls.
ControlRecord Control(HWND dialog, int id) {
    Window* window = Find(dialog);
    Window* control = window != nullptr ? FindChild(*window, id) : nullptr;
    ControlRecord record;
    if (control == nullptr) {
        return record;
    }
    record.exists = true;
    record.className = control->className;
    record.style = control->style;
    record.rect = control->rect;
    record.text = control->text;
    record.enabled = control->enabled;
    // Asks IsWindowVisible, the test Reachable uses, rather than copying the control's own flag.
    record.visible = IsWindowVisible(HandleOf(control)) != FALSE;
    record.check = control->check;
    for (const ListItem& item : control->items) {
        record.items.push_back({item.text, item.data});
    }
    record.selection = control->selection;
    record.low = control->low;
    record.high = control->high;
    record.position = control->position;
    record.redraws = control->redraws;
    return record;
}

// Follows the order of the children list and keeps duplicates, so an id used by two controls
// appears twice. An unknown dialog gives an empty list.
std::vector<int> ControlIds(HWND dialog) {
    std::vector<int> ids;
    if (Window* window = Find(dialog)) {
        for (const auto& child : window->children) {
            ids.push_back(child->id);
        }
    }
    return ids;
}

RECT DialogRect(HWND dialog) {
    Window* window = Find(dialog);
    return window != nullptr ? window->rect : RECT{};
}

} // namespace tzuser
