#include "render/output/transform.h"

namespace tzrender {

POINTL ToPlotter(const PlotTransform& transform, LONG x, LONG y) {
    const LONG w = transform.printableWidth;
    const LONG h = transform.printableHeight;
    POINTL mapped;
    switch (transform.orientation) {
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
    const LONGLONG units = transform.unitsPerInch;
    const LONGLONG resolution = transform.gdiResolution != 0 ? transform.gdiResolution : 1;
    return {static_cast<LONG>(mapped.x * units / resolution),
            static_cast<LONG>(mapped.y * units / resolution)};
}

} // namespace tzrender
