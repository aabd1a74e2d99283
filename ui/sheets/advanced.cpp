/*
 * Runs the advanced settings dialog, in which a user edits one print setting and manages the list
 * of registered settings for the current paper type. Controls change a copy of the record held in
 * the shared editor state; Refresh then redraws the dialog from that copy. Adding, removing and
 * moving records change the working DEVMODE's list at once, so Open keeps a backup that Cancel
 * puts back. Confirm either applies the edited copy or just records which list entry is selected.
 * The state is valid from WM_INITDIALOG until ShowAdvanced returns.
 */
#include "sheets/advanced.h"

#include <commctrl.h>

#include "core/help.h"
#include "core/module.h"
#include "sheets/colourdialogs.h"
#include "sheets/helptopics.h"
#include "sheets/registered.h"
#include "sheets/scratch.h"
#include "sheets/settingeditor.h"
#include "sheets/settings.h"
#include "sheets/settingsmenu.h"
#include "tzdataaccess/client.h"
#include "tzdataaccess/devmode.h"

#include <advancedids.rh>
#include <basicids.rh>

#include <algorithm>
#include <cstring>
#include <iterator>

namespace tzui {
namespace {

constexpr int kRecipes = 3;
constexpr int kEffects = 12;
// These effects get no combo box item. The others keep their own number as item data, so the item
// after effect 3 carries 6, not 4.
constexpr int kSkippedEffects[] = {4, 5};
constexpr SHORT kFewestSeconds = 1;
constexpr SHORT kMostSeconds = 300;
// Every system the module runs on offers the third recipe's colour matching.
constexpr bool kPresentationB = true;

// Refresh indexes this with 0 for colour, 1 for grayscale and 2 for monochrome, so the order is
// fixed.
constexpr int kColourModeButtons[] = {IDC_ADV_COLOUR, IDC_ADV_GRAYSCALE, IDC_ADV_MONOCHROME};
// Indexed by the record's dither value, in the same order as the view's dithers flags.
constexpr int kDitherButtons[] = {IDC_ADV_DIFFUSION_PHOTO, IDC_ADV_DIFFUSION_LINES, IDC_ADV_RANDOM,
                                  IDC_ADV_PATTERN};
constexpr int kManagementButtons[] = {IDC_ADV_BY_DRIVER, IDC_ADV_BY_PLOTTER, IDC_ADV_NO_CORRECTION};

constexpr HelpTopic kHelpTopics[] = {
    {IDC_ADV_MEDIA_TYPE, IDC_ADV_MEDIA_TYPE, 19},
    {IDC_ADV_COLOUR, IDC_ADV_MONOCHROME, 68},
    {IDC_ADV_OUTPUT_LABEL, IDC_ADV_OUTPUT_MODE, 18},
    {IDC_ADV_VARIABLE_DOT, IDC_ADV_VARIABLE_DOT, 21},
    {IDC_ADV_DATA_LABEL, IDC_ADV_DATA_RESOLUTION, 100},
    {IDC_ADV_JET, IDC_ADV_JET, 109},
    {IDC_ADV_PASS, IDC_ADV_PASS, 99},
    {IDC_ADV_EFFECT, IDC_ADV_EFFECT, 130},
    {IDC_ADV_LINE_GROUP, IDC_ADV_THIN_LINE, 94},
    {IDC_ADV_BY_DRIVER, IDC_ADV_RECIPE, 12},
    {IDC_ADV_CORRECTION, IDC_ADV_CORRECTION, 22},
    {IDC_ADV_DIFFUSION_PHOTO, IDC_ADV_PATTERN, 25},
    {IDC_ADV_DRYING, IDC_ADV_SECONDS, 20},
    {IDC_ADV_NAME, IDC_ADV_NAME, 24},
    {IDC_ADV_LIST, IDC_ADV_LIST, 32},
    {IDC_ADV_ADD, IDC_ADV_ADD, 129},
    {IDC_ADV_REMOVE, IDC_ADV_REMOVE, 47},
};
constexpr DWORD kOtherHelp = 26;

// The dialog's state: one dialog per process at a time.
struct Editor {
    // Null while no dialog is open; the dialog procedure tests it before handling a message.
    DocumentContext* context = nullptr;
    // Index of the paper type's list in RegisteredSettings; negative when the paper type has none.
    int media = -1;
    // The copy being edited. The list entry it came from stays unchanged until Add stores it.
    RegSetting setting{};
    // The list entry last loaded or moved to, or -1 when the dialog opened on settings that match
    // no entry.
    int position = 0;
    // Set once a value or the name was changed since the last load. It keeps the typed name
    // through a refresh and decides what Confirm does.
    bool modified = false;
    // Set while Refresh fills the controls, because writing to an edit box sends EN_CHANGE just as
    // typing does.
    bool refreshing = false;
    // The media's whole list as it was on opening, restored with its count and selection by
    // Cancel.
    RegSetting backup[kTzSettingSlots]{};
    SHORT backupCount = 0;
    SHORT backupSelected = 0;
};
Editor editor;

DriverDevmode& Working() {
    return editor.context->working;
}

LRESULT Send(HWND dialog, int id, UINT message, WPARAM wparam = 0, LPARAM lparam = 0) {
    return SendDlgItemMessageW(dialog, id, message, wparam, lparam);
}

void Enable(HWND dialog, int id, bool enabled) {
    EnableWindow(GetDlgItem(dialog, id), enabled ? TRUE : FALSE);
}

// The data is attached at the index the control returns, which need not be the last one in a
// sorted box.
void AddItem(HWND dialog, int id, const Text& text, LPARAM data) {
    LRESULT at = Send(dialog, id, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text.c_str()));
    Send(dialog, id, CB_SETITEMDATA, static_cast<WPARAM>(at), data);
}

// Selects the combo box's item with that data, none when there is none.
void SelectData(HWND dialog, int id, LPARAM data) {
    LRESULT count = Send(dialog, id, CB_GETCOUNT);
    for (LRESULT n = 0; n < count; ++n) {
        if (Send(dialog, id, CB_GETITEMDATA, static_cast<WPARAM>(n)) == data) {
            Send(dialog, id, CB_SETCURSEL, static_cast<WPARAM>(n));
            return;
        }
    }
    Send(dialog, id, CB_SETCURSEL, static_cast<WPARAM>(-1));
}

Text TwoLines(UINT title, const Text& value) {
    return LoadText(title) + Widen("\n") + value;
}

Text NameBox(HWND dialog) {
    // The zeroed buffer reads as an empty name if the text cannot be fetched; a longer text is cut
    // to fit.
    WCHAR name[kTzSettingNameLength] = {};
    GetDlgItemTextW(dialog, IDC_ADV_NAME, name, kTzSettingNameLength);
    return name;
}

// Rows count from 1, and one that cannot be read is left out. The type's id is the item data, so
// the selection does not depend on the row's place.
void FillMediaTypes(HWND dialog) {
    Send(dialog, IDC_ADV_MEDIA_TYPE, CB_RESETCONTENT);
    INT rows = tzaccess::PtypeQuery();
    for (INT row = 1; row <= rows; ++row) {
        PtypeRec type{};
        if (tzaccess::PtypeEnum(row, &type)) {
            AddItem(dialog, IDC_ADV_MEDIA_TYPE, Bounded(type.name, kTzNameLength),
                    static_cast<LPARAM>(type.id));
        }
    }
    SelectData(dialog, IDC_ADV_MEDIA_TYPE, static_cast<LPARAM>(Working().PaperType.id));
}

void FillSliders(HWND dialog, const EditorView& view) {
    const RegSetting& s = editor.setting;
    // Slider ranges include both ends, hence the minus one: 4 positions run from 0 to 3.
    Send(dialog, IDC_ADV_OUTPUT_MODE, TBM_SETRANGE, TRUE, MAKELPARAM(0, kOutputModePositions - 1));
    Send(dialog, IDC_ADV_OUTPUT_MODE, TBM_SETPAGESIZE, 0, 1);
    Send(dialog, IDC_ADV_OUTPUT_MODE, TBM_SETPOS, TRUE, view.outputModePosition);
    QltModeRec quality{};
    // The label is looked up from the record's resolutionIndex, while the slider gets the position
    // the view worked out; the two numbers are not interchangeable.
    tzaccess::QltModeSearch(s.resolutionIndex, &quality);
    SetDlgItemTextW(dialog, IDC_ADV_OUTPUT_LABEL,
                    TwoLines(IDS_OUTPUT_MODE, Bounded(quality.name, kTzNameLength)).c_str());
    Send(dialog, IDC_ADV_DATA_RESOLUTION, TBM_SETRANGE, TRUE,
         MAKELPARAM(0, view.dataResolutionSteps - 1));
    Send(dialog, IDC_ADV_DATA_RESOLUTION, TBM_SETPAGESIZE, 0, 1);
    Send(dialog, IDC_ADV_DATA_RESOLUTION, TBM_SETPOS, TRUE, s.dataResolutionStep);
    // The step is added to the first string's id, so the data resolution strings need consecutive
    // ids in step order.
    SetDlgItemTextW(dialog, IDC_ADV_DATA_LABEL,
                    TwoLines(IDS_DATA_RESOLUTION, LoadText(IDS_FIRST_DATA_RESOLUTION +
                                                           static_cast<UINT>(s.dataResolutionStep)))
                        .c_str());
}

// Refills the boxes with the value to be stored as item data, because row and value can differ:
// with only passes 0 and 2 allowed, row 1 carries 2. A record value that is not offered leaves its
// box without a selection.
void FillCombos(HWND dialog, const EditorView& view) {
    const RegSetting& s = editor.setting;
    Send(dialog, IDC_ADV_JET, CB_RESETCONTENT);
    AddItem(dialog, IDC_ADV_JET, LoadText(IDS_UNI_DIRECTION), 0);
    AddItem(dialog, IDC_ADV_JET, LoadText(IDS_BI_DIRECTION), 1);
    SelectData(dialog, IDC_ADV_JET, s.bidirectional);
    Send(dialog, IDC_ADV_PASS, CB_RESETCONTENT);
    for (int n = 0; n < kPassIndexes; ++n) {
        if (view.passes[n]) {
            AddItem(dialog, IDC_ADV_PASS, LoadText(IDS_FIRST_PASS + static_cast<UINT>(n)), n);
        }
    }
    SelectData(dialog, IDC_ADV_PASS, s.passIndex);
    Send(dialog, IDC_ADV_EFFECT, CB_RESETCONTENT);
    for (int j = 0; j < kEffects; ++j) {
        if (std::find(std::begin(kSkippedEffects), std::end(kSkippedEffects), j) ==
            std::end(kSkippedEffects)) {
            AddItem(dialog, IDC_ADV_EFFECT,
                    LoadText(IDS_FIRST_ADVANCED_EFFECT + static_cast<UINT>(j)), j);
        }
    }
    SelectData(dialog, IDC_ADV_EFFECT, s.effect);
    Send(dialog, IDC_ADV_RECIPE, CB_RESETCONTENT);
    const int recipes = kPresentationB ? kRecipes : kRecipes - 1;
    for (int j = 0; j < recipes; ++j) {
        AddItem(dialog, IDC_ADV_RECIPE, LoadText(IDS_FIRST_RECIPE + static_cast<UINT>(j)), j);
    }
    SelectData(dialog, IDC_ADV_RECIPE, s.recipe);
    Enable(dialog, IDC_ADV_RECIPE, view.recipe);
}

void FillList(HWND dialog) {
    const DriverDevmode& devmode = Working();
    Send(dialog, IDC_ADV_LIST, LB_RESETCONTENT);
    // Stops at the first index that is not a setting, so the records have to be contiguous from 0.
    // Each row carries its record index, which ChooseRecord reads back.
    for (int n = 0; IsSetting(devmode, editor.media, n); ++n) {
        Text name = Bounded(devmode.RegisteredSettings[editor.media][n].name, kTzSettingNameLength);
        LRESULT at =
            Send(dialog, IDC_ADV_LIST, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(name.c_str()));
        Send(dialog, IDC_ADV_LIST, LB_SETITEMDATA, static_cast<WPARAM>(at), n);
    }
    // A position of -1 clears the selection.
    Send(dialog, IDC_ADV_LIST, LB_SETCURSEL, static_cast<WPARAM>(editor.position));
}

// Factory records have a number other than 0; they can be neither removed nor overwritten here.
bool UserRecord() {
    return editor.setting.factoryNumber == 0;
}

// Redraws the whole dialog from the edited copy. The handlers call it after a change instead of
// adjusting single controls, since one value can alter which others are offered.
void Refresh(HWND dialog) {
    editor.refreshing = true;
    RegSetting& s = editor.setting;
    FillMediaTypes(dialog);
    // Colour mode wins over the grayscale flag, which only tells grayscale from monochrome.
    const int mode = s.colourMode == kTzSettingColour ? 0 : s.grayscale == 1 ? 1 : 2;
    CheckRadioButton(dialog, IDC_ADV_COLOUR, IDC_ADV_MONOCHROME, kColourModeButtons[mode]);
    // The view decides which controls are enabled and which passes and slider steps exist, so it
    // is worked out before the fills that take it.
    const EditorView view = CorrectSetting(s, kPresentationB);
    FillSliders(dialog, view);
    Enable(dialog, IDC_ADV_VARIABLE_DOT, view.variableDot);
    CheckDlgButton(dialog, IDC_ADV_VARIABLE_DOT, s.variableDot ? BST_CHECKED : BST_UNCHECKED);
    FillCombos(dialog, view);
    for (int id : {IDC_ADV_LINE_GROUP, IDC_ADV_FILL, IDC_ADV_THIN_LINE}) {
        Enable(dialog, id, view.lineQuality);
    }
    CheckRadioButton(dialog, IDC_ADV_FILL, IDC_ADV_THIN_LINE,
                     s.lineQuality == 1 ? IDC_ADV_THIN_LINE : IDC_ADV_FILL);
    // A value outside the table leaves the radio buttons as they are instead of indexing past its
    // end.
    if (s.colourManagement >= 0 &&
        s.colourManagement < static_cast<SHORT>(std::size(kManagementButtons))) {
        CheckRadioButton(dialog, IDC_ADV_BY_DRIVER, IDC_ADV_NO_CORRECTION,
                         kManagementButtons[s.colourManagement]);
    }
    FillList(dialog);
    for (int n = 0; n < kDithers; ++n) {
        Enable(dialog, kDitherButtons[n], view.dithers[n]);
    }
    CheckRadioButton(dialog, IDC_ADV_DIFFUSION_PHOTO, IDC_ADV_PATTERN, kDitherButtons[s.dither]);
    CheckDlgButton(dialog, IDC_ADV_DRYING, s.dryingOn ? BST_CHECKED : BST_UNCHECKED);
    Enable(dialog, IDC_ADV_SECONDS, s.dryingOn != 0);
    SetDlgItemInt(dialog, IDC_ADV_SECONDS, static_cast<UINT>(s.dryingSeconds), FALSE);
    // Once something was edited the box is left alone, so a name being typed survives the
    // refreshes other controls cause.
    if (!editor.modified) {
        SetDlgItemTextW(dialog, IDC_ADV_NAME, Bounded(s.name, kTzSettingNameLength).c_str());
    }
    const bool named = !NameBox(dialog).empty();
    // An untouched factory record cannot be added again, but an edited one can, under a name.
    Enable(dialog, IDC_ADV_ADD, (UserRecord() || editor.modified) && named);
    // Removal needs an unedited user record that is really in the list, and at least one other
    // record to remain.
    Enable(dialog, IDC_ADV_REMOVE,
           UserRecord() && !editor.modified &&
               IsSetting(Working(), editor.media, editor.position) &&
               Working().SettingCounts[editor.media] > 1);
    editor.refreshing = false;
}

// Copies a list entry into the editor and drops pending edits. If the position holds no setting,
// the copy keeps its former values, though position and modified still change.
void LoadRecord(int position) {
    editor.position = position;
    if (IsSetting(Working(), editor.media, position)) {
        editor.setting = Working().RegisteredSettings[editor.media][position];
    }
    editor.modified = false;
}

// Starts from a fresh state and takes the backup before anything can change the list.
void Open(HWND dialog, DocumentContext& context) {
    editor = Editor{};
    editor.context = &context;
    DriverDevmode& devmode = context.working;
    editor.media = MediaIndex(static_cast<LONG>(devmode.PaperType.id));
    if (editor.media >= 0) {
        std::copy(std::begin(devmode.RegisteredSettings[editor.media]),
                  std::end(devmode.RegisteredSettings[editor.media]), editor.backup);
        editor.backupCount = devmode.SettingCounts[editor.media];
    }
    editor.backupSelected = devmode.SelectedSetting;
    // With a valid selection that record is loaded. Otherwise the copy is captured from the
    // DEVMODE's current values and no list entry is marked.
    if (IsSetting(devmode, editor.media, devmode.SelectedSetting)) {
        LoadRecord(devmode.SelectedSetting);
    } else {
        editor.position = -1;
        tzaccess::CaptureSetting(&devmode, &editor.setting);
    }
    Refresh(dialog);
}

void Caution(HWND dialog, UINT text) {
    MessageBoxW(dialog, LoadText(text).c_str(), LoadText(IDS_CAUTION).c_str(), MB_OK);
}

// Stores the edited copy under the typed name. An unused name is appended, a user record's name is
// overwritten after a question, and a factory record's name is refused.
void Add(HWND dialog) {
    if (editor.media < 0) {
        return; // a paper type without a list
    }
    const Text name = NameBox(dialog);
    DriverDevmode& devmode = Working();
    const int found = FindSetting(devmode, editor.media, name.c_str(), editor.setting);
    int position = found;
    if (found < 0) {
        // The count is also the first free index: with 3 records in 0 to 2, the new one goes to 3.
        position = devmode.SettingCounts[editor.media];
        if (!StoreSetting(devmode, editor.media, position, editor.setting, name.c_str())) {
            Caution(dialog, IDS_SETTINGS_FULL);
            return;
        }
    } else if (devmode.RegisteredSettings[editor.media][found].factoryNumber != 0) {
        Caution(dialog, IDS_NAME_TAKEN);
        return;
    } else if (MessageBoxW(dialog, LoadText(IDS_OVERWRITE).c_str(), LoadText(IDS_CHECK).c_str(),
                           MB_OKCANCEL) != IDOK) {
        return;
    } else {
        StoreSetting(devmode, editor.media, found, editor.setting, name.c_str());
    }
    // Loading the stored record back makes the list and the editor agree and clears the modified
    // mark.
    LoadRecord(position);
    Refresh(dialog);
}

// Tests again for a user record in the list, then loads the entry at the position RemoveSetting
// returns. Pending edits are lost with that load.
void Remove(HWND dialog) {
    if (!IsSetting(Working(), editor.media, editor.position) ||
        Working().RegisteredSettings[editor.media][editor.position].factoryNumber != 0) {
        return;
    }
    LoadRecord(RemoveSetting(Working(), editor.media, editor.position));
    Refresh(dialog);
}

// Only the position follows the moved record. The edited copy is not reloaded, so changes in
// progress survive the move.
void Move(HWND dialog, SettingMove move) {
    editor.position = MoveSetting(Working(), editor.media, editor.position, move);
    Refresh(dialog);
}

// An edited copy is applied to the DEVMODE and kept in the present slot, with -1 to say that no
// list entry is selected. Without edits only the entry's index is recorded here.
void Confirm(HWND dialog) {
    DriverDevmode& devmode = Working();
    if (editor.modified && editor.media >= 0) {
        tzaccess::ApplySetting(&devmode, &editor.setting);
        devmode.RegisteredSettings[editor.media][kPresentSlot] = editor.setting;
        devmode.SelectedSetting = -1;
    } else {
        devmode.SelectedSetting = static_cast<SHORT>(editor.position);
    }
    EndDialog(dialog, IDOK);
}

// Add, Remove and Move have already written to the working DEVMODE, so closing is not enough:
// slots, count and selection are all put back.
void Cancel(HWND dialog) {
    DriverDevmode& devmode = Working();
    if (editor.media >= 0) {
        std::copy(std::begin(editor.backup), std::end(editor.backup),
                  devmode.RegisteredSettings[editor.media]);
        devmode.SettingCounts[editor.media] = editor.backupCount;
    }
    devmode.SelectedSetting = editor.backupSelected;
    EndDialog(dialog, IDCANCEL);
}

// A stored value of a button or a combo box's item; the record changes and the view follows.
void Store(HWND dialog, SHORT& field, SHORT value) {
    field = value;
    // Set before the refresh, which reads it for the name box and the Add and Remove buttons.
    editor.modified = true;
    Refresh(dialog);
}

// Takes the value from the item data, not from the row number. Choosing the value already stored
// does not count as an edit.
void ChooseFromCombo(HWND dialog, int id, SHORT& field) {
    LRESULT selection = Send(dialog, id, CB_GETCURSEL);
    if (selection == CB_ERR) {
        return;
    }
    auto value =
        static_cast<SHORT>(Send(dialog, id, CB_GETITEMDATA, static_cast<WPARAM>(selection)));
    if (value != field) {
        Store(dialog, field, value);
    }
}

// Reads the drying time on each change and clamps it to 1 to 300: 0 becomes 1 and 500 becomes 300.
// Text that is no number reads as 0 and so also becomes 1.
void ReadSeconds(HWND dialog) {
    BOOL number = FALSE;
    // Read as signed, so that a negative entry clamps to the lowest value and not to the highest.
    const LONG read = static_cast<LONG>(GetDlgItemInt(dialog, IDC_ADV_SECONDS, &number, TRUE));
    const SHORT seconds = static_cast<SHORT>(std::clamp<LONG>(read, kFewestSeconds, kMostSeconds));
    editor.setting.dryingSeconds = seconds;
    editor.modified = true;
    // Rewriting the box sends another EN_CHANGE, but the clamped number then reads back unchanged
    // and the exchange ends. A valid entry is not rewritten.
    if (!number || seconds != read) {
        SetDlgItemInt(dialog, IDC_ADV_SECONDS, static_cast<UINT>(seconds), FALSE);
    }
}

void ChooseRecord(HWND dialog) {
    LRESULT selection = Send(dialog, IDC_ADV_LIST, LB_GETCURSEL);
    if (selection != LB_ERR) {
        LoadRecord(static_cast<int>(
            Send(dialog, IDC_ADV_LIST, LB_GETITEMDATA, static_cast<WPARAM>(selection))));
        Refresh(dialog);
    }
}

// Both fields have to be set before the refresh inside Store, or the dialog would be drawn from a
// half-changed pair.
void SetColourMode(HWND dialog, SHORT colour, SHORT gray) {
    editor.setting.colourMode = colour;
    Store(dialog, editor.setting.grayscale, gray);
}

// Routes control notifications. The code is tested as well as the id, because a control also sends
// notifications that change nothing, such as a combo box opening.
void Command(HWND dialog, int id, WORD code) {
    RegSetting& s = editor.setting;
    const bool click = code == BN_CLICKED;
    const bool chosen = code == CBN_SELENDOK;
    switch (id) {
    case IDC_ADV_COLOUR:
    case IDC_ADV_GRAYSCALE:
    case IDC_ADV_MONOCHROME:
        if (click) {
            SetColourMode(dialog, id == IDC_ADV_COLOUR ? kTzSettingColour : kTzSettingMono,
                          id == IDC_ADV_GRAYSCALE ? 1 : 0);
        }
        break;
    case IDC_ADV_VARIABLE_DOT:
    case IDC_ADV_DRYING:
        if (click) {
            Store(dialog, id == IDC_ADV_DRYING ? s.dryingOn : s.variableDot,
                  IsDlgButtonChecked(dialog, id) == BST_CHECKED ? 1 : 0);
        }
        break;
    case IDC_ADV_FILL:
    case IDC_ADV_THIN_LINE:
        if (click) {
            Store(dialog, s.lineQuality, id == IDC_ADV_THIN_LINE ? 1 : 0);
        }
        break;
    case IDC_ADV_BY_DRIVER:
    case IDC_ADV_BY_PLOTTER:
    case IDC_ADV_NO_CORRECTION:
        if (click) {
            // The button's distance from the first one is the stored value, so the ids must be
            // consecutive and in the order of kManagementButtons. The dither buttons below work
            // the same way.
            Store(dialog, s.colourManagement, static_cast<SHORT>(id - IDC_ADV_BY_DRIVER));
        }
        break;
    case IDC_ADV_DIFFUSION_PHOTO:
    case IDC_ADV_DIFFUSION_LINES:
    case IDC_ADV_RANDOM:
    case IDC_ADV_PATTERN:
        if (click) {
            Store(dialog, s.dither, static_cast<SHORT>(id - IDC_ADV_DIFFUSION_PHOTO));
        }
        break;
    case IDC_ADV_JET:
    case IDC_ADV_PASS:
    case IDC_ADV_EFFECT:
    case IDC_ADV_RECIPE:
        if (chosen) {
            ChooseFromCombo(dialog, id,
                            id == IDC_ADV_JET      ? s.bidirectional
                            : id == IDC_ADV_PASS   ? s.passIndex
                            : id == IDC_ADV_EFFECT ? s.effect
                                                   : s.recipe);
        }
        break;
    case IDC_ADV_SECONDS:
        // Without the refreshing test, filling the box in Refresh would itself mark the record as
        // modified.
        if (code == EN_CHANGE && !editor.refreshing) {
            ReadSeconds(dialog);
        }
        break;
    case IDC_ADV_NAME:
        if (code == EN_CHANGE && !editor.refreshing) {
            // Typing a name alone counts as an edit. Only the Add button is updated here, without
            // a full refresh.
            editor.modified = true;
            Enable(dialog, IDC_ADV_ADD, !NameBox(dialog).empty());
        }
        break;
    case IDC_ADV_CORRECTION:
        if (click) {
            // Marked before the dialog opens, whatever the user then does in it.
            editor.modified = true;
            ShowColourCorrection(dialog, s, editor.context->helpFile);
            Refresh(dialog);
        }
        break;
    case IDC_ADV_LIST:
        if (code == LBN_SELCHANGE) {
            ChooseRecord(dialog);
        }
        break;
    case IDC_ADV_ADD:
        Add(dialog);
        break;
    case IDC_ADV_REMOVE:
        Remove(dialog);
        break;
    case IDC_ADV_TOP:
    case IDC_ADV_UP:
    case IDC_ADV_DOWN:
    case IDC_ADV_BOTTOM:
        // The four button ids have to follow one another in the order of the SettingMove values.
        Move(dialog, static_cast<SettingMove>(id - IDC_ADV_TOP));
        break;
    case IDOK:
        Confirm(dialog);
        break;
    case IDCANCEL:
        Cancel(dialog);
        break;
    default:
        break;
    }
}

// The list's context menu acts on the record in the list position.
void ListMenu(HWND dialog, LPARAM point) {
    const bool removable = UserRecord() && IsSetting(Working(), editor.media, editor.position) &&
                           Working().SettingCounts[editor.media] > 1;
    // The answer 0 needs no action and help is shown here. Any other answer is a control id,
    // passed on as if that button had been clicked.
    const UINT command =
        ChooseFromSettingsMenu(dialog, GetDlgItem(dialog, IDC_ADV_LIST), point, removable);
    if (command == kSettingsMenuHelp) {
        ShowHelp(dialog, editor.context->helpFile,
                 HelpContextOf(kHelpTopics, kOtherHelp, IDC_ADV_LIST));
    } else if (command != 0) {
        Command(dialog, static_cast<int>(command), BN_CLICKED);
    }
}

void Scroll(HWND dialog, HWND slider, WORD code) {
    // Other codes, such as those sent during a drag, are ignored, so the dialog is redrawn only
    // when the slider comes to rest.
    if (code != TB_THUMBPOSITION && code != TB_ENDTRACK) {
        return;
    }
    // The position is asked from the slider, since TB_ENDTRACK does not carry it in the message.
    const auto position = static_cast<int>(SendMessageW(slider, TBM_GETPOS, 0, 0));
    RegSetting& s = editor.setting;
    if (GetDlgCtrlID(slider) == IDC_ADV_DATA_RESOLUTION) {
        s.dataResolutionStep = static_cast<SHORT>(position);
    } else if (GetDlgCtrlID(slider) == IDC_ADV_OUTPUT_MODE) {
        // The slider position is translated with the rest of the record taken into account, so it
        // cannot be stored directly as the index.
        s.resolutionIndex = ResolutionAt(s, position);
    } else {
        return;
    }
    editor.modified = true;
    Refresh(dialog);
}

// Controls can send messages before WM_INITDIALOG has set the context; those are answered but have
// no effect.
INT_PTR CALLBACK AdvancedProc(HWND dialog, UINT message, WPARAM wparam, LPARAM lparam) {
    switch (message) {
    case WM_INITDIALOG:
        Open(dialog, *reinterpret_cast<DocumentContext*>(lparam));
        return TRUE;
    case WM_COMMAND:
        if (editor.context != nullptr) {
            Command(dialog, LOWORD(wparam), HIWORD(wparam));
        }
        return TRUE;
    case WM_HELP:
    case WM_CONTEXTMENU:
        // A context menu request on the list opens the settings menu; on other controls it shows
        // help, as WM_HELP does.
        if (editor.context != nullptr && message == WM_CONTEXTMENU &&
            reinterpret_cast<HWND>(wparam) == GetDlgItem(dialog, IDC_ADV_LIST)) {
            ListMenu(dialog, lparam);
        } else if (editor.context != nullptr) {
            ShowControlHelp(dialog, editor.context->helpFile, kHelpTopics, kOtherHelp, message,
                            wparam, lparam);
        }
        return TRUE;
    case WM_HSCROLL:
        if (editor.context != nullptr) {
            Scroll(dialog, reinterpret_cast<HWND>(lparam), LOWORD(wparam));
        }
        return TRUE;
    default:
        return FALSE;
    }
}

} // namespace

// Runs the dialog modally and returns IDOK, IDCANCEL or the failure value of DialogBoxParamW.
// Resetting the state afterwards drops the pointer to the caller's context.
INT_PTR ShowAdvanced(HWND owner, DocumentContext& context) {
    INT_PTR result = DialogBoxParamW(Module(), MAKEINTRESOURCEW(IDD_ADVANCED), owner, AdvancedProc,
                                     reinterpret_cast<LPARAM>(&context));
    editor = Editor{};
    return result;
}

} // namespace tzui
