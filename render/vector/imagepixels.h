// The source pixels of a picture row: fetched in scan order, translated, and turned into the
// colour or grey bytes the plotter gets.
#pragma once

#include "render/raster/rowcodec.h"
#include "render/vector/imageframe.h"

namespace tzvector {

// Bytes per pixel of an 8- to 32-bit source, 0 for any other format.
LONG SourcePixelBytes(ULONG format);

// The source values of picture row `row`: 1 to 32 bits, multi-byte values little-endian.
void FetchRow(const ImageSource& source, const PictureWalk& walk, LONG row, ULONG* values);

// A source value through the translation; without one (or a trivial one) unchanged.
ULONG Translate(XLATEOBJ* translation, ULONG value);
void TranslateRow(XLATEOBJ* translation, ULONG* values, LONG n);

// Translated values to tone-mapped R, G, B bytes: through the device colour table on indexed
// surfaces, combined with the brush, each component through its tone table (the grey table for
// a colour that was grey before the combination). Component c of pixel i goes to
// out[c][i * step].
void ColourRow(const DevData* dev, const RasterOp& rop, const ULONG* values, LONG n,
               BYTE* const out[3], ptrdiff_t step);

// FetchRow, TranslateRow and ColourRow of picture row `row` (values holds a row), in one pass
// for the common 24- and 32-bit pictures copied onto the 24-bit surface.
void ColourSourceRow(const DevData* dev, const ImageSource& source, const PictureWalk& walk,
                     LONG row, XLATEOBJ* translation, const RasterOp& rop, ULONG* values,
                     BYTE* const out[3], ptrdiff_t step);

// Translated values to one tone-mapped grey byte each, combined with the brush byte.
void GreyRow(const DevData* dev, const RasterOp& rop, const ULONG* values, LONG n, BYTE* out);

// Picture row `row` as byte planes: red, green and blue into planes[0..2] (one byte apart), or
// the grey byte into planes[0]; values holds a row.
using PlaneConversion = void (*)(const DevData* dev, const ImageSource& source,
                                 const PictureWalk& walk, LONG row, XLATEOBJ* translation,
                                 const RasterOp& rop, ULONG* values, BYTE* const planes[3]);
void ColourPlanes(const DevData* dev, const ImageSource& source, const PictureWalk& walk, LONG row,
                  XLATEOBJ* translation, const RasterOp& rop, ULONG* values, BYTE* const planes[3]);
void GreyPlane(const DevData* dev, const ImageSource& source, const PictureWalk& walk, LONG row,
               XLATEOBJ* translation, const RasterOp& rop, ULONG* values, BYTE* const planes[3]);

// The device colour-table entry of an index; black beyond the table.
ULONG TableColour(const DevData* dev, ULONG index);

// The per-picture buffer of a member, from the device instance's block list.
class PictureBuffer {
public:
    PictureBuffer(DevData* dev, size_t bytes);
    ~PictureBuffer();
    PictureBuffer(const PictureBuffer&) = delete;
    PictureBuffer& operator=(const PictureBuffer&) = delete;
    BYTE* data() const { return data_; }
    explicit operator bool() const { return data_ != nullptr; }

private:
    DevData* dev_;
    BYTE* data_;
};

// A picture of one plane whose rows are `bytes` bytes: its buffers, the raster start, each
// row as fill(picture row, values, row) leaves it, sent by the indexed rule, and the end.
template <typename Fill>
BOOL SendOnePlanePicture(DevData* dev, const Picture& picture, const PictureColours& colours,
                         size_t bytes, Fill fill) {
    const size_t valueBytes = sizeof(ULONG) * static_cast<size_t>(picture.walk.columns);
    PictureBuffer buffer(dev, valueBytes + bytes + tzraster::PackRowBound(bytes));
    if (!buffer) {
        return FALSE;
    }
    auto* values = reinterpret_cast<ULONG*>(buffer.data());
    BYTE* row = buffer.data() + valueBytes;
    BYTE* packed = row + bytes;
    ImageRasterStart(dev, picture, colours);
    int mode = 0;
    StartPlaneRows(dev, mode);
    for (LONG r = 0; r < picture.walk.rows; ++r) {
        fill(r, values, row);
        SendPlaneRow(dev, row, bytes, packed, mode, true);
        if (WriteFailed(dev)) {
            return FALSE;
        }
    }
    ImageRasterEnd(dev, picture);
    return TRUE;
}

} // namespace tzvector
