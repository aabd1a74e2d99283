// The built-in controls: buttons, edit boxes, static texts, list and combo boxes, trackbars and
// up-down controls, each answering its messages from its record.
#include "window.h"

#include "../kernel/casefold.h"

#include <commctrl.h>

#include <algorithm>
#include <climits>
#include <utility>

namespace tzuser {
namespace {

// A built-in class as a template may name it, by atom or by name. Atom 0 marks a class that is
// known by name only.
struct ClassName {
    WORD atom;
    const char16_t* name;
    Kind kind;
};

constexpr ClassName kClasses[] = {
    {0x0080, u"Button", Kind::kButton},     {0x0081, u"Edit", Kind::kEdit},
    {0x0082, u"Static", Kind::kStatic},     {0x0083, u"ListBox", Kind::kListBox},
    {0x0085, u"ComboBox", Kind::kComboBox}, {0, TRACKBAR_CLASSW, Kind::kTrackbar},
    {0, UPDOWN_CLASSW, Kind::kUpDown},
};

// Fresh trackbars run from 0 to 100; fresh up-down controls from 100 down to 0.
constexpr LONG kTrackbarMax = 100;
constexpr LONG kUpDownMin = 100;
constexpr DWORD kAutoBuddy = 0x0010; // UDS_AUTOBUDDY

std::u16string TextOf(LPARAM text) {
    const auto* units = reinterpret_cast<LPCWSTR>(text);
    return units != nullptr ? std::u16string(units) : std::u16string();
}

// Copies at most capacity - 1 units and the terminator; the units copied.
LRESULT CopyText(const std::u16string& text, WPARAM capacity, LPARAM buffer) {
    auto* out = reinterpret_cast<LPWSTR>(buffer);
    if (out == nullptr || capacity == 0) {
        return 0;
    }
    // "Letter" with capacity 4 copies "Let", puts the terminator at out[3] and answers 3.
    size_t count = std::min<size_t>(text.size(), capacity - 1);
    std::copy_n(text.begin(), count, out);
    out[count] = 0;
    return static_cast<LRESULT>(count);
}

// The kind is tested with the style because the two classes use the same bits differently:
// LBS_SORT has the value of CBS_DROPDOWN.
bool Sorted(const Window& box) {
    return (box.kind == Kind::kListBox && (box.style & LBS_SORT) != 0) ||
           (box.kind == Kind::kComboBox && (box.style & CBS_SORT) != 0);
}

// Owner-drawn boxes without the has-strings style keep the caller's value as the item data.
bool KeepsStrings(const Window& box) {
    if (box.kind == Kind::kListBox) {
        return (box.style & (LBS_OWNERDRAWFIXED | 0x0020)) == 0 || (box.style & LBS_HASSTRINGS);
    }
    return (box.style & (CBS_OWNERDRAWFIXED | 0x0020)) == 0 || (box.style & CBS_HASSTRINGS);
}

// The value is read as a string pointer only when the box keeps strings; otherwise it may be any
// number and must not be dereferenced. String items start with data 0 until kSetData changes it.
ListItem ItemOf(const Window& box, LPARAM value) {
    return KeepsStrings(box) ? ListItem{TextOf(value), 0} : ListItem{u"", value};
}

// The item's position, or -1 when the index is out of range (-1 appends).
LRESULT Insert(Window& box, WPARAM index, LPARAM value, bool add) {
    ListItem item = ItemOf(box, value);
    size_t at = box.items.size();
    if (add && Sorted(box)) {
        // An equal string goes after those already there: "b" into "A", "B", "C" lands at 2. The
        // search needs the items to be in order already, and kInsert places items without regard
        // to the sort style. Items without strings all compare equal, so they are appended.
        at = static_cast<size_t>(std::distance(
            box.items.begin(), std::upper_bound(box.items.begin(), box.items.end(), item,
                                                [](const ListItem& a, const ListItem& b) {
                                                    return tzplatform::CompareNoCase(a.text,
                                                                                     b.text) < 0;
                                                })));
    } else if (!add && static_cast<INT_PTR>(index) != -1) {
        // An index equal to the item count is still valid and appends.
        if (index > box.items.size()) {
            return -1;
        }
        at = index;
    }
    box.items.insert(box.items.begin() + static_cast<std::ptrdiff_t>(at), std::move(item));
    // An item put at or before the selected one pushes it down: with 2 selected, an insert at 1
    // makes it 3. No selection is -1, which is below every position and stays.
    if (box.selection >= static_cast<int>(at)) {
        ++box.selection;
    }
    return static_cast<LRESULT>(at);
}

// WPARAM is unsigned, so an index of -1 arrives as a huge number and fails here too.
bool InRange(const Window& box, WPARAM index) {
    return index < box.items.size();
}

// The index must be -1 or in range, as it is not checked here. A combo box shows the selected item
// as its own text, so -1 clears that text; a list box's text is left alone.
void Select(Window& box, int index) {
    box.selection = index;
    if (box.kind == Kind::kComboBox) {
        box.text = index >= 0 ? box.items[static_cast<size_t>(index)].text : u"";
    }
}

// The messages list boxes and combo boxes share, by their list-box numbers.
enum class ListOp {
    kAdd,
    kInsert,
    kDelete,
    kReset,
    kCount,
    kGetSel,
    kSetSel,
    kGetText,
    kGetTextLength,
    kGetData,
    kSetData,
    kFind,
    kNone
};

// Compares the message with the column for the box's own kind only. A CB_ message sent to a list
// box therefore ends as kNone, which ListMessage answers with 0.
ListOp ListOpOf(const Window& box, UINT message) {
    struct Code {
        UINT list;
        UINT combo;
        ListOp op;
    };
    static constexpr Code kCodes[] = {
        {LB_ADDSTRING, CB_ADDSTRING, ListOp::kAdd},
        {LB_INSERTSTRING, CB_INSERTSTRING, ListOp::kInsert},
        {LB_DELETESTRING, CB_DELETESTRING, ListOp::kDelete},
        {LB_RESETCONTENT, CB_RESETCONTENT, ListOp::kReset},
        {LB_GETCOUNT, CB_GETCOUNT, ListOp::kCount},
        {LB_GETCURSEL, CB_GETCURSEL, ListOp::kGetSel},
        {LB_SETCURSEL, CB_SETCURSEL, ListOp::kSetSel},
        {LB_GETTEXT, CB_GETLBTEXT, ListOp::kGetText},
        {LB_GETTEXTLEN, CB_GETLBTEXTLEN, ListOp::kGetTextLength},
        {LB_GETITEMDATA, CB_GETITEMDATA, ListOp::kGetData},
        {LB_SETITEMDATA, CB_SETITEMDATA, ListOp::kSetData},
        {LB_FINDSTRINGEXACT, CB_FINDSTRINGEXACT, ListOp::kFind},
    };
    for (const Code& code : kCodes) {
        if (message == (box.kind == Kind::kListBox ? code.list : code.combo)) {
            return code.op;
        }
    }
    return ListOp::kNone;
}

// Searches from the item after `start` (-1: from the first) round the list.
LRESULT FindExact(const Window& box, WPARAM start, LPARAM value) {
    size_t count = box.items.size();
    // The start item is looked at last: start 1 of four items visits 2, 3, 0, 1. Start 3 makes
    // first 4, which the modulo below brings back to 0. A start past the end begins at 0, and an
    // empty box never reaches the modulo.
    size_t first = static_cast<INT_PTR>(start) < 0 || start >= count ? 0 : start + 1;
    ListItem wanted = ItemOf(box, value);
    for (size_t n = 0; n < count; ++n) {
        const ListItem& item = box.items[(first + n) % count];
        bool same = KeepsStrings(box) ? tzplatform::CompareNoCase(item.text, wanted.text) == 0
                                      : item.data == wanted.data;
        if (same) {
            return static_cast<LRESULT>((first + n) % count);
        }
    }
    return -1;
}

LRESULT ListMessage(Window& box, ListOp op, WPARAM wparam, LPARAM lparam) {
    switch (op) {
    case ListOp::kAdd:
    case ListOp::kInsert:
        return Insert(box, wparam, lparam, op == ListOp::kAdd);
    case ListOp::kDelete:
        if (!InRange(box, wparam)) {
            return -1;
        }
        box.items.erase(box.items.begin() + static_cast<std::ptrdiff_t>(wparam));
        // The selection stays with its item: with 3 selected, deleting 1 makes it 2. Deleting the
        // selected item clears the selection, and a combo box's text with it.
        if (box.selection == static_cast<int>(wparam)) {
            Select(box, -1);
        } else if (box.selection > static_cast<int>(wparam)) {
            --box.selection;
        }
        return static_cast<LRESULT>(box.items.size());
    case ListOp::kReset:
        box.items.clear();
        Select(box, -1);
        return 0;
    case ListOp::kCount:
        return static_cast<LRESULT>(box.items.size());
    case ListOp::kGetSel:
        return box.selection;
    case ListOp::kSetSel:
        if (!InRange(box, wparam)) {
            Select(box, -1);
            // An index out of range clears the selection in either kind of box. The answer is 0
            // only for a list box given exactly -1, and -1 in the other cases.
            return static_cast<INT_PTR>(wparam) == -1 && box.kind == Kind::kListBox ? 0 : -1;
        }
        Select(box, static_cast<int>(wparam));
        return static_cast<LRESULT>(wparam);
    case ListOp::kGetText:
        if (!InRange(box, wparam)) {
            return -1;
        }
        // The message carries no buffer size, so the capacity is set to fit the text and its
        // terminator. The caller must have made room, which kGetTextLength lets it work out.
        return CopyText(box.items[wparam].text, box.items[wparam].text.size() + 1, lparam);
    case ListOp::kGetTextLength:
        return InRange(box, wparam) ? static_cast<LRESULT>(box.items[wparam].text.size()) : -1;
    case ListOp::kGetData:
        return InRange(box, wparam) ? box.items[wparam].data : -1;
    case ListOp::kSetData:
        if (!InRange(box, wparam)) {
            return -1;
        }
        box.items[wparam].data = lparam;
        return 0;
    case ListOp::kFind:
        return FindExact(box, wparam, lparam);
    case ListOp::kNone:
        break;
    }
    return 0;
}

// Takes the ends in either order, since an up-down range may run downwards and std::clamp needs
// the smaller bound first. With low 100 and high 0, 120 becomes 100.
LONG Clamp(const Window& control, LONG value) {
    return std::clamp(value, std::min(control.low, control.high),
                      std::max(control.low, control.high));
}

LRESULT TrackbarMessage(Window& bar, UINT message, WPARAM, LPARAM lparam) {
    switch (message) {
    case TBM_GETPOS:
        return bar.position;
    case TBM_GETRANGEMIN:
        return bar.low;
    case TBM_GETRANGEMAX:
        return bar.high;
    case TBM_SETPOS:
        bar.position = Clamp(bar, static_cast<LONG>(lparam));
        return 0;
    case TBM_SETRANGE:
        // The halves are widened with their sign, so a packed minimum of 0xFFF6 is -10.
        bar.low = static_cast<SHORT>(LOWORD(lparam));
        bar.high = static_cast<SHORT>(HIWORD(lparam));
        // A range change pulls the position back inside at once: 80 becomes 50 when the range now
        // ends at 50. The two single-end messages below do the same.
        bar.position = Clamp(bar, bar.position);
        return 0;
    case TBM_SETRANGEMIN:
        bar.low = static_cast<LONG>(lparam);
        bar.position = Clamp(bar, bar.position);
        return 0;
    case TBM_SETRANGEMAX:
        bar.high = static_cast<LONG>(lparam);
        bar.position = Clamp(bar, bar.position);
        return 0;
    case TBM_GETPAGESIZE:
        return bar.page;
    case TBM_SETPAGESIZE:
        // Answers the old page size, so a caller can restore it later.
        return std::exchange(bar.page, static_cast<LONG>(lparam));
    default:
        return 0;
    }
}

void ShowInBuddy(Window& updown) {
    if ((updown.style & UDS_SETBUDDYINT) != 0 && updown.buddy != nullptr &&
        Find(HandleOf(updown.buddy)) != nullptr) {
        std::string digits = std::to_string(updown.position);
        // The digits and a minus sign are ASCII, so widening byte by byte gives valid UTF-16.
        std::u16string text(digits.begin(), digits.end());
        SendMessageW(HandleOf(updown.buddy), WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text.c_str()));
    }
}

// The position is stored before the buddy's text changes. An edit buddy then raises EN_CHANGE, so
// the dialog's handler can run before the message that set the position returns, and it already
// sees the new position.
void SetUpDownPosition(Window& updown, LONG position) {
    updown.position = Clamp(updown, position);
    ShowInBuddy(updown);
}

LRESULT UpDownMessage(Window& updown, UINT message, WPARAM wparam, LPARAM lparam) {
    switch (message) {
    case UDM_SETRANGE:
        // The upper end is in the low word and the lower end in the high word: MAKELONG(100, 0)
        // sets high to 100 and low to 0. Unlike a trackbar, the control keeps its position until
        // the next one is set, which is then clamped.
        updown.high = static_cast<SHORT>(LOWORD(lparam));
        updown.low = static_cast<SHORT>(HIWORD(lparam));
        return 0;
    case UDM_GETRANGE:
        return MAKELONG(updown.high, updown.low);
    case UDM_SETRANGE32:
        updown.low = static_cast<LONG>(wparam);
        updown.high = static_cast<LONG>(lparam);
        return 0;
    case UDM_GETRANGE32:
        if (wparam != 0) {
            *reinterpret_cast<INT*>(wparam) = updown.low;
        }
        if (lparam != 0) {
            *reinterpret_cast<INT*>(lparam) = updown.high;
        }
        return 0;
    case UDM_SETPOS: {
        // Read before the change, because the answer is the old position.
        LONG previous = updown.position;
        // Only the low word counts here, read as signed: 0xFFFB is -5. UDM_SETPOS32 takes the full
        // value.
        SetUpDownPosition(updown, static_cast<SHORT>(LOWORD(lparam)));
        return previous;
    }
    case UDM_GETPOS:
        // Only 16 bits of the position fit, so -5 comes back as 0xFFFB in the low word; the high
        // word of 0 reports success.
        return MAKELONG(updown.position, 0);
    case UDM_SETPOS32: {
        LONG previous = updown.position;
        SetUpDownPosition(updown, static_cast<LONG>(lparam));
        return previous;
    }
    case UDM_GETPOS32:
        // The optional BOOL is an error flag, so FALSE means the position is valid.
        if (lparam != 0) {
            *reinterpret_cast<BOOL*>(lparam) = FALSE;
        }
        return updown.position;
    case UDM_SETBUDDY: {
        HWND previous = HandleOf(updown.buddy);
        // A wparam that names no live window leaves the control without a buddy.
        updown.buddy = Find(reinterpret_cast<HWND>(wparam));
        return reinterpret_cast<LRESULT>(previous);
    }
    case UDM_GETBUDDY:
        return reinterpret_cast<LRESULT>(HandleOf(updown.buddy));
    default:
        return 0;
    }
}

// Checks an automatic radio button and clears the others of its group.
void CheckInGroup(Window& radio) {
    Window* dialog = radio.parent;
    if (dialog == nullptr) {
        radio.check = BST_CHECKED;
        return;
    }
    auto& controls = dialog->children;
    auto at = std::find_if(controls.begin(), controls.end(),
                           [&radio](const auto& child) { return child.get() == &radio; });
    auto first = at;
    // Walks back to the nearest control with WS_GROUP, which may be the radio button itself, or to
    // the dialog's first child if there is none.
    while (first != controls.begin() && ((*first)->style & WS_GROUP) == 0) {
        --first;
    }
    // The group runs up to the next WS_GROUP control. With children A (group), B, C, D (group),
    // checking C clears A and B and leaves D. Other kinds of control in between are passed over.
    for (auto it = first; it != controls.end(); ++it) {
        if (it != first && ((*it)->style & WS_GROUP) != 0) {
            break;
        }
        if ((*it)->kind == Kind::kButton && ((*it)->style & BS_TYPEMASK) == BS_AUTORADIOBUTTON) {
            (*it)->check = BST_UNCHECKED;
        }
    }
    // The loop cleared this button with the rest, so its own check has to be set last.
    radio.check = BST_CHECKED;
}

LRESULT ButtonMessage(Window& button, UINT message, WPARAM wparam) {
    switch (message) {
    case BM_GETCHECK:
        return button.check;
    case BM_SETCHECK:
        // Sets this button alone: the others of a radio group keep their check, and the parent is
        // not notified.
        button.check = static_cast<UINT>(wparam);
        return 0;
    case BM_CLICK:
        if (button.enabled) {
            ClickButton(button);
        }
        return 0;
    default:
        return 0;
    }
}

} // namespace

