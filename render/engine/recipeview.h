#pragma once
// What the engine reads from the colour-correction recipe, with the derived parameters.

#include "render/words/recipe.h"

#include <cstdint>

namespace tzengine {

struct EngineParams {
    int tableVersion;
    int inkCurveSet;
    int halftoneMethod;
    int outputMode;
    int resolution;     // dots per inch, the smaller of the pair
    int methodClass;    // 10 or 1
    int dotDepth;       // 2 for variable dot, else 1
    int separationKind; // 4 simple, 5 full
    bool neutralToBlack;
};

// Reads the recipe header (a null recipe gives the defaults) and derives the parameters.
EngineParams ReadEngineParams(const uint8_t* recipe);

} // namespace tzengine
