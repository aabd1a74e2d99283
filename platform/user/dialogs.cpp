// Dialogs made from their templates: the frame, one window per control with its template's
// class, style and text, WM_INITDIALOG; modal dialogs run the test's script for them; the
// dialog-item functions.
#include "window.h"

#include "dlgtemplate.h"
#include "scripts.h"

#include <charconv>
#include <cwchar>

namespace tzuser {
namespace {

// Fills the new window's record directly rather than by messages, so setting an edit box's text
// here raises no EN_CHANGE. An unknown class fails before a window is made.
bool AddControl(Window& dialog, const TemplateItem& item) {
    Kind kind = Kind::kStatic;
    std::u16string class_name;
    if (!KindOfClass(item.className.number, item.className.text, kind, class_name)) {
        return false;
    }
    Window* control = NewWindow(kind, &dialog, true);
    control->className = class_name;
    control->style = item.style;
    control->exStyle = item.exStyle;
    control->id = static_cast<int>(item.id);
    // The template gives a corner and a size, the record keeps edges: x 10 with cx 50 gives right
    // 60.
    control->rect = {item.x, item.y, item.x + item.cx, item.y + item.cy};
    control->text = item.title.text;
    control->enabled = (item.style & WS_DISABLED) == 0;
    control->visible = (item.style & WS_VISIBLE) != 0;
    // Comes after the style is set and the control has joined the dialog, since SetUpControl reads
    // both.
    SetUpControl(*control);
    return true;
}

} // namespace

// Each step runs only if the one before it succeeded. The bytes point into the module's own
// resource and are not the caller's to free; on failure they are null and the size is 0.
bool FindTemplate(HINSTANCE module, LPCWSTR name, const BYTE*& bytes, size_t& size) {
    HRSRC resource = FindResourceW(module, name, RT_DIALOG);
    HGLOBAL data = resource != nullptr ? LoadResource(module, resource) : nullptr;
    bytes = static_cast<const BYTE*>(data != nullptr ? LockResource(data) : nullptr);
    size = bytes != nullptr ? SizeofResource(module, resource) : 0;
    return bytes != nullptr;
}

// Null when the template is damaged or names a class the manager does not know, or when the
// dialog procedure destroys the dialog while it starts.
Window* CreateFromTemplate(HINSTANCE module, const BYTE* bytes, size_t size, Window* parent,
                           DLGPROC proc, LPARAM param, bool modal) {
    std::optional<DialogTemplate> dialog_template =
        ReadDialogTemplate(std::span<const BYTE>(bytes, size));
    if (!dialog_template) {
        SetLastError(ERROR_RESOURCE_DATA_NOT_FOUND);
        return nullptr;
    }
    // Only a dialog placed under a property sheet is made as a page; any other parent gives an
    // ordinary dialog.
    bool page = parent != nullptr && parent->kind == Kind::kSheet;
    Window* dialog = NewWindow(Kind::kDialog, parent, page);
    dialog->style = dialog_template->style;
    dialog->exStyle = dialog_template->exStyle;
    dialog->rect = {dialog_template->x, dialog_template->y,
                    dialog_template->x + dialog_template->cx,
                    dialog_template->y + dialog_template->cy};
    dialog->text = dialog_template->title.text;
    dialog->module = module;
    dialog->modal = modal;
    // A modal dialog is shown whatever its template says; a modeless one needs WS_VISIBLE.
    dialog->visible = modal || (dialog_template->style & WS_VISIBLE) != 0;
    for (const TemplateItem& item : dialog_template->items) {
        if (!AddControl(*dialog, item)) {
            Destroy(dialog);
            // Set after Destroy, so that nothing done there can replace the error the caller
            // reads.
            SetLastError(ERROR_CANNOT_FIND_WND_CLASS);
            return nullptr;
        }
    }
    // Attached only once all the controls exist, so the procedure gets no message for a half-built
    // dialog and WM_INITDIALOG can reach each control.
    dialog->proc = proc;
    HWND handle = HandleOf(dialog);
    SendMessageW(handle, WM_INITDIALOG, 0, param);
    // The procedure may have run any code, so the dialog is looked up again by its handle rather
    // than returned through the old pointer.
    return Find(handle);
}

} // namespace tzuser

using tzuser::Find;
using tzuser::Kind;
using tzuser::Window;

