// The two stored threshold arrays of the render module, one byte per cell, line by line.
#pragma once

#include <cstdint>

namespace tzengine {

// Random Dither: a dispersed-dot stochastic array; every value 0..253 occurs 64 times and 254
// occurs 128 times (the full 0..255 range with 255 stored as 254).
inline constexpr int kStochasticSide = 128;
extern const uint8_t kStochasticThresholds[kStochasticSide * kStochasticSide];

// The recursive 16 x 16 ordered matrix, 255 stored as 254; read by the picture dithering.
inline constexpr int kOrderedSide = 16;
extern const uint8_t kOrderedThresholds[kOrderedSide * kOrderedSide];

} // namespace tzengine
