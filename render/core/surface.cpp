// The drawing surface: a device-managed surface in the vector modes, whose drawing calls all
// come to the driver; a banding bitmap when the host rasterises.
#include <windows.h>
#include <winddi.h>

#include "render/core/devdata.h"
#include "render/core/rastersurface.h"
#include "render/core/spoolbuffer.h"

namespace tzrender {

namespace {

// The set of drawing calls GDI passes to the driver for the device surface; EngAssociateSurface
// receives it below.
constexpr FLONG kVectorHooks = HOOK_BITBLT | HOOK_STRETCHBLT | HOOK_TEXTOUT | HOOK_PAINT |
                               HOOK_STROKEPATH | HOOK_FILLPATH | HOOK_STROKEANDFILLPATH |
                               HOOK_COPYBITS;
static_assert(kVectorHooks == 0x4FB);

// A depth not listed, such as 16 or 32, gets the 24-bit format.
ULONG FormatOfDepth(DWORD bitsPerPixel) {
    switch (bitsPerPixel) {
    case 1:
        return BMF_1BPP;
    case 4:
        return BMF_4BPP;
    case 8:
        return BMF_8BPP;
    default:
        return BMF_24BPP;
    }
}

// The DevData pointer itself serves as the surface's device handle. If association fails the new
// surface is deleted here, so the caller has only its own spool buffer to undo.
HSURF EnableDeviceSurface(DevData* dev, SIZEL page, ULONG format) {
    HSURF surface = EngCreateDeviceSurface(reinterpret_cast<DHSURF>(dev), page, format);
    if (surface == nullptr) {
        return nullptr;
    }
    if (!EngAssociateSurface(surface, dev->hdev, kVectorHooks)) {
        EngDeleteSurface(surface);
        return nullptr;
    }
    return surface;
}

} // namespace

} // namespace tzrender

using namespace tzrender;

// The spool buffer is obtained before either kind of surface, so each later failure must free it
// before returning null.
extern "C" HSURF APIENTRY DrvEnableSurface(DHPDEV dhpdev) {
    DevData* dev = ValidDev(dhpdev);
    if (dev == nullptr) {
        return nullptr;
    }
    const SIZEL page = {dev->writer.transform.printableWidth,
                        dev->writer.transform.printableHeight};
    if (!SpoolAlloc(dev)) {
        return nullptr;
    }
    const ULONG format = FormatOfDepth(dev->bitsPerPixel);
    // With no vector bit set the host rasterises. deviceSurface is not assigned on this path,
    // which leaves the bitmap to DisableBandSurface.
    if ((dev->outputMethod & kOutputVectorMask) == 0) {
        HSURF bitmap = EnableBandSurface(dev, format);
        if (bitmap == nullptr) {
            SpoolFree(dev);
        }
        return bitmap;
    }
    HSURF surface = EnableDeviceSurface(dev, page, format);
    if (surface == nullptr) {
        SpoolFree(dev);
        return nullptr;
    }
    dev->deviceSurface = surface;
    return surface;
}

// Runs both teardowns whatever the output mode; the null test skips the device surface when none
// was made, and clearing the handle keeps a repeated call from deleting it twice.
extern "C" VOID APIENTRY DrvDisableSurface(DHPDEV dhpdev) {
    DevData* dev = ValidDev(dhpdev);
    if (dev == nullptr) {
        return;
    }
    SpoolFree(dev);
    DisableBandSurface(dev);
    if (dev->deviceSurface != nullptr) {
        EngDeleteSurface(dev->deviceSurface);
        dev->deviceSurface = nullptr;
    }
}
