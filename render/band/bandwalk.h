#pragma once
// Where a band lies on the page in the plotter's scan order, and how the walk over the band
// bitmap runs so that it meets the pixels in that order.

#include "render/band/bandconvert.h"

#include <cstddef>
#include <cstdint>

namespace tzband {

// Page coordinates in scan order: rows along the feed, columns across it; ends exclusive.
struct ScanBox {
    int32_t firstRow;
    int32_t endRow;
    int32_t firstColumn;
    int32_t endColumn;
};

// The band rectangle on a page of width x height surface pixels, in scan order. False for an
// unknown page kind.
bool MapToScanOrder(uint32_t pageKind, int32_t width, int32_t height, const BandRect& rect,
                    ScanBox& box);

// The source pixel of plane row 0, column 0, and the byte steps to the next pixel of a plane
// row and to the next plane row.
struct BandWalk {
    const uint8_t* start;
    ptrdiff_t pixelStep;
    ptrdiff_t rowStep;
    int32_t columns; // pixels per plane row
    int32_t rows;    // plane rows in the band
};

// Which source axis the plane rows of a page kind run along, and which way each axis is
// walked (mirroring reverses the plane rows).
struct WalkDirections {
    bool alongX;
    bool xForward;
    bool yForward;
};

// False for an unknown page kind.
bool PlanDirections(uint32_t pageKind, bool mirrored, WalkDirections& directions);

// The walk over the first columns x lines pixels of the bitmap, pixelBytes bytes each. False
// for an unknown page kind.
bool PlanWalk(uint32_t pageKind, bool mirrored, const BandBitmap& band, int32_t pixelBytes,
              int32_t columns, int32_t lines, BandWalk& walk);

// Bytes per pixel of a band bitmap format, 0 for a format the band routines do not take.
int32_t BandPixelBytes(uint32_t format);

// Kinds whose plane rows run across the source's scan lines.
inline bool RotatedKind(uint32_t pageKind) {
    return (pageKind & kPageTurnedBit) != 0;
}

} // namespace tzband
