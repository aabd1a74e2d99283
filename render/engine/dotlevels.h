#pragma once
// Variable dots: the dot codes a plane prints and the intervals of ink amounts between them.

#include "render/engine/context.h"

#include <cstdint>

namespace tzengine {

inline constexpr int kDotCodeLarge = 3;
inline constexpr int kDotCodeMedium = 2;
inline constexpr int kDotCodeSmall = 1;
inline constexpr int kLevelIntervals = 3;

// A plane's amounts split at its levels: interval i runs from above `from[i]` up to its upper
// level, printing `below[i]` or `above[i]` as the interval's threshold matrix says. A level the
// plane lacks (0) is skipped, so the codes printed are the ones the plane has; its interval
// is then empty and the next one starts lower.
struct PlaneIntervals {
    uint16_t from[kLevelIntervals]; // lowest first: none-small, small-medium, medium-large
    uint16_t to[kLevelIntervals];
    uint8_t below[kLevelIntervals];
    uint8_t above[kLevelIntervals];
};

PlaneIntervals IntervalsOf(const uint16_t (&levels)[3]);

// The threshold of interval i for an entry t (0..4079) of the method's base matrix: an interval
// (from, to] takes from + ((to - from - 1) * t + 2039) / 4079, an empty one 0.
uint16_t IntervalThreshold(const PlaneIntervals& p, int i, int t);

// Writes a two-bit code at dot position `dot` of a packed row: four dots per byte, the first in
// the two high bits (16 dots per big-endian 32-bit word).
inline void PutDotCode(uint8_t* row, int32_t dot, int code) {
    row[dot >> 2] = static_cast<uint8_t>(row[dot >> 2] | code << (6 - 2 * (dot & 3)));
}

// The codes of one word's 16 columns gathered in a register and ORed into a packed row when a
// run of dots leaves them.
struct CodeWord {
    uint32_t bits = 0;

    void Put(int32_t column, uint32_t code) { bits |= code << (30 - 2 * (column & 15)); }
    void Store(uint8_t* row, int32_t column) {
        uint8_t* bytes = row + (column >> 4) * 4;
        for (int i = 0; i < 4; ++i) {
            bytes[i] = static_cast<uint8_t>(bytes[i] | bits >> (24 - 8 * i));
        }
        bits = 0;
    }
};

} // namespace tzengine