// The check state changes before the parent is notified, so a BN_CLICKED handler reads the new
// state. The handler may also destroy the button, which is why nothing touches it after
// NotifyParent.
void ClickButton(Window& button) {
    switch (button.style & BS_TYPEMASK) {
    case BS_AUTOCHECKBOX:
        button.check = button.check == BST_CHECKED ? BST_UNCHECKED : BST_CHECKED;
        break;
    case BS_AUTO3STATE:
        // Unchecked, checked and indeterminate are 0, 1 and 2, so clicks cycle 0, 1, 2, 0.
        button.check = (button.check + 1) % 3;
        break;
    case BS_AUTORADIOBUTTON:
        CheckInGroup(button);
        break;
    default:
        break;
    }
    NotifyParent(button, BN_CLICKED);
}

// A nonzero atom decides alone and the name is then ignored. The class name returned is the
// table's spelling, so "BUTTON" gives "Button"; when nothing matches, both outputs are left as
// they were.
bool KindOfClass(WORD atom, const std::u16string& name, Kind& kind, std::u16string& class_name) {
    for (const ClassName& known : kClasses) {
        if ((atom != 0 && atom == known.atom) ||
            (atom == 0 && tzplatform::CompareNoCase(name, known.name) == 0)) {
            kind = known.kind;
            class_name = known.name;
            return true;
        }
    }
    return false;
}

