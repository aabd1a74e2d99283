// The render module's two stored threshold arrays.
#pragma once

#include "table.h"

#include "render/engine/thresholds.h"

#include <cstdint>
#include <vector>

namespace colorgen {

using tzengine::kStochasticSide;
using tzengine::kStoredOrderedSide;

// The 128 x 128 dispersed-dot array, line by line: each value 0..253 64 times, 254 128 times,
// the table's prefix cells fixed. Void filling: cells are ranked 0..16383 by always taking
// the empty cell with the least Gaussian-weighted energy of the cells taken before (the centre
// of the largest void), on a torus so that the array tiles; the rank divided by 64 is the
// threshold. A prefix cell is taken first among the 64 ranks of its value.
std::vector<uint8_t> BuildStochasticArray(const StochasticParams& params);

// The recursive 16 x 16 ordered matrix, line by line, 255 stored as 254.
std::vector<uint8_t> BuildOrderedMatrix();

} // namespace colorgen
