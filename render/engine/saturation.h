#pragma once
// The Saturation setting: each channel's distance from the colour's luminance scaled by
// (v + 100) / 100. Applied to the palette colours of the device instance and to the pixels of
// 24-bit bands before the halftone engine sees them.

#include <cstdint>

namespace tzengine {

inline constexpr int kSaturationEntries = 256;

// S[0] = 0, S[i] = min(255, i * (v + 100) / 100). Returns false, leaving the table alone,
// when v is 0: no saturation.
bool BuildSaturationTable(int saturation, uint8_t table[kSaturationEntries]);

// One colour through the table, in place.
void Saturate(const uint8_t table[kSaturationEntries], uint8_t& red, uint8_t& green, uint8_t& blue);

} // namespace tzengine