// The dialog is modeless, so EndDialog destroys it at once and its result is not kept.
extern "C" HWND WINAPI CreateDialogIndirectParamW(HINSTANCE module, LPCDLGTEMPLATEW dialog_template,
                                                  HWND parent, DLGPROC proc, LPARAM param) {
    // The caller vouches for its template's memory; its end is where the reader stops.
    constexpr size_t kUnbounded = 0x10000;
    return tzuser::HandleOf(
        tzuser::CreateFromTemplate(module, reinterpret_cast<const BYTE*>(dialog_template),
                                   kUnbounded, Find(parent), proc, param, false));
}

extern "C" HWND WINAPI CreateDialogParamW(HINSTANCE module, LPCWSTR name, HWND parent, DLGPROC proc,
                                          LPARAM param) {
    const BYTE* bytes = nullptr;
    size_t size = 0;
    if (!tzuser::FindTemplate(module, name, bytes, size)) {
        return nullptr;
    }
    return tzuser::HandleOf(
        tzuser::CreateFromTemplate(module, bytes, size, Find(parent), proc, param, false));
}

// The dialog runs the next modal script; one that leaves it open has it closed as with
// Cancel. -1 when the dialog cannot be made.
extern "C" INT_PTR WINAPI DialogBoxParamW(HINSTANCE module, LPCWSTR name, HWND parent, DLGPROC proc,
                                          LPARAM param) {
    const BYTE* bytes = nullptr;
    size_t size = 0;
    if (!tzuser::FindTemplate(module, name, bytes, size)) {
        return -1;
    }
    Window* dialog =
        tzuser::CreateFromTemplate(module, bytes, size, Find(parent), proc, param, true);
    if (dialog == nullptr) {
        return -1;
    }
    // Kept because the script or the procedure may destroy the dialog; the pointer is used again
    // only after Find confirms the handle.
    HWND handle = tzuser::HandleOf(dialog);
    // WM_INITDIALOG may already have called EndDialog, and then no script is run for this dialog.
    if (!dialog->ended) {
        tzuser::RunModalScript(handle);
    }
    if (Find(handle) != nullptr && !dialog->ended) {
        SendMessageW(handle, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), 0);
    }
    // The dialog was destroyed without waiting for this function, so there is no result left to
    // read.
    if (Find(handle) == nullptr) {
        return 0;
    }
    // The procedure may have ignored the Cancel command above; the dialog is closed all the same,
    // with IDCANCEL as its result.
    INT_PTR result = dialog->ended ? dialog->endResult : IDCANCEL;
    tzuser::Destroy(dialog);
    return result;
}

extern "C" BOOL WINAPI EndDialog(HWND handle, INT_PTR result) {
    Window* dialog = Find(handle);
    if (dialog == nullptr || dialog->kind != Kind::kDialog) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return FALSE;
    }
    dialog->ended = true;
    dialog->endResult = result;
    dialog->visible = false;
    // A modal dialog is only marked and hidden here, because DialogBoxParamW still has to read
    // endResult and destroys it afterwards. Nothing waits for a modeless one, so it goes now.
    if (!dialog->modal) {
        tzuser::Destroy(dialog);
    }
    return TRUE;
}

extern "C" BOOL WINAPI SetDlgItemTextW(HWND dialog, int id, LPCWSTR text) {
    HWND control = GetDlgItem(dialog, id);
    return control != nullptr && SetWindowTextW(control, text);
}

extern "C" UINT WINAPI GetDlgItemTextW(HWND dialog, int id, LPWSTR text, int capacity) {
    HWND control = GetDlgItem(dialog, id);
    if (control == nullptr) {
        // Without the control the buffer still gets a valid empty string, provided it has room for
        // one unit.
        if (text != nullptr && capacity > 0) {
            text[0] = 0;
        }
        return 0;
    }
    return static_cast<UINT>(GetWindowTextW(control, text, capacity));
}

extern "C" BOOL WINAPI SetDlgItemInt(HWND dialog, int id, UINT value, BOOL is_signed) {
    // The same 32 bits are read either way: 0xFFFFFFFF becomes "-1" when signed and "4294967295"
    // when not.
    std::string digits =
        is_signed ? std::to_string(static_cast<INT>(value)) : std::to_string(value);
    std::u16string text(digits.begin(), digits.end());
    return SetDlgItemTextW(dialog, id, text.c_str());
}

