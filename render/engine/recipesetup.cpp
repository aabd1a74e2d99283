#include "render/engine/recipesetup.h"

#include "render/engine/colorrecipe.h"

#include <cstring>

namespace tzengine {
namespace {

constexpr DWORD kFormatColour24 = 1;
constexpr DWORD kFormatColour8 = 2;
constexpr DWORD kFormatMonochrome = 16;
constexpr int kNoGamma = 100;
constexpr int kOutputBilevel = 3;
constexpr int kOutputVariableDot = 7;

int MethodForDither(DWORD dither) {
    switch (dither) {
    case kTzRandomDither:
        return 3;
    case kTzDiffusionPhoto:
    case kTzDiffusionLines:
        return 10;
    default:
        return 1;
    }
}

int InkCurveSetFor(DWORD format, DWORD dither) {
    if (format != kFormatColour24 && format != kFormatColour8) {
        return 1;
    }
    return dither == kTzRandomDither || dither == kTzDiffusionPhoto ? 2 : 3;
}

} // namespace

int tColorCorrectionRecipe(const DriverDevmode* job, WORD deviceResolution, uint8_t* recipe,
                           DWORD* size, const ColourTableAccess& access) {
    if (size == nullptr) {
        return 0;
    }
    LutRef ref{};
    const DWORD required =
        job != nullptr && access.lookUp(&job->dm, deviceResolution, &ref) != 0 && ref.size > 0
            ? ref.size
            : kRecipeSizeWithoutBlock;
    if (recipe == nullptr) {
        *size = required;
        return 0;
    }
    if (*size < required) {
        *size = 0;
        return 0;
    }
    std::memset(recipe, 0, required);
    *size = required;
    return 1;
}

void SetUpRecipeHeader(uint8_t* recipe, const RecipeJobSettings& s) {
    const DWORD format = s.colourMode & 0xFF;
    const DWORD dither = s.colourMode & kTzDitherMask;
    SetResolutionX(recipe, s.deviceResolution);
    SetResolutionY(recipe, s.deviceResolution);
    SetGammaPercent(recipe, s.hostRasterises ? s.gammaPercent : kNoGamma);
    SetContrastLevel(recipe, s.hostRasterises ? s.contrast : 0);
    SetBrightnessLevel(recipe, s.hostRasterises ? s.brightness : 0);
    SetRedBalance(recipe, s.hostRasterises ? s.redBalance : 0);
    SetGreenBalance(recipe, s.hostRasterises ? s.greenBalance : 0);
    SetBlueBalance(recipe, s.hostRasterises ? s.blueBalance : 0);
    // Monochrome pages are always diffused.
    SetHalftoneMethod(recipe, format == kFormatMonochrome ? 10 : MethodForDither(dither));
    SetInkCurveSet(recipe, InkCurveSetFor(format, dither));
    SetOutputMode(recipe, s.variableDot ? kOutputVariableDot : kOutputBilevel);
}

} // namespace tzengine
