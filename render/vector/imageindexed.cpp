// Pictures the plotter scales, as 8-bit indices: an 8-bit source's own indices with its
// translated colours on 24-bit surfaces, or device colour-table indices on indexed surfaces.
#include "render/vector/imagepixels.h"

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
    if (const Planned p = PlanPicture(dev, source, rects, picture); p != Planned::kPicture) {
        return p == Planned::kEmpty;
    }
    const LONG n = picture.walk.columns;
    const PictureColours colours = {PictureKind::kIndexed, 8, true, palette, count, false};
    return SendOnePlanePicture(dev, picture, colours, static_cast<size_t>(n),
                               [&](LONG r, ULONG* values, BYTE* row) {
                                   FetchRow(source, picture.walk, r, values);
                                   indices(dev, translation, values, n);
                                   for (LONG i = 0; i < n; ++i) {
                                       row[i] = static_cast<BYTE>(values[i]);
                                   }
                               });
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
