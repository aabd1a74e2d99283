#include "render/output/transform.h"

#include <algorithm>

namespace tzrender {
namespace {

// HP-GL/2's integer range; a point held to it keeps any difference of two points in 32 bits.
constexpr LONGLONG kLowestUnit = -(LONGLONG{1} << 30);
constexpr LONGLONG kHighestUnit = (LONGLONG{1} << 30) - 1;

// Device pixels far off the page (a brush origin or clip an application set) are held to the
// plotter's range rather than wrapped round onto the page.
LONG Held(LONGLONG units) {
    return static_cast<LONG>(std::clamp(units, kLowestUnit, kHighestUnit));
}

} // namespace

POINTL ToPlotter(const PlotTransform& transform, LONG x, LONG y) {
    const LONGLONG w = transform.printableWidth;
    const LONGLONG h = transform.printableHeight;
    const LONGLONG px = x, py = y;
    LONGLONG mappedX = 0, mappedY = 0;
    switch (transform.orientation) {
    case 2:
    case 0xFF000010:
        mappedX = px;
        mappedY = h - py;
        break;
    case 16:
    case 0xFF000002:
        mappedX = w - px;
        mappedY = py;
        break;
    case 0xFF000001:
    case 0xFF000020:
        mappedX = h - py;
        mappedY = w - px;
        break;
    default: // 1 and 32
        mappedX = py;
        mappedY = px;
        break;
    }
    const LONGLONG units = transform.unitsPerInch;
    const LONGLONG resolution = transform.gdiResolution != 0 ? transform.gdiResolution : 1;
    return {Held(mappedX * units / resolution), Held(mappedY * units / resolution)};
}

} // namespace tzrender
