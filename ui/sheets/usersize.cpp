/*
 * Runs the modal dialog that edits the user paper sizes directly in the working DEVMODE. Leaving a
 * box, choosing another size or pressing OK changes the session or the sizes at once, and each
 * change of a size is passed on to the forms list and shown again. Cancel therefore has to put
 * back the copy taken when the dialog opened. OK closes the dialog only when no size has its
 * length below its width.
 */
#include "sheets/usersize.h"

#include "core/help.h"
#include "core/module.h"
#include "entry/papernames.h"
#include "sheets/settings.h"
#include "tzdataaccess/forms.h"

#include <advancedids.rh>
#include <usersizeids.rh>

#include <algorithm>
#include <initializer_list>
#include <iterator>
#include <utility>

namespace tzui {
namespace {

constexpr DWORD kUserSizeHelp = 15;
constexpr WORD kApplicationPaper = DMPAPER_USER;
// The application's size is the last in the array, so the selectable ordinals run from 0 to
// kShownSizes - 1.
constexpr int kShownSizes = kTzUserSizes - 1; // "By Application" is the application's
constexpr int kBoxLength = 16;
constexpr int kLabelLength = 64;

// Lives on ShowUserSize's stack and is reached through the dialog's DWLP_USER, which works because
// the dialog is modal.
struct Session {
    DocumentContext* context;
    int ordinal;
    TzUserSize backup[kTzUserSizes];
    bool ended; // the focus leaving a box as the dialog goes changes nothing
};

// Ties a box to its size field and its two printer limits through member pointers, so one routine
// serves both sides.
struct Side {
    int box;
    DWORD TzUserSize::*field;
    LONG PrinterInfoRec::*least;
    LONG PrinterInfoRec::*most;
};
constexpr Side kSides[] = {
    {IDC_US_SHORT, &TzUserSize::width, &PrinterInfoRec::minPaperWidth,
     &PrinterInfoRec::maxPaperWidth},
    {IDC_US_LONG, &TzUserSize::length, &PrinterInfoRec::minPaperLength,
     &PrinterInfoRec::maxPaperLength},
};

// The format with each "%ld" replaced by the next value.
Text Format(const Text& format, std::initializer_list<LONG> values) {
    const Text mark = Widen("%ld");
    Text text;
    auto value = values.begin();
    size_t from = 0;
    // Stops when marks or values run out: surplus marks stay in the text as they are, surplus
    // values are dropped.
    for (size_t at = format.find(mark); at != Text::npos && value != values.end();
         at = format.find(mark, from)) {
        text += format.substr(from, at - from) + Number(*value++);
        from = at + mark.size();
    }
    return text + format.substr(from);
}

// The label's own text is the format and is overwritten by the result, so this works once per
// dialog. Limits are in tenths: 2159 fills two marks with 215 and 9.
void ShowRange(HWND dialog, int label, LONG least, LONG most) {
    WCHAR format[kLabelLength] = {};
    GetDlgItemTextW(dialog, label, format, kLabelLength);
    SetDlgItemTextW(dialog, label,
                    Format(format, {least / 10, least % 10, most / 10, most % 10}).c_str());
}

// The cast needs TzUserSize and the forms module's UserSize to have the same layout.
void CopyToForms(DocumentContext& context) {
    tzaccess::UpdateUserForms(
        &context.forms, reinterpret_cast<const tzaccess::UserSize*>(context.working.UserSizes),
        kTzUserSizes);
}

// The user-defined forms but "By Application", with their sizes, the chosen one selected.
void FillSizes(HWND dialog, const Session& session) {
    // The names include the sizes, so the list is rebuilt after a change and not just reselected.
    const tzaccess::FormsList& forms = session.context->forms;
    SendDlgItemMessageW(dialog, IDC_US_SIZES, CB_RESETCONTENT, 0, 0);
    for (DWORD n = 0; n < forms.count; ++n) {
        const tzaccess::FormRec& form = forms.forms[n];
        if ((form.kind & tzaccess::kUserSizeKind) == 0 || form.paperCode == kApplicationPaper) {
            continue;
        }
        WCHAR name[kPaperNameLength];
        PaperName(form, true, name);
        LRESULT at = SendDlgItemMessageW(dialog, IDC_US_SIZES, CB_ADDSTRING, 0,
                                         reinterpret_cast<LPARAM>(name));
        // The item data is the form's position in the forms list, counted from 1.
        SendDlgItemMessageW(dialog, IDC_US_SIZES, CB_SETITEMDATA, static_cast<WPARAM>(at),
                            static_cast<LPARAM>(n + 1));
    }
    // Selecting by ordinal needs the user forms to stand in the forms list in the order of
    // UserSizes, and the combo box to keep the order of adding.
    SendDlgItemMessageW(dialog, IDC_US_SIZES, CB_SETCURSEL, static_cast<WPARAM>(session.ordinal),
                        0);
}

void ShowSize(HWND dialog, const Session& session) {
    const TzUserSize& size = session.context->working.UserSizes[session.ordinal];
    for (const Side& side : kSides) {
        SetDlgItemTextW(dialog, side.box, Tenths(static_cast<LONG>(size.*side.field)).c_str());
    }
}

// The side's box read in millimetres, limited, shown again and stored; the forms list and the
// combo box take the new size.
void ReadSide(HWND dialog, Session& session, const Side& side) {
    const PrinterInfoRec& info = session.context->info;
    WCHAR text[kBoxLength] = {};
    GetDlgItemTextW(dialog, side.box, text, kBoxLength);
    // Text that is not a number reads as 0 and so becomes the printer's least size when that is
    // above 0.
    const LONG value = std::clamp(ReadTenths(text), info.*side.least, info.*side.most);
    SetDlgItemTextW(dialog, side.box, Tenths(value).c_str());
    session.context->working.UserSizes[session.ordinal].*side.field = static_cast<DWORD>(value);
    CopyToForms(*session.context);
    FillSizes(dialog, session);
}

void Open(HWND dialog, Session& session) {
    SetWindowLongPtrW(dialog, DWLP_USER, reinterpret_cast<LONG_PTR>(&session));
    const PrinterInfoRec& info = session.context->info;
    ShowRange(dialog, IDC_US_SHORT_RANGE, info.minPaperWidth, info.maxPaperWidth);
    ShowRange(dialog, IDC_US_LONG_RANGE, info.minPaperLength, info.maxPaperLength);
    // The backup must be taken before the user can edit, since edits go straight into the working
    // sizes.
    std::copy(std::begin(session.context->working.UserSizes),
              std::end(session.context->working.UserSizes), session.backup);
    FillSizes(dialog, session);
    ShowSize(dialog, session);
}

void Choose(HWND dialog, Session& session) {
    LRESULT chosen = SendDlgItemMessageW(dialog, IDC_US_SIZES, CB_GETCURSEL, 0, 0);
    // Without a selection CB_GETCURSEL answers -1, and the ordinal stays as it was.
    if (chosen >= 0 && chosen < kShownSizes) {
        session.ordinal = static_cast<int>(chosen);
    }
    FillSizes(dialog, session);
    ShowSize(dialog, session);
}

// Sizes whose long side is the shorter cannot be confirmed until swapped or edited.
void Confirm(HWND dialog, Session& session) {
    // Enter presses OK without taking the focus from a box, so its text may not have been stored
    // yet.
    for (const Side& side : kSides) {
        ReadSide(dialog, session, side);
    }
    DocumentContext& context = *session.context;
    // Checks the application's size too, but handles one reversed size per press of OK. Width 3000
    // and length 2000 become 2000 and 3000 on Yes; on No they stay. Either way the dialog remains
    // open and OK must be pressed again.
    for (int n = 0; n < kTzUserSizes; ++n) {
        TzUserSize& size = context.working.UserSizes[n];
        if (size.length >= size.width) {
            continue;
        }
        if (MessageBoxW(dialog, LoadText(IDS_SIDES_REVERSED).c_str(), LoadText(IDS_CAUTION).c_str(),
                        MB_ICONWARNING | MB_YESNO) == IDYES) {
            std::swap(size.width, size.length);
        }
        // The application's size is not in the combo box, so it cannot become the selected one.
        if (n < kShownSizes) {
            session.ordinal = n;
        }
        CopyToForms(context);
        FillSizes(dialog, session);
        ShowSize(dialog, session);
        return;
    }
    CopyToForms(context);
    // Set before EndDialog, so that a box losing the focus during closing is ignored by Command.
    session.ended = true;
    EndDialog(dialog, IDOK);
}

void Cancel(HWND dialog, Session& session) {
    // Restores the application's size as well, which Confirm may have swapped.
    std::copy(std::begin(session.backup), std::end(session.backup),
              session.context->working.UserSizes);
    CopyToForms(*session.context);
    session.ended = true;
    EndDialog(dialog, IDCANCEL);
}

void Command(HWND dialog, Session& session, int id, WORD code) {
    if (session.ended) {
        return;
    }
    // Moving from a box to the combo box ends the edit first, so the text is stored under the old
    // ordinal before Choose changes it.
    for (const Side& side : kSides) {
        if (id == side.box && code == EN_KILLFOCUS) {
            ReadSide(dialog, session, side);
        }
    }
    if (id == IDC_US_SIZES && code == CBN_SELCHANGE) {
        Choose(dialog, session);
    } else if (id == IDOK && code == BN_CLICKED) {
        Confirm(dialog, session);
    } else if (id == IDCANCEL && code == BN_CLICKED) {
        Cancel(dialog, session);
    }
}

INT_PTR CALLBACK UserSizeProc(HWND dialog, UINT message, WPARAM wparam, LPARAM lparam) {
    if (message == WM_INITDIALOG) {
        Open(dialog, *reinterpret_cast<Session*>(lparam));
        return TRUE;
    }
    // Messages that arrive before WM_INITDIALOG find no session and are left to the dialog
    // manager.
    auto* session = reinterpret_cast<Session*>(GetWindowLongPtrW(dialog, DWLP_USER));
    if (session == nullptr) {
        return FALSE;
    }
    switch (message) {
    case WM_COMMAND:
        Command(dialog, *session, LOWORD(wparam), HIWORD(wparam));
        return TRUE;
    case WM_HELP:
    case WM_CONTEXTMENU:
        ShowHelp(dialog, session->context->helpFile, kUserSizeHelp);
        return TRUE;
    default:
        return FALSE;
    }
}

} // namespace

INT_PTR ShowUserSize(HWND owner, DocumentContext& context, int& ordinal) {
    // The ordinal is limited to the selectable sizes on a copy; the caller's value changes on OK
    // alone.
    Session session{&context, std::clamp(ordinal, 0, kShownSizes - 1), {}, false};
    const INT_PTR result = DialogBoxParamW(Module(), MAKEINTRESOURCEW(IDD_USER_SIZE), owner,
                                           UserSizeProc, reinterpret_cast<LPARAM>(&session));
    if (result == IDOK) {
        ordinal = session.ordinal;
    }
    return result;
}

} // namespace tzui
