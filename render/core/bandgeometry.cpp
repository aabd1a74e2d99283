/*
 * Cuts a page into half-open rectangles in page pixels. FirstBand fixes the start and a signed
 * step, and NextBand must be given that same step with the same page until it returns false. The
 * edge that decides the end is never clipped, so shortening the last band does not disturb the
 * count.
 */
#include "render/core/bandgeometry.h"

#include "render/band/bandconvert.h"

#include <algorithm>

namespace tzrender {

bool FirstBand(const BandPage& page, RECTL& band, LONG& step) {
    const LONG w = page.width;
    const LONG h = page.height;
    const LONG cx = page.bandSize.cx;
    const LONG cy = page.bandSize.cy;
    // Only the roll kinds use the skip; sheets start at the far edge regardless.
    const LONG skip = page.continuing ? page.overlap : 0;
    switch (page.pageKind) {
    case kPageRollAcross:
        band = {0, skip, w, std::min(skip + cy, h)};
        step = cy;
        return true;
    case kPageRollAlong:
        band = {skip, 0, std::min(skip + cx, w), h};
        step = cx;
        return true;
    case kPageSheetAcross:
        band = {0, h - cy, w, h};
        step = -cy;
        return true;
    case kPageSheetAlong:
        band = {w - cx, 0, w, h};
        step = -cx;
        return true;
    default:
        return false;
    }
}

bool NextBand(const BandPage& page, RECTL& band, LONG step) {
    switch (page.pageKind) {
    case kPageRollAcross:
        // With height 1000 and step 400 the bands are 0-400, 400-800 and 800-1000; the next top,
        // 1200, ends the page.
        band.top += step;
        band.bottom = std::min(band.bottom + step, page.height);
        return band.top < page.height;
    case kPageRollAlong:
        band.left += step;
        band.right = std::min(band.right + step, page.width);
        return band.left < page.width;
    case kPageSheetAcross:
        // The same page as a sheet gives 600-1000, 200-600 and 0-200, then bottom -200 ends it.
        band.top = std::max(band.top + step, LONG{0});
        band.bottom += step;
        return band.bottom >= 1;
    case kPageSheetAlong:
        band.left = std::max(band.left + step, LONG{0});
        band.right += step;
        return band.right >= 1;
    default:
        return false;
    }
}

} // namespace tzrender
