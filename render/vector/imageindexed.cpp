// Pictures the plotter scales, as 8-bit indices: an 8-bit source's own indices with its
// translated colours on 24-bit surfaces, or device colour-table indices on indexed surfaces.
#include "render/vector/imagepixels.h"

#include "render/raster/rowcodec.h"

namespace tzvector {
namespace {

constexpr ULONG kIndexColours = 256;

// Turns the fetched values of a row into the indices sent.
using IndexRow = void (*)(const DevData* dev, XLATEOBJ* translation, ULONG* values, LONG n);

void SourceIndices(const DevData*, XLATEOBJ*, ULONG*, LONG) {}

// Translated to device colour-table indices; one beyond the table gives its first entry.
void TableIndices(const DevData* dev, XLATEOBJ* translation, ULONG* values, LONG n) {
    TranslateRow(translation, values, n);
    for (LONG i = 0; i < n; ++i) {
        if (values[i] >= dev->paletteCount || values[i] >= kIndexColours) {
            values[i] = 0;
        }
    }
}

BOOL IndexedPicture(DevData* dev, const ImageSource& source, XLATEOBJ* translation,
                    const ImageRects& rects, const ULONG* palette, ULONG count, IndexRow indices) {
    Picture picture;
    if (!PlanPicture(dev, source, rects, picture)) {
        return FALSE;
    }
    if (EmptyPicture(picture)) {
        return TRUE;
    }
    const LONG n = picture.walk.columns;
    const size_t bytes = static_cast<size_t>(n);
    PictureBuffer buffer(dev, sizeof(ULONG) * n + bytes + tzraster::PackRowBound(bytes));
    if (!buffer) {
        return FALSE;
    }
    auto* values = reinterpret_cast<ULONG*>(buffer.data());
    BYTE* row = buffer.data() + sizeof(ULONG) * n;
    BYTE* packed = row + bytes;
    ImageRasterStart(dev, picture, {PictureKind::kIndexed, 8, true, palette, count, false});
    int mode = 0;
    StartPlaneRows(dev, mode);
    for (LONG r = 0; r < picture.walk.rows; ++r) {
        FetchRow(source, picture.walk, r, values);
        indices(dev, translation, values, n);
        for (LONG i = 0; i < n; ++i) {
            row[i] = static_cast<BYTE>(values[i]);
        }
        SendPlaneRow(dev, row, bytes, packed, mode, true);
        if (WriteFailed(dev)) {
            return FALSE;
        }
    }
    ImageRasterEnd(dev, picture);
    return TRUE;
}

} // namespace

BOOL ImageStretchIndexed(DevData* dev, const ImageSource& source, XLATEOBJ* translation,
                         const ImageRects& rects, const RasterOp&) {
    if (source.format != BMF_8BPP) {
        return FALSE;
    }
    ULONG palette[kIndexColours];
    for (ULONG i = 0; i < kIndexColours; ++i) {
        palette[i] = Translate(translation, i);
    }
    return IndexedPicture(dev, source, translation, rects, palette, kIndexColours, SourceIndices);
}

BOOL ImageStretchOther(DevData* dev, const ImageSource& source, XLATEOBJ* translation,
                       const ImageRects& rects, const RasterOp&) {
    if (SourcePixelBytes(source.format) == 0 || dev->paletteEntries == nullptr) {
        return FALSE;
    }
    const ULONG count = dev->paletteCount < kIndexColours ? dev->paletteCount : kIndexColours;
    return IndexedPicture(dev, source, translation, rects, dev->paletteEntries, count,
                          TableIndices);
}

} // namespace tzvector
