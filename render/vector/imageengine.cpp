// Large equal-size pictures through the halftone engine, as in raster mode but framed by the
// picture: a context and buffers of its own for every picture, the rows in chunks.
#include "render/vector/imagepixels.h"

#include "render/engine/thresholds.h"
#include "render/engine/transfertables.h"
#include "render/output/spool.h"
#include "render/raster/engineraster.h"
#include "tzdevmode.h"

#include <algorithm>

namespace tzvector {
namespace {

// The most plane bytes one engine call takes.
constexpr size_t kChunkBytes = size_t{1} << 20;
constexpr DWORD kOutBufferBytes = 0x20000;
constexpr int16_t kUnscaled = 100;
constexpr BYTE kInk = 255;

// The engine's way of asking whether output has failed. FillContext stores the address of the
// device's writer in Owner, so the cast here must match the type stored there.
int OwnerWriteFailed(const tzengine::HalftoneContext* context) {
    const auto* writer = static_cast<const tzrender::PlotWriter*>(context->Owner);
    return (writer->jobFlags & tzrender::kWriteFailed) != 0 ? 1 : 0;
}

// One engine page of the picture's size, dots as pixels.
void FillContext(DevData* dev, const Picture& picture, bool colour, LONG stride,
                 tzengine::HalftoneContext& c) {
    // EnginePicture declares the context without an initialiser, so this assignment has to come
    // before the other fields are set.
    c = {};
    c.Owner = &dev->writer;
    c.Output = tzrender::SpoolWriteFromEngine;
    c.OwnerFailed = OwnerWriteFailed;
    c.BuildTables = tzengine::BuildTransferTables;
    c.PageEndMode = tzengine::kPageEndWhenDone;
    c.RecipeRef = static_cast<const uint8_t*>(dev->recipe);
    c.SegmentCount = 1;
    c.RowStride = stride;
    c.InputFormat = colour ? tzengine::kInputColour : tzengine::kInputGray;
    c.PageEndKind = tzraster::kPageEndPicture;
    // Just the random dither code selects a matrix here. For other codes Matrix and MatrixSize
    // stay as the clearing above left them.
    if ((dev->colourMode & kTzDitherMask) == kTzRandomDither) {
        c.Matrix = tzengine::kStochasticThresholds;
        c.MatrixSize = tzengine::kStochasticSide;
    }
    c.ScaleX = c.ScaleY = kUnscaled;
    // Rows come before columns in these rectangles, unlike a RECTL: first row, first column, end
    // row, end column. Segment in EnginePicture is filled in the same order.
    c.PageRect = {0, 0, picture.walk.rows, picture.walk.columns};
    c.PrintRect = c.PageRect;
}

// Converts picture rows first to first + count - 1 into the planes, starting again at the top of
// the planes for each chunk. The values buffer is scratch for one row and is reused from row to
// row.
void ConvertChunk(const DevData* dev, const ImageSource& source, XLATEOBJ* translation,
                  const RasterOp& rop, const Picture& picture, LONG first, LONG count, bool colour,
                  BYTE* const planes[3], LONG stride, ULONG* values) {
    const LONG n = picture.walk.columns;
    for (LONG r = 0; r < count; ++r) {
        const ptrdiff_t at = ptrdiff_t{r} * stride;
        // A grey picture has a single plane allocated, so the other two row pointers stay null
        // rather than being offset from a null plane.
        BYTE* const rows[3] = {planes[0] + at, colour ? planes[1] + at : nullptr,
                               colour ? planes[2] + at : nullptr};
        (colour ? ColourPlanes : GreyPlane)(dev, source, picture.walk, first + r, translation, rop,
                                            values, rows);
        if (!colour) {
            // The engine takes grey as ink, as from a grey band.
            for (LONG i = 0; i < n; ++i) {
                // Turns lightness into an amount of ink: white, 255, becomes 0 and black, 0,
                // becomes 255. The padding between n and the stride is left alone.
                rows[0][i] = static_cast<BYTE>(kInk - rows[0][i]);
            }
        }
    }
}

// Plans the picture, sizes and fills the engine context, then alternates between converting a
// chunk of rows and letting the engine render it. The engine writes its output through the
// context's callback to the same writer that receives the raster start and end, so those two calls
// must enclose the loop.
BOOL EnginePicture(DevData* dev, const ImageSource& source, XLATEOBJ* translation,
                   const ImageRects& rects, const RasterOp& rop, bool colour) {
    if (SourcePixelBytes(source.format) == 0) {
        return FALSE;
    }
    Picture picture;
    if (const Planned p = PlanPicture(dev, source, rects, picture); p != Planned::kPicture) {
        return p == Planned::kEmpty;
    }
    const LONG n = picture.walk.columns;
    // Rounds the row up to a multiple of four bytes: 101 columns give a stride of 104.
    const LONG stride = (n + 3) & ~LONG{3};
    // PlanPicture has ruled out zero rows and columns, so the division is valid and the upper
    // bound is at least 1. A stride of 1000 gives 1048 rows per chunk; a row wider than
    // kChunkBytes still gets a chunk of one row.
    const LONG chunk = static_cast<LONG>(
        std::clamp<size_t>(kChunkBytes / static_cast<size_t>(stride), 1, picture.walk.rows));
    const int planeCount = colour ? 3 : 1;
    const size_t planeBytes = static_cast<size_t>(stride) * static_cast<size_t>(chunk);
    PictureBuffer buffer(dev, sizeof(ULONG) * n + planeCount * planeBytes + kOutBufferBytes);
    tzengine::HalftoneContext context;
    FillContext(dev, picture, colour, stride, context);
    // The size is asked of the filled context, so FillContext must come first. A negative answer
    // is replaced by 0 for the allocation, as the cast to size_t would make it enormous, and is
    // then refused below.
    const int32_t workSize = tzengine::HalftoneWorkSize(&context);
    PictureBuffer work(dev, workSize > 0 ? static_cast<size_t>(workSize) : 0);
    if (!buffer || workSize <= 0 || !work) {
        return FALSE;
    }
    auto* values = reinterpret_cast<ULONG*>(buffer.data());
    BYTE* planes[3] = {};
    for (int p = 0; p < planeCount; ++p) {
        planes[p] = buffer.data() + sizeof(ULONG) * n + p * planeBytes;
    }
    // The output buffer is the tail of the block, after the row of values and the one or three
    // planes.
    context.OutBuffer = buffer.data() + sizeof(ULONG) * n + planeCount * planeBytes;
    context.OutCapacity = kOutBufferBytes;
    context.WorkArea = work.data();
    if (colour) {
        context.RedPlane = planes[0];
        context.GreenPlane = planes[1];
        context.BluePlane = planes[2];
    } else {
        context.GrayPlane = planes[0];
    }
    const PictureColours colours = {colour ? PictureKind::kEngineColour : PictureKind::kEngineMono,
                                    0,
                                    false,
                                    nullptr,
                                    0,
                                    false};
    ImageRasterStart(dev, picture, colours);
    for (LONG done = 0; done < picture.walk.rows; done += chunk) {
        // The last chunk may be shorter: 2500 rows in chunks of 1048 go as 1048, 1048 and 404.
        const LONG count = std::min(chunk, picture.walk.rows - done);
        ConvertChunk(dev, source, translation, rop, picture, done, count, colour, planes, stride,
                     values);
        // The segment is given in rows of the whole picture, although the planes hold just the
        // current chunk from their first byte.
        context.Segment = {done, 0, done + count, n};
        if (tzengine::RenderBand(&context) != 0 || WriteFailed(dev)) {
            return FALSE;
        }
    }
    ImageRasterEnd(dev, picture);
    return TRUE;
}

} // namespace

BOOL ImageViaEngine(DevData* dev, const ImageSource& source, XLATEOBJ* translation,
                    const ImageRects& rects, const RasterOp& rop) {
    return EnginePicture(dev, source, translation, rects, rop, true);
}

BOOL ImageViaEngineGrey(DevData* dev, const ImageSource& source, XLATEOBJ* translation,
                        const ImageRects& rects, const RasterOp& rop) {
    return EnginePicture(dev, source, translation, rects, rop, false);
}

} // namespace tzvector
