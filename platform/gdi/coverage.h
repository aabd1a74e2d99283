// The pixels a path covers, sampled at pixel centres without antialiasing: one byte per pixel
// of an area of the surface, nonzero where the path covers it.
#pragma once

#include <windows.h>
#include <winddi.h>

#include "drawobjects.h"

#include <cstring>
#include <vector>

namespace tzgdi {

// A FLOATL's value: a float, though 32-bit x86 declares the type as its bits in a DWORD.
inline double FloatOf(FLOATL value) {
    static_assert(sizeof(FLOATL) == sizeof(float));
    float f = 0;
    std::memcpy(&f, &value, sizeof f);
    return f;
}

struct Coverage {
    RECTL area = {}; // surface pixels; set by the caller
    LONG stride = 0;
    std::vector<BYTE> bytes;
};

// The path's interior by the fill rule (FP_ALTERNATEMODE or FP_WINDINGMODE); false when it
// cannot be rasterised.
bool FillCoverage(const Path& path, FLONG mode, Coverage* out);

// The path's outline with the line attributes, widths in device pixels (cosmetic lines are one
// pixel wide); false when it cannot be rasterised.
bool StrokeCoverage(const Path& path, const LINEATTRS& attributes, Coverage* out);

} // namespace tzgdi
