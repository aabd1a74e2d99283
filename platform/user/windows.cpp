// Windows without a display: the live records, their texts, states and longs, and the delivery
// of messages to dialog procedures, controls and sheets.
#include "window.h"

#include "sheet.h"

#include <algorithm>
#include <set>

namespace tzuser {
namespace {

// live holds the address of each record from NewWindow until Destroy, children included, and is
// what handles are checked against. topLevel owns just the records that are not children; a child
// is owned by its parent's children list.
struct Manager {
    std::set<const Window*> live;
    std::vector<std::unique_ptr<Window>> topLevel;
    Window* focus = nullptr;
};

// Never destroyed: modules may still call it while the process exits.
Manager& TheManager() {
    static Manager* manager = new Manager;
    return *manager;
}

// The proc's own answer counts for WM_INITDIALOG; for the rest a handled message answers
// what the proc left in DWLP_MSGRESULT.
LRESULT DialogMessage(Window& dialog, UINT message, WPARAM wparam, LPARAM lparam) {
    // Taken before the call because the procedure may destroy its own dialog. Afterwards only the
    // handle's value may be used, until Find confirms that the record still exists.
    HWND handle = HandleOf(&dialog);
    INT_PTR handled = dialog.proc != nullptr ? dialog.proc(handle, message, wparam, lparam) : 0;
    if (message == WM_INITDIALOG) {
        return handled;
    }
    if (handled != 0) {
        // A procedure that calls DestroyWindow on itself and returns TRUE has freed the record, so
        // msgResult is read only after the lookup and the answer is otherwise 0.
        return Find(handle) != nullptr ? dialog.msgResult : 0;
    }
    // Messages the procedure left unhandled: a dialog's title is kept like a control's text, so
    // the text messages share that code. Others answer 0.
    switch (message) {
    case WM_SETTEXT:
    case WM_GETTEXT:
    case WM_GETTEXTLENGTH:
        return ControlMessage(dialog, message, wparam, lparam);
    default:
        return 0;
    }
}

// Finds the field behind a window long, for reading and writing alike. The two DWLP indexes count
// only on dialogs; on a control or a sheet they give null, which the callers report as
// ERROR_INVALID_INDEX.
LONG_PTR* DialogLong(Window& window, int index) {
    bool dialog = window.kind == Kind::kDialog;
    if (dialog && index == DWLP_MSGRESULT) {
        return &window.msgResult;
    }
    if (dialog && index == DWLP_USER) {
        return &window.user;
    }
    return index == GWLP_USERDATA ? &window.userData : nullptr;
}

} // namespace

// Defined here, where sheet.h makes Sheet a complete type. The header only declares Sheet, and
// unique_ptr cannot delete an incomplete type.
Window::~Window() = default;

HWND HandleOf(Window* window) {
    return reinterpret_cast<HWND>(window);
}

// Compares the address with the set and reads nothing through it, so a null, stale or made-up
// handle gives null and does not touch freed memory.
Window* Find(HWND handle) {
    const auto* window = reinterpret_cast<const Window*>(handle);
    return TheManager().live.contains(window) ? const_cast<Window*>(window) : nullptr;
}

// Looks at direct children only, in the order they were created, so the first of two controls with
// the same id is the one found.
Window* FindChild(Window& dialog, int id) {
    for (const std::unique_ptr<Window>& child : dialog.children) {
        if (child->id == id) {
            return child.get();
        }
    }
    return nullptr;
}

Window* NewWindow(Kind kind, Window* parent, bool child) {
    auto window = std::make_unique<Window>();
    window->kind = kind;
    window->parent = parent;
    // A child without a parent would have no owner, so the flag is dropped and the record goes to
    // topLevel. Destroy reads the same flag to find the owning list, so it must not change
    // afterwards.
    window->child = child && parent != nullptr;
    // The plain pointer is kept because the move below empties the unique_ptr.
    Window* record = window.get();
    Manager& manager = TheManager();
    manager.live.insert(record);
    (window->child ? parent->children : manager.topLevel).push_back(std::move(window));
    return record;
}

// Tears down in a fixed order: WM_DESTROY while the controls can still be read, then the children,
// then the live entry and the focus, and the owner's entry last. A null or already destroyed
// window is ignored.
void Destroy(Window* window) {
    Manager& manager = TheManager();
    if (window == nullptr || !manager.live.contains(window)) {
        return;
    }
    if (window->kind == Kind::kDialog) {
        DialogMessage(*window, WM_DESTROY, 0, 0);
    }
    // Each nested call removes the last child from this same vector, so the loop looks at back()
    // afresh and holds no iterator that the removal would invalidate.
    while (!window->children.empty()) {
        Destroy(window->children.back().get());
    }
    manager.live.erase(window);
    // Keeps the focus either null or live, which lets MoveFocus read the old focus without a
    // lookup.
    if (manager.focus == window) {
        manager.focus = nullptr;
    }
    auto& owners = window->child ? window->parent->children : manager.topLevel;
    // Erasing the unique_ptr frees the record, so window must not be used after this step.
    std::erase_if(owners, [window](const auto& owned) { return owned.get() == window; });
}

// Runs the parent's handler before it returns, so the handler may destroy the control or move the
// focus. The id is the low word and the code the high word: id 5 with EN_SETFOCUS (0x0100) gives
// wparam 0x01000005.
void NotifyParent(Window& control, WORD code) {
    if (control.parent != nullptr) {
        SendMessageW(HandleOf(control.parent), WM_COMMAND,
                     MAKEWPARAM(static_cast<WORD>(control.id), code),
                     reinterpret_cast<LPARAM>(HandleOf(&control)));
    }
}

Window* Focus() {
    return TheManager().focus;
}

void MoveFocus(Window* to) {
    Manager& manager = TheManager();
    Window* from = manager.focus;
    if (from == to) {
        return;
    }
    // Stored before either notification, so a handler that calls GetFocus sees the new window. A
    // handler that sets the focus again to the same window returns early above, which stops
    // endless recursion.
    manager.focus = to;
    if (from != nullptr && from->kind == Kind::kEdit) {
        NotifyParent(*from, EN_KILLFOCUS);
    }
    // The EN_KILLFOCUS handler may have destroyed the new window, so its address is looked up
    // before its kind is read.
    if (to != nullptr && Find(HandleOf(to)) != nullptr && to->kind == Kind::kEdit) {
        NotifyParent(*to, EN_SETFOCUS);
    }
}

} // namespace tzuser