// Needs the style and parent to be set and the control to be the last child already, because the
// automatic buddy is the child just before it. With an edit box and then the up-down control, size
// is 2 and the buddy is children[0]; the size test keeps the subtraction from wrapping.
void SetUpControl(Window& control) {
    if (control.kind == Kind::kTrackbar) {
        control.high = kTrackbarMax;
    }
    if (control.kind != Kind::kUpDown) {
        return;
    }
    control.low = kUpDownMin;
    Window* dialog = control.parent;
    if ((control.style & kAutoBuddy) != 0 && dialog != nullptr && dialog->children.size() >= 2) {
        control.buddy = dialog->children[dialog->children.size() - 2].get();
    }
}

// The text messages are answered here alike for all kinds, before the kind's own handler is
// chosen. Edit boxes and static texts have no messages beyond these and answer 0 to the rest.
LRESULT ControlMessage(Window& control, UINT message, WPARAM wparam, LPARAM lparam) {
    switch (message) {
    case WM_SETTEXT:
        control.text = TextOf(lparam);
        if (control.kind == Kind::kEdit) {
            // Sent after the text is stored, so the parent's handler reads the new text.
            NotifyParent(control, EN_CHANGE);
        }
        return TRUE;
    case WM_GETTEXT:
        return CopyText(control.text, wparam, lparam);
    case WM_GETTEXTLENGTH:
        return static_cast<LRESULT>(control.text.size());
    default:
        break;
    }
    switch (control.kind) {
    case Kind::kButton:
        return ButtonMessage(control, message, wparam);
    case Kind::kListBox:
    case Kind::kComboBox:
        return ListMessage(control, ListOpOf(control, message), wparam, lparam);
    case Kind::kTrackbar:
        return TrackbarMessage(control, message, wparam, lparam);
    case Kind::kUpDown:
        return UpDownMessage(control, message, wparam, lparam);
    default:
        return 0;
    }
}

} // namespace tzuser
