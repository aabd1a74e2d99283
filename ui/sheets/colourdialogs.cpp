/*
 * Shows one of three modal dialogs that adjust the colour values of a registered setting, chosen
 * by the record's colour management and colour mode. Tables describe each dialog's sliders, boxes,
 * defaults and help, and one dialog procedure serves them all. ShowColourCorrection copies the
 * record into a Session; sliders, boxes and buttons change that copy, and Refresh then shows the
 * copy in the controls again. Only OK writes the copy back to the caller's record, so Cancel
 * leaves it as it was.
 */
#include "sheets/colourdialogs.h"

#include <commctrl.h>

#include "core/module.h"
#include "sheets/helptopics.h"
#include "sheets/settingeditor.h"
#include "sheets/settings.h"

#include <colouradjustids.rh>
#include <inkdensityids.rh>
#include <monoadjustids.rh>

#include <algorithm>
#include <span>

namespace tzui {
namespace {

// Includes the terminating null, so at most 15 characters of a box are read.
constexpr int kBoxLength = 16;
constexpr SHORT kUnityGamma = 10; // 1.0

// One slider with its box, editing one field of the record.
struct Row {
    int slider;
    int box;
    // A pointer to member, which lets the shared code read and write the field of whichever record
    // the Session holds.
    SHORT RegSetting::*field;
    // Both limits are inclusive and bind the slider as well as the box.
    SHORT low;
    SHORT high;
    SHORT page;
    bool tenths; // the box shows and reads "%d.%d"
};

// A row's name and range labels, slider and box: the controls its state applies to.
struct RowControls {
    int firstLabel; // name, low and high labels follow each other
    int slider;
    int box;
};

// Everything that sets one dialog apart from the others. A new slider needs only a row here and
// its controls in the resource; rules that depend on the record belong in refresh.
struct Dialog {
    WORD id;
    std::span<const Row> rows;
    int defaultButton;
    // Changes the record only; Command calls Refresh afterwards to show the result.
    void (*setDefaults)(RegSetting&);
    void (*refresh)(HWND, RegSetting&); // the dialog's own checks and enabling rules
    std::span<const HelpTopic> help;
};

void Enable(HWND dialog, const RowControls& row, bool enabled) {
    for (int id : {row.firstLabel, row.firstLabel + 1, row.firstLabel + 2, row.slider, row.box}) {
        EnableWindow(GetDlgItem(dialog, id), enabled ? TRUE : FALSE);
    }
}

// Ink Density: the plotter's own densities of its inks.
constexpr Row kInkRows[] = {
    {IDC_INK_K, IDC_INK_K_BOX, &RegSetting::densityK, 1, 100, 10, false},
    {IDC_INK_C, IDC_INK_C_BOX, &RegSetting::densityC, 1, 100, 10, false},
    {IDC_INK_M, IDC_INK_M_BOX, &RegSetting::densityM, 1, 100, 10, false},
    {IDC_INK_Y, IDC_INK_Y_BOX, &RegSetting::densityY, 1, 100, 10, false},
};
constexpr RowControls kInkK = {IDC_INK_K_LABEL, IDC_INK_K, IDC_INK_K_BOX};
// Kept apart from K because these rows also need colour mode to be enabled.
constexpr RowControls kInkCmy[] = {
    {IDC_INK_C_LABEL, IDC_INK_C, IDC_INK_C_BOX},
    {IDC_INK_M_LABEL, IDC_INK_M, IDC_INK_M_BOX},
    {IDC_INK_Y_LABEL, IDC_INK_Y, IDC_INK_Y_BOX},
};

// The density table's values: K and C, M, Y in colour; C, M, Y none in grayscale; in
// monochrome K only.
void InkDefaults(RegSetting& s) {
    const Densities preset = DefaultDensities(s);
    s.densityK = preset.k;
    if (s.colourMode == kTzSettingColour) {
        s.densityC = s.densityM = s.densityY = preset.cmy;
    } else if (!IsMonochrome(s)) {
        // Monochrome enters neither branch, so its C, M and Y keep the values they had.
        s.densityC = s.densityM = s.densityY = 0;
    }
}

void InkRefresh(HWND dialog, RegSetting& s) {
    // K follows the check box alone, while C, M and Y need colour mode too. Disabled rows keep
    // their values in the record and still show them.
    const bool adjust = s.adjustDensity != 0;
    CheckDlgButton(dialog, IDC_INK_ADJUST, adjust ? BST_CHECKED : BST_UNCHECKED);
    EnableWindow(GetDlgItem(dialog, IDC_INK_DEFAULT), adjust ? TRUE : FALSE);
    Enable(dialog, kInkK, adjust);
    for (const RowControls& row : kInkCmy) {
        Enable(dialog, row, adjust && s.colourMode == kTzSettingColour);
    }
}

constexpr HelpTopic kInkHelp[] = {
    {IDC_INK_K_LABEL, IDC_INK_ADJUST, 123},
};

// Color Adjustment (Color): the driver's colour correction.
constexpr Row kColourRows[] = {
    {IDC_CA_RED, IDC_CA_RED_BOX, &RegSetting::balanceR, -50, 50, 10, false},
    {IDC_CA_GREEN, IDC_CA_GREEN_BOX, &RegSetting::balanceG, -50, 50, 10, false},
    {IDC_CA_BLUE, IDC_CA_BLUE_BOX, &RegSetting::balanceB, -50, 50, 10, false},
    {IDC_CA_GAMMA, IDC_CA_GAMMA_BOX, &RegSetting::gamma, 1, 22, 1, true},
    {IDC_CA_BRIGHTNESS, IDC_CA_BRIGHTNESS_BOX, &RegSetting::brightness, -50, 50, 10, false},
    {IDC_CA_SATURATION, IDC_CA_SATURATION_BOX, &RegSetting::saturation, -50, 50, 10, false},
    {IDC_CA_CONTRAST, IDC_CA_CONTRAST_BOX, &RegSetting::contrast, -50, 50, 10, false},
};
// The rows disabled outside colour mode; gamma, brightness and contrast stay available.
constexpr RowControls kColourGrayOff[] = {
    {IDC_CA_RED_LABEL, IDC_CA_RED, IDC_CA_RED_BOX},
    {IDC_CA_GREEN_LABEL, IDC_CA_GREEN, IDC_CA_GREEN_BOX},
    {IDC_CA_BLUE_LABEL, IDC_CA_BLUE, IDC_CA_BLUE_BOX},
    {IDC_CA_SATURATION_LABEL, IDC_CA_SATURATION, IDC_CA_SATURATION_BOX},
};

void ColourDefaults(RegSetting& s) {
    s.balanceR = s.balanceG = s.balanceB = 0;
    // The field holds tenths: 10 appears in the box as 1.0, and the row's limits of 1 and 22 as
    // 0.1 and 2.2.
    s.gamma = kUnityGamma;
    s.brightness = s.saturation = s.contrast = 0;
}

// Grayscale has no colour balance and no saturation.
void ColourRefresh(HWND dialog, RegSetting& s) {
    const bool colour = s.colourMode == kTzSettingColour;
    EnableWindow(GetDlgItem(dialog, IDC_CA_BALANCE_GROUP), colour ? TRUE : FALSE);
    for (const RowControls& row : kColourGrayOff) {
        Enable(dialog, row, colour);
    }
}

constexpr HelpTopic kColourHelp[] = {
    {IDC_CA_BALANCE_GROUP, IDC_CA_BLUE_HIGH, 116},
    {IDC_CA_RED, IDC_CA_BLUE_BOX, 116},
    {IDC_CA_GAMMA_LABEL, IDC_CA_GAMMA_HIGH, 117},
    {IDC_CA_GAMMA, IDC_CA_GAMMA_BOX, 117},
    {IDC_CA_BRIGHTNESS_LABEL, IDC_CA_BRIGHTNESS_HIGH, 118},
    {IDC_CA_BRIGHTNESS, IDC_CA_BRIGHTNESS_BOX, 118},
    {IDC_CA_SATURATION_LABEL, IDC_CA_SATURATION_HIGH, 119},
    {IDC_CA_SATURATION, IDC_CA_SATURATION_BOX, 119},
    {IDC_CA_CONTRAST_LABEL, IDC_CA_CONTRAST_HIGH, 120},
    {IDC_CA_CONTRAST, IDC_CA_CONTRAST_BOX, 120},
    {IDC_CA_DEFAULT, IDC_CA_DEFAULT, 115},
};

// Color Adjustment (Monochrome).
constexpr Row kMonoRows[] = {
    {IDC_MA_DENSITY, IDC_MA_DENSITY_BOX, &RegSetting::monoDensity, -2, 2, 1, false},
    {IDC_MA_THRESHOLD, IDC_MA_THRESHOLD_BOX, &RegSetting::threshold, 0, 255, 10, false},
};
constexpr RowControls kMonoDensity = {IDC_MA_DENSITY_LABEL, IDC_MA_DENSITY, IDC_MA_DENSITY_BOX};
constexpr SHORT kMostThreshold = 255;
constexpr SHORT kFirst720Index = 4;
constexpr SHORT kHighSpeedIndex = 12;

void MonoDefaults(RegSetting& s) {
    s.monoDensity = 0;
    s.threshold = kMostThreshold;
}

// The 360 dpi modes print monochrome at one density.
void MonoRefresh(HWND dialog, RegSetting& s) {
    // Indexes from 4 up offer a density, except 12. So 3 and 12 disable the row and 4 enables it.
    const bool density =
        s.resolutionIndex >= kFirst720Index && s.resolutionIndex != kHighSpeedIndex;
    // This changes the edited record, not just the controls, so OK stores 0 for such a mode even
    // if the record came in with another density.
    if (!density) {
        s.monoDensity = 0;
    }
    Enable(dialog, kMonoDensity, density);
}

constexpr HelpTopic kMonoHelp[] = {
    {IDC_MA_DENSITY_LABEL, IDC_MA_DENSITY_HIGH, 121},
    {IDC_MA_DENSITY, IDC_MA_DENSITY_BOX, 121},
    {IDC_MA_THRESHOLD_LABEL, IDC_MA_THRESHOLD_HIGH, 122},
    {IDC_MA_THRESHOLD, IDC_MA_THRESHOLD_BOX, 122},
    {IDC_MA_DEFAULT, IDC_MA_DEFAULT, 115},
};

constexpr DWORD kOtherHelp = 13;

constexpr Dialog kInkDensity = {IDD_INK_DENSITY, kInkRows,   IDC_INK_DEFAULT,
                                InkDefaults,     InkRefresh, kInkHelp};
constexpr Dialog kColourAdjust = {IDD_COLOUR_ADJUST, kColourRows,   IDC_CA_DEFAULT,
                                  ColourDefaults,    ColourRefresh, kColourHelp};
constexpr Dialog kMonoAdjust = {IDD_MONO_ADJUST, kMonoRows,   IDC_MA_DEFAULT,
                                MonoDefaults,    MonoRefresh, kMonoHelp};

// One open colour dialog: its kind, the record it edits and where OK puts it.
struct Session {
    // Points at one of the constant tables themselves, so Command can tell the dialogs apart by
    // comparing addresses.
    const Dialog* kind;
    RegSetting edited;
    // Written by OK alone; it must outlive the dialog.
    RegSetting* target;
    LPCWSTR helpFile;
};

Text BoxText(const Row& row, SHORT value) {
    return row.tenths ? Tenths(value) : Number(value);
}

void Refresh(HWND dialog, Session& session) {
    // Runs before the rows are shown because it may change the record: MonoRefresh can set the
    // density to 0, and the slider and box must show that.
    session.kind->refresh(dialog, session.edited);
    for (const Row& row : session.kind->rows) {
        const SHORT value = session.edited.*row.field;
        // The range is set before the position, as a trackbar forces a position into its current
        // range. Under the default range of 0 to 100, a balance of -20 would end up at 0.
        SendDlgItemMessageW(dialog, row.slider, TBM_SETRANGE, TRUE, MAKELPARAM(row.low, row.high));
        SendDlgItemMessageW(dialog, row.slider, TBM_SETPAGESIZE, 0, row.page);
        SendDlgItemMessageW(dialog, row.slider, TBM_SETPOS, TRUE, value);
        // Setting the text sends EN_CHANGE, which Command ignores, so a refresh does not set off
        // another one.
        SetDlgItemTextW(dialog, row.box, BoxText(row, value).c_str());
    }
}

// The box's number limited to the row's range; not a number reads as 0.
SHORT ReadBox(HWND dialog, const Row& row) {
    LONG value = 0;
    if (row.tenths) {
        WCHAR text[kBoxLength] = {};
        GetDlgItemTextW(dialog, row.box, text, kBoxLength);
        value = ReadTenths(text);
    } else {
        BOOL number = FALSE;
        // TRUE asks for a signed number, which the negative ranges need. An empty box yields 0.
        value = static_cast<LONG>(static_cast<INT>(GetDlgItemInt(dialog, row.box, &number, TRUE)));
    }
    // Limited while still a LONG: 65540 becomes 100 in an ink box, whereas narrowing it first
    // would give 4. In the same box the 0 of an empty text becomes 1.
    return static_cast<SHORT>(std::clamp<LONG>(value, row.low, row.high));
}

// A box is read when the user leaves it, and by OK when its Enter key leaves none.
void ReadBoxLeft(HWND dialog, Session& session, int box) {
    // Ids that belong to no box match nothing, so any control's id may be passed. The Refresh
    // replaces the typed text with the limited value and moves the slider to it.
    for (const Row& row : session.kind->rows) {
        if (row.box == box) {
            session.edited.*row.field = ReadBox(dialog, row);
            Refresh(dialog, session);
        }
    }
}

void Command(HWND dialog, Session& session, int id, WORD code) {
    RegSetting& s = session.edited;
    if (code == EN_KILLFOCUS) {
        ReadBoxLeft(dialog, session, id);
    }
    // Enter and Escape arrive as IDOK and IDCANCEL with the code 0, which equals BN_CLICKED, so
    // they take the same path as the buttons.
    if (code != BN_CLICKED) {
        return;
    }
    if (id == IDC_INK_ADJUST && session.kind == &kInkDensity) {
        s.adjustDensity = IsDlgButtonChecked(dialog, id) == BST_CHECKED ? 1 : 0;
        Refresh(dialog, session);
    } else if (id == session.kind->defaultButton) {
        session.kind->setDefaults(s);
        Refresh(dialog, session);
    } else if (id == IDOK) {
        // Enter leaves the focus in the box, so no EN_KILLFOCUS has come and the typed number
        // would be lost. As s refers to session.edited, the value read here is part of what is
        // copied to the target.
        ReadBoxLeft(dialog, session, GetDlgCtrlID(GetFocus()));
        *session.target = s;
        EndDialog(dialog, IDOK);
    } else if (id == IDCANCEL) {
        EndDialog(dialog, IDCANCEL);
    }
}

void Scroll(HWND dialog, Session& session, HWND slider, WORD code) {
    // Arrow keys and clicks beside the thumb send other codes first, but finish with TB_ENDTRACK
    // and so take effect then.
    if (code != TB_THUMBPOSITION && code != TB_THUMBTRACK && code != TB_ENDTRACK) {
        return;
    }
    for (const Row& row : session.kind->rows) {
        if (GetDlgCtrlID(slider) == row.slider) {
            // The slider is asked for its position because the message carries one only with the
            // thumb codes, not with TB_ENDTRACK.
            session.edited.*row.field = static_cast<SHORT>(SendMessageW(slider, TBM_GETPOS, 0, 0));
            Refresh(dialog, session);
        }
    }
}

INT_PTR CALLBACK ColourProc(HWND dialog, UINT message, WPARAM wparam, LPARAM lparam) {
    if (message == WM_INITDIALOG) {
        // Stored before the first Refresh, since messages that the refresh causes come back
        // through this procedure and look for the Session here.
        SetWindowLongPtrW(dialog, DWLP_USER, lparam);
        Refresh(dialog, *reinterpret_cast<Session*>(lparam));
        return TRUE;
    }
    auto* session = reinterpret_cast<Session*>(GetWindowLongPtrW(dialog, DWLP_USER));
    if (session == nullptr) {
        return FALSE;
    }
    switch (message) {
    case WM_COMMAND:
        Command(dialog, *session, LOWORD(wparam), HIWORD(wparam));
        return TRUE;
    case WM_HSCROLL:
        Scroll(dialog, *session, reinterpret_cast<HWND>(lparam), LOWORD(wparam));
        return TRUE;
    case WM_HELP:
    case WM_CONTEXTMENU:
        ShowControlHelp(dialog, session->helpFile, session->kind->help, kOtherHelp, message, wparam,
                        lparam);
        return TRUE;
    default:
        return FALSE;
    }
}

const Dialog& DialogFor(const RegSetting& setting) {
    // Tested before the colour mode, so a monochrome record managed by the plotter gets the ink
    // dialog too.
    if (setting.colourManagement == kTzByPlotter) {
        return kInkDensity;
    }
    return IsMonochrome(setting) ? kMonoAdjust : kColourAdjust;
}

} // namespace

// The Session may live on the stack because DialogBoxParamW returns only after the dialog has
// closed. The setting has changed only if the result is IDOK; a dialog that could not be created
// leaves it untouched.
INT_PTR ShowColourCorrection(HWND owner, RegSetting& setting, LPCWSTR helpFile) {
    Session session{&DialogFor(setting), setting, &setting, helpFile};
    return DialogBoxParamW(Module(), MAKEINTRESOURCEW(session.kind->id), owner, ColourProc,
                           reinterpret_cast<LPARAM>(&session));
}

} // namespace tzui
