/*
 * Runs the Option page on the document's shared working DEVMODE. OptionPageProc passes messages to
 * Message, which sends control notifications to Command, arrow clicks to Scroll and sheet
 * notifications to Notify. A handler stores the new value in the DEVMODE first, then calls
 * ApplyRules for the enabling and Refresh for the preview and summary where these depend on it.
 * FillControls goes the other way, from DEVMODE to controls, at the start, on activation and after
 * a reset or a load. Writing a box's text raises EN_CHANGE, so fills and arrow clicks pass through
 * the same Type functions as the keyboard.
 */
#include "sheets/optionpage.h"

#include <commctrl.h>

#include "core/contexts.h"
#include "entry/papernames.h"
#include "sheets/helptopics.h"
#include "sheets/preview.h"
#include "sheets/scratch.h"
#include "sheets/settings.h"
#include "sheets/setupfiles.h"
#include "sheets/summary.h"
#include "sheets/version.h"
#include "sheets/warning.h"
#include "tzdataaccess/client.h"
#include "tzdataaccess/devmode.h"
#include "tzdataaccess/forms.h"
#include "tzdataaccess/placement.h"
#include "tzwide.h"

#include <basicids.rh>
#include <optionids.rh>

#include <climits>
#include <cmath>
#include <cstdlib>
#include <string>

