// The band loop of a host-rasterised page: GDI draws the page band by band into the band
// bitmap; after each band the band routine hands the band to the halftone engine.
#include <windows.h>
#include <winddi.h>

#include "render/core/bandgeometry.h"
#include "render/core/devdata.h"
#include "render/core/pageframe.h"

namespace tzrender {
namespace {

constexpr POINTL kPageDone = {-1, -1};
constexpr ULONG kWhite = 0xFFFFFFFF;

bool AutoConnected(const DevData* dev) {
    return (dev->outputMethod & kOutputAutoConnect) != 0;
}

bool Continuing(const DevData* dev) {
    return AutoConnected(dev) && (dev->origin.x != 0 || dev->origin.y != 0);
}

bool FeedAlongY(const DevData* dev) {
    return (dev->pageKind & kPageAcrossBit) != 0;
}

BandPage PageOf(const DevData* dev) {
    SURFOBJ* band = EngLockSurface(dev->raster.bandBitmap);
    const SIZEL size = band != nullptr ? band->sizlBitmap : SIZEL{0, 0};
    EngUnlockSurface(band);
    return {dev->pageKind,
            dev->writer.transform.printableWidth,
            dev->writer.transform.printableHeight,
            size,
            Continuing(dev),
            dev->overlap};
}

// Places the page on the joined plot: a later joined page begins where the previous one
// ended and the engine's page grows by the page less the overlap.
void PlaceRasterPage(DevData* dev) {
    if (dev->origin.x < 0) {
        dev->origin = {0, 0};
        dev->farCorner = {dev->writer.transform.printableWidth,
                          dev->writer.transform.printableHeight};
    } else if (!AutoConnected(dev)) {
        return;
    } else if (FeedAlongY(dev)) {
        dev->origin.y = dev->farCorner.y;
        dev->farCorner.y += dev->writer.transform.printableHeight - dev->overlap;
    } else {
        dev->origin.x = dev->farCorner.x;
        dev->farCorner.x += dev->writer.transform.printableWidth - dev->overlap;
    }
    // The engine's page ends with the joined plot, in plotter dots at the feed's scale.
    tzengine::HalftoneContext& engine = dev->raster.engine;
    const LONG farEdge = FeedAlongY(dev) ? dev->farCorner.y : dev->farCorner.x;
    const int32_t end = static_cast<int32_t>(farEdge * (engine.ScaleY / 100.0));
    engine.PageRect.endRow = end;
    engine.PrintRect.endRow = end;
    // The engine counts a page's rows once, at its first band; a joined raster grows.
    if (engine.RowsDone > 0) {
        engine.PageRows = end - engine.PrintRect.firstRow;
    }
}

// The first band of the page or of another copy of it; a page of its own starts a new raster.
bool StartBands(DevData* dev) {
    RasterSurface& r = dev->raster;
    if (!FirstBand(PageOf(dev), r.band, r.bandStep)) {
        return false;
    }
    if (!Continuing(dev)) {
        r.engine.RowsDone = 0;
        r.engine.PageRows = 0;
    }
    return true;
}

void EraseBand(DevData* dev) {
    SURFOBJ* band = EngLockSurface(dev->raster.bandBitmap);
    if (band == nullptr) {
        return;
    }
    RECTL all = {0, 0, band->sizlBitmap.cx, band->sizlBitmap.cy};
    EngEraseSurface(band, &all, kWhite);
    dev->raster.bandStamp = band->iUniq;
    EngUnlockSurface(band);
}

bool PageStopped(DevData* dev) {
    return (dev->writer.jobFlags & kWriteFailed) != 0 ||
           (dev->pageSurface != nullptr && EngCheckAbort(dev->pageSurface));
}

// What the band routine reads of the instance for the current band.
tzband::BandJob JobOf(DevData* dev) {
    RasterSurface& r = dev->raster;
    tzband::BandJob job{};
    job.pageKind = dev->pageKind;
    job.mirrored = (dev->outputMethod & kOutputMirrorWalk) != 0;
    job.pageWidth = dev->writer.transform.printableWidth;
    job.pageHeight = dev->writer.transform.printableHeight;
    // A joined page's first rows lie under the previous page's overlap and are not drawn.
    const LONG origin = FeedAlongY(dev) ? dev->origin.y : dev->origin.x;
    job.feedOrigin = Continuing(dev) ? origin - dev->overlap : origin;
    job.surfaceFormat = dev->colourMode & kColourModeSurfaceMask;
    job.threshold = dev->blackThreshold;
    job.saturation = dev->saturation != 0 ? dev->saturationTable : nullptr;
    job.channelTable[0] = dev->lut[1];
    job.channelTable[1] = dev->lut[2];
    job.channelTable[2] = dev->lut[3];
    for (int p = 0; p < 3; ++p) {
        job.planes[p] = r.planes[p];
    }
    job.planeRows = r.planeRows;
    job.planeStride = r.planeStride;
    job.engine = &r.engine;
    return job;
}

int ConvertBand(DevData* dev) {
    RasterSurface& r = dev->raster;
    SURFOBJ* so = EngLockSurface(r.bandBitmap);
    if (so == nullptr || r.bandRoutine == nullptr) {
        EngUnlockSurface(so);
        return 0;
    }
    const tzband::BandBitmap band = {static_cast<uint8_t*>(so->pvScan0), so->lDelta,
                                     so->iBitmapFormat, so->sizlBitmap.cx, so->sizlBitmap.cy};
    const tzband::BandRect rect = {r.band.left, r.band.top, r.band.right, r.band.bottom};
    const int result = r.bandRoutine(JobOf(dev), band, rect);
    EngUnlockSurface(so);
    return result;
}

} // namespace

} // namespace tzrender

using namespace tzrender;

extern "C" BOOL APIENTRY DrvStartBanding(SURFOBJ* pso, POINTL* pptl) {
    DevData* dev = ValidDev(pso);
    if (dev == nullptr || pptl == nullptr || dev->raster.bandBitmap == nullptr) {
        return FALSE;
    }
    dev->writer.jobFlags |= kBandingStarted;
    PlaceRasterPage(dev);
    dev->raster.bandRoutine = tzband::BandRoutineFor(dev->colourMode & kColourModeSurfaceMask);
    if (!StartBands(dev)) {
        return FALSE;
    }
    *pptl = {dev->raster.band.left, dev->raster.band.top};
    dev->raster.copiesDone = 0;
    EraseBand(dev);
    return TRUE;
}

extern "C" BOOL APIENTRY DrvNextBand(SURFOBJ* pso, POINTL* pptl) {
    DevData* dev = ValidDev(pso);
    if (dev == nullptr || pptl == nullptr || dev->raster.bandBitmap == nullptr) {
        return FALSE;
    }
    if (PageStopped(dev)) {
        *pptl = kPageDone;
        return TRUE;
    }
    if ((dev->writer.jobFlags & kPageHeaderWritten) == 0) {
        WritePageHeader(dev);
    }
    const int converted = ConvertBand(dev);
    EraseBand(dev);
    if (PageStopped(dev)) {
        *pptl = kPageDone;
        return TRUE;
    }
    RasterSurface& r = dev->raster;
    if (!NextBand(PageOf(dev), r.band, r.bandStep)) {
        if (!AutoConnected(dev)) {
            WritePageEnd(dev);
        }
        ++r.copiesDone;
        if (r.copiesDone >= dev->copiesToRepeat || !StartBands(dev)) {
            *pptl = kPageDone;
            return converted != 0 ? TRUE : FALSE;
        }
    }
    *pptl = {r.band.left, r.band.top};
    return converted != 0 ? TRUE : FALSE;
}
