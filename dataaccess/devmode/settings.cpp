// Registered settings to DEVMODE fields and back.
#include "tzdataaccess/devmode.h"

#include "factory.h"
#include "quality.h"

namespace tzaccess {
namespace {

// Colour management and recipe of a record against the data module's recipe numbers.
struct RecipeChoice {
    SHORT colourManagement;
    SHORT recipe;
    DWORD number;
};
// Searched in both directions, by RecipeNumber and RecipeOf, so each number and each pair should
// stay unique. The first row is also the fallback.
constexpr RecipeChoice kRecipes[] = {
    {kTzByPlotter, 0, 3595}, {kTzNoCorrection, 0, 3596}, {kTzByDriver, 0, 3594},
    {kTzByDriver, 1, 3597},  {kTzByDriver, 2, 3598},
};
constexpr const RecipeChoice& kPlotterRecipe = kRecipes[0]; // also any unknown number

constexpr SHORT kPresentationB = 2; // the recipe that asks for system colour matching

// Only colour management by the driver offers a choice of recipe.
DWORD RecipeNumber(const RegSetting& setting) {
    // Under other management the recipe is taken as 0, or the search would miss its row. By driver
    // with recipe 2 gives 3598; by plotter with recipe 2 still gives 3595.
    const SHORT recipe = setting.colourManagement == kTzByDriver ? setting.recipe : 0;
    for (const RecipeChoice& choice : kRecipes) {
        if (choice.colourManagement == setting.colourManagement && choice.recipe == recipe) {
            return choice.number;
        }
    }
    return kPlotterRecipe.number;
}

// The inverse of RecipeNumber, used when a DEVMODE is captured. The reference points into the
// static table and stays valid.
const RecipeChoice& RecipeOf(DWORD number) {
    for (const RecipeChoice& choice : kRecipes) {
        if (choice.number == number) {
            return choice;
        }
    }
    return kPlotterRecipe;
}

struct DitherChoice {
    SHORT dither;
    DWORD bits;
};
// Read in both directions by DitherBits and CaptureDither. The fallback is bound to index 3, so
// reordering the rows changes it.
constexpr DitherChoice kDithers[] = {
    {kTzDitherDiffusionPhoto, kTzDiffusionPhoto},
    {kTzDitherDiffusionLines, kTzDiffusionLines},
    {kTzDitherRandom, kTzRandomDither},
    {kTzDitherPattern, kTzPatternDither},
};
// What the render module makes of dither bits it does not know.
constexpr const DitherChoice& kOtherDither = kDithers[3];

// dmMediaType of each paper type; the others are 259.
struct MediaType {
    SHORT mediaCode;
    DWORD mediaType;
};
constexpr MediaType kMediaTypes[] = {
    {1281, 257}, {1282, 258}, {1285, 260}, {1286, 261}, {1287, 262}, {1288, 262},
};
constexpr DWORD kOtherMediaType = 259;

DWORD MediaTypeOf(SHORT media_code) {
    for (const MediaType& entry : kMediaTypes) {
        if (entry.mediaCode == media_code) {
            return entry.mediaType;
        }
    }
    return kOtherMediaType;
}

constexpr SHORT kUnityGamma = 10;
constexpr DWORD kPassIndexCount = 4;
constexpr DWORD kOtherPassIndex = 1;

// The grayscale flag of the record matters only outside colour mode, where 1 selects grayscale and
// other values monochrome.
void ApplyColourMode(DriverDevmode& devmode, const RegSetting& setting) {
    DWORD surface;
    if (setting.colourMode == kTzSettingColour) {
        devmode.dm.dmColor = DMCOLOR_COLOR;
        surface = kTzColorSetting24Bit;
    } else {
        devmode.dm.dmColor = DMCOLOR_MONOCHROME;
        surface = setting.grayscale == 1 ? kTzGrayscale : kTzMonochrome;
    }
    // Both masks are cleared first, so an earlier grayscale choice does not linger after a switch
    // to colour.
    devmode.ColorSetting =
        (devmode.ColorSetting & ~(kTzColorSettingSurfaceMask | kTzGrayMask)) | surface;
}

DWORD DitherBits(SHORT dither) {
    for (const DitherChoice& choice : kDithers) {
        if (choice.dither == dither) {
            return choice.bits;
        }
    }
    return kOtherDither.bits;
}

void ApplyColourCorrection(DriverDevmode& devmode, const RegSetting& setting) {
    devmode.Recipe = RecipeRecord(RecipeNumber(setting));
    // Only matching by the plotter leaves the process to the plotter; no correction runs on the
    // host, as matching by the driver does.
    const DWORD process =
        setting.colourManagement == kTzByPlotter ? kTzProcessPlotter : kTzProcessHost;
    devmode.PrintMode = (devmode.PrintMode & ~kTzProcessMask) | process;
    devmode.dm.dmICMMethod =
        setting.recipe == kPresentationB ? DMICMMETHOD_SYSTEM : DMICMMETHOD_NONE;
    devmode.dm.dmICMIntent = DMICM_CONTRAST;
    devmode.dm.dmMediaType = MediaTypeOf(setting.mediaCode);
}

// In colour the grayscale flag is left alone, which means 0 because CaptureSetting clears the
// record first.
void CaptureColourMode(const DriverDevmode& devmode, RegSetting& setting) {
    if (devmode.dm.dmColor == DMCOLOR_COLOR) {
        setting.colourMode = kTzSettingColour;
    } else {
        // Grayscale is colour mode 0 with the grayscale flag, as the factory records hold it,
        // so a captured record matches them by name and colour mode.
        setting.colourMode = kTzSettingMono;
        setting.grayscale = (devmode.ColorSetting & kTzGrayMask) == kTzGrayscale;
    }
}

// The masked bits must equal a row exactly, so a combination of two dithers counts as unknown and
// gives the pattern dither.
SHORT CaptureDither(DWORD colour_setting) {
    for (const DitherChoice& choice : kDithers) {
        if (choice.bits == (colour_setting & kTzDitherMask)) {
            return choice.dither;
        }
    }
    return kOtherDither.dither;
}

} // namespace

// Changes the DEVMODE in place: bits of PrintMode and ColorSetting outside the masks used here
// survive, and PaperType is not touched. The resolution index and step are stored but
// dmPrintQuality is not updated, so SetDataResolution has to run afterwards for the drawing
// resolution to follow. Returns 0 with nothing changed when either pointer is null.
INT ApplySetting(DriverDevmode* devmode, const RegSetting* setting) {
    if (devmode == nullptr || setting == nullptr) {
        return 0;
    }
    DriverDevmode& d = *devmode;
    const RegSetting& s = *setting;
    ApplyColourMode(d, s);
    d.QltMode = QualityRecord(s.resolutionIndex);
    // Worked out from the index itself, so it holds even when the data module has no quality
    // record for it.
    d.DeviceResolution = ResolutionClass(s.resolutionIndex);
    d.PrintMode =
        s.registeredFlag != 0 ? d.PrintMode | kTzModeRegistered : d.PrintMode & ~kTzModeRegistered;
    d.DataResolutionStep = s.dataResolutionStep;
    // The sense is reversed between the two structures; any value but 1 gives one direction.
    d.UniDirectional = s.bidirectional != 1;
    // The cast turns a negative index into a huge one, so a single comparison covers both ends: 0
    // to 3 are kept, -1 and 4 become 1.
    d.PassIndex = static_cast<DWORD>(s.passIndex) < kPassIndexCount ? s.passIndex : kOtherPassIndex;
    d.DryingOn = s.dryingOn;
    d.DryingTime = s.dryingSeconds;
    ApplyColourCorrection(d, s);
    d.VariableDot = s.variableDot;
    d.LineQuality = s.lineQuality;
    d.ColorSetting = (d.ColorSetting & ~kTzDitherMask) | DitherBits(s.dither);
    d.AdjustDensity = s.adjustDensity;
    d.BalanceR = s.balanceR;
    d.BalanceG = s.balanceG;
    d.BalanceB = s.balanceB;
    d.DensityK = s.densityK;
    d.DensityC = s.densityC;
    d.DensityM = s.densityM;
    d.DensityY = s.densityY;
    d.GammaOn = s.gammaOn == 1;
    // With gamma off the neutral value replaces the record's own, so a record with gamma 18
    // switched off is captured again with 10.
    d.Gamma = s.gammaOn == 1 ? s.gamma : kUnityGamma;
    d.Brightness = s.brightness;
    d.Saturation = s.saturation;
    d.Contrast = s.contrast;
    d.MonoDensity = s.monoDensity;
    d.Threshold = s.threshold;
    d.Effect = s.effect;
    return 1;
}

// The reverse of ApplySetting. Values it replaced by a fallback come back as the fallback, not as
// the record first held them.
INT CaptureSetting(const DriverDevmode* devmode, RegSetting* setting) {
    if (devmode == nullptr || setting == nullptr) {
        return 0;
    }
    const DriverDevmode& d = *devmode;
    RegSetting& s = *setting;
    // Fields not assigned below, among them the name and the factory number, are left zero for the
    // caller to fill.
    s = RegSetting{};
    // The media comes from the DEVMODE's paper type, which ApplySetting does not write, so it is
    // the current media and not that of the record last applied.
    s.mediaCode = static_cast<SHORT>(d.PaperType.id);
    CaptureColourMode(d, s);
    s.resolutionIndex = static_cast<SHORT>(d.QltMode.resolutionIndex);
    s.registeredFlag = (d.PrintMode & kTzModeRegistered) != 0;
    s.dataResolutionStep = d.DataResolutionStep;
    s.bidirectional = d.UniDirectional == 0;
    s.passIndex = static_cast<SHORT>(d.PassIndex);
    s.dryingOn = static_cast<SHORT>(d.DryingOn);
    s.dryingSeconds = static_cast<SHORT>(d.DryingTime);
    // An unknown recipe number is captured as management by the plotter with recipe 0.
    const RecipeChoice& recipe = RecipeOf(d.Recipe.id);
    s.colourManagement = recipe.colourManagement;
    s.recipe = recipe.recipe;
    s.variableDot = d.VariableDot;
    s.lineQuality = d.LineQuality;
    s.dither = CaptureDither(d.ColorSetting);
    s.adjustDensity = d.AdjustDensity;
    s.balanceR = d.BalanceR;
    s.balanceG = d.BalanceG;
    s.balanceB = d.BalanceB;
    s.densityK = d.DensityK;
    s.densityC = d.DensityC;
    s.densityM = d.DensityM;
    s.densityY = d.DensityY;
    s.gamma = d.Gamma;
    s.gammaOn = d.GammaOn != 0;
    s.brightness = d.Brightness;
    s.saturation = d.Saturation;
    s.contrast = d.Contrast;
    s.monoDensity = d.MonoDensity;
    s.threshold = d.Threshold;
    s.effect = d.Effect;
    return 1;
}

// Uses the same writer as TakeRegisteredSettings does when no source is valid, so both ways lead
// to the same factory lists.
INT ResetSettings(DriverDevmode* devmode) {
    if (devmode == nullptr) {
        return 0;
    }
    WriteFactorySettings(*devmode);
    return 1;
}

} // namespace tzaccess
