// Five-point tone curves: the form in which colour table blocks store every curve.
#pragma once

#include <cstdint>

namespace tzengine {

// Smallest and largest last index and full scale ExpandCurve5 takes; the engine uses last
// indices 255 and 1020 and full scales 255, 1020 and 4080.
inline constexpr int32_t kCurveMinLastIndex = 8;
inline constexpr int32_t kCurveMaxLastIndex = 4096;
inline constexpr int32_t kCurveMaxFullScale = 65535;

// Expands five points (outputs 0..255 at inputs 0, 1/4, 1/2, 3/4 and full scale) into entries
// 0..lastIndex of table, with outputs scaled to 0..fullScale. Identity lines and straight
// lines are filled directly, anything else through the quartic through the five points,
// evaluated in 32-bit integers so that the same points give the same table on every build.
// Returns false, leaving table untouched, when lastIndex or fullScale is out of range.
bool ExpandCurve5(const int32_t points[5], int32_t lastIndex, int32_t fullScale, uint16_t* table);

} // namespace tzengine
