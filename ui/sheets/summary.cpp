/*
 * Fills a page's summary controls from the working DEVMODE and works out which preview picture
 * goes with it. The setting texts and the scale need the DEVMODE alone and are written first; the
 * area part follows when both a form and a source are chosen. The refresh is not read-only: the
 * DEVMODE is handed on for its data resolution to be set, and its Rotate flag may be cleared
 * before the placement reads it. The preview key kept in the context links one refresh to the
 * next, and the preview is invalidated when a new key differs from it.
 */
#include "sheets/summary.h"

#include "sheets/settings.h"
#include "tzdataaccess/client.h"
#include "tzdataaccess/devmode.h"
#include "tzdataaccess/forms.h"
#include "tzdataaccess/placement.h"

#include <basicids.rh>

namespace tzui {
namespace {

constexpr WORD kApplicationPaper = 256;
// Masks a two-bit field of the placement word. The two values below are compared with the whole
// masked field, so a word with both bits set equals neither.
constexpr WORD kPlacementStatus = 0x3000;
constexpr WORD kFitsUpright = 0x1000;
constexpr WORD kFitsTurned = 0x2000;
constexpr WORD kSheetSource = 0x0010;

// Preview bitmap bases and flags.
constexpr DWORD kSheetBase = 256;
// The bases are multiples of 256, which leaves room for the flags 1, 2 and 4 to be ORed in. 1280
// is 1024 + 256, so a base must be read as a number and not tested bit by bit.
constexpr DWORD kSheetMinimisedBase = 1280;
constexpr DWORD kRollEvenBase = 512;
constexpr DWORD kRollBase = 1024;
constexpr DWORD kPortraitFlag = 1;
constexpr DWORD kMirroredFlag = 2;
constexpr DWORD kTurnedFlag = 4;

// Speed labels by resolution row and media column (1281 to 1288).
enum Speed { HS, NM, HQ };
constexpr const char* kSpeedNames[] = {"HS", "NM", "HQ"};
// Rows are numbered by SpeedRow, columns by the media code less kTzFirstMediaCode. Index 4 on
// media 1285 is row 1, column 4: NM.
constexpr Speed kSpeeds[][kTzMediaTypes] = {
    {NM, HS, NM, NM, HS, HS, HS, HS}, // 0 to 3
    {HQ, NM, HQ, HQ, NM, NM, HS, HS}, // 4
    {HQ, HQ, HQ, HQ, NM, NM, NM, NM}, // 5 to 7
    {HQ, HQ, HQ, HQ, HQ, HQ, NM, NM}, // 8
    {HQ, HQ, HQ, HQ, HQ, HQ, HQ, HQ}, // 9 to 11
};
// The one exception to the table: in monochrome this index on this media reads HS instead of the
// table's NM.
constexpr LONG kMonochromeFastIndex = 4;
constexpr LONG kMonochromeFastMedia = 1285;

// Gives the first row whose end, itself excluded, lies above the index: 6 passes 4 and 5, stops at
// 8 and gives row 2. From 12 on the answer is -1. A negative index gives row 0, so the caller has
// to refuse it.
int SpeedRow(LONG index) {
    constexpr LONG kRowEnds[] = {4, 5, 8, 9, 12};
    for (int row = 0; row < static_cast<int>(std::size(kRowEnds)); ++row) {
        if (index < kRowEnds[row]) {
            return row;
        }
    }
    return -1;
}

struct Named {
    DWORD value;
    const char* name;
};
// These values are tested as bits in this order, so the first match names the dither when several
// bits are set.
constexpr Named kDithers[] = {
    {kTzDiffusionPhoto, "Diffusion(Photo)"},
    {kTzDiffusionLines, "Diffusion(Lines)"},
    {kTzPatternDither, "Pattern Dither"},
    {kTzRandomDither, "Random Dither"},
};
constexpr Named kRecipes[] = {
    {3596, "Not Correct"},
    {3597, "Presentation A"},
    {3598, "Presentation B"},
};
constexpr char kStandardRecipe[] = "TZ-455C Standard";

// dmColor is the same for monochrome and grayscale; the ColorSetting bit tells them apart, so both
// fields have to agree.
bool Monochrome(const DriverDevmode& devmode) {
    return devmode.dm.dmColor == DMCOLOR_MONOCHROME && (devmode.ColorSetting & kTzMonochrome);
}
bool Grayscale(const DriverDevmode& devmode) {
    return devmode.dm.dmColor == DMCOLOR_MONOCHROME && (devmode.ColorSetting & kTzGrayscale);
}
// A colour DEVMODE without a surface bit is none of the three kinds, and ColourName then gives an
// empty text.
bool Colour(const DriverDevmode& devmode) {
    return devmode.dm.dmColor == DMCOLOR_COLOR &&
           (devmode.ColorSetting & kTzColorSettingSurfaceMask);
}

const char* ColourName(const DriverDevmode& devmode) {
    return Colour(devmode)       ? "Color"
           : Grayscale(devmode)  ? "Grayscale"
           : Monochrome(devmode) ? "Monochrome"
                                 : "";
}

// The host memory flag is asked first and hides QrtEnabled when both are set.
const char* ProcessName(const DriverDevmode& devmode) {
    return (devmode.PrintMode & kTzProcessHost) ? "Host Memory"
           : devmode.QrtEnabled != 0            ? "QRT Tool"
                                                : "Plotter Memory";
}

const char* DitherName(const DriverDevmode& devmode) {
    for (const Named& dither : kDithers) {
        if (devmode.ColorSetting & dither.value) {
            return dither.name;
        }
    }
    return "";
}

// An id that is not in the table, whatever it is, shows the standard recipe.
const char* RecipeName(const DriverDevmode& devmode) {
    for (const Named& recipe : kRecipes) {
        if (devmode.Recipe.id == recipe.value) {
            return recipe.name;
        }
    }
    return kStandardRecipe;
}

// Adds the page's offset to each control number, so callers pass the Basic page's numbers on
// either page. Value puts ": " before the text, Set writes it bare.
class Writer {
public:
    Writer(HWND page, int offset) : page_(page), offset_(offset) {}
    void Set(int id, const Text& text) const { SetDlgItemTextW(page_, id + offset_, text.c_str()); }
    void Value(int id, const Text& text) const { Set(id, Widen(": ") + text); }
    void Value(int id, const char* text) const { Value(id, Widen(text)); }
    void Enable(int id, bool on) const { EnableWindow(GetDlgItem(page_, id + offset_), on); }

private:
    HWND page_;
    int offset_;
};

// The percent shown as the scale is also the one WriteArea computes the output size with, so both
// must come from here.
LONG ShownScale(const DriverDevmode& devmode) {
    switch (devmode.ScaleMode) {
    case 1:
        return static_cast<LONG>(devmode.ScaleRatio);
    case 2:
        return static_cast<LONG>(devmode.EffectiveScale);
    default:
        return 100;
    }
}

void WriteSettings(const Writer& out, DriverDevmode& devmode) {
    out.Set(IDC_AREA_TITLE, LoadText(IDS_PLOTTABLE_AREA));
    out.Value(IDC_MEDIA_NAME, Bounded(devmode.PaperType.name, kTzNameLength));
    out.Value(IDC_COLOUR, ColourName(devmode));
    // Runs before dmYResolution is read below, and is the reason the DEVMODE is not const here.
    tzaccess::SetDataResolution(&devmode);
    Text speed = Widen(SpeedLabel(devmode.QltMode.resolutionIndex,
                                  static_cast<LONG>(devmode.PaperType.id), Monochrome(devmode)));
    out.Value(IDC_OUTPUT_MODE,
              speed + Widen("(") + Bounded(devmode.QltMode.name, kTzNameLength) + Widen(")"));
    out.Value(IDC_PROCESS, ProcessName(devmode));
    out.Value(IDC_DITHER, DitherName(devmode));
    out.Value(IDC_MANAGEMENT, RecipeName(devmode));
    out.Value(IDC_DATA_RESOLUTION, Number(devmode.dm.dmYResolution) + Widen("dpi"));
    out.Value(IDC_JET, devmode.UniDirectional == 0 ? "Bi-Direction" : "Uni-Direction");
    // Pass and effect names follow each other in the string table, so the index is added to the
    // first id. An index without a string shows just the colon.
    out.Value(IDC_PASS, LoadText(IDS_FIRST_PASS + devmode.PassIndex));
    out.Value(IDC_EFFECT, LoadText(IDS_FIRST_EFFECT + static_cast<UINT>(devmode.Effect)));
    out.Value(IDC_VARIABLE_DOT, devmode.VariableDot != 0 ? "On" : "Off");
}

void WriteScale(const Writer& out, const DriverDevmode& devmode) {
    // dmPaperSize is signed; the cast to WORD keeps a code of 0x8000 or more from being subtracted
    // from the first id.
    Text source = LoadText(IDS_FIRST_PAPER + static_cast<WORD>(devmode.dm.dmPaperSize));
    out.Set(IDC_SOURCE_PAPER, source);
    out.Set(IDC_SCALE, Number(ShownScale(devmode)) + Widen("%"));
    Text target = devmode.ScaleMode == 1 ? Widen("Ratio")
                  : devmode.ScaleMode == 2
                      ? LoadText(IDS_FIRST_PAPER + static_cast<WORD>(devmode.FitPaper))
                      : source;
    out.Set(IDC_OUTPUT_PAPER, target);
}

// A paper that fits the media only one way cannot be rotated: the flag is cleared and the box
// shows how it lies.
void CheckRotation(HWND page, DocumentContext& context, const SummaryChoice& choice,
                   int rotate_control) {
    DriverDevmode& devmode = context.working;
    tzaccess::FormRec form = *choice.form;
    WORD upright = tzaccess::PlaceOnMedia(choice.source, &form, tzaccess::kPreferUpright);
    WORD turned = tzaccess::PlaceOnMedia(choice.source, &form, tzaccess::kPreferTurned);
    // Fitting only when turned locks the box whatever Rotate says. Fitting only upright counts
    // just when Rotate is set, because otherwise there is nothing to undo.
    bool one_way = (upright & kPlacementStatus) == kFitsTurned ||
                   (devmode.Rotate != 0 && (turned & kPlacementStatus) == kFitsUpright);
    // 0 stands for a page without the box; the flag in the DEVMODE is corrected for it all the
    // same.
    HWND rotate = rotate_control != 0 ? GetDlgItem(page, rotate_control) : nullptr;
    if (one_way) {
        devmode.Rotate = 0;
        CheckDlgButton(page, rotate_control,
                       devmode.dm.dmOrientation != DMORIENT_PORTRAIT ? BST_CHECKED : BST_UNCHECKED);
        EnableWindow(rotate, FALSE);
    } else {
        EnableWindow(rotate, context.editable);
    }
}

void WriteArea(const Writer& out, HWND page, DocumentContext& context, const SummaryChoice& choice,
               const SummaryPage& shown) {
    DriverDevmode& devmode = context.working;
    // Has to come before PlacePage, which takes the Rotate flag that this call may clear.
    CheckRotation(page, context, choice, shown.rotate);
    MarginRec margin{};
    // Without a record for the wanted margin, the one already in the DEVMODE serves.
    if (!tzaccess::MarginSearch(MarginFor(devmode), &margin)) {
        margin = devmode.Margin;
    }
    tzaccess::FormRec form = *choice.form;
    tzaccess::PlacementResult placed{};
    LONG scale = ShownScale(devmode);
    tzaccess::PlacePage(&form, &margin, choice.source, static_cast<INT>(devmode.Rotate),
                        static_cast<INT>(scale), devmode.dm.dmOrientation, &placed);
    out.Set(IDC_AREA_X, Tenths(placed.printableX));
    out.Set(IDC_AREA_Y, Tenths(placed.printableY));
    // Percent of a length in tenths, the remainder dropped: 33 percent of 2970 is 98010 / 100 =
    // 980, shown as "98.0".
    out.Set(IDC_OUTPUT_X, Tenths(scale * placed.printableX / 100));
    out.Set(IDC_OUTPUT_Y, Tenths(scale * placed.printableY / 100));
    bool sized = devmode.dm.dmPaperSize != kApplicationPaper;
    // Relies on the control numbers from the first label to the last unit being consecutive.
    for (int id = IDC_AREA_X_LABEL; id <= IDC_OUTPUT_UNIT; ++id) {
        out.Enable(id, sized);
    }
    // The placement comes from the local form that PlacePage was given, not from the const form of
    // the choice.
    DWORD key = PreviewKey(devmode, *choice.source, form.placement, shown.grayscaleKey);
    if (key != context.previewKey) {
        context.previewKey = key;
        out.Set(IDC_PREVIEW_BACK, Widen("DUMMY"));
        // This call bypasses the Writer, so the offset is added by hand.
        InvalidateRect(GetDlgItem(page, IDC_PREVIEW_BACK + shown.offset), nullptr, TRUE);
    }
}

} // namespace

const char* SpeedLabel(LONG resolution_index, LONG media_code, bool monochrome) {
    int row = SpeedRow(resolution_index);
    LONG column = media_code - kTzFirstMediaCode;
    // Numbers outside the table get HS, which also keeps both subscripts in range.
    if (resolution_index < 0 || row < 0 || column < 0 || column >= kTzMediaTypes) {
        return kSpeedNames[HS];
    }
    if (monochrome && resolution_index == kMonochromeFastIndex &&
        media_code == kMonochromeFastMedia) {
        return kSpeedNames[HS];
    }
    return kSpeedNames[kSpeeds[row][column]];
}

// Base first, then flags: a sheet source with normal margins, portrait, not mirrored and not
// turned gives 256 + 1 = 257, and colour makes it 0x80000101.
DWORD PreviewKey(const DriverDevmode& devmode, const MediaRec& source, WORD placement,
                 bool grayscale_bit) {
    DWORD key = 0;
    if (source.code & kSheetSource) {
        key = devmode.MinimizeMargin != 0 ? kSheetMinimisedBase : kSheetBase;
    } else {
        key = devmode.Margin.bottom == devmode.Margin.top ? kRollEvenBase : kRollBase;
    }
    if (devmode.dm.dmOrientation == DMORIENT_PORTRAIT) {
        key |= kPortraitFlag;
    }
    // The field is inverted: 0 means that mirroring is on.
    if (devmode.MirrorOff == 0) {
        key |= kMirroredFlag;
    }
    if ((placement & kPlacementStatus) == kFitsTurned) {
        key |= kTurnedFlag;
    }
    if (Colour(devmode)) {
        key |= kPreviewColour;
    }
    if (grayscale_bit && Grayscale(devmode)) {
        key |= kPreviewGrayscale;
    }
    return key;
}

void RefreshSummary(HWND page, DocumentContext& context, const SummaryChoice& choice,
                    const SummaryPage& shown) {
    Writer out(page, shown.offset);
    WriteSettings(out, context.working);
    WriteScale(out, context.working);
    if (choice.form == nullptr || choice.source == nullptr) {
        // PreviewKey's smallest result is 256, so 0 matches no real key and the next complete
        // refresh redraws the preview.
        context.previewKey = 0;
        return;
    }
    WriteArea(out, page, context, choice, shown);
}

} // namespace tzui
