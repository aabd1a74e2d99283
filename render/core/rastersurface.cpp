/*
 * Creates, frees and finishes what raster mode draws into. EnableBandSurface turns the memory
 * budget into a band size, lets CreateBandBitmap shrink it until a bitmap can be had, and sets up
 * the halftone engine for the size that was reached. CloseJoinedRaster belongs to the document end
 * and needs the engine still in place.
 */
#include "render/core/rastersurface.h"

#include "render/core/devdata.h"
#include "render/core/engineset.h"

#include <algorithm>
#include <cstdint>

namespace tzrender {
namespace {

constexpr uint64_t kMegabyte = uint64_t{1} << 20;

// Rounds up to whole bytes: 10 pixels of 1 bit take 2 bytes. The 64-bit product cannot overflow.
uint64_t RowBytes(uint64_t bitsPerPixel, LONG width) {
    return (bitsPerPixel * static_cast<ULONG>(width) + 7) / 8;
}

bool HorizontalBands(const DevData* dev) {
    return (dev->pageKind & kPageAcrossBit) != 0;
}

// As many full-width rows, or full-height columns, as the band memory budget holds.
SIZEL BudgetBand(const DevData* dev) {
    const uint64_t budget = uint64_t{dev->bandBudget} * kMegabyte;
    const LONG w = dev->writer.transform.printableWidth;
    const LONG h = dev->writer.transform.printableHeight;
    if (HorizontalBands(dev)) {
        // With 32 MB, 24 bits and a width of 10000, a row takes 30000 bytes and 1118 rows fit. The
        // page height caps the result.
        const uint64_t rows = budget / RowBytes(dev->bitsPerPixel, w);
        return {w, static_cast<LONG>(std::min<uint64_t>(static_cast<ULONG>(h), rows))};
    }
    // Bytes per row, then bits, then pixels: 1 MB over 1000 rows leaves 1048 bytes, or 349 columns
    // of 24 bits.
    const uint64_t columns = budget / static_cast<ULONG>(h) * 8 / dev->bitsPerPixel;
    return {static_cast<LONG>(std::min<uint64_t>(static_cast<ULONG>(w), columns)), h};
}

// The band bitmap, its free side shrunk to 4/5 after every refusal.
HSURF CreateBandBitmap(const DevData* dev, ULONG format, SIZEL& size) {
    // A reference into the caller's size, so the caller sees the extent that was finally
    // allocated.
    LONG& side = HorizontalBands(dev) ? size.cy : size.cx;
    while (side > 0) {
        const uint64_t row = RowBytes(dev->bitsPerPixel, size.cx);
        HBITMAP bitmap =
            EngCreateBitmap(size, static_cast<LONG>(row), format, BMF_TOPDOWN, nullptr);
        if (bitmap != nullptr) {
            return reinterpret_cast<HSURF>(bitmap);
        }
        // 1118 becomes 894, and 1 becomes 0, which ends the loop.
        side = static_cast<LONG>(int64_t{side} * 4 / 5);
    }
    return nullptr;
}

} // namespace

HSURF EnableBandSurface(DevData* dev, ULONG format) {
    // BudgetBand divides by values derived from these, so none may be zero.
    if (dev->writer.transform.printableWidth <= 0 || dev->writer.transform.printableHeight <= 0 ||
        dev->bitsPerPixel == 0) {
        return nullptr;
    }
    SIZEL size = BudgetBand(dev);
    HSURF bitmap = CreateBandBitmap(dev, format, size);
    if (bitmap == nullptr) {
        return nullptr;
    }
    // Stored before the next steps, so that DisableBandSurface can free it if one of them fails.
    dev->raster.bandBitmap = bitmap;
    if (!SetUpEngine(dev, size) || !EngMarkBandingSurface(bitmap) ||
        !EngAssociateSurface(bitmap, dev->hdev, kBandHooks)) {
        DisableBandSurface(dev);
        return nullptr;
    }
    return bitmap;
}

void DisableBandSurface(DevData* dev) {
    FreeEngine(dev);
    if (dev->raster.bandBitmap != nullptr) {
        EngDeleteSurface(dev->raster.bandBitmap);
        dev->raster.bandBitmap = nullptr;
    }
}

void CloseJoinedRaster(DevData* dev) {
    tzengine::HalftoneContext& engine = dev->raster.engine;
    // With no work area or no rows done there is no open raster to close.
    if (dev->raster.workArea == nullptr || engine.RowsDone == 0) {
        return;
    }
    engine.PageEndMode = tzengine::kPageEndNow;
    // An empty segment brings no new rows; the call serves only to end the page. The mode then
    // returns to "never", so later bands leave the raster open.
    engine.Segment = {};
    tzengine::RenderBand(&engine);
    engine.PageEndMode = tzengine::kPageEndNever;
}

} // namespace tzrender
