// Merge control: a three-operand raster operation over texture T (the pen or pattern colour),
// source S (the picture's pixel, black for vectors) and destination D, bitwise on 0x00RRGGBB
// colours; bit (T << 2 | S << 1 | D) of the operation gives the result bit.
#pragma once

#include <cstdint>

namespace tzjobview {

constexpr uint32_t kWhite = 0xFFFFFF;
constexpr int kDefaultRop = 252; // T or S: the merge of ";MC0"

constexpr uint32_t Rop3(int rop, uint32_t t, uint32_t s, uint32_t d) {
    uint32_t result = 0;
    for (int bits = 0; bits < 8; ++bits) {
        if ((rop >> bits & 1) != 0) {
            result |= ((bits & 4) != 0 ? t : ~t) & ((bits & 2) != 0 ? s : ~s) &
                      ((bits & 1) != 0 ? d : ~d);
        }
    }
    return result & kWhite;
}

// The destination after painting `result` over it with coverage 0..255.
constexpr uint32_t Blend(uint32_t d, uint32_t result, int coverage) {
    if (coverage >= 255) {
        return result;
    }
    uint32_t out = 0;
    for (int shift = 0; shift < 24; shift += 8) {
        const int from = static_cast<int>(d >> shift & 0xFF);
        const int to = static_cast<int>(result >> shift & 0xFF);
        out |= static_cast<uint32_t>(from + ((to - from) * coverage + 127) / 255) << shift;
    }
    return out;
}

static_assert(Rop3(0xF0, 0x123456, 0, 0xABCDEF) == 0x123456);
static_assert(Rop3(0xCC, 0, 0x654321, 0xABCDEF) == 0x654321);
static_assert(Rop3(0xAA, 0x111111, 0x222222, 0xABCDEF) == 0xABCDEF);
static_assert(Rop3(kDefaultRop, 0x00FF00, 0, 0xFFFFFF) == 0x00FF00);
static_assert(Rop3(0x88, 0, 0xFF0000, 0x00FFFF) == 0);

} // namespace tzjobview
