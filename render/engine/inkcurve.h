// Ink tables from the five-point curves of a curve section: ink amounts 0..4080 indexed by
// density 0..m (m = 255, or 1020 with a gamma).
#pragma once

#include <cstdint>

namespace tzengine {

inline constexpr int32_t kInkFullScale = 4080;

// Points (0, curve[1..4]) expanded over 0..densityMax, then made non-decreasing from the top
// down (an overshoot of the quartic never raises the amounts below it).
void BuildInkTable(const uint8_t curve[5], int32_t densityMax, uint16_t* table);

// The density below which black generation and under-colour removal stay 0, from the start
// byte of the black-generation curve.
int32_t GenerationStart(uint8_t startByte, int32_t densityMax);

// Moves the whole curve into start..densityMax: entries above start read the unstretched
// curve at the proportional density (interpolated in tenths), entries up to start become 0,
// the last entry keeps its value. A start of 0 leaves the table as it is.
void StretchAboveStart(uint16_t* table, int32_t densityMax, int32_t start);

} // namespace tzengine
