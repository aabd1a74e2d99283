// Monochrome surfaces: each pixel's own surface index (0 black, 1 white) as one bit.
#include "render/vector/imagepixels.h"

#include "render/raster/rowcodec.h"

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
    Picture picture;
    if (SourcePixelBytes(source.format) == 0 || !PlanPicture(dev, source, rects, picture)) {
        return FALSE;
    }
    if (EmptyPicture(picture)) {
        return TRUE;
    }
    const LONG n = picture.walk.columns;
    const size_t bytes = (static_cast<size_t>(n) + 7) / 8;
    PictureBuffer buffer(dev, sizeof(ULONG) * n + bytes + tzraster::PackRowBound(bytes));
    if (!buffer) {
        return FALSE;
    }
    auto* values = reinterpret_cast<ULONG*>(buffer.data());
    BYTE* bits = buffer.data() + sizeof(ULONG) * n;
    BYTE* packed = bits + bytes;
    ImageRasterStart(dev, picture, {PictureKind::kIndexed, 1, false, kSurfacePalette, 2, false});
    int mode = 0;
    StartPlaneRows(dev, mode);
    for (LONG row = 0; row < picture.walk.rows; ++row) {
        FetchRow(source, picture.walk, row, values);
        TranslateRow(translation, values, n);
        PackBilevelRow(values, n, rop, bits);
        SendPlaneRow(dev, bits, bytes, packed, mode, true);
        if (WriteFailed(dev)) {
            return FALSE;
        }
    }
    ImageRasterEnd(dev, picture);
    return TRUE;
}

} // namespace tzvector
