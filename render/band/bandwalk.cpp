#include "render/band/bandwalk.h"

namespace tzband {
namespace {

// Walk directions before mirroring: along the source's x axis, then along its y axis.
struct KindWalk {
    uint32_t pageKind;
    bool xForward;
    bool yForward;
};

constexpr KindWalk kWalks[] = {
    {kPageRollAcross, true, true},
    {kPageRollAlong, true, false},
    {kPageSheetAcross, false, false},
    {kPageSheetAlong, false, true},
};

const KindWalk* FindWalk(uint32_t pageKind) {
    for (const KindWalk& w : kWalks) {
        if (w.pageKind == pageKind) {
            return &w;
        }
    }
    return nullptr;
}

bool RowsAlongX(uint32_t pageKind) {
    return (pageKind & kPageAcrossBit) != 0;
}

// Flips the half-open range [first, end) of an axis of n pixels.
void Flip(int32_t n, int32_t& first, int32_t& end) {
    const int32_t oldFirst = first;
    first = n - end;
    end = n - oldFirst;
}

} // namespace

bool MapToScanOrder(uint32_t pageKind, int32_t width, int32_t height, const BandRect& rect,
                    ScanBox& box) {
    int32_t x0 = rect.left, x1 = rect.right, y0 = rect.top, y1 = rect.bottom;
    switch (pageKind) {
    case kPageRollAcross: // (x, y) -> (x, y)
        break;
    case kPageRollAlong: // (x, y) -> (H - y, x)
        Flip(height, y0, y1);
        break;
    case kPageSheetAcross: // (x, y) -> (W - x, H - y)
        Flip(width, x0, x1);
        Flip(height, y0, y1);
        break;
    case kPageSheetAlong: // (x, y) -> (y, W - x)
        Flip(width, x0, x1);
        break;
    default:
        return false;
    }
    if (RowsAlongX(pageKind)) {
        box = {y0, y1, x0, x1};
    } else {
        box = {x0, x1, y0, y1};
    }
    return true;
}

bool PlanDirections(uint32_t pageKind, bool mirrored, WalkDirections& directions) {
    const KindWalk* kind = FindWalk(pageKind);
    if (kind == nullptr) {
        return false;
    }
    const bool alongX = RowsAlongX(pageKind);
    // Mirroring reverses the scan rows, whichever source axis they run along.
    directions = {alongX, kind->xForward != (mirrored && alongX),
                  kind->yForward != (mirrored && !alongX)};
    return true;
}

bool PlanWalk(uint32_t pageKind, bool mirrored, const BandBitmap& band, int32_t pixelBytes,
              int32_t columns, int32_t lines, BandWalk& walk) {
    WalkDirections d;
    if (!PlanDirections(pageKind, mirrored, d)) {
        return false;
    }
    const ptrdiff_t xStep = d.xForward ? pixelBytes : -ptrdiff_t{pixelBytes};
    const ptrdiff_t yStep = d.yForward ? ptrdiff_t{band.delta} : -ptrdiff_t{band.delta};
    const ptrdiff_t x = d.xForward ? 0 : columns - 1;
    const ptrdiff_t y = d.yForward ? 0 : lines - 1;
    walk.start = band.scan0 + x * pixelBytes + y * ptrdiff_t{band.delta};
    if (d.alongX) {
        walk = {walk.start, xStep, yStep, columns, lines};
    } else {
        walk = {walk.start, yStep, xStep, lines, columns};
    }
    return true;
}

int32_t BandPixelBytes(uint32_t format) {
    constexpr uint32_t kFirst = 3; // 8 bits per pixel
    constexpr uint32_t kLast = 6;  // 32 bits per pixel
    return format >= kFirst && format <= kLast ? static_cast<int32_t>(format - kFirst + 1) : 0;
}

} // namespace tzband
