/*
 * Turns a row of source pixels into plotter bytes in three steps that share one buffer of values.
 * FetchRow reads raw values along the walk, TranslateRow replaces them in place, and ColourRow or
 * GreyRow looks them up in the device colour table on indexed surfaces, applies the brush and maps
 * the result through dev->lut. The order is fixed, because the last step expects surface values,
 * not source values. ColourSourceRow skips the buffer when neither translation, table nor brush
 * can change a pixel. No state is kept between rows.
 */
#include "render/vector/imagepixels.h"

#include "render/core/blocklist.h"
#include "render/core/palettes.h"

#include <cstring>

namespace tzvector {
namespace {

template <int Bytes>
void FetchBytes(const BYTE* p, ptrdiff_t step, LONG n, ULONG* values) {
    // Whole pixels are built from single bytes, so p needs no alignment and step may be negative.
    // The bytes 11 22 33 (hex) give 0x332211.
    for (LONG i = 0; i < n; ++i, p += step) {
        ULONG v = p[0];
        if constexpr (Bytes >= 2) {
            v |= ULONG{p[1]} << 8;
        }
        if constexpr (Bytes >= 3) {
            v |= ULONG{p[2]} << 16;
        }
        if constexpr (Bytes == 4) {
            v |= ULONG{p[3]} << 24;
        }
        values[i] = v;
    }
}

// 1- and 4-bit sources, most significant pixel first in each byte.
void FetchBits(const ImageSource& source, LONG bits, LONG x, LONG y, LONG dx, LONG dy, LONG n,
               ULONG* values) {
    const ULONG mask = (1u << bits) - 1;
    const LONG perByte = 8 / bits;
    for (LONG i = 0; i < n; ++i, x += dx, y += dy) {
        // The line is found anew for each pixel because a walk may move down the source as well as
        // across it.
        const BYTE* line = source.scan0 + ptrdiff_t{y} * source.delta;
        // With 4 bits and x = 5, perByte is 2, the byte is line[2] and the shift is (2 - 1 - 1) *
        // 4 = 0, the low half; x = 4 shifts by 4, the high half.
        const LONG shift = (perByte - 1 - x % perByte) * bits;
        values[i] = (ULONG{line[x / perByte]} >> shift) & mask;
    }
}

bool Trivial(const XLATEOBJ* translation) {
    return translation == nullptr || (translation->flXlate & XO_TRIVIAL) != 0;
}

// Copy is a template argument so that the plain copy carries no brush test per pixel.
template <bool Copy>
void ColourPixels(const DevData* dev, const RasterOp& rop, const ULONG* values, LONG n,
                  BYTE* const out[3], ptrdiff_t step) {
    const bool indexed = SurfaceFormat(dev) != kColourModeRgb24;
    const BYTE(&lut)[4][256] = dev->lut;
    BYTE* r = out[0];
    BYTE* g = out[1];
    BYTE* b = out[2];
    for (LONG i = 0; i < n; ++i) {
        const ULONG colour = indexed ? TableColour(dev, values[i]) : values[i];
        BYTE c[3] = {tzrender::RedOf(colour), tzrender::GreenOf(colour), tzrender::BlueOf(colour)};
        // Decided before the brush is applied: a grey pixel stays on table 0 for all three
        // components even if the brush then tints it.
        const bool grey = c[0] == c[1] && c[1] == c[2];
        if constexpr (!Copy) {
            for (int k = 0; k < 3; ++k) {
                c[k] = ApplyPixelOperation(rop.operation, c[k], rop.brush[k]);
            }
        }
        const ptrdiff_t at = i * step;
        if (grey) {
            r[at] = lut[0][c[0]];
            g[at] = lut[0][c[1]];
            b[at] = lut[0][c[2]];
        } else {
            r[at] = lut[1][c[0]];
            g[at] = lut[2][c[1]];
            b[at] = lut[3][c[2]];
        }
    }
}

// Values from kPixelOperations up count as a copy, matching the default case of
// ApplyPixelOperation, so both paths agree on an unknown operation.
bool CopyOperation(BYTE operation) {
    return operation == kPixelCopy || operation == kPixelSame || operation >= kPixelOperations;
}

// Pixels of red, green, blue in memory order straight to the tone tables.
template <int Bytes>
void CopyColours(const DevData* dev, const BYTE* p, ptrdiff_t pixelStep, LONG n, BYTE* const out[3],
                 ptrdiff_t step) {
    const BYTE(&lut)[4][256] = dev->lut;
    BYTE* r = out[0];
    BYTE* g = out[1];
    BYTE* b = out[2];
    for (LONG i = 0; i < n; ++i, p += pixelStep) {
        // A fourth byte, if the pixel has one, is stepped over and never read.
        const BYTE c0 = p[0], c1 = p[1], c2 = p[2];
        const ptrdiff_t at = i * step;
        const bool grey = c0 == c1 && c1 == c2;
        r[at] = grey ? lut[0][c0] : lut[1][c0];
        g[at] = grey ? lut[0][c1] : lut[2][c1];
        b[at] = grey ? lut[0][c2] : lut[3][c2];
    }
}

} // namespace

LONG SourcePixelBytes(ULONG format) {
    // Relies on the BMF codes from 8 to 32 bits being consecutive: 24 bits is two above 8 bits,
    // giving 3 bytes.
    return format >= BMF_8BPP && format <= BMF_32BPP ? static_cast<LONG>(format - BMF_8BPP + 1) : 0;
}

// The walk must stay within the bitmap, as no coordinate is checked here.
void FetchRow(const ImageSource& source, const PictureWalk& walk, LONG row, ULONG* values) {
    const LONG x = walk.x + row * walk.rowX;
    const LONG y = walk.y + row * walk.rowY;
    const LONG n = walk.columns;
    if (source.format == BMF_1BPP || source.format == BMF_4BPP) {
        FetchBits(source, source.format == BMF_1BPP ? 1 : 4, x, y, walk.columnX, walk.columnY, n,
                  values);
        return;
    }
    const LONG bytes = SourcePixelBytes(source.format);
    const BYTE* p = source.scan0 + ptrdiff_t{y} * source.delta + ptrdiff_t{x} * bytes;
    // One step covers both directions of travel: for 24-bit pixels, columnX = -1 with columnY = 0
    // gives -3, and columnX = 0 with columnY = 1 gives source.delta.
    const ptrdiff_t step = ptrdiff_t{walk.columnX} * bytes + ptrdiff_t{walk.columnY} * source.delta;
    switch (bytes) {
    case 1:
        FetchBytes<1>(p, step, n, values);
        break;
    case 2:
        FetchBytes<2>(p, step, n, values);
        break;
    case 3:
        FetchBytes<3>(p, step, n, values);
        break;
    case 4:
        FetchBytes<4>(p, step, n, values);
        break;
    default:
        // Formats without a whole-byte pixel size give a row of zeros, so values is always filled.
        std::memset(values, 0, sizeof(ULONG) * static_cast<size_t>(n));
        break;
    }
}

ULONG Translate(XLATEOBJ* translation, ULONG value) {
    if (Trivial(translation)) {
        return value;
    }
    // The table is read directly when it covers the value; anything else goes through the engine
    // call.
    if ((translation->flXlate & XO_TABLE) != 0 && translation->pulXlate != nullptr &&
        value < translation->cEntries) {
        return translation->pulXlate[value];
    }
    return XLATEOBJ_iXlate(translation, value);
}

void TranslateRow(XLATEOBJ* translation, ULONG* values, LONG n) {
    if (Trivial(translation)) {
        return;
    }
    for (LONG i = 0; i < n; ++i) {
        values[i] = Translate(translation, values[i]);
    }
}

ULONG TableColour(const DevData* dev, ULONG index) {
    if (dev->paletteEntries == nullptr || index >= dev->paletteCount) {
        return tzrender::PaletteEntry(0, 0, 0);
    }
    return dev->paletteEntries[index];
}

void ColourRow(const DevData* dev, const RasterOp& rop, const ULONG* values, LONG n,
               BYTE* const out[3], ptrdiff_t step) {
    // The operation is the same for the whole row, so the loop is chosen once here.
    if (CopyOperation(rop.operation)) {
        ColourPixels<true>(dev, rop, values, n, out, step);
    } else {
        ColourPixels<false>(dev, rop, values, n, out, step);
    }
}

void ColourSourceRow(const DevData* dev, const ImageSource& source, const PictureWalk& walk,
                     LONG row, XLATEOBJ* translation, const RasterOp& rop, ULONG* values,
                     BYTE* const out[3], ptrdiff_t step) {
    const LONG bytes = SourcePixelBytes(source.format);
    // Each condition rules out a step the shortcut leaves out: a translation, a colour-table
    // lookup or a brush. Loosening one would change the colours sent. On this path values is left
    // unwritten.
    if ((bytes == 3 || bytes == 4) && Trivial(translation) &&
        SurfaceFormat(dev) == kColourModeRgb24 && CopyOperation(rop.operation)) {
        const LONG x = walk.x + row * walk.rowX;
        const LONG y = walk.y + row * walk.rowY;
        const BYTE* p = source.scan0 + ptrdiff_t{y} * source.delta + ptrdiff_t{x} * bytes;
        const ptrdiff_t pixelStep =
            ptrdiff_t{walk.columnX} * bytes + ptrdiff_t{walk.columnY} * source.delta;
        if (bytes == 3) {
            CopyColours<3>(dev, p, pixelStep, walk.columns, out, step);
        } else {
            CopyColours<4>(dev, p, pixelStep, walk.columns, out, step);
        }
        return;
    }
    FetchRow(source, walk, row, values);
    TranslateRow(translation, values, walk.columns);
    ColourRow(dev, rop, values, walk.columns, out, step);
}

void GreyRow(const DevData* dev, const RasterOp& rop, const ULONG* values, LONG n, BYTE* out) {
    const bool indexed = SurfaceFormat(dev) != kColourModeRgb24;
    const bool copy = CopyOperation(rop.operation);
    for (LONG i = 0; i < n; ++i) {
        // Only the red component is used, with brush[0] and tone table 1, so the translated
        // colours are expected to carry their grey level in red.
        BYTE v = tzrender::RedOf(indexed ? TableColour(dev, values[i]) : values[i]);
        if (!copy) {
            v = ApplyPixelOperation(rop.operation, v, rop.brush[0]);
        }
        out[i] = dev->lut[1][v];
    }
}

void ColourPlanes(const DevData* dev, const ImageSource& source, const PictureWalk& walk, LONG row,
                  XLATEOBJ* translation, const RasterOp& rop, ULONG* values,
                  BYTE* const planes[3]) {
    // A step of 1 packs each plane's bytes side by side.
    ColourSourceRow(dev, source, walk, row, translation, rop, values, planes, 1);
}

void GreyPlane(const DevData* dev, const ImageSource& source, const PictureWalk& walk, LONG row,
               XLATEOBJ* translation, const RasterOp& rop, ULONG* values, BYTE* const planes[3]) {
    FetchRow(source, walk, row, values);
    TranslateRow(translation, values, walk.columns);
    // Only planes[0] is written; the other two pointers are not touched.
    GreyRow(dev, rop, values, walk.columns, planes[0]);
}

// The allocation can fail, so test the object before using data().
PictureBuffer::PictureBuffer(DevData* dev, size_t bytes)
    : dev_(dev), data_(static_cast<BYTE*>(tzrender::BlockAlloc(dev->blocks, bytes))) {}

// Returns the block to the list it came from, so the DevData must outlive the buffer.
PictureBuffer::~PictureBuffer() {
    tzrender::BlockFree(dev_->blocks, data_);
}

} // namespace tzvector
