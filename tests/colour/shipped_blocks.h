// The colour table blocks as shipped: the built data module's type-258 resources, and its
// xRtlLookUpTblSearch, as the recipe set-up reaches them.
#pragma once

#include "render/engine/recipesetup.h"

#include <cstdint>
#include <vector>

namespace colourtest {

// The block's bytes, or nothing when the data module holds no such block.
std::vector<uint8_t> LoadShippedBlock(uint32_t id);

// The built data module's table lookup and blocks.
extern const tzengine::ColourTableAccess kShippedTables;

} // namespace colourtest
