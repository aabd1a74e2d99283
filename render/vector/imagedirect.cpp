// Direct colour: three bytes per pixel, each row delta-encoded against the one before it.
#include "render/vector/imagepixels.h"
#include "render/raster/rowchoice.h"

#include <utility>

namespace tzvector {
namespace {

// The delta encoder's room for a row of `width` pixels: 3.6 bytes per pixel.
size_t DeltaCapacity(LONG width) {
    // Multiplying before dividing keeps the fraction until the end, and the added byte makes up
    // for what integer division drops: 7 pixels give 126 / 5 = 25, plus 1 = 26.
    return static_cast<size_t>(width) * 18 / 5 + 1;
}

} // namespace

BOOL ImageDirect(DevData* dev, const ImageSource& source, XLATEOBJ* translation,
                 const ImageRects& rects, const RasterOp& rop) {
    if (SourcePixelBytes(source.format) == 0) {
        return FALSE;
    }
    Picture picture;
    if (const Planned p = PlanPicture(dev, source, rects, picture); p != Planned::kPicture) {
        return p == Planned::kEmpty;
    }
    const LONG n = picture.walk.columns;
    const size_t rowBytes = 3 * static_cast<size_t>(n);
    const size_t capacity = DeltaCapacity(n);
    // One allocation holds four areas in a row: the fetched values, two colour rows and the delta
    // output. The ULONG values come first, at the start of the block. For 100 columns that is 400
    // + 600 + 361 = 1361 bytes.
    PictureBuffer buffer(dev, sizeof(ULONG) * n + 2 * rowBytes + capacity);
    if (!buffer) {
        return FALSE;
    }
    auto* values = reinterpret_cast<ULONG*>(buffer.data());
    BYTE* current = buffer.data() + sizeof(ULONG) * n;
    BYTE* seed = current + rowBytes;
    BYTE* delta = seed + rowBytes;
    ImageRasterStart(dev, picture, {PictureKind::kDirect, 0, false, nullptr, 0, false});
    int mode = tzraster::kNoMethod;
    for (LONG row = 0; row < picture.walk.rows; ++row) {
        BYTE* const out[3] = {current, current + 1, current + 2};
        ColourSourceRow(dev, source, picture.walk, row, translation, rop, values, out, 3);
        // Row 0 has no predecessor, so it passes null instead of the seed buffer, which holds
        // nothing yet.
        const tzraster::RowTransfer t = tzraster::ChooseDirectColourRow(
            row == 0 ? nullptr : seed, current, rowBytes, delta, capacity, mode);
        SendRow(dev, t.switchTo, t.data, t.size, true);
        if (WriteFailed(dev)) {
            return FALSE;
        }
        // The row just sent becomes the next row's seed by exchanging pointers, with no copy. This
        // has to follow SendRow, which may still be reading from the current row.
        std::swap(current, seed);
    }
    ImageRasterEnd(dev, picture);
    return TRUE;
}

} // namespace tzvector
