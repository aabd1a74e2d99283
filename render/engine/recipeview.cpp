#include "render/engine/recipeview.h"

#include "render/engine/colourrecipe.h"
#include "render/engine/colourblock.h"

#include <algorithm>
#include <cstddef>

namespace tzengine {
namespace {

constexpr int kSimpleSeparation = 4;
constexpr int kFullSeparation = 5;

bool VariableDotMode(int mode) {
    return (mode >= 6 && mode <= 9) || mode == 11 || mode == 13 || mode == 0x1008 || mode == 0x1009;
}

bool AllZero(const uint8_t* section, size_t first, size_t end) {
    return std::all_of(section + first, section + end, [](uint8_t b) { return b == 0; });
}

// Mixture tables (section bytes 80..109) or neutral tables (120..134) make the separation
// the full one.
bool HasMixturesOrNeutrals(const uint8_t* section) {
    return !AllZero(section, offsetof(CurveSection, cyanInGreen),
                    offsetof(CurveSection, reserved110)) ||
           !AllZero(section, offsetof(CurveSection, cyanInNeutral),
                    offsetof(CurveSection, reserved135));
}

int SeparationKind(const uint8_t* recipe, const EngineParams& p) {
    const int section = SectionIndex(p.inkCurveSet, p.methodClass);
    if (recipe == nullptr || p.tableVersion != kRasterBlockVersion || section < 0 ||
        section >= kRecipeStoredSections) {
        return kSimpleSeparation;
    }
    const uint8_t* bytes = recipe + kRecipeSectionsOffset + section * kRecipeSectionBytes;
    return HasMixturesOrNeutrals(bytes) ? kFullSeparation : kSimpleSeparation;
}

} // namespace

EngineParams ReadEngineParams(const uint8_t* recipe) {
    EngineParams p{};
    p.tableVersion = GetTableVersion(recipe);
    p.inkCurveSet = GetInkCurveSet(recipe);
    p.halftoneMethod = GetHalftoneMethod(recipe);
    p.outputMode = GetOutputMode(recipe);
    p.resolution = GetRecipeResolution(recipe);
    p.methodClass = MethodClass(p.halftoneMethod);
    // Two bits per dot whenever the job asks for variable dots, whatever the recipe's version:
    // the sentence announces them from the job alone, and an empty recipe has dot sizes too.
    p.dotDepth = VariableDotMode(p.outputMode) ? 2 : 1;
    p.separationKind = SeparationKind(recipe, p);
    p.neutralToBlack = p.inkCurveSet == 3;
    return p;
}

} // namespace tzengine
