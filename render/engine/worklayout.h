#pragma once
// Placement of the regions of the engine's work area.

#include "render/engine/context.h"
#include "render/engine/recipeview.h"

namespace tzengine {

// Planes per row of the input format: 4 for colour, 1 for gray, 0 for an unknown format.
int PlanesOf(int inputFormat);

// Scale in percent with 0 taken as 100; 0 when outside 1..10000.
int EffectiveScale(int16_t scale);

// Source pixels that `dots` destination dots need at `scale` percent: ceil(dots * 100 / scale).
int64_t SourceWidth(int64_t dots, int scale);

// Fills `layout` for the context and the recipe's parameters; false when a region is out of
// range or the context is unusable.
bool ComputeWorkLayout(const HalftoneContext& context, const EngineParams& params,
                       WorkLayout& layout);

} // namespace tzengine
