/*
 * Prepares the halftone engine for one band size and releases it again. SetUpEngine gets the input
 * planes and the output buffer first, because FillContext copies their addresses into the context;
 * the engine then works out its work-area size from that context, and the work area is attached
 * last. The memory comes from the instance's block list and its addresses are kept in dev->raster,
 * so a set-up that failed halfway can still be released through FreeEngine.
 */
#include "render/core/engineset.h"

#include "render/core/devdata.h"
#include "render/output/spool.h"
#include "render/raster/engineraster.h"
#include "render/engine/thresholds.h"
#include "render/engine/transfertables.h"
#include "tzdevmode.h"

#include <cstdint>

namespace tzrender {
namespace {

constexpr DWORD kOutBufferStart = 0x20000;
constexpr DWORD kOutBufferLeast = 2;

bool ColourSurface(const DevData* dev) {
    const DWORD format = dev->colourMode & kColourModeSurfaceMask;
    return format == kColourModeRgb24 || format == kColourModeIndexed8;
}

// Gets all the planes or none: when one allocation fails, every plane is freed and nulled, so the
// caller can try again with fewer rows. planeRows and planeSize change only on success.
bool AllocatePlanes(DevData* dev, int count, LONG rows) {
    RasterSurface& r = dev->raster;
    // Multiplied in 64 bits because planeSize is a DWORD: a stride of 65536 with 65536 rows would
    // wrap to 0 in 32 bits. Too large a product counts as a failed try, and the caller goes on to
    // fewer rows.
    const uint64_t size = uint64_t{static_cast<ULONG>(r.planeStride)} * static_cast<ULONG>(rows);
    if (size > UINT32_MAX) {
        return false;
    }
    for (int p = 0; p < count; ++p) {
        r.planes[p] = static_cast<BYTE*>(BlockAlloc(dev->blocks, static_cast<size_t>(size)));
        if (r.planes[p] == nullptr) {
            for (BYTE*& plane : r.planes) {
                BlockFree(dev->blocks, plane);
                plane = nullptr;
            }
            return false;
        }
    }
    r.planeRows = rows;
    r.planeSize = static_cast<DWORD>(size);
    return true;
}

// Rows of half a band, halved again (rounding up) after every failure down to one.
bool SetUpPlanes(DevData* dev, SIZEL band) {
    RasterSurface& r = dev->raster;
    // On a turned page a plane row runs along the page's height, so the row count comes from the
    // band's cx instead of its cy.
    const bool turned = (dev->pageKind & kPageTurnedBit) != 0;
    r.planeWidth =
        turned ? dev->writer.transform.printableHeight : dev->writer.transform.printableWidth;
    // Rounds the row up to a multiple of 4 bytes: a width of 4961 gives a stride of 4964.
    r.planeStride = (r.planeWidth + 3) & ~LONG{3};
    const int count = ColourSurface(dev) ? 3 : 1;
    // A band of 100 rows tries 50, 25, 13, 7, 4, 2 and 1.
    for (LONG rows = ((turned ? band.cx : band.cy) + 1) / 2; rows > 0; rows = (rows + 1) / 2) {
        if (AllocatePlanes(dev, count, rows)) {
            return true;
        }
        // Halving with rounding up turns 1 into 1 again, so without this exit the loop would not
        // end.
        if (rows == 1) {
            break;
        }
    }
    return false;
}

// Halves the size from 131072 bytes down to 2, at most 17 tries, and records the capacity that
// succeeded for the context.
bool SetUpOutBuffer(DevData* dev) {
    RasterSurface& r = dev->raster;
    for (DWORD capacity = kOutBufferStart; capacity >= kOutBufferLeast; capacity /= 2) {
        r.outBuffer = static_cast<BYTE*>(BlockAlloc(dev->blocks, capacity));
        if (r.outBuffer != nullptr) {
            r.outCapacity = capacity;
            return true;
        }
    }
    return false;
}

// The cast relies on FillContext having stored the instance's PlotWriter as Owner.
int OwnerWriteFailed(const tzengine::HalftoneContext* context) {
    return (static_cast<const PlotWriter*>(context->Owner)->jobFlags & kWriteFailed) != 0 ? 1 : 0;
}

struct Scale {
    double x;
    double y;
};

// Resolution indexes whose X or Y resolution is twice the other.
Scale ScaleOf(const DevData* dev) {
    const double r = dev->resolutionRatio;
    switch (dev->resolutionIndex) {
    case 1:
    case 5:
    case 9:
        return {2 * r, r};
    case 2:
    case 3:
    case 6:
    case 7:
    case 10:
    case 11:
        return {r, 2 * r};
    default:
        return {r, r};
    }
}

// Starts from an empty context, so the planes of the other input format and, outside the random
// dither, the matrix stay null.
void FillContext(DevData* dev) {
    RasterSurface& r = dev->raster;
    tzengine::HalftoneContext& c = r.engine;
    c = {};
    c.Owner = &dev->writer;
    c.Output = SpoolWriteFromEngine;
    c.OwnerFailed = OwnerWriteFailed;
    c.BuildTables = tzengine::BuildTransferTables;
    c.PageEndMode = (dev->outputMethod & kOutputAutoConnect) != 0 ? tzengine::kPageEndNever
                                                                  : tzengine::kPageEndWhenDone;
    c.RecipeRef = static_cast<const uint8_t*>(dev->recipe);
    c.OutBuffer = r.outBuffer;
    c.OutCapacity = r.outCapacity;
    c.SegmentCount = 1;
    c.RowStride = r.planeStride;
    const bool colour = ColourSurface(dev);
    c.InputFormat = colour ? tzengine::kInputColour : tzengine::kInputGray;
    if (colour) {
        c.RedPlane = r.planes[0];
        c.GreenPlane = r.planes[1];
        c.BluePlane = r.planes[2];
    } else {
        c.GrayPlane = r.planes[0];
    }
    c.OutputKind = 0;
    c.PageEndKind = tzraster::kPageEndRaster;
    // The matrix method's array; the ordered method generates its own.
    if ((dev->colourMode & kTzDitherMask) == kTzRandomDither) {
        c.Matrix = tzengine::kStochasticThresholds;
        c.MatrixSize = tzengine::kStochasticSide;
    }
    const Scale scale = ScaleOf(dev);
    // Passed as whole hundredths in 16 bits: a ratio of 2 with resolution index 1 gives ScaleX 400
    // and ScaleY 200.
    c.ScaleX = static_cast<int16_t>(scale.x * 100);
    c.ScaleY = static_cast<int16_t>(scale.y * 100);
    const bool turned = (dev->pageKind & kPageTurnedBit) != 0;
    const LONG rows =
        turned ? dev->writer.transform.printableWidth : dev->writer.transform.printableHeight;
    const LONG columns =
        turned ? dev->writer.transform.printableHeight : dev->writer.transform.printableWidth;
    // Device pixels, with rows before columns: an unturned page 5000 wide and 7000 high, at ratio
    // 2 and index 1, gives 7000 * 2 = 14000 and 5000 * 4 = 20000.
    c.PageRect = {0, 0, static_cast<int32_t>(rows * scale.y),
                  static_cast<int32_t>(columns * scale.x)};
    c.PrintRect = c.PageRect;
}

} // namespace

bool SetUpEngine(DevData* dev, SIZEL band) {
    if (!SetUpPlanes(dev, band) || !SetUpOutBuffer(dev)) {
        return false;
    }
    FillContext(dev);
    RasterSurface& r = dev->raster;
    // Must follow FillContext, since the size is worked out from the context; zero or less means
    // the engine refuses it.
    const int32_t size = tzengine::HalftoneWorkSize(&r.engine);
    if (size <= 0) {
        return false;
    }
    r.workArea = static_cast<BYTE*>(BlockAlloc(dev->blocks, static_cast<size_t>(size)));
    if (r.workArea == nullptr) {
        return false;
    }
    r.workSize = size;
    r.engine.WorkArea = r.workArea;
    return true;
}

void FreeEngine(DevData* dev) {
    RasterSurface& r = dev->raster;
    for (BYTE*& plane : r.planes) {
        BlockFree(dev->blocks, plane);
        plane = nullptr;
    }
    BlockFree(dev->blocks, r.outBuffer);
    BlockFree(dev->blocks, r.workArea);
    r.outBuffer = nullptr;
    r.workArea = nullptr;
    r.outCapacity = 0;
    r.workSize = 0;
    r.planeRows = 0;
    r.planeSize = 0;
    // The context holds copies of the addresses just freed, so it is cleared along with them.
    r.engine = {};
}

} // namespace tzrender
