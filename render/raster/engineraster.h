#pragma once
// The halftone engine's RTL framing: the raster start of a page, one transfer per plane row and
// the raster end, written into the engine's block buffer.

#include "render/raster/rtlblock.h"

#include <cstddef>
#include <cstdint>

namespace tzraster {

constexpr int kPlaneKindBlack = 1; // one plane: black
constexpr int kPlaneKindKcmy = 3;  // four planes: black, cyan, magenta, yellow
constexpr int kPageEndPicture = 0; // the picture frames itself: nothing written here
constexpr int kPageEndRaster = 2;  // raster mode: the engine frames the page

struct RasterFrame {
    int32_t pageRect[4];  // plotter dots: first row, first column, end row, end column
    int32_t printRect[4]; // same order, inside pageRect
    int32_t rowDots;      // dots in one plane row
    int32_t resolution;   // dots per inch
    bool twoBitsPerDot;
    int planeKind;
    bool openLength; // pages joined on the roll: no page length
    int pageEndKind;
};

// Writes the raster start. False, with nothing written, for an unknown plane kind or when the
// block has no room.
bool EngineRasterStart(RtlBlock& out, const RasterFrame& frame);

// Sends one plane row of n bytes, raw or run-length encoded (`packed` holds PackRowBound(n)
// bytes), as "\e*b<count>V", or "W" for the last plane of the row. Returns the bytes appended,
// or -1 with nothing written when they do not fit.
int EngineWriteRow(RtlBlock& out, const uint8_t* row, size_t n, bool compress, bool lastPlane,
                   int16_t& mode, uint8_t* packed);

// Skips `rowsLeft` unsent rows of the page when positive, then ends the raster.
bool EngineRasterEnd(RtlBlock& out, int pageEndKind, int32_t rowsLeft);

} // namespace tzraster
