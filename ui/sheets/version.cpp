/*
 * Fills a dialog with product texts and a version number and runs it either as a property page or
 * as a modal dialog. The two dialog procedures differ only in where WM_INITDIALOG carries the
 * VersionPageData: behind the page record or directly in lparam. Both hand it to Open, which
 * stores its address in DWLP_USER, and pass later messages to Message, which reads it back. The
 * data is not copied, so it must outlive the window.
 */
#include "sheets/version.h"

#include <commctrl.h>

#include "core/help.h"
#include "core/module.h"
#include "sheets/preview.h"
#include "sheets/settings.h"
#include "tzdataaccess/client.h"

#include <versionids.rh>

namespace tzui {
namespace {

constexpr DWORD kVersionHelp = 27;
constexpr int kTextLength = 128; // 127 characters and the terminator

struct AboutText {
    int control;
    int line; // of the printer information's three string numbers
};
constexpr AboutText kAboutTexts[] = {
    {IDC_VER_PRODUCT, 0},
    {IDC_VER_NOTICE, 1},
    {IDC_VER_COMPANY, 2},
};

// "Version %d.%02d%s": the major version from the version word's high byte, the minor from
// its low byte, no suffix; 0x0305 reads "Version 3.05".
Text VersionText(DWORD version) {
    // Printing tens and units separately keeps the leading zero: a low byte of 5 gives "0" and
    // "5", 12 gives "1" and "2".
    const LONG major = HIBYTE(LOWORD(version));
    const LONG minor = LOBYTE(LOWORD(version));
    return Widen("Version ") + Number(major) + Widen(".") + Number(minor / 10) + Number(minor % 10);
}

void Open(HWND dialog, const VersionPageData& data) {
    SetWindowLongPtrW(dialog, DWLP_USER, reinterpret_cast<LONG_PTR>(&data));
    // A property sheet supplies its own buttons, so the template's OK button shows only in the
    // modal dialog.
    ShowWindow(GetDlgItem(dialog, IDOK), data.asPropertyPage ? SW_HIDE : SW_SHOW);
    for (const AboutText& about : kAboutTexts) {
        // Cleared on each pass, so no text carries over from the previous control.
        WCHAR text[kTextLength] = {};
        tzaccess::DataString(static_cast<UINT>(data.info->aboutTextIds[about.line]), text,
                             kTextLength);
        SetDlgItemTextW(dialog, about.control, text);
    }
    SetDlgItemTextW(dialog, IDC_VER_VERSION, VersionText(data.info->version).c_str());
}

LRESULT Notify(HWND dialog, const VersionPageData& data, UINT code) {
    if (code == PSN_HELP) {
        ShowHelp(dialog, data.helpFile, kVersionHelp);
    }
    return code == PSN_APPLY ? PSNRET_NOERROR : 0;
}

INT_PTR Message(HWND dialog, UINT message, WPARAM wparam, LPARAM lparam) {
    const auto* data =
        reinterpret_cast<const VersionPageData*>(GetWindowLongPtrW(dialog, DWLP_USER));
    // Messages such as WM_SETFONT arrive before WM_INITDIALOG, while DWLP_USER is still zero.
    if (data == nullptr) {
        return FALSE;
    }
    switch (message) {
    case WM_DRAWITEM:
        return DrawVersionPicture(*reinterpret_cast<const DRAWITEMSTRUCT*>(lparam));
    case WM_NOTIFY:
        // A dialog procedure's return value only says the message was handled; the sheet reads the
        // actual answer from DWLP_MSGRESULT.
        SetWindowLongPtrW(dialog, DWLP_MSGRESULT,
                          Notify(dialog, *data, reinterpret_cast<NMHDR*>(lparam)->code));
        return TRUE;
    case WM_COMMAND:
        // EndDialog is for the modal form alone; as a page, the window is closed by its sheet.
        if (!data->asPropertyPage && (LOWORD(wparam) == IDOK || LOWORD(wparam) == IDCANCEL)) {
            EndDialog(dialog, LOWORD(wparam));
        }
        return TRUE;
    default:
        return FALSE;
    }
}

INT_PTR CALLBACK VersionDialogProc(HWND dialog, UINT message, WPARAM wparam, LPARAM lparam) {
    if (message == WM_INITDIALOG) {
        Open(dialog, *reinterpret_cast<const VersionPageData*>(lparam));
        return TRUE;
    }
    return Message(dialog, message, wparam, lparam);
}

} // namespace

INT_PTR CALLBACK VersionPageProc(HWND page, UINT message, WPARAM wparam, LPARAM lparam) {
    if (message == WM_INITDIALOG) {
        const auto* record = reinterpret_cast<const PROPSHEETPAGEW*>(lparam);
        Open(page, *reinterpret_cast<const VersionPageData*>(record->lParam));
        return TRUE;
    }
    return Message(page, message, wparam, lparam);
}

INT_PTR ShowVersion(HWND owner, const VersionPageData& data) {
    return DialogBoxParamW(Module(), MAKEINTRESOURCEW(IDD_VERSION), owner, VersionDialogProc,
                           reinterpret_cast<LPARAM>(&data));
}

} // namespace tzui