// Leading blanks are skipped; anything but digits after them (a minus first when signed), or
// a number beyond the type, is no number.
extern "C" UINT WINAPI GetDlgItemInt(HWND dialog, int id, BOOL* translated, BOOL is_signed) {
    if (translated != nullptr) {
        *translated = FALSE;
    }
    HWND control = GetDlgItem(dialog, id);
    if (control == nullptr) {
        return 0;
    }
    // The extra unit is room for the terminator GetWindowTextW writes; the resize then cuts the
    // string to the units copied.
    std::u16string text(static_cast<size_t>(GetWindowTextLengthW(control)) + 1, u'\0');
    text.resize(
        static_cast<size_t>(GetWindowTextW(control, text.data(), static_cast<int>(text.size()))));
    size_t first = text.find_first_not_of(u' ');
    std::string narrow;
    // A text of blanks only skips the loop and leaves narrow empty, which is refused below. Blanks
    // after the number are refused here, so "12 " gives 0.
    for (size_t n = first == std::u16string::npos ? text.size() : first; n < text.size(); ++n) {
        char16_t unit = text[n];
        bool sign = unit == u'-' && is_signed && narrow.empty();
        if (!sign && (unit < u'0' || unit > u'9')) {
            return 0;
        }
        narrow.push_back(static_cast<char>(unit));
    }
    long long value = 0;
    const char* end = narrow.data() + narrow.size();
    auto [at, error] = std::from_chars(narrow.data(), end, value);
    // The number is parsed in 64 bits and then held against the 32-bit type: unsigned takes
    // 4294967295 but not 4294967296. No lower bound is needed there, as a minus was already
    // refused. A lone "-" or a number beyond 64 bits fails in from_chars.
    bool fits = is_signed ? value >= INT32_MIN && value <= INT32_MAX : value <= UINT32_MAX;
    if (narrow.empty() || error != std::errc() || at != end || !fits) {
        return 0;
    }
    if (translated != nullptr) {
        *translated = TRUE;
    }
    // A negative number keeps its bits, so -5 returns as 0xFFFFFFFB and the caller casts it back.
    // As 0 is also the answer on failure, only translated tells the two apart.
    return static_cast<UINT>(value);
}

extern "C" BOOL WINAPI CheckDlgButton(HWND dialog, int id, UINT check) {
    HWND control = GetDlgItem(dialog, id);
    if (control == nullptr) {
        return FALSE;
    }
    // Changes this button alone, with no BN_CLICKED and no clearing of a radio group.
    SendMessageW(control, BM_SETCHECK, check, 0);
    return TRUE;
}

extern "C" UINT WINAPI IsDlgButtonChecked(HWND dialog, int id) {
    return static_cast<UINT>(SendDlgItemMessageW(dialog, id, BM_GETCHECK, 0, 0));
}

// The group is the id range here, not the WS_GROUP run that a click uses. Buttons outside first to
// last keep their state, and a checked id outside the range clears all those inside it. The
// records are changed directly, so the parent is not notified.
extern "C" BOOL WINAPI CheckRadioButton(HWND dialog, int first, int last, int checked) {
    Window* window = Find(dialog);
    if (window == nullptr) {
        return FALSE;
    }
    for (const auto& child : window->children) {
        if (child->kind == Kind::kButton && child->id >= first && child->id <= last) {
            child->check = child->id == checked ? BST_CHECKED : BST_UNCHECKED;
        }
    }
    return TRUE;
}

extern "C" HWND WINAPI CreateWindowExW(DWORD ex_style, LPCWSTR class_name, LPCWSTR title,
                                       DWORD style, int x, int y, int width, int height,
                                       HWND parent, HMENU menu, HINSTANCE, LPVOID) {
    Kind kind = Kind::kStatic;
    std::u16string name;
    Window* owner = Find(parent);
    // Only child controls of a built-in class given by name can be made. The atom test comes
    // before KindOfClass because an atom is not a pointer to text and must not be read as one.
    if (class_name == nullptr || IS_INTRESOURCE(class_name) || owner == nullptr ||
        (style & WS_CHILD) == 0 || !tzuser::KindOfClass(0, class_name, kind, name)) {
        SetLastError(ERROR_CANNOT_FIND_WND_CLASS);
        return nullptr;
    }
    Window* control = tzuser::NewWindow(kind, owner, true);
    control->className = name;
    control->style = style;
    control->exStyle = ex_style;
    // For a child window the menu argument carries the control's id.
    control->id = static_cast<int>(reinterpret_cast<INT_PTR>(menu));
    control->rect = {x, y, x + width, y + height};
    control->text = title != nullptr ? title : u"";
    control->enabled = (style & WS_DISABLED) == 0;
    control->visible = (style & WS_VISIBLE) != 0;
    tzuser::SetUpControl(*control);
    return tzuser::HandleOf(control);
}
