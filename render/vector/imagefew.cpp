// 1- and 4-bit sources on any surface: the source's own indices, re-packed in scan order, with
// the source's 2 or 16 colours translated once into the picture's palette.
#include "render/vector/imagepixels.h"

#include "render/core/palettes.h"

#include <cstring>

namespace tzvector {
namespace {

constexpr ULONG kWhite = tzrender::PaletteEntry(255, 255, 255);
constexpr ULONG kBlack = tzrender::PaletteEntry(0, 0, 0);

LONG SourceBits(ULONG format) {
    return format == BMF_1BPP ? 1 : format == BMF_4BPP ? 4 : 0;
}

// An index the translation's table does not hold gives white.
ULONG PaletteColour(const DevData* dev, XLATEOBJ* translation, const RasterOp& rop, ULONG index) {
    const bool unmapped = translation != nullptr && (translation->flXlate & XO_TABLE) != 0 &&
                          index >= translation->cEntries;
    ULONG colour = unmapped ? kWhite : Translate(translation, index);
    if (SurfaceFormat(dev) != kColourModeRgb24) {
        colour = TableColour(dev, colour);
    }
    if (SurfaceFormat(dev) == kColourModeMonochrome) {
        return (colour & 0xFFFFFF) == kWhite ? kWhite : kBlack;
    }
    return tzrender::PaletteEntry(
        ApplyPixelOperation(rop.operation, tzrender::RedOf(colour), rop.brush[0]),
        ApplyPixelOperation(rop.operation, tzrender::GreenOf(colour), rop.brush[1]),
        ApplyPixelOperation(rop.operation, tzrender::BlueOf(colour), rop.brush[2]));
}

// The row writer of every depth and walk: the fetched indices packed most significant first.
void PackIndices(const ULONG* indices, LONG n, LONG bits, BYTE* row, size_t bytes) {
    std::memset(row, 0, bytes);
    const LONG perByte = 8 / bits;
    for (LONG i = 0; i < n; ++i) {
        const LONG shift = (perByte - 1 - i % perByte) * bits;
        row[i / perByte] |= static_cast<BYTE>(indices[i] << shift);
    }
}

BOOL FewColourPicture(DevData* dev, const ImageSource& source, const ImageRects& rects,
                      const ULONG* palette, bool transparent) {
    const LONG bits = SourceBits(source.format);
    Picture picture;
    if (const Planned p = PlanPicture(dev, source, rects, picture); p != Planned::kPicture) {
        return p == Planned::kEmpty;
    }
    const LONG n = picture.walk.columns;
    const size_t bytes = (static_cast<size_t>(n) * bits + 7) / 8;
    // A 4-bit picture's rows hold whole pixels, whatever the surface.
    const PictureColours colours = {
        PictureKind::kIndexed, static_cast<BYTE>(bits), true, palette, 1u << bits, transparent};
    return SendOnePlanePicture(dev, picture, colours, bytes, [&](LONG r, ULONG* values, BYTE* row) {
        FetchRow(source, picture.walk, r, values);
        PackIndices(values, n, bits, row, bytes);
    });
}

} // namespace

BOOL ImageFewColours(DevData* dev, const ImageSource& source, XLATEOBJ* translation,
                     const ImageRects& rects, const RasterOp& rop) {
    const LONG bits = SourceBits(source.format);
    if (bits == 0) {
        return FALSE;
    }
    ULONG palette[16];
    for (ULONG i = 0; i < (1u << bits); ++i) {
        palette[i] = PaletteColour(dev, translation, rop, i);
    }
    return FewColourPicture(dev, source, rects, palette, false);
}

BOOL ImageTwoColours(DevData* dev, const ImageSource& source, const ImageRects& rects,
                     const TwoColours& colours) {
    if (source.format != BMF_1BPP) {
        return FALSE;
    }
    return FewColourPicture(dev, source, rects, colours.entries, colours.transparent);
}

} // namespace tzvector
