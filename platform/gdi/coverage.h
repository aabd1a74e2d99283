// The pixels a path covers, sampled at pixel centres without antialiasing: one byte per pixel
// of an area of the surface, nonzero where the path covers it.
#pragma once

#include <windows.h>
#include <winddi.h>

#include "drawobjects.h"
#include "tzgdi/floatl.h"

#include <vector>

namespace tzgdi {

struct Coverage {
    RECTL area = {}; // surface pixels; set by the caller
    LONG stride = 0;
    std::vector<BYTE> bytes;
};

// The path's interior by the fill rule (FP_ALTERNATEMODE or FP_WINDINGMODE); false when it
// cannot be rasterised.
bool FillCoverage(const Path& path, FLONG mode, Coverage* out);

// Where a line's pen is measured: a geometric line's width and style in world units under the
// linear part of the world-to-device transform; a cosmetic line's style in style units of
// `styleUnit` pixels.
struct PenSpace {
    double m11 = 1.0;
    double m12 = 0.0;
    double m21 = 0.0;
    double m22 = 1.0;
    double styleUnit = 1.0;
};

// The path's outline with the line attributes (cosmetic lines are one pixel wide); false when
// it cannot be rasterised.
bool StrokeCoverage(const Path& path, const LINEATTRS& attributes, const PenSpace& space,
                    Coverage* out);

} // namespace tzgdi
