// The in-driver ordered dither of small or clipped pictures: three CMY planes on colour
// surfaces, one ink plane on monochrome and grey ones, anchored to the page so that pictures
// placed one after the other continue the matrix.
#include "render/vector/imagepixels.h"

#include "render/engine/thresholds.h"
#include "render/raster/rowcodec.h"
#include "tzdevmode.h"

#include <cstring>

namespace tzvector {
namespace {

constexpr DWORD kRandomDither = kTzRandomDither;
constexpr DWORD kDitherCodeLarge1 = 0x1000;
constexpr DWORD kDitherCodeLarge2 = 0x2000;

struct Matrix {
    const BYTE* cells; // line by line
    LONG side;
};

Matrix MatrixOf(const DevData* dev) {
    const DWORD code = dev->colourMode & kTzDitherMask;
    if (code == kRandomDither || code == kDitherCodeLarge1 || code == kDitherCodeLarge2) {
        return {tzengine::kStochasticThresholds, tzengine::kStochasticSide};
    }
    return {tzengine::kStoredOrderedThresholds, tzengine::kStoredOrderedSide};
}

LONG Wrap(LONG value, LONG side) {
    const LONG m = value % side;
    return m < 0 ? m + side : m;
}

// One plane row of values as ink bits (ink where the matrix value is at least the value), most
// significant first. Returns the row's length: the whole bytes, plus the partial one when it
// has ink; 0 without any ink.
size_t DitherPlane(const Matrix& m, LONG pageRow, LONG firstColumn, const BYTE* values, LONG n,
                   BYTE* bits) {
    const BYTE* line = m.cells + Wrap(pageRow, m.side) * m.side;
    const LONG mask = m.side - 1;
    LONG column = Wrap(firstColumn, m.side);
    const size_t bytes = (static_cast<size_t>(n) + 7) / 8;
    std::memset(bits, 0, bytes);
    BYTE any = 0;
    for (LONG i = 0; i < n; ++i, column = (column + 1) & mask) {
        const BYTE ink = line[column] >= values[i] ? 1 : 0;
        bits[i >> 3] |= static_cast<BYTE>(ink << (7 - (i & 7)));
        any |= ink;
    }
    if (any == 0) {
        return 0;
    }
    const size_t whole = static_cast<size_t>(n) / 8;
    return whole + (whole < bytes && bits[whole] != 0 ? 1 : 0);
}

// Shared by both members: planes of values per row, dithered and sent plane by plane.
class DitherRows {
public:
    DitherRows(DevData* dev, const Picture& picture, BYTE* bits, BYTE* packed)
        : dev_(dev), picture_(picture), matrix_(MatrixOf(dev)), bits_(bits), packed_(packed) {
        StartPlaneRows(dev, mode_);
    }
    void Send(LONG row, const BYTE* values, bool lastPlane) {
        const LONG n = picture_.walk.columns;
        const size_t length = DitherPlane(matrix_, dev_->rasterCursor.y + row, dev_->rasterCursor.x,
                                          values, n, bits_);
        SendPlaneRow(dev_, bits_, length, packed_, mode_, lastPlane);
    }

private:
    DevData* dev_;
    const Picture& picture_;
    Matrix matrix_;
    BYTE* bits_;
    BYTE* packed_;
    int mode_ = 0;
};

size_t BitBytes(LONG n) {
    return (static_cast<size_t>(n) + 7) / 8;
}

BOOL DitherPicture(DevData* dev, const ImageSource& source, XLATEOBJ* translation,
                   const ImageRects& rects, const RasterOp& rop, int planes,
                   const PictureColours& colours, PlaneConversion convert) {
    if (SourcePixelBytes(source.format) == 0) {
        return FALSE;
    }
    Picture picture;
    if (const Planned p = PlanPicture(dev, source, rects, picture); p != Planned::kPicture) {
        return p == Planned::kEmpty;
    }
    const LONG n = picture.walk.columns;
    const size_t bits = BitBytes(n);
    const size_t valueBytes = static_cast<size_t>(planes) * static_cast<size_t>(n);
    PictureBuffer buffer(dev, sizeof(ULONG) * n + valueBytes + bits + tzraster::PackRowBound(bits));
    if (!buffer) {
        return FALSE;
    }
    auto* values = reinterpret_cast<ULONG*>(buffer.data());
    BYTE* planeValues = buffer.data() + sizeof(ULONG) * n;
    BYTE* bitRow = planeValues + valueBytes;
    ImageRasterStart(dev, picture, colours);
    DitherRows rows(dev, picture, bitRow, bitRow + bits);
    BYTE* const planeRows[3] = {planeValues, planeValues + n, planeValues + 2 * n};
    for (LONG row = 0; row < picture.walk.rows; ++row) {
        convert(dev, source, picture.walk, row, translation, rop, values, planeRows);
        for (int p = 0; p < planes; ++p) {
            rows.Send(row, planeRows[p], p + 1 == planes);
        }
        if (WriteFailed(dev)) {
            return FALSE;
        }
    }
    ImageRasterEnd(dev, picture);
    return TRUE;
}

} // namespace

BOOL ImageDitherColour(DevData* dev, const ImageSource& source, XLATEOBJ* translation,
                       const ImageRects& rects, const RasterOp& rop) {
    const PictureColours colours = {PictureKind::kIndexed, 3, false, kCmyPalette, 8, false};
    return DitherPicture(dev, source, translation, rects, rop, 3, colours, ColourPlanes);
}

BOOL ImageDitherGrey(DevData* dev, const ImageSource& source, XLATEOBJ* translation,
                     const ImageRects& rects, const RasterOp& rop) {
    const PictureColours colours = {PictureKind::kIndexed, 1, false, kInkPalette, 2, false};
    return DitherPicture(dev, source, translation, rects, rop, 1, colours, GreyPlane);
}

} // namespace tzvector
