/*
 * Sizes and clears the recipe buffer, then writes the job's settings into its header.
 * tColorCorrectionRecipe serves two calls, one without a buffer to learn the size and one with it.
 * SetUpRecipeHeader has to come after that second call, which zero-fills the buffer, and after
 * Generate1KLut, which copies the block over it.
 */
#include "render/engine/recipesetup.h"

#include "render/engine/colourrecipe.h"
#include "render/words/colourmode.h"
#include "render/words/recipe.h"

#include <cstring>

namespace tzengine {
namespace {

constexpr int kNoGamma = 100;

int MethodForDither(DWORD dither) {
    switch (dither) {
    case kTzRandomDither:
        return kHalftoneMatrix;
    case kTzDiffusionPhoto:
    case kTzDiffusionLines:
        return kHalftoneErrorDiffusion;
    default:
        return kHalftoneOrdered;
    }
}

int InkCurveSetFor(DWORD format, DWORD dither) {
    // Any surface format other than 24-bit RGB and 8-bit indexed takes set 1, whatever its dither.
    if (format != kColourModeRgb24 && format != kColourModeIndexed8) {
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
    // A null job, a failed search and a size of 0 all fall back to the fixed size.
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
    // Only the required bytes are cleared; the rest of a larger buffer keeps its contents, and the
    // stored size shrinks to match.
    std::memset(recipe, 0, required);
    *size = required;
    return 1;
}

void SetUpRecipeHeader(uint8_t* recipe, const RecipeJobSettings& s) {
    const DWORD format = s.colourMode & kColourModeSurfaceMask;
    const DWORD dither = s.colourMode & kTzDitherMask;
    SetResolutionX(recipe, s.deviceResolution);
    SetResolutionY(recipe, s.deviceResolution);
    // Without host rasterising the neutral values are written: gamma 100 counts as no gamma in
    // DensityMax, and BuildInputTables skips adjustments of 0.
    SetGammaPercent(recipe, s.hostRasterises ? s.gammaPercent : kNoGamma);
    SetContrastLevel(recipe, s.hostRasterises ? s.contrast : 0);
    SetBrightnessLevel(recipe, s.hostRasterises ? s.brightness : 0);
    SetRedBalance(recipe, s.hostRasterises ? s.redBalance : 0);
    SetGreenBalance(recipe, s.hostRasterises ? s.greenBalance : 0);
    SetBlueBalance(recipe, s.hostRasterises ? s.blueBalance : 0);
    // Monochrome pages are always diffused.
    SetHalftoneMethod(recipe, format == kColourModeMonochrome ? kHalftoneErrorDiffusion
                                                              : MethodForDither(dither));
    SetInkCurveSet(recipe, InkCurveSetFor(format, dither));
    SetOutputMode(recipe, s.variableDot ? kRecipeOutputVariableDot : kRecipeOutputBilevel);
}

} // namespace tzengine