using tzuser::Find;
using tzuser::Kind;
using tzuser::Window;

// Delivers at once on the caller's stack; there is no queue. The handle is looked up for each
// message, so a window destroyed by an earlier message gives 0 and an error.
extern "C" LRESULT WINAPI SendMessageW(HWND handle, UINT message, WPARAM wparam, LPARAM lparam) {
    Window* window = Find(handle);
    if (window == nullptr) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return 0;
    }
    switch (window->kind) {
    case Kind::kDialog:
        return tzuser::DialogMessage(*window, message, wparam, lparam);
    case Kind::kSheet:
        return tzuser::SheetMessage(*window, message, wparam, lparam);
    default:
        return tzuser::ControlMessage(*window, message, wparam, lparam);
    }
}

extern "C" LRESULT WINAPI SendDlgItemMessageW(HWND dialog, int id, UINT message, WPARAM wparam,
                                              LPARAM lparam) {
    HWND control = GetDlgItem(dialog, id);
    return control != nullptr ? SendMessageW(control, message, wparam, lparam) : 0;
}

extern "C" BOOL WINAPI DestroyWindow(HWND handle) {
    Window* window = Find(handle);
    if (window == nullptr) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return FALSE;
    }
    tzuser::Destroy(window);
    return TRUE;
}

