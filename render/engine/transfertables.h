#pragma once
// The transfer tables of a page, built from the colour-correction recipe at the page's first
// band: input tables, ink curves, mixture and neutral tables, black generation, under-colour
// removal, output levels and dot levels.

#include "render/engine/context.h"

#include <cstdint>

namespace tzengine {

// Result codes of the builder.
inline constexpr int kTablesBuilt = 0;
inline constexpr int kTablesUnsupportedRecipe = -1;
inline constexpr int kTablesUnsupportedOutput = -4;

// Recipes of version 8, the working layout, hold the one chosen section here, after the
// InputMax word at 298.
inline constexpr int kWorkingSectionOffset = 300;

// Versions 0 (an empty recipe: linear ink curves, nothing else), 7 (the section that the
// ink-curve set and the method class choose) and 8; output modes 3 and 7. A null recipe is an
// empty one. Fits TransferTableBuilder.
int BuildTransferTables(const uint8_t* recipe, TransferTables* tables);

} // namespace tzengine
