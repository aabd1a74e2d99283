#include "transform.h"

namespace tzrender {

POINTL ToPlotter(const DevData* dev, LONG x, LONG y) {
    const LONG w = dev->printableWidth;
    const LONG h = dev->printableHeight;
    POINTL mapped;
    switch (dev->orientation) {
    case 2:
    case 0xFF000010:
        mapped = {x, h - y};
        break;
    case 16:
    case 0xFF000002:
        mapped = {w - x, y};
        break;
    case 0xFF000001:
    case 0xFF000020:
        mapped = {h - y, w - x};
        break;
    default: // 1 and 32
        mapped = {y, x};
        break;
    }
    const LONGLONG units = dev->unitsPerInch;
    const LONGLONG resolution = dev->gdiResolution != 0 ? dev->gdiResolution : 1;
    return {static_cast<LONG>(mapped.x * units / resolution),
            static_cast<LONG>(mapped.y * units / resolution)};
}

} // namespace tzrender