extern "C" BOOL WINAPI IsWindow(HWND handle) {
    return Find(handle) != nullptr;
}

// Searches top-level windows in creation order, and a null argument matches anything. Texts are
// compared exactly, including case. A modal dialog is found too, since its parent is its owner and
// it is not a child.
extern "C" HWND WINAPI FindWindowW(LPCWSTR class_name, LPCWSTR title) {
    for (const std::unique_ptr<Window>& window : tzuser::TheManager().topLevel) {
        bool titled = title == nullptr || window->text == title;
        bool of_class = class_name == nullptr || window->className == class_name;
        if (titled && of_class) {
            return HandleOf(window.get());
        }
    }
    return nullptr;
}

extern "C" BOOL WINAPI SetForegroundWindow(HWND handle) {
    return Find(handle) != nullptr;
}

// The message is handled before this returns, like SendMessageW. TRUE says only that the window
// existed; the handler's own answer is dropped.
extern "C" BOOL WINAPI SendNotifyMessageW(HWND handle, UINT message, WPARAM wparam, LPARAM lparam) {
    if (Find(handle) == nullptr) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return FALSE;
    }
    SendMessageW(handle, message, wparam, lparam);
    return TRUE;
}

extern "C" HWND WINAPI GetDlgItem(HWND dialog, int id) {
    Window* window = Find(dialog);
    Window* child = window != nullptr ? tzuser::FindChild(*window, id) : nullptr;
    if (child == nullptr) {
        SetLastError(ERROR_CONTROL_ID_NOT_FOUND);
    }
    return tzuser::HandleOf(child);
}

extern "C" int WINAPI GetDlgCtrlID(HWND handle) {
    Window* window = Find(handle);
    return window != nullptr ? window->id : 0;
}

// Gives the containing dialog for a child and the owner for a modal dialog, since both are kept in
// parent.
extern "C" HWND WINAPI GetParent(HWND handle) {
    Window* window = Find(handle);
    return window != nullptr ? tzuser::HandleOf(window->parent) : nullptr;
}

// Goes through the message path, so a dialog procedure sees WM_SETTEXT first and may answer it
// itself.
extern "C" BOOL WINAPI SetWindowTextW(HWND handle, LPCWSTR text) {
    return SendMessageW(handle, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text)) != 0;
}

extern "C" int WINAPI GetWindowTextW(HWND handle, LPWSTR text, int capacity) {
    // Ended first, so the caller reads an empty string when the handle is dead or a dialog
    // procedure answers WM_GETTEXT without filling the buffer.
    if (text != nullptr && capacity > 0) {
        text[0] = 0;
    }
    return static_cast<int>(SendMessageW(handle, WM_GETTEXT, static_cast<WPARAM>(capacity),
                                         reinterpret_cast<LPARAM>(text)));
}

extern "C" int WINAPI GetWindowTextLengthW(HWND handle) {
    return static_cast<int>(SendMessageW(handle, WM_GETTEXTLENGTH, 0, 0));
}

// Answers whether the window was disabled before.
extern "C" BOOL WINAPI EnableWindow(HWND handle, BOOL enable) {
    Window* window = Find(handle);
    if (window == nullptr) {
        return FALSE;
    }
    bool was_disabled = !window->enabled;
    // Changes the flag alone: no message is sent, and a focused window that is disabled keeps the
    // focus.
    window->enabled = enable != FALSE;
    return was_disabled;
}

extern "C" BOOL WINAPI IsWindowEnabled(HWND handle) {
    Window* window = Find(handle);
    return window != nullptr && window->enabled;
}

// Answers whether the window was visible before.
extern "C" BOOL WINAPI ShowWindow(HWND handle, int command) {
    Window* window = Find(handle);
    if (window == nullptr) {
        return FALSE;
    }
    bool was_visible = window->visible;
    // Each command other than SW_HIDE counts as showing, the minimising ones included.
    window->visible = command != SW_HIDE;
    return was_visible;
}

