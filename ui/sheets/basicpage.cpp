/*
 * Runs a property page that edits the working DEVMODE held in the DocumentContext. Command turns
 * control notifications into changes of that DEVMODE, and the Fill functions rebuild the controls
 * from it. The combo boxes and the settings list keep a position, code or id as item data, which
 * the Selected functions read back. The order of filling matters: a media size must be selected
 * before RepairScale reads it, and sizes and sources must be filled before Refresh passes them to
 * the summary. On PSN_APPLY the page writes the selected size and media type back and calls
 * ApplyToCaller.
 */
#include "sheets/basicpage.h"

#include <commctrl.h>

#include "core/contexts.h"
#include "entry/papernames.h"
#include "sheets/advanced.h"
#include "sheets/helptopics.h"
#include "sheets/preview.h"
#include "sheets/scratch.h"
#include "sheets/settings.h"
#include "sheets/summary.h"
#include "sheets/usersize.h"
#include "tzdataaccess/client.h"
#include "tzdataaccess/devmode.h"
#include "tzdataaccess/forms.h"

#include <basicids.rh>

namespace tzui {
namespace {

// A message private to this page: its receiver rebuilds the settings list from the DEVMODE, so
// code outside Command can ask for that too.
constexpr UINT kRefillList = WM_USER;
constexpr WORD kApplicationPaper = 256;
// RepairScale accepts both limits themselves: 25 and 400 pass, while 24 and 401 lead to a new fit.
constexpr LONG kSmallestScale = 25;
constexpr LONG kLargestScale = 400;
constexpr UINT kListItemHeight = 16;
constexpr SummaryPage kBasicSummary = {0, IDC_ROTATE, true};

// The controls that change a setting, disabled when the caller forbids editing.
constexpr int kSettingControls[] = {IDC_PORTRAIT,   IDC_LANDSCAPE, IDC_ROTATE,
                                    IDC_MEDIA_TYPE, IDC_SETTINGS,  IDC_ADVANCED,
                                    IDC_MEDIA_SIZE, IDC_USER_SIZE, IDC_MEDIA_SOURCE};

// Each row holds two control ids and the help topic they share; a row for a single control repeats
// its id.
constexpr HelpTopic kHelpTopics[] = {
    {IDC_DIRECTION_GROUP, IDC_ROTATE, 11}, {IDC_MODE_GROUP, IDC_MODE_GROUP, 103},
    {IDC_SETTINGS, IDC_SETTINGS, 103},     {IDC_MEDIA_TYPE_LABEL, IDC_MEDIA_TYPE, 19},
    {IDC_ADVANCED, IDC_ADVANCED, 26},      {IDC_MEDIA_SIZE_LABEL, IDC_MEDIA_SIZE, 14},
    {IDC_USER_SIZE, IDC_USER_SIZE, 15},    {IDC_MEDIA_SOURCE_LABEL, IDC_MEDIA_SOURCE, 16},
    {IDC_PREVIEW_BACK, IDC_PREVIEW, 101},  {IDC_AREA_TITLE, IDC_OUTPUT_UNIT, 10},
    {IDC_SCALE_LABEL, IDC_SCALE_ARROW, 9}, {IDC_SUMMARY_GROUP, IDC_SUMMARY_GROUP, 111},
    {IDC_SUMMARY_FIRST, IDC_EFFECT, 111},
};
constexpr DWORD kPageHelp = 55;

LRESULT Send(HWND page, int id, UINT message, WPARAM wparam = 0, LPARAM lparam = 0) {
    return SendDlgItemMessageW(page, id, message, wparam, lparam);
}

// The item data of a combo box's selection; false when nothing is selected.
bool SelectedData(HWND page, int id, LPARAM& data) {
    // An empty combo box also answers CB_ERR, so before the Fill functions have run the callers
    // get false and their data stays as it was.
    LRESULT selection = Send(page, id, CB_GETCURSEL);
    if (selection == CB_ERR) {
        return false;
    }
    data = Send(page, id, CB_GETITEMDATA, static_cast<WPARAM>(selection));
    return true;
}

void AddItem(HWND page, int id, const Text& text, LPARAM data) {
    // CB_ADDSTRING returns the row where the text landed, so the data reaches the right item even
    // if the combo box sorts its rows.
    LRESULT at = Send(page, id, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text.c_str()));
    Send(page, id, CB_SETITEMDATA, static_cast<WPARAM>(at), data);
}

// Callers test the result for a negative value before they index SettingCounts or
// RegisteredSettings with it.
int MediaOf(const DriverDevmode& devmode) {
    return MediaIndex(static_cast<LONG>(devmode.PaperType.id));
}

// Positions count from 1, as FillMediaSizes stores them: the first form of the list is 1, not 0.
bool SelectedForm(HWND page, const DocumentContext& context, tzaccess::FormRec& form) {
    LPARAM position = 0;
    return SelectedData(page, IDC_MEDIA_SIZE, position) &&
           tzaccess::FormByIndex(&context.forms, static_cast<DWORD>(position), &form);
}

bool SelectedSource(HWND page, MediaRec& source) {
    LPARAM code = 0;
    return SelectedData(page, IDC_MEDIA_SOURCE, code) &&
           tzaccess::MediaSearch(static_cast<WORD>(code), &source);
}

// The form and source come from the combo boxes, not from the DEVMODE, so a change of either shows
// only once its box has the new selection. Where nothing is selected the summary gets a null
// pointer, as in Create, which calls this once before the boxes are filled.
void Refresh(HWND page, DocumentContext& context) {
    tzaccess::FormRec form{};
    MediaRec source{};
    bool has_form = SelectedForm(page, context, form);
    bool has_source = SelectedSource(page, source);
    RefreshSummary(page, context, {has_form ? &form : nullptr, has_source ? &source : nullptr},
                   kBasicSummary);
}

// The selected registered setting of the current media type into the DEVMODE.
void ApplySelected(DriverDevmode& devmode) {
    // Does nothing for the present setting (-1), for a media type without an index or for a number
    // past the last record, so callers need no check of their own. The DEVMODE then keeps the
    // values it has.
    int media = MediaOf(devmode);
    if (media >= 0 && devmode.SelectedSetting >= 0 &&
        devmode.SelectedSetting < devmode.SettingCounts[media]) {
        tzaccess::ApplySetting(&devmode,
                               &devmode.RegisteredSettings[media][devmode.SelectedSetting]);
    }
}

// Rebuilds the rows from the current media type's records and also repairs SelectedSetting, which
// is why callers run it before ApplySelected when the number may not suit the media type.
void RefillList(HWND page, DocumentContext& context) {
    DriverDevmode& devmode = context.working;
    Send(page, IDC_SETTINGS, LB_RESETCONTENT);
    int media = MediaOf(devmode);
    int count = media >= 0 ? devmode.SettingCounts[media] : 0;
    for (int n = 0; n < count; ++n) {
        Text name = Bounded(devmode.RegisteredSettings[media][n].name, kTzSettingNameLength);
        LRESULT at =
            Send(page, IDC_SETTINGS, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(name.c_str()));
        // The record's number goes into the item data, from which ChooseSetting takes it back.
        Send(page, IDC_SETTINGS, LB_SETITEMDATA, static_cast<WPARAM>(at), n);
    }
    // -1 is a legal value and survives; anything else outside the records becomes 0. With 3
    // records, 5 turns into 0 and 2 stays. With no records the number is 0 as well, and the list
    // ends up without a selection.
    if (devmode.SelectedSetting < -1 || devmode.SelectedSetting >= count) {
        devmode.SelectedSetting = 0;
    }
    int selected = devmode.SelectedSetting;
    // The row for the present setting exists only while that setting is in force. Once a record is
    // chosen, the next refill leaves it out.
    if (selected == -1) {
        Text present = LoadText(IDS_PRESENT_SETTING);
        LRESULT at =
            Send(page, IDC_SETTINGS, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(present.c_str()));
        Send(page, IDC_SETTINGS, LB_SETITEMDATA, static_cast<WPARAM>(at), -1);
        selected = static_cast<int>(at);
    }
    // For a record its number serves as the row number, which holds only while the list box keeps
    // the rows in the order they were added.
    Send(page, IDC_SETTINGS, LB_SETCURSEL, static_cast<WPARAM>(selected));
    InvalidateRect(GetDlgItem(page, IDC_SETTINGS), nullptr, TRUE);
}

// Lists the forms in the order of context.forms and selects the one that matches the DEVMODE.
// Without a match the first form is selected, though the DEVMODE itself is not changed here.
void FillMediaSizes(HWND page, DocumentContext& context) {
    Send(page, IDC_MEDIA_SIZE, CB_RESETCONTENT);
    tzaccess::FormRec current{};
    bool matched = tzaccess::FormFromDevmode(&context.working.dm, &context.forms, &current);
    int user_forms = 0;
    int selection = 0;
    for (DWORD n = 0; n < context.forms.count; ++n) {
        const tzaccess::FormRec& form = context.forms.forms[n];
        WCHAR name[kPaperNameLength];
        PaperName(form, ShowsSize(form, user_forms), name);
        // Counted after the name is made, so ShowsSize receives the number of user sizes before
        // this one: 0 for the first, 1 for the second.
        if ((form.kind & tzaccess::kUserSizeKind) != 0) {
            ++user_forms;
        }
        AddItem(page, IDC_MEDIA_SIZE, name, static_cast<LPARAM>(n + 1));
        // Forms are compared by paper code alone, and there is no early exit, so the last form
        // with that code wins.
        if (matched && form.paperCode == current.paperCode) {
            selection = static_cast<int>(n);
        }
    }
    Send(page, IDC_MEDIA_SIZE, CB_SETCURSEL, static_cast<WPARAM>(selection));
}

// A fit to paper needs a paper of its own: "By Application" turns it into a ratio; a scale the
// plotter cannot take falls back to fitting the DEVMODE's own paper.
void RepairScale(HWND page, DocumentContext& context) {
    // Must follow FillMediaSizes, because the paper is judged by the combo box's selection.
    // Fitting is ScaleMode 2 and a ratio is ScaleMode 1; a fit is computed anew on each call, so
    // it follows a change of paper.
    DriverDevmode& devmode = context.working;
    tzaccess::FormRec form{};
    bool application = SelectedForm(page, context, form) && form.paperCode == kApplicationPaper;
    if (application && devmode.ScaleMode == 2) {
        devmode.ScaleMode = 1;
        devmode.EffectiveScale = devmode.ScaleRatio;
    } else if (devmode.ScaleMode == 2) {
        devmode.EffectiveScale = static_cast<DWORD>(FitScale(context));
    }
    LONG scale = static_cast<LONG>(devmode.EffectiveScale);
    // Checked in every scale mode, not just for a fit. A scale of 500, for example, makes the
    // DEVMODE's own paper the FitPaper, and the scale is then computed from that.
    if (scale > kLargestScale || scale < kSmallestScale) {
        devmode.FitPaper = devmode.dm.dmPaperSize;
        devmode.EffectiveScale = static_cast<DWORD>(FitScale(context));
    }
}

void FillMediaSources(HWND page, const DriverDevmode& devmode) {
    Send(page, IDC_MEDIA_SOURCE, CB_RESETCONTENT);
    // Stays -1 when no source matches, which leaves the combo box without a selection.
    int selection = -1;
    INT rows = tzaccess::MediaQuery();
    for (INT row = 1; row <= rows; ++row) {
        MediaRec media{};
        if (!tzaccess::MediaEnum(row, &media)) {
            continue;
        }
        AddItem(page, IDC_MEDIA_SOURCE, Bounded(media.name, kTzNameLength), media.code);
        // A source matches when all bits of its code are set in dmDefaultSource, so several can
        // match and the last one enumerated is selected. A value of 6 matches the codes 2, 4 and
        // 6.
        if ((devmode.dm.dmDefaultSource & media.code) == media.code) {
            // The row is taken from the box's count, since sources that could not be read are
            // skipped and the enumeration number may run ahead of the rows.
            selection = static_cast<int>(Send(page, IDC_MEDIA_SOURCE, CB_GETCOUNT)) - 1;
        }
    }
    Send(page, IDC_MEDIA_SOURCE, CB_SETCURSEL, static_cast<WPARAM>(selection));
}

// The inverse of TakeRotation. In portrait a Rotate of 1 shows as checked, in landscape a Rotate
// of 0 does; a value other than 0 and 1 shows as checked in both.
bool RotateBoxChecked(const DriverDevmode& devmode) {
    bool portrait = devmode.dm.dmOrientation == DMORIENT_PORTRAIT;
    return portrait ? devmode.Rotate != 0 : devmode.Rotate != 1;
}

void FillDirection(HWND page, const DriverDevmode& devmode) {
    bool portrait = devmode.dm.dmOrientation == DMORIENT_PORTRAIT;
    CheckRadioButton(page, IDC_PORTRAIT, IDC_LANDSCAPE, portrait ? IDC_PORTRAIT : IDC_LANDSCAPE);
    CheckDlgButton(page, IDC_ROTATE, RotateBoxChecked(devmode) ? BST_CHECKED : BST_UNCHECKED);
}

void FillMediaTypes(HWND page, const DriverDevmode& devmode) {
    Send(page, IDC_MEDIA_TYPE, CB_RESETCONTENT);
    INT rows = tzaccess::PtypeQuery();
    for (INT row = 1; row <= rows; ++row) {
        PtypeRec type{};
        if (!tzaccess::PtypeEnum(row, &type)) {
            continue;
        }
        AddItem(page, IDC_MEDIA_TYPE, Bounded(type.name, kTzNameLength),
                static_cast<LPARAM>(type.id));
        // The row just added is the last one. If no type has the DEVMODE's id, nothing is selected
        // and Apply leaves PaperType alone.
        if (type.id == devmode.PaperType.id) {
            Send(page, IDC_MEDIA_TYPE, CB_SETCURSEL,
                 static_cast<WPARAM>(Send(page, IDC_MEDIA_TYPE, CB_GETCOUNT) - 1));
        }
    }
}

// RepairScale needs the size selected by the first step, and Refresh needs the sizes, sources and
// repaired scale. Controls are only ever disabled here, so this can run again after each change
// without giving back a forbidden control.
void FillControls(HWND page, DocumentContext& context) {
    FillMediaSizes(page, context);
    RepairScale(page, context);
    FillMediaSources(page, context.working);
    FillDirection(page, context.working);
    FillMediaTypes(page, context.working);
    Refresh(page, context);
    if (!context.editable) {
        for (int id : kSettingControls) {
            EnableWindow(GetDlgItem(page, id), FALSE);
        }
    }
}

void Create(HWND page, DocumentContext& context) {
    // The scratch store is opened before anything is saved to it, and the setting is saved before
    // ApplySelected can overwrite it with a registered record.
    Scratch().Open();
    Scratch().Save(context.working);
    RefillList(page, context);
    ApplySelected(context.working);
    ClampUserSizesFor16Bit(context, page);
    Refresh(page, context);
    FillControls(page, context);
}

// The present setting travels to the new media type; its first registered setting comes
// into force.
void ChangeMediaType(HWND page, DocumentContext& context) {
    LPARAM id = 0;
    PtypeRec type{};
    if (!SelectedData(page, IDC_MEDIA_TYPE, id) ||
        !tzaccess::PtypeSearch(static_cast<DWORD>(id), &type)) {
        return;
    }
    DriverDevmode& devmode = context.working;
    // Save runs while the DEVMODE still has the old media type, Restore only after the new one is
    // in place. Reversing the steps would take the present setting under the wrong type.
    Scratch().Save(devmode);
    devmode.PaperType = type;
    Scratch().Restore(devmode);
    // The old number belongs to the old type's records, so it is reset before the list is rebuilt.
    // If the new type has no records, ApplySelected changes nothing and the restored setting
    // remains.
    devmode.SelectedSetting = 0;
    RefillList(page, context);
    ApplySelected(devmode);
    ClampUserSizesFor16Bit(context, page);
    FillControls(page, context);
}

void ChooseSetting(HWND page, DocumentContext& context) {
    LRESULT selection = Send(page, IDC_SETTINGS, LB_GETCURSEL);
    if (selection == LB_ERR) {
        return;
    }
    // The number comes from the item data, not from the row: the row of the present setting yields
    // -1 whatever its place in the list.
    auto number = static_cast<SHORT>(
        Send(page, IDC_SETTINGS, LB_GETITEMDATA, static_cast<WPARAM>(selection)));
    context.working.SelectedSetting = number;
    if (number != -1) {
        ApplySelected(context.working);
    }
    RefillList(page, context);
    Refresh(page, context);
}

// The Advanced dialog leaves a record of the list selected, or the present setting applied.
void OpenAdvanced(HWND page, DocumentContext& context) {
    if (ShowAdvanced(page, context) == IDOK) {
        ApplySelected(context.working);
    }
    // Needed after Cancel as well, because the dialog works on the same records and selection that
    // this list shows.
    RefillList(page, context);
    Refresh(page, context);
}

// The ordinal of the selected media size among the user sizes; 0 for any other paper.
int SelectedUserSize(HWND page, DocumentContext& context) {
    LPARAM position = 0;
    if (!SelectedData(page, IDC_MEDIA_SIZE, position)) {
        return 0;
    }
    // Only user sizes advance the ordinal. With one standard form followed by two user sizes,
    // position 3 gives ordinal 1.
    int ordinal = 0;
    for (DWORD n = 0; n < context.forms.count; ++n) {
        const tzaccess::FormRec& form = context.forms.forms[n];
        if ((form.kind & tzaccess::kUserSizeKind) == 0) {
            continue;
        }
        if (static_cast<LPARAM>(n + 1) == position) {
            return form.paperCode == kApplicationPaper ? 0 : ordinal;
        }
        ++ordinal;
    }
    return 0;
}

// The user-defined form of that ordinal, in the list's order.
bool UserForm(const DocumentContext& context, int ordinal, tzaccess::FormRec& form) {
    // Counts user sizes exactly as SelectedUserSize does, so an ordinal means the same form in
    // both. The decrement happens only for user sizes: ordinal 1 passes the first and stops at the
    // second. When none is left, form is untouched.
    for (DWORD n = 0; n < context.forms.count; ++n) {
        const tzaccess::FormRec& candidate = context.forms.forms[n];
        if ((candidate.kind & tzaccess::kUserSizeKind) != 0 && ordinal-- == 0) {
            form = candidate;
            return true;
        }
    }
    return false;
}

// The user size confirmed becomes the DEVMODE's paper; in 16-bit compatible mode the dialog
// offers no longer paper than that mode takes.
void OpenUserSize(HWND page, DocumentContext& context) {
    DriverDevmode& devmode = context.working;
    int ordinal = SelectedUserSize(page, context);
    // The limit is lowered only while the dialog is open; afterwards kLongestPaper is set again
    // whatever the mode and however the dialog ended.
    if ((devmode.PrintMode & kTzMode16Bit) != 0) {
        context.info.maxPaperLength = k16BitLongest;
    }
    const bool confirmed = ShowUserSize(page, context, ordinal) == IDOK;
    context.info.maxPaperLength = kLongestPaper;
    // The form carries the user size's sides, the public fields held to their 16 bits.
    tzaccess::FormRec form{};
    if (confirmed && UserForm(context, ordinal, form)) {
        tzaccess::WriteForm(&devmode.dm, &form);
    }
    // Also runs after Cancel, so sizes, scale and summary are rebuilt from the DEVMODE and the
    // list of forms as they now stand.
    FillControls(page, context);
}

// The form is written first, since FillControls selects the size by what the DEVMODE holds and
// would otherwise bring the old selection back. It also refits the scale to the new paper.
void ChooseMediaSize(HWND page, DocumentContext& context) {
    tzaccess::FormRec form{};
    if (SelectedForm(page, context, form)) {
        tzaccess::WriteForm(&context.working.dm, &form);
    }
    FillControls(page, context);
}

void ChooseMediaSource(HWND page, DocumentContext& context) {
    LPARAM code = 0;
    if (SelectedData(page, IDC_MEDIA_SOURCE, code)) {
        // The source is stored before ReloadMargin, which is given nothing but the DEVMODE to work
        // from.
        context.working.dm.dmDefaultSource = static_cast<SHORT>(code);
        ReloadMargin(context.working);
    }
    Refresh(page, context);
}

// Portrait keeps the Rotate box's check as the flag, landscape its opposite.
void TakeRotation(HWND page, DriverDevmode& devmode) {
    // Reads the orientation from the DEVMODE, so Command stores a new orientation before it calls
    // this. With the box left unchecked, a change from portrait to landscape turns Rotate from 0
    // to 1.
    bool checked = IsDlgButtonChecked(page, IDC_ROTATE) == BST_CHECKED;
    bool portrait = devmode.dm.dmOrientation == DMORIENT_PORTRAIT;
    devmode.Rotate = portrait == checked ? 1 : 0;
}

void Command(HWND page, DocumentContext& context, int id, WORD code) {
    switch (id) {
    case IDC_PORTRAIT:
    case IDC_LANDSCAPE:
        if (code == BN_CLICKED) {
            context.working.dm.dmOrientation =
                id == IDC_PORTRAIT ? DMORIENT_PORTRAIT : DMORIENT_LANDSCAPE;
            TakeRotation(page, context.working);
            Refresh(page, context);
        }
        break;
    case IDC_ROTATE:
        if (code == BN_CLICKED) {
            TakeRotation(page, context.working);
            Refresh(page, context);
        }
        break;
    case IDC_MEDIA_TYPE:
        if (code == CBN_SELCHANGE) {
            ChangeMediaType(page, context);
        }
        break;
    case IDC_SETTINGS:
        ChooseSetting(page, context);
        break;
    case IDC_ADVANCED:
        if (code == BN_CLICKED) {
            OpenAdvanced(page, context);
        }
        break;
    case IDC_MEDIA_SIZE:
        if (code == CBN_SELCHANGE) {
            ChooseMediaSize(page, context);
        }
        break;
    case IDC_USER_SIZE:
        if (code == BN_CLICKED) {
            OpenUserSize(page, context);
        }
        break;
    case IDC_MEDIA_SOURCE:
        if (code == CBN_SELCHANGE) {
            ChooseMediaSource(page, context);
        }
        break;
    default:
        break;
    }
}

void Apply(HWND page, DocumentContext& context) {
    DriverDevmode& devmode = context.working;
    devmode.DeviceResolution = ResolutionClass(devmode.QltMode.resolutionIndex);
    Scratch().Close();
    // A set flag means the controls must not be written back over the DEVMODE. It counts for one
    // Apply only, and activating the page clears it too, since the controls are then refilled.
    if (context.staleControls) {
        context.staleControls = FALSE;
    } else {
        tzaccess::FormRec form{};
        if (SelectedForm(page, context, form)) {
            tzaccess::WriteForm(&devmode.dm, &form);
        }
        LPARAM id = 0;
        PtypeRec type{};
        if (SelectedData(page, IDC_MEDIA_TYPE, id) &&
            tzaccess::PtypeSearch(static_cast<DWORD>(id), &type)) {
            devmode.PaperType = type;
        }
    }
    context.applied = TRUE;
    // Comes last, when the resolution class, paper and media type are all in the working DEVMODE.
    ApplyToCaller(context);
}

LRESULT Notify(HWND page, DocumentContext& context, UINT code) {
    switch (code) {
    case PSN_SETACTIVE:
        // The refill that follows brings the controls into line with the DEVMODE, which may have
        // changed while another page was in front.
        context.staleControls = FALSE;
        RefillList(page, context);
        FillControls(page, context);
        return 0;
    case PSN_APPLY:
        Apply(page, context);
        return PSNRET_NOERROR;
    default:
        return SheetNotify(page, context, code, kPageHelp);
    }
}

BOOL Message(HWND page, DocumentContext& context, UINT message, WPARAM wparam, LPARAM lparam) {
    switch (message) {
    case WM_COMMAND:
        Command(page, context, LOWORD(wparam), HIWORD(wparam));
        return TRUE;
    case WM_NOTIFY:
        // A dialog procedure's return value only says that the message was handled; the property
        // sheet reads the actual answer from DWLP_MSGRESULT.
        SetWindowLongPtrW(page, DWLP_MSGRESULT,
                          Notify(page, context, reinterpret_cast<NMHDR*>(lparam)->code));
        return TRUE;
    case kRefillList:
        RefillList(page, context);
        return TRUE;
    case WM_MEASUREITEM:
        reinterpret_cast<MEASUREITEMSTRUCT*>(lparam)->itemHeight = kListItemHeight;
        return TRUE;
    case WM_DRAWITEM:
        return DrawBasicItem(context, *reinterpret_cast<DRAWITEMSTRUCT*>(lparam));
    case WM_HELP:
    case WM_CONTEXTMENU:
        ShowControlHelp(page, context.helpFile, kHelpTopics, kPageHelp, message, wparam, lparam);
        return TRUE;
    case WM_DESTROY:
        // Covers a page that ends without Apply. After an Apply this is a second Close, so Close
        // has to tolerate being repeated.
        Scratch().Close();
        return TRUE;
    default:
        return FALSE;
    }
}

} // namespace

INT_PTR CALLBACK BasicPageProc(HWND page, UINT message, WPARAM wparam, LPARAM lparam) {
    if (message == WM_INITDIALOG) {
        Create(page, KeepPageContext(page, lparam));
        return TRUE;
    }
    // Windows sends some messages, such as WM_SETFONT, before WM_INITDIALOG. Without a context
    // FALSE leaves them to the default handling.
    DocumentContext* context = PageContext(page);
    return context != nullptr ? Message(page, *context, message, wparam, lparam) : FALSE;
}

} // namespace tzui
