// The two stored threshold arrays of the render module, one byte per cell, line by line.
#pragma once

#include <cstdint>

namespace tzengine {

// Random Dither: a dispersed-dot stochastic array; every value 0..253 occurs 64 times and 254
// occurs 128 times (the full 0..255 range with 255 stored as 254).
inline constexpr int kStochasticSide = 128;
extern const uint8_t kStochasticThresholds[kStochasticSide * kStochasticSide];

// The recursive 16 x 16 ordered matrix, 255 stored as 254. The halftone engine's ordered
// method does not read it: it generates its own 64 x 64 matrix (kOrderedMatrixSide).
inline constexpr int kStoredOrderedSide = 16;
extern const uint8_t kStoredOrderedThresholds[kStoredOrderedSide * kStoredOrderedSide];

} // namespace tzengine