// Visible when it and every window it lies in are.
extern "C" BOOL WINAPI IsWindowVisible(HWND handle) {
    // Stops at the first window that is not a child, so a hidden owner does not hide its modal
    // dialog. For a dead handle the loop does not run and the last line answers FALSE.
    for (Window* window = Find(handle); window != nullptr; window = window->parent) {
        if (!window->visible) {
            return FALSE;
        }
        if (!window->child) {
            break;
        }
    }
    return Find(handle) != nullptr;
}

extern "C" HWND WINAPI SetFocus(HWND handle) {
    // Read before the move changes it. A null handle is a valid request that clears the focus, so
    // just a non-null handle without a record is an error.
    Window* previous = tzuser::Focus();
    Window* window = Find(handle);
    if (handle != nullptr && window == nullptr) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return nullptr;
    }
    tzuser::MoveFocus(window);
    return tzuser::HandleOf(previous);
}

extern "C" HWND WINAPI GetFocus(void) {
    return tzuser::HandleOf(tzuser::Focus());
}

// Nothing is drawn natively: the request is counted for tests.
extern "C" BOOL WINAPI InvalidateRect(HWND handle, const RECT*, BOOL) {
    Window* window = Find(handle);
    if (window == nullptr) {
        return FALSE;
    }
    ++window->redraws;
    return TRUE;
}

// There is no screen natively: its coordinates are dialog units, where a child lies at its
// place within its parents.
extern "C" BOOL WINAPI GetWindowRect(HWND handle, LPRECT rect) {
    Window* window = Find(handle);
    if (window == nullptr || rect == nullptr) {
        SetLastError(window == nullptr ? ERROR_INVALID_WINDOW_HANDLE : ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    *rect = window->rect;
    // Adds the corner of each enclosing window up to the top-level one. A control at (10, 20) in a
    // dialog at (100, 50) is reported at (110, 70). An owner's position is not added to its modal
    // dialog.
    for (Window* inner = window; inner->child; inner = inner->parent) {
        const RECT& outer = inner->parent->rect;
        *rect = {rect->left + outer.left, rect->top + outer.top, rect->right + outer.left,
                 rect->bottom + outer.top};
    }
    return TRUE;
}

extern "C" BOOL WINAPI UpdateWindow(HWND handle) {
    return Find(handle) != nullptr;
}

extern "C" LONG_PTR WINAPI GetWindowLongPtrW(HWND handle, int index) {
    Window* window = Find(handle);
    if (window == nullptr) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return 0;
    }
    // These three can be read here but not written: SetWindowLongPtrW asks DialogLong alone, which
    // has no slot for them.
    switch (index) {
    case GWL_STYLE:
        return static_cast<LONG_PTR>(window->style);
    case GWL_EXSTYLE:
        return static_cast<LONG_PTR>(window->exStyle);
    case GWLP_ID:
        return window->id;
    default:
        break;
    }
    LONG_PTR* value = tzuser::DialogLong(*window, index);
    if (value == nullptr) {
        SetLastError(ERROR_INVALID_INDEX);
        return 0;
    }
    return *value;
}

extern "C" LONG_PTR WINAPI SetWindowLongPtrW(HWND handle, int index, LONG_PTR value) {
    Window* window = Find(handle);
    LONG_PTR* slot = window != nullptr ? tzuser::DialogLong(*window, index) : nullptr;
    if (slot == nullptr) {
        SetLastError(window == nullptr ? ERROR_INVALID_WINDOW_HANDLE : ERROR_INVALID_INDEX);
        return 0;
    }
    // A previous value of 0 looks like a failure to the caller. The last error is set on failure
    // and left untouched on success, so a caller who must tell them apart clears it first.
    LONG_PTR previous = *slot;
    *slot = value;
    return previous;
}
