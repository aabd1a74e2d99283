// The pixel loop of the engine's renderers: at each pixel of an area, inside the clip region,
// a raster operation of pattern, source and destination, chosen by a mask.
#pragma once

#include <windows.h>
#include <winddi.h>

#include "drawobjects.h"
#include "rop.h"

#include <vector>

namespace tzgdi {

// The brush: one pixel value, or a pattern tiled from the brush origin.
struct Pattern {
    ULONG solid = 0;
    const Brush* brush = nullptr;
    POINTL origin = {};
    ULONG At(LONG x, LONG y) const;
};

// Reads a brush for a drawing call; false when it is neither solid nor one of ours.
bool PatternOf(const BRUSHOBJ* pbo, const POINTL* origin, Pattern* pattern);

// The source of a block transfer: for each destination column and row from (left, top), the
// source column and row (-1 where the destination lies outside the source).
struct Source {
    const SURFOBJ* so = nullptr;
    Xlate* xlate = nullptr;
    LONG left = 0;
    LONG top = 0;
    std::vector<LONG> columns;
    std::vector<LONG> rows;
    // The source's pixels read before painting, when the source is the destination.
    std::vector<ULONG> frozen;
    // The translated source value at a destination pixel; false outside the source.
    bool At(LONG x, LONG y, ULONG* value) const;
    void Freeze();
};

// Which pixels take the foreground operation: all, the nonzero bytes of a coverage image, or
// the set bits of a 1-bit image (the leftmost pixel in the high bit).
struct Mask {
    enum class Kind { All, Bytes, Bits } kind = Kind::All;
    const BYTE* data = nullptr;
    LONG left = 0;
    LONG top = 0;
    LONG width = 0;
    LONG height = 0;
    LONG stride = 0;
    bool At(LONG x, LONG y) const;
};

struct Painter {
    BYTE foreground = kRopSource;
    BYTE background = kRopDestination;
    Pattern pattern;
    const Source* source = nullptr;
    Mask mask;
};

// The rectangles of the clip region within area and the surface; false for a clip object the
// engine did not make.
bool ClipRects(const SURFOBJ& so, const CLIPOBJ* pco, const RECTL& area, std::vector<RECTL>* out);

// Paints the pixels of the rectangles (already clipped) and touches the surface's stamp.
void Paint(SURFOBJ& so, const Painter& painter, const std::vector<RECTL>& rects);

} // namespace tzgdi
