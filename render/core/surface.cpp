// The drawing surface: a device-managed surface in the vector modes, whose drawing calls all
// come to the driver.
#include <windows.h>
#include <winddi.h>

#include "devdata.h"
#include "spool.h"

namespace tzrender {

namespace {

constexpr FLONG kVectorHooks = HOOK_BITBLT | HOOK_STRETCHBLT | HOOK_TEXTOUT | HOOK_PAINT |
                               HOOK_STROKEPATH | HOOK_FILLPATH | HOOK_STROKEANDFILLPATH |
                               HOOK_COPYBITS;
static_assert(kVectorHooks == 0x4FB);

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

extern "C" HSURF APIENTRY DrvEnableSurface(DHPDEV dhpdev) {
    DevData* dev = ValidDev(dhpdev);
    if (dev == nullptr) {
        return nullptr;
    }
    const SIZEL page = {dev->printableWidth, dev->printableHeight};
    if (!SpoolAlloc(dev)) {
        return nullptr;
    }
    // Raster mode draws on a banded bitmap, which this surface code does not offer.
    HSURF surface = (dev->outputMethod & kOutputVectorMask) != 0
                        ? EnableDeviceSurface(dev, page, FormatOfDepth(dev->bitsPerPixel))
                        : nullptr;
    if (surface == nullptr) {
        SpoolFree(dev);
        return nullptr;
    }
    dev->deviceSurface = surface;
    return surface;
}

extern "C" VOID APIENTRY DrvDisableSurface(DHPDEV dhpdev) {
    DevData* dev = ValidDev(dhpdev);
    if (dev == nullptr) {
        return;
    }
    SpoolFree(dev);
    if (dev->deviceSurface != nullptr) {
        EngDeleteSurface(dev->deviceSurface);
        dev->deviceSurface = nullptr;
    }
}
