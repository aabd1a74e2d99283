// Monochrome surfaces: each pixel's own surface index (0 black, 1 white) as one bit.
#include "render/vector/imagepixels.h"

#include <cstring>

namespace tzvector {
namespace {

// The row's bits, whole bytes combined with the brush byte; a final partial byte as packed.
void PackBilevelRow(const ULONG* indices, LONG n, const RasterOp& rop, BYTE* bits) {
    const size_t bytes = (static_cast<size_t>(n) + 7) / 8;
    std::memset(bits, 0, bytes);
    for (LONG i = 0; i < n; ++i) {
        if (indices[i] != 0) {
            bits[i >> 3] |= static_cast<BYTE>(0x80 >> (i & 7));
        }
        if ((i & 7) == 7) {
            bits[i >> 3] = ApplyPixelOperation(rop.operation, bits[i >> 3], rop.brush[0]);
        }
    }
}

} // namespace

BOOL ImageBilevel(DevData* dev, const ImageSource& source, XLATEOBJ* translation,
                  const ImageRects& rects, const RasterOp& rop) {
    if (SourcePixelBytes(source.format) == 0) {
        return FALSE;
    }
    Picture picture;
    if (const Planned p = PlanPicture(dev, source, rects, picture); p != Planned::kPicture) {
        return p == Planned::kEmpty;
    }
    const LONG n = picture.walk.columns;
    const PictureColours colours = {PictureKind::kIndexed, 1, false, kSurfacePalette, 2, false};
    return SendOnePlanePicture(dev, picture, colours, (static_cast<size_t>(n) + 7) / 8,
                               [&](LONG r, ULONG* values, BYTE* bits) {
                                   FetchRow(source, picture.walk, r, values);
                                   TranslateRow(translation, values, n);
                                   PackBilevelRow(values, n, rop, bits);
                               });
}

} // namespace tzvector
