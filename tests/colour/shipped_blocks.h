// The colour table blocks as shipped: the built data module's type-258 resources.
#pragma once

#include <cstdint>
#include <vector>

namespace colourtest {

// The block's bytes, or nothing when the data module holds no such block.
std::vector<uint8_t> LoadShippedBlock(uint32_t id);

} // namespace colourtest
