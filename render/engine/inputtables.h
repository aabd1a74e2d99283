#pragma once
// The input tables of the transfer tables: channel byte to density 0..m, with the job's gamma,
// contrast, brightness and colour balance folded in.

#include <cstdint>

namespace tzengine {

inline constexpr int kChannelValues = 256;

// 1020 when the recipe's gamma is in force (the finer scale keeps the curve's precision), else
// 255.
int DensityMax(int gammaPercent);

struct InputAdjustments {
    int inkCurveSet; // 1: the byte is a black level; 2 and 3: a channel value
    int gammaPercent;
    int contrast;
    int brightness;
    int balance[3]; // red, green, blue
};

void BuildInputTables(const InputAdjustments& adjust, int densityMax, uint16_t* const channels[3]);

} // namespace tzengine