namespace tzui {
namespace {

// The form with this code is left out of the fit targets, and a document on this paper has the Fit
// button disabled.
constexpr WORD kApplicationPaper = 256;
constexpr WORD kFitsUpright = 0x1000;
constexpr WORD kPlacementStatus = 0x3000;
// These two bound the typed ratio and also decide whether a fit target is accepted.
constexpr LONG kSmallestRatio = 25;
constexpr LONG kLargestRatio = 400;
constexpr LONG kNormalScale = 100;
constexpr LONG kShortestFeed = 1;
constexpr LONG kLongestFeed = 100;
constexpr LONG kWidestGap = 100; // 10.0 mm
constexpr DWORD kNoMirror = 1;
constexpr SummaryPage kOptionSummary = {OPTION_OFFSET, 0, false};
// UDS_SETBUDDYINT is absent, so an up-down does not write its box itself: Scroll does, after it
// has checked the new position.
constexpr DWORD kUpDownStyle = WS_CHILD | WS_VISIBLE | WS_BORDER | UDS_ARROWKEYS | UDS_ALIGNRIGHT;

// The values are also the offsets of the three radio buttons from IDC_OPT_NORMAL, so the buttons'
// numbers must stay consecutive and in this order.
enum ScaleMode : DWORD { kNormal = 0, kRatio = 1, kFit = 2 };

// The controls that change a setting; "Version" only shows.
constexpr int kSettingControls[] = {
    IDC_OPT_NORMAL,
    IDC_OPT_RATIO,
    IDC_OPT_FIT,
    IDC_OPT_RATIO_BOX,
    IDC_OPT_RATIO_BOX + UPDOWN_OFFSET,
    IDC_OPT_MIRROR,
    IDC_OPT_TOP_FEED,
    IDC_OPT_TOP_FEED_BOX,
    IDC_OPT_TOP_FEED_UNIT,
    IDC_OPT_TOP_FEED_BOX + UPDOWN_OFFSET,
    IDC_OPT_MINIMISE,
    IDC_OPT_COPIES_BOX,
    IDC_OPT_COPIES_BOX + UPDOWN_OFFSET,
    IDC_OPT_CONNECT,
    IDC_OPT_GAP_LABEL,
    IDC_OPT_GAP_BOX,
    IDC_OPT_GAP_UNIT,
    IDC_OPT_16BIT,
    IDC_OPT_RASTERISE,
    IDC_OPT_LOAD,
    IDC_OPT_SAVE,
    IDC_OPT_INITIALIZE,
    IDC_OPT_FIT_TARGET,
};

// Rows with OPTION_OFFSET cover controls numbered by a base number plus that offset, as with the
// preview.
constexpr HelpTopic kHelpTopics[] = {
    {IDC_OPT_SCALE_GROUP, IDC_OPT_FIT_TARGET, 9},
    {IDC_SCALE_LABEL + OPTION_OFFSET, IDC_SCALE_ARROW + OPTION_OFFSET, 9},
    {IDC_OPT_MIRROR, IDC_OPT_MIRROR, 124},
    {IDC_OPT_MINIMISE, IDC_OPT_MINIMISE, 112},
    {IDC_OPT_TOP_FEED, IDC_OPT_TOP_FEED_UNIT, 113},
    {IDC_OPT_COPIES_LABEL, IDC_OPT_COPIES_FRAME, 67},
    {IDC_OPT_CONNECT_GROUP, IDC_OPT_GAP_UNIT, 33},
    {IDC_OPT_16BIT, IDC_OPT_16BIT, 28},
    {IDC_OPT_LOAD, IDC_OPT_LOAD, 52},
    {IDC_OPT_SAVE, IDC_OPT_SAVE, 53},
    {IDC_OPT_RASTERISE, IDC_OPT_RASTERISE, 96},
    {IDC_OPT_VERSION, IDC_OPT_VERSION, 27},
    {IDC_OPT_INITIALIZE, IDC_OPT_INITIALIZE, 23},
    {IDC_PREVIEW_BACK + OPTION_OFFSET, IDC_PREVIEW + OPTION_OFFSET, 101},
    {IDC_AREA_TITLE + OPTION_OFFSET, IDC_OUTPUT_UNIT + OPTION_OFFSET, 10},
    {IDC_SUMMARY_GROUP + OPTION_OFFSET, IDC_SUMMARY_GROUP + OPTION_OFFSET, 111},
    {IDC_SUMMARY_FIRST + OPTION_OFFSET, IDC_EFFECT + OPTION_OFFSET, 111},
};
constexpr DWORD kPageHelp = 56;

// A number box with its up-down control and its range.
struct NumberBox {
    // The up-down of a box has the box's number plus UPDOWN_OFFSET.
    int box;
    LONG low;
    LONG high;
};

LRESULT Send(HWND page, int id, UINT message, WPARAM wparam = 0, LPARAM lparam = 0) {
    return SendDlgItemMessageW(page, id, message, wparam, lparam);
}

void Enable(HWND page, int id, bool on) {
    EnableWindow(GetDlgItem(page, id), on);
}

void Check(HWND page, int id, bool on) {
    CheckDlgButton(page, id, on ? BST_CHECKED : BST_UNCHECKED);
}

bool Checked(HWND page, int id) {
    return IsDlgButtonChecked(page, id) == BST_CHECKED;
}

// The text of one of the page's hidden message controls.
Text HiddenText(HWND page, int id) {
    WCHAR text[256] = {};
    GetDlgItemTextW(page, id, text, static_cast<int>(std::size(text)));
    return text;
}

// The box's text as a number: the value times `unit`, rounded; 0 for no number.
LONG ReadNumber(HWND page, int id, double unit) {
    std::string narrow;
    // strtod stops at the '?' that replaces a non-ASCII character, so the digits before it still
    // count.
    for (const WCHAR c : HiddenText(page, id)) {
        narrow.push_back(c < 0x80 ? static_cast<char>(c) : '?');
    }
    double value = std::strtod(narrow.c_str(), nullptr);
    // strtod also accepts words such as "inf" and "nan". The bound of 1e9 keeps the rounded
    // product inside a 32-bit LONG.
    if (!std::isfinite(value) || std::fabs(value * unit) > 1e9) {
        return 0;
    }
    return std::lround(value * unit);
}

LONG Limit(LONG value, LONG low, LONG high) {
    return value < low ? low : value > high ? high : value;
}

// At least 1, so that the range from 1 to this value is never reversed.
LONG MaxCopies(const DocumentContext& context) {
    return context.info.maxCopies > 1 ? context.info.maxCopies : 1;
}

// The range goes first, because an up-down cuts a new position to the range it has at that moment.
void SetRange(HWND page, const NumberBox& number, LONG position) {
    Send(page, number.box + UPDOWN_OFFSET, UDM_SETRANGE32, static_cast<WPARAM>(number.low),
         number.high);
    Send(page, number.box + UPDOWN_OFFSET, UDM_SETPOS32, 0, position);
}

void ShowNumber(HWND page, int id, LONG value) {
    SetDlgItemTextW(page, id, Number(value).c_str());
}

void Refresh(HWND page, DocumentContext& context) {
    const DriverDevmode& devmode = context.working;
    tzaccess::FormRec form{};
    MediaRec source{};
    bool has_form =
        tzaccess::FormByCode(&context.forms, static_cast<WORD>(devmode.dm.dmPaperSize), &form) != 0;
    bool has_source =
        tzaccess::MediaSearch(static_cast<WORD>(devmode.dm.dmDefaultSource), &source) != 0;
    // A paper or source that is not found goes on as null rather than as a zeroed record.
    RefreshSummary(page, context, {has_form ? &form : nullptr, has_source ? &source : nullptr},
                   kOptionSummary);
}

// Auto-connection joins pages on a roll only, for a paper that lies upright on it.
bool ConnectionPossible(const DocumentContext& context) {
    const DriverDevmode& devmode = context.working;
    tzaccess::FormRec form{};
    MediaRec source{};
    if (!RollSource(devmode) ||
        !tzaccess::FormByCode(&context.forms, static_cast<WORD>(devmode.dm.dmPaperSize), &form) ||
        !tzaccess::MediaSearch(static_cast<WORD>(devmode.dm.dmDefaultSource), &source)) {
        return false;
    }
    // Placement works on local copies of the form and the margins, so asking the question leaves
    // the working DEVMODE as it is.
    MarginRec margin = devmode.Margin;
    tzaccess::PlacementResult placed{};
    tzaccess::PlacePage(&form, &margin, &source, static_cast<INT>(devmode.Rotate),
                        static_cast<INT>(devmode.EffectiveScale), devmode.dm.dmOrientation,
                        &placed);
    // The verdict is read from the form after PlacePage has run, not from `placed`. Both status
    // bits count: 0x1004 passes, since masking leaves 0x1000, while 0x3000 does not.
    return (form.placement & kPlacementStatus) == kFitsUpright;
}

// Derives the enabling from the DEVMODE alone and changes no setting, so a handler must store its
// value before calling this.
void ApplyRules(HWND page, const DocumentContext& context) {
    const DriverDevmode& devmode = context.working;
    // A read-only document returns here, so that none of the rules below can enable a control
    // again.
    if (!context.editable) {
        for (int id : kSettingControls) {
            Enable(page, id, false);
        }
        return;
    }
    bool qrt = devmode.QrtEnabled != 0;
    // The conditions build on each other: rasterising by computer rules out auto-connection, and
    // the gap fields need auto-connection both possible and switched on.
    bool connect = !qrt && ConnectionPossible(context);
    bool gap = connect && (devmode.PrintMode & kTzModeAutoConnect) != 0;
    Enable(page, IDC_OPT_CONNECT, connect);
    for (int id : {IDC_OPT_GAP_LABEL, IDC_OPT_GAP_BOX, IDC_OPT_GAP_UNIT}) {
        Enable(page, id, gap);
    }

    bool application = devmode.dm.dmPaperSize == kApplicationPaper;
    bool ratio = devmode.ScaleMode == kRatio;
    Enable(page, IDC_OPT_FIT, !application);
    Enable(page, IDC_OPT_FIT_TARGET, !application && devmode.ScaleMode == kFit);
    Enable(page, IDC_OPT_RATIO_BOX, ratio);
    Enable(page, IDC_OPT_RATIO_BOX + UPDOWN_OFFSET, ratio);

    bool roll = RollSource(devmode);
    // The length fields follow the check box, and the check box itself needs a roll source.
    bool feed = roll && devmode.TopFeedOn != 0;
    Enable(page, IDC_OPT_TOP_FEED, roll);
    for (int id :
         {IDC_OPT_TOP_FEED_BOX, IDC_OPT_TOP_FEED_UNIT, IDC_OPT_TOP_FEED_BOX + UPDOWN_OFFSET}) {
        Enable(page, id, feed);
    }
    Enable(page, IDC_OPT_RASTERISE, (devmode.PrintMode & kTzProcessPlotter) != 0);
}

void FillFitTargets(HWND page, const DocumentContext& context) {
    Send(page, IDC_OPT_FIT_TARGET, CB_RESETCONTENT);
    // Counts the user-size forms met before the current one, as ShowsSize expects the count. It
    // must therefore be raised before the loop skips a form.
    int user_forms = 0;
    for (DWORD n = 0; n < context.forms.count; ++n) {
        const tzaccess::FormRec& form = context.forms.forms[n];
        bool user = (form.kind & tzaccess::kUserSizeKind) != 0;
        WCHAR name[kPaperNameLength];
        PaperName(form, ShowsSize(form, user_forms), name);
        user_forms += user ? 1 : 0;
        if (form.paperCode == kApplicationPaper) {
            continue;
        }
        LRESULT at =
            Send(page, IDC_OPT_FIT_TARGET, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(name));
        // The item keeps the form's position counted from 1, as FormByIndex takes it: the form at
        // n = 4 stores 5. The list index cannot serve, because a skipped form shifts it.
        Send(page, IDC_OPT_FIT_TARGET, CB_SETITEMDATA, static_cast<WPARAM>(at),
             static_cast<LPARAM>(n + 1));
        // If no form matches, the list stays without a selection, and ChooseFitTarget then does
        // nothing.
        if (form.paperCode == static_cast<WORD>(context.working.FitPaper)) {
            Send(page, IDC_OPT_FIT_TARGET, CB_SETCURSEL, static_cast<WPARAM>(at));
        }
    }
}

// Moves the selection to FitPaper without rebuilding the list. CB_SETCURSEL sends no
// CBN_SELCHANGE, so ChooseFitTarget is not entered again.
void SelectFitTarget(HWND page, const DocumentContext& context) {
    LRESULT count = Send(page, IDC_OPT_FIT_TARGET, CB_GETCOUNT);
    for (LRESULT at = 0; at < count; ++at) {
        tzaccess::FormRec form{};
        auto position = static_cast<DWORD>(
            Send(page, IDC_OPT_FIT_TARGET, CB_GETITEMDATA, static_cast<WPARAM>(at)));
        if (tzaccess::FormByIndex(&context.forms, position, &form) &&
            form.paperCode == static_cast<WORD>(context.working.FitPaper)) {
            Send(page, IDC_OPT_FIT_TARGET, CB_SETCURSEL, static_cast<WPARAM>(at));
        }
    }
}

// The up-downs and the page's context must exist before this runs, as the box texts set here
// already reach the Type functions. Copies, ratio and feed are read into locals first, so the
// range and position set afterwards use the value that was read.
void FillControls(HWND page, DocumentContext& context) {
    DriverDevmode& devmode = context.working;
    Check(page, IDC_OPT_16BIT, (devmode.PrintMode & kTzMode16Bit) != 0);
    Check(page, IDC_OPT_CONNECT, (devmode.PrintMode & kTzModeAutoConnect) != 0);
    SetDlgItemTextW(page, IDC_OPT_GAP_BOX,
                    Tenths(static_cast<LONG>(devmode.AutoConnectGap)).c_str());
    // The field is stored inverted: 0 means mirrored, so the box is checked for 0.
    Check(page, IDC_OPT_MIRROR, devmode.MirrorOff == 0);
    Check(page, IDC_OPT_MINIMISE, devmode.MinimizeMargin != 0);
    LONG copies = devmode.dm.dmCopies;
    ShowNumber(page, IDC_OPT_COPIES_BOX, copies);
    SetRange(page, {IDC_OPT_COPIES_BOX, 1, MaxCopies(context)}, copies);
    // A mode above kFit shows as Normal, in line with ScaleFor, which gives such a mode 100
    // percent.
    CheckRadioButton(page, IDC_OPT_NORMAL, IDC_OPT_FIT,
                     IDC_OPT_NORMAL +
                         static_cast<int>(devmode.ScaleMode <= kFit ? devmode.ScaleMode : kNormal));
    LONG ratio = static_cast<LONG>(devmode.ScaleRatio);
    ShowNumber(page, IDC_OPT_RATIO_BOX, ratio);
    SetRange(page, {IDC_OPT_RATIO_BOX, kSmallestRatio, kLargestRatio}, ratio);
    FillFitTargets(page, context);
    Check(page, IDC_OPT_TOP_FEED, devmode.TopFeedOn != 0);
    LONG feed = static_cast<LONG>(devmode.TopFeedLength);
    ShowNumber(page, IDC_OPT_TOP_FEED_BOX, feed);
    SetRange(page, {IDC_OPT_TOP_FEED_BOX, kShortestFeed, kLongestFeed}, feed);
    // The check mark needs both the enabling flag and the plotter process bit; without that bit
    // ApplyRules also disables the box.
    Check(page, IDC_OPT_RASTERISE,
          devmode.QrtEnabled != 0 && (devmode.PrintMode & kTzProcessPlotter) != 0);
    ApplyRules(page, context);
    Refresh(page, context);
}

// Must run before the first FillControls, which sets the ranges of these controls. The gap box
// gets no up-down and is changed by typing only.
void CreateUpDowns(HWND page) {
    for (int box : {IDC_OPT_RATIO_BOX, IDC_OPT_COPIES_BOX, IDC_OPT_TOP_FEED_BOX}) {
        HWND buddy = GetDlgItem(page, box);
        HWND updown = CreateWindowExW(
            0, UPDOWN_CLASSW, nullptr, kUpDownStyle, 0, 0, 0, 0, page,
            reinterpret_cast<HMENU>(static_cast<INT_PTR>(box + UPDOWN_OFFSET)), nullptr, nullptr);
        // Attaching the buddy also places the control at the box's right edge, which is why it can
        // be created with no size.
        SendMessageW(updown, UDM_SETBUDDY, reinterpret_cast<WPARAM>(buddy), 0);
    }
}

// The percentage the current mode stands for. ScaleRatio survives a change to Normal or Fit, so
// going back to Ratio brings the earlier number into force.
LONG ScaleFor(const DocumentContext& context) {
    const DriverDevmode& devmode = context.working;
    switch (devmode.ScaleMode) {
    case kRatio:
        return static_cast<LONG>(devmode.ScaleRatio);
    case kFit:
        return FitScale(context);
    default:
        return kNormalScale;
    }
}

void ChooseScale(HWND page, DocumentContext& context, int id) {
    DriverDevmode& devmode = context.working;
    // The mode is stored first because ScaleFor reads it. With a ScaleRatio of 150, choosing Ratio
    // makes the effective scale 150 and choosing Normal makes it 100.
    devmode.ScaleMode = static_cast<DWORD>(id - IDC_OPT_NORMAL);
    devmode.EffectiveScale = static_cast<DWORD>(ScaleFor(context));
    CheckRadioButton(page, IDC_OPT_NORMAL, IDC_OPT_FIT, id);
    ApplyRules(page, context);
    Refresh(page, context);
}

// A target the plotter cannot scale to is refused: the DEVMODE's own paper becomes the target.
void ChooseFitTarget(HWND page, DocumentContext& context) {
    DriverDevmode& devmode = context.working;
    LRESULT selection = Send(page, IDC_OPT_FIT_TARGET, CB_GETCURSEL);
    tzaccess::FormRec form{};
    if (selection == CB_ERR ||
        !tzaccess::FormByIndex(&context.forms,
                               static_cast<DWORD>(Send(page, IDC_OPT_FIT_TARGET, CB_GETITEMDATA,
                                                       static_cast<WPARAM>(selection))),
                               &form)) {
        return;
    }
    // FitScale has only the context to work from, so the new target must be stored before its
    // scale can be tested.
    devmode.FitPaper = static_cast<SHORT>(form.paperCode);
    LONG scale = FitScale(context);
    // Both limits are themselves allowed: 400 is kept and 401 is refused.
    if (scale > kLargestRatio || scale < kSmallestRatio) {
        MessageBoxW(page, HiddenText(page, IDC_OPT_CANNOT_SCALE).c_str(), TZW(""), MB_OK);
        devmode.FitPaper = devmode.dm.dmPaperSize;
        // Brings the list back in line with the replaced target, and the scale is then computed
        // again for it.
        SelectFitTarget(page, context);
        scale = FitScale(context);
    }
    devmode.EffectiveScale = static_cast<DWORD>(scale);
    Refresh(page, context);
}

// While typing, the number is stored as it stands, because a valid entry passes through invalid
// ones: 150 begins as 1 and 15. The limits apply when the focus leaves, where 15 becomes 25 and an
// empty box, read as 0, becomes 25 too.
void TypeRatio(HWND page, DocumentContext& context, bool leaving) {
    DriverDevmode& devmode = context.working;
    LONG ratio = ReadNumber(page, IDC_OPT_RATIO_BOX, 1);
    if (leaving) {
        ratio = Limit(ratio, kSmallestRatio, kLargestRatio);
        devmode.ScaleRatio = static_cast<DWORD>(ratio);
        devmode.EffectiveScale = static_cast<DWORD>(ratio);
        ShowNumber(page, IDC_OPT_RATIO_BOX, ratio);
    }
    devmode.ScaleRatio = static_cast<DWORD>(ratio);
    // A fill writes this box in every mode, so an EN_CHANGE in Normal or Fit must leave the
    // effective scale alone.
    if (devmode.ScaleMode == kRatio) {
        devmode.EffectiveScale = static_cast<DWORD>(ratio);
    }
    // Keeps the arrows in step with the typed number, so the next click starts from it. The text
    // is not touched, so no further EN_CHANGE follows.
    Send(page, IDC_OPT_RATIO_BOX + UPDOWN_OFFSET, UDM_SETPOS32, 0, ratio);
    Refresh(page, context);
}

// Limits the length only on leaving the box: 0 becomes 1 and 250 becomes 100.
void TypeFeed(HWND page, DriverDevmode& devmode, bool leaving) {
    LONG feed = ReadNumber(page, IDC_OPT_TOP_FEED_BOX, 1);
    if (leaving) {
        feed = Limit(feed, kShortestFeed, kLongestFeed);
        ShowNumber(page, IDC_OPT_TOP_FEED_BOX, feed);
    }
    // The field is unsigned, so a negative entry is stored as 0 instead of wrapping to a huge
    // length.
    devmode.TopFeedLength = static_cast<DWORD>(feed < 0 ? 0 : feed);
    Send(page, IDC_OPT_TOP_FEED_BOX + UPDOWN_OFFSET, UDM_SETPOS32, 0, feed);
}

void TypeCopies(HWND page, DocumentContext& context, bool leaving) {
    LONG copies = ReadNumber(page, IDC_OPT_COPIES_BOX, 1);
    if (leaving) {
        copies = Limit(copies, 1, MaxCopies(context));
        ShowNumber(page, IDC_OPT_COPIES_BOX, copies);
    }
    // The upper limit makes the cast to SHORT hold: 40000 typed is stored as 32767 until leaving
    // the box cuts it to the plotter's maximum. An empty box counts as 0 meanwhile.
    context.working.dm.dmCopies = static_cast<SHORT>(Limit(copies, 0, SHRT_MAX));
    Send(page, IDC_OPT_COPIES_BOX + UPDOWN_OFFSET, UDM_SETPOS32, 0, copies);
}

void TypeGap(HWND page, DriverDevmode& devmode, bool leaving) {
    // The gap is held in tenths of a millimetre, so "2.5" becomes 25. On leaving, "12" reads as
    // 120, is cut to 100 and is shown again through Tenths.
    LONG gap = ReadNumber(page, IDC_OPT_GAP_BOX, 10);
    if (leaving) {
        gap = Limit(gap, 0, kWidestGap);
        SetDlgItemTextW(page, IDC_OPT_GAP_BOX, Tenths(gap).c_str());
    }
    devmode.AutoConnectGap = static_cast<DWORD>(gap < 0 ? 0 : gap);
}

// Clearing the box only drops the mode bit; user sizes changed when it was set are not brought
// back.
void Set16Bit(HWND page, DocumentContext& context) {
    DriverDevmode& devmode = context.working;
    if (Checked(page, IDC_OPT_16BIT)) {
        devmode.PrintMode |= kTzMode16Bit;
        ClampUserSizesFor16Bit(context, page, SizeWarning::kOnce);
        // The form list is updated from UserSizes after the clamp, so that it takes the clamped
        // sizes.
        tzaccess::UpdateUserForms(&context.forms,
                                  reinterpret_cast<const tzaccess::UserSize*>(devmode.UserSizes),
                                  kTzUserSizes);
        context.staleControls = TRUE;
    } else {
        devmode.PrintMode &= ~kTzMode16Bit;
    }
    Refresh(page, context);
}

void SetRasterising(HWND page, DocumentContext& context) {
    DriverDevmode& devmode = context.working;
    bool on = Checked(page, IDC_OPT_RASTERISE);
    if (on) {
        // Rasterising excludes auto-connection, so its bit is cleared here and does not return
        // when rasterising is switched off. CheckDlgButton sends no BN_CLICKED, so Command would
        // not clear the bit.
        devmode.PrintMode &= ~kTzModeAutoConnect;
        Check(page, IDC_OPT_CONNECT, false);
    }
    devmode.QrtEnabled = on ? 1 : 0;
    devmode.QrtTool = on ? 1 : 0;
    ApplyRules(page, context);
    Refresh(page, context);
}

// Every setting back to the driver's: the default DEVMODE with the factory registered settings,
// the first of them in force; the current media type keeps the present setting last confirmed.
void Initialize(HWND page, DocumentContext& context) {
    if (MessageBoxW(page, HiddenText(page, IDC_OPT_INITIALIZE_TEXT).c_str(),
                    HiddenText(page, IDC_OPT_INITIALIZE_CAPTION).c_str(),
                    MB_ICONQUESTION | MB_OKCANCEL) != IDOK) {
        return;
    }
    DriverDevmode& devmode = context.working;
    // Replaces the whole record, so the form list, the registered settings and the controls must
    // all be brought up to date after this line, not before it.
    devmode = context.defaults;
    tzaccess::UpdateUserForms(&context.forms,
                              reinterpret_cast<const tzaccess::UserSize*>(devmode.UserSizes),
                              kTzUserSizes);
    context.staleControls = TRUE;
    tzaccess::ResetSettings(&devmode);
    int media = MediaIndex(static_cast<LONG>(devmode.PaperType.id));
    // A media type without an index skips this block and keeps the plain defaults; one without
    // registered settings has none applied.
    if (media >= 0) {
        Scratch().Present(devmode.RegisteredSettings[media][kTzPresentSlot]);
        if (devmode.SettingCounts[media] > 0) {
            tzaccess::ApplySetting(&devmode, &devmode.RegisteredSettings[media][0]);
        }
    }
    FillControls(page, context);
}

// The control number is examined before the code, because the codes of different control classes
// overlap: CBN_SELCHANGE and BN_PAINT are both 1.
void Command(HWND page, DocumentContext& context, int id, WORD code) {
    DriverDevmode& devmode = context.working;
    bool clicked = code == BN_CLICKED;
    bool leaving = code == EN_KILLFOCUS;
    bool typed = code == EN_CHANGE || leaving;
    switch (id) {
    case IDC_OPT_NORMAL:
    case IDC_OPT_RATIO:
    case IDC_OPT_FIT:
        if (clicked) {
            ChooseScale(page, context, id);
        }
        break;
    case IDC_OPT_RATIO_BOX:
        if (typed) {
            TypeRatio(page, context, leaving);
        }
        break;
    case IDC_OPT_FIT_TARGET:
        if (code == CBN_SELCHANGE) {
            ChooseFitTarget(page, context);
        }
        break;
    case IDC_OPT_MIRROR:
        if (clicked) {
            devmode.MirrorOff = Checked(page, id) ? 0 : kNoMirror;
            Refresh(page, context);
        }
        break;
    case IDC_OPT_MINIMISE:
        if (clicked) {
            // ReloadMargin is given only the DEVMODE, so the new choice must be stored before the
            // margins are reloaded.
            devmode.MinimizeMargin = Checked(page, id) ? 1 : 0;
            if (devmode.MinimizeMargin != 0 && WantsBorderlessWarning(devmode)) {
                ShowBorderlessWarning(page, context);
            }
            ReloadMargin(devmode);
            Refresh(page, context);
        }
        break;
    case IDC_OPT_TOP_FEED:
        if (clicked) {
            devmode.TopFeedOn = Checked(page, id) ? 1 : 0;
            ApplyRules(page, context);
        }
        break;
    case IDC_OPT_TOP_FEED_BOX:
        if (typed) {
            TypeFeed(page, devmode, leaving);
        }
        break;
    case IDC_OPT_COPIES_BOX:
        if (typed) {
            TypeCopies(page, context, leaving);
        }
        break;
    case IDC_OPT_CONNECT:
        if (clicked) {
            devmode.PrintMode = Checked(page, id) ? devmode.PrintMode | kTzModeAutoConnect
                                                  : devmode.PrintMode & ~kTzModeAutoConnect;
            ApplyRules(page, context);
        }
        break;
    case IDC_OPT_GAP_BOX:
        if (typed) {
            TypeGap(page, devmode, leaving);
        }
        break;
    case IDC_OPT_16BIT:
        if (clicked) {
            Set16Bit(page, context);
        }
        break;
    case IDC_OPT_RASTERISE:
        if (clicked) {
            SetRasterising(page, context);
        }
        break;
    case IDC_OPT_INITIALIZE:
        if (clicked) {
            Initialize(page, context);
        }
        break;
    case IDC_OPT_SAVE:
        if (clicked) {
            SaveSetupFile(page, context);
        }
        break;
    case IDC_OPT_LOAD:
        // The click is tested first, so that other notifications do not start a load; the controls
        // are refilled only when the load reports success.
        if (clicked && LoadSetupFile(page, context)) {
            FillControls(page, context);
        }
        break;
    case IDC_OPT_VERSION:
        if (clicked) {
            ShowVersion(page, context.version);
        }
        break;
    default:
        break;
    }
}

// An up-down click: the box shows the new position and the setting takes it; a jump from one
// end of the range to the other is refused.
void Scroll(HWND page, DocumentContext& context, HWND updown) {
    DriverDevmode& devmode = context.working;
    int box = GetDlgCtrlID(updown) - UPDOWN_OFFSET;
    LONG position = static_cast<LONG>(SendMessageW(updown, UDM_GETPOS32, 0, 0));
    INT low = 0;
    INT high = 0;
    SendMessageW(updown, UDM_GETRANGE32, reinterpret_cast<WPARAM>(&low),
                 reinterpret_cast<LPARAM>(&high));
    // The up-down has already moved when its scroll message arrives, so the previous value comes
    // from the DEVMODE. For an unknown box it equals the position, and nothing is refused.
    LONG old = box == IDC_OPT_RATIO_BOX      ? static_cast<LONG>(devmode.ScaleRatio)
               : box == IDC_OPT_COPIES_BOX   ? devmode.dm.dmCopies
               : box == IDC_OPT_TOP_FEED_BOX ? static_cast<LONG>(devmode.TopFeedLength)
                                             : position;
    // With a feed range of 1 to 100, a move from 1 straight to 100 is put back to 1, while a move
    // from 1 to 2 goes through.
    bool jumped = (old == low && position == high) || (old == high && position == low);
    if (jumped && old != position) {
        SendMessageW(updown, UDM_SETPOS32, 0, old);
        return;
    }
    // The setting is not written here: the new text raises EN_CHANGE, and the box's Type function
    // stores the number.
    ShowNumber(page, box, position);
}

LRESULT Notify(HWND page, DocumentContext& context, UINT code) {
    switch (code) {
    // The other document pages edit the same working DEVMODE, so the controls are filled anew each
    // time this page comes to the front.
    case PSN_SETACTIVE:
        FillControls(page, context);
        return 0;
    default:
        return SheetNotify(page, context, code, kPageHelp);
    }
}

BOOL Message(HWND page, DocumentContext& context, UINT message, WPARAM wparam, LPARAM lparam) {
    switch (message) {
    case WM_COMMAND:
        Command(page, context, LOWORD(wparam), HIWORD(wparam));
        return TRUE;
    case WM_VSCROLL:
    case WM_HSCROLL:
        // A zero lparam means the window's own scroll bar, which has no up-down behind it.
        if (lparam != 0) {
            Scroll(page, context, reinterpret_cast<HWND>(lparam));
        }
        return TRUE;
    case WM_NOTIFY:
        // A dialog procedure hands back a notification's result through DWLP_MSGRESULT; its own
        // return value only says that the message was handled.
        SetWindowLongPtrW(page, DWLP_MSGRESULT,
                          Notify(page, context, reinterpret_cast<NMHDR*>(lparam)->code));
        return TRUE;
    case WM_DRAWITEM:
        return DrawPreviewItem(context, *reinterpret_cast<DRAWITEMSTRUCT*>(lparam), OPTION_OFFSET);
    case WM_HELP:
    case WM_CONTEXTMENU:
        ShowControlHelp(page, context.helpFile, kHelpTopics, kPageHelp, message, wparam, lparam);
        return TRUE;
    default:
        return FALSE;
    }
}

} // namespace

INT_PTR CALLBACK OptionPageProc(HWND page, UINT message, WPARAM wparam, LPARAM lparam) {
    if (message == WM_INITDIALOG) {
        // The context is kept before any control is created or filled, because those steps already
        // send messages back to this procedure.
        DocumentContext& context = KeepPageContext(page, lparam);
        CreateUpDowns(page);
        FillControls(page, context);
        return TRUE;
    }
    DocumentContext* context = PageContext(page);
    // Messages such as WM_SETFONT arrive before WM_INITDIALOG, when there is no context yet, and
    // are left to the default handling.
    return context != nullptr ? Message(page, *context, message, wparam, lparam) : FALSE;
}

} // namespace tzui
