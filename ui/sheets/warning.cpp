/*
 * Runs a modal warning whose check box edits a flag in the caller's working DEVMODE. The context's
 * address travels through lparam into DWLP_USER, where later commands find it.
 */
#include "sheets/warning.h"

#include "core/help.h"
#include "core/module.h"

#include <warningids.rh>

namespace tzui {
namespace {

constexpr DWORD kWarningHelp = 112;

INT_PTR CALLBACK WarningProc(HWND dialog, UINT message, WPARAM wparam, LPARAM lparam) {
    if (message == WM_INITDIALOG) {
        SetWindowLongPtrW(dialog, DWLP_USER, lparam);
        const auto& context = *reinterpret_cast<const DocumentContext*>(lparam);
        // The box has the opposite sense to the question: a set flag means no warning is wanted,
        // so it shows checked.
        CheckDlgButton(dialog, IDC_WARN_QUIET,
                       WantsBorderlessWarning(context.working) ? BST_UNCHECKED : BST_CHECKED);
        return TRUE;
    }
    auto* context = reinterpret_cast<DocumentContext*>(GetWindowLongPtrW(dialog, DWLP_USER));
    // BN_CLICKED is zero, so the IDCANCEL sent by Esc or the system menu also passes this test.
    if (context == nullptr || message != WM_COMMAND || HIWORD(wparam) != BN_CLICKED) {
        return FALSE;
    }
    BYTE& flags = context->working.UiFlags;
    switch (LOWORD(wparam)) {
    case IDC_WARN_QUIET:
        // Written on each click, not on OK, so closing with IDCANCEL keeps the change. The other
        // bits of UiFlags stay as they were.
        flags = IsDlgButtonChecked(dialog, IDC_WARN_QUIET) == BST_CHECKED
                    ? flags | kTzUiNoBorderlessWarning
                    : flags & ~kTzUiNoBorderlessWarning;
        return TRUE;
    case IDC_WARN_HELP:
        ShowHelp(dialog, context->helpFile, kWarningHelp);
        return TRUE;
    case IDOK:
    case IDCANCEL:
        EndDialog(dialog, LOWORD(wparam));
        return TRUE;
    default:
        return FALSE;
    }
}

} // namespace

bool WantsBorderlessWarning(const DriverDevmode& devmode) {
    return (devmode.UiFlags & kTzUiNoBorderlessWarning) == 0;
}

INT_PTR ShowBorderlessWarning(HWND owner, DocumentContext& context) {
    return DialogBoxParamW(Module(), MAKEINTRESOURCEW(IDD_BORDERLESS_WARNING), owner, WarningProc,
                           reinterpret_cast<LPARAM>(&context));
}

} // namespace tzui
