/*
 * Cuts one band at a time out of a raster page and hands it on as an RGB image. The constructor
 * works out two tables, the raster column and the raster row under each device pixel. Scene clips
 * the band to the page and has PaintRow fill each device row through those tables, fetching the
 * raster's bytes from PageRows. UnreadableRaster must have accepted the header first: the
 * constructor uses Find's result untested and divides by the header's resolutions.
 */
#include "bandpainter.h"

#include <algorithm>
#include <cstring>

namespace tzcups {
namespace {

constexpr BYTE kWhite = 0xFF;

void FromRgb(const BYTE* pixel, BYTE* rgb) {
    std::memcpy(rgb, pixel, 3);
}

void FromWhite(const BYTE* pixel, BYTE* rgb) {
    std::memset(rgb, pixel[0], 3);
}

// Black counts ink, not light, so the value is turned over: 0 (no ink) gives 255, white, and 255
// gives 0.
void FromBlack(const BYTE* pixel, BYTE* rgb) {
    std::memset(rgb, kWhite - pixel[0], 3);
}

struct Space {
    unsigned space; // cups_cspace_t
    unsigned channels;
    void (*convert)(const BYTE*, BYTE*);
};
constexpr Space kSpaces[] = {
    {CUPS_CSPACE_RGB, 3, FromRgb},  {CUPS_CSPACE_SRGB, 3, FromRgb}, {CUPS_CSPACE_W, 1, FromWhite},
    {CUPS_CSPACE_SW, 1, FromWhite}, {CUPS_CSPACE_K, 1, FromBlack},
};

// Space and depth must both fit, so RGB passes only at 24 bits per pixel and the one-channel
// spaces only at 8. Null means that no converter fits.
const Space* Find(const cups_page_header2_t& header) {
    for (const Space& s : kSpaces) {
        if (s.space == RawField(header.cupsColorSpace) &&
            header.cupsBitsPerPixel == 8 * s.channels) {
            return &s;
        }
    }
    return nullptr;
}

constexpr unsigned kPointsPerInch = 72;
// Beyond any resolution or sheet of the plotter, far within what the mapping's arithmetic takes.
constexpr unsigned kFinestResolution = 10000;
constexpr unsigned kLongestSheet = 1000000; // points, 352 m

// Device pixel `i` of a page that starts `offset` pixels into the sheet, at `device` pixels per
// inch, as a pixel of a raster of `pixels` at `raster` per inch that starts `start` points into
// the sheet; -1 outside it.
std::vector<LONG> Map(LONG count, LONG offset, ULONG device, unsigned raster, unsigned pixels,
                      unsigned start) {
    std::vector<LONG> map(static_cast<size_t>(std::max<LONG>(count, 0)), -1);
    // The raster's first pixel counted from the sheet's corner: a start of 18 points at 720 per
    // inch is pixel 180.
    const long long first = static_cast<long long>(start) * raster / kPointsPerInch;
    for (LONG i = 0; i < count; ++i) {
        // Widened before multiplying, so a long page at a fine resolution does not overflow. With
        // offset 60, device 360 and raster 720, pixel 0 lies at 120 of the sheet; if the raster
        // starts at 180 that is -60, outside it.
        const long long at = (static_cast<long long>(i) + offset) * raster / device - first;
        map[static_cast<size_t>(i)] = at >= 0 && at < pixels ? static_cast<LONG>(at) : -1;
    }
    return map;
}

// Where the raster starts on the sheet, in points: at its corner when it covers the whole
// sheet, else at the imaging box's top left corner (the rasteriser left out the margins).
unsigned RasterStart(unsigned pixels, unsigned resolution, unsigned sheet, unsigned boxStart) {
    // The division rounds down, hence the 1 point of slack below: 5949 pixels at 720 per inch are
    // 594.9 points, counted as 594, and still cover a sheet of 595.
    const unsigned covered = pixels * kPointsPerInch / resolution;
    return covered + 1 >= sheet ? 0 : std::min(boxStart, sheet);
}

} // namespace

std::string UnreadableRaster(const cups_page_header2_t& header) {
    if (header.cupsBitsPerColor != 8 || RawField(header.cupsColorOrder) != CUPS_ORDER_CHUNKED ||
        Find(header) == nullptr) {
        return "the raster page is not 8-bit RGB, gray or black (colour space " +
               std::to_string(RawField(header.cupsColorSpace)) + ", " +
               std::to_string(header.cupsBitsPerPixel) + " bits per pixel, order " +
               std::to_string(RawField(header.cupsColorOrder)) + ")";
    }
    // The row readers size their buffers from this field, so it is bounded before one of them is
    // made.
    if (header.cupsBytesPerLine > kLargestRow) {
        return "the raster page's rows of " + std::to_string(header.cupsBytesPerLine) +
               " bytes are wider than any paper of the plotter";
    }
    // A row may be longer than its pixels need but not shorter: 100 RGB pixels take at least 300
    // bytes. The resolutions are divisors in RasterStart and so must not be 0.
    if (header.HWResolution[0] == 0 || header.HWResolution[1] == 0 || header.cupsWidth == 0 ||
        header.cupsHeight == 0 ||
        header.cupsBytesPerLine < header.cupsWidth * (header.cupsBitsPerPixel / 8)) {
        return "the raster page's header gives no size or resolution";
    }
    for (int axis = 0; axis < 2; ++axis) {
        if (header.HWResolution[axis] > kFinestResolution ||
            header.PageSize[axis] > kLongestSheet) {
            return "the raster page's header gives a resolution or size no plotter has";
        }
    }
    return {};
}

// The imaging box counts upwards from the sheet's bottom, the raster's rows downwards, so the top
// margin is the sheet's length less the box's upper edge: 842 - 824 = 18 points. The std::min
// keeps that unsigned difference from wrapping when the box reaches past the sheet. For copies_
// only the horizontal resolution matters, because rows are looked up one by one.
BandPainter::BandPainter(PageRows& rows, const cups_page_header2_t& header, const GDIINFO& gdi,
                         SIZEL page, SIZEL band)
    : rows_(rows), convert_(Find(header)->convert), pixelBytes_(header.cupsBitsPerPixel / 8),
      copies_(Find(header)->convert == FromRgb && header.HWResolution[0] == gdi.ulLogPixelsX),
      page_(page), band_(band),
      columns_(Map(page.cx, gdi.ptlPhysOffset.x, gdi.ulLogPixelsX, header.HWResolution[0],
                   header.cupsWidth,
                   RasterStart(header.cupsWidth, header.HWResolution[0], header.PageSize[0],
                               header.ImagingBoundingBox[0]))),
      rowsOf_(Map(page.cy, gdi.ptlPhysOffset.y, gdi.ulLogPixelsY, header.HWResolution[1],
                  header.cupsHeight,
                  RasterStart(header.cupsHeight, header.HWResolution[1], header.PageSize[1],
                              header.PageSize[1] -
                                  std::min(header.ImagingBoundingBox[3], header.PageSize[1])))) {}

// Needs 0 <= left < right within the page and a `y` on it, as Scene's clipping ensures; `rgb`
// takes (right - left) * 3 bytes.
bool BandPainter::PaintRow(LONG y, LONG left, LONG right, BYTE* rgb, std::string* error) {
    const LONG row = rowsOf_[static_cast<size_t>(y)];
    const auto first = std::find_if(columns_.begin() + left, columns_.begin() + right,
                                    [](LONG c) { return c >= 0; });
    // Nothing of the raster lies under this row, so it is white and PageRows is not asked.
    if (row < 0 || first == columns_.begin() + right) {
        std::memset(rgb, kWhite, static_cast<size_t>(right - left) * 3);
        return true;
    }
    // The backward search stops at `first`, which is itself on the raster, so it always finds a
    // column.
    const auto last =
        std::find_if(std::make_reverse_iterator(columns_.begin() + right),
                     std::make_reverse_iterator(first), [](LONG c) { return c >= 0; });
    const LONG from = *first;
    // Columns never decrease from left to right, so one span from the first to the last holds all
    // that the row needs: columns -1, 0, 2, 4 ask for 5 pixels from 0.
    const BYTE* span = rows_.Span(static_cast<unsigned>(row), static_cast<unsigned>(from),
                                  static_cast<unsigned>(*last - from + 1), error);
    if (span == nullptr) {
        return false;
    }
    // At equal resolutions neighbouring columns differ by exactly 1, so with both ends on the
    // raster the span has one pixel for each device pixel.
    if (copies_ && columns_[static_cast<size_t>(left)] >= 0 &&
        columns_[static_cast<size_t>(right - 1)] >= 0) {
        std::memcpy(rgb, span, static_cast<size_t>(right - left) * 3);
        return true;
    }
    for (LONG x = left; x < right; ++x, rgb += 3) {
        const LONG column = columns_[static_cast<size_t>(x)];
        if (column < 0) {
            std::memset(rgb, kWhite, 3);
        } else {
            // The span starts at column `from`, not at 0. A column may be used several times or
            // passed over, depending on the two resolutions.
            convert_(span + static_cast<size_t>(column - from) * pixelBytes_, rgb);
        }
    }
    return true;
}

// A band wholly off the page succeeds and adds nothing to the scene.
bool BandPainter::Scene(POINTL origin, tzhost::Scene* scene, std::string* error) {
    const LONG left = std::max<LONG>(origin.x, 0);
    const LONG top = std::max<LONG>(origin.y, 0);
    const LONG right = std::min(origin.x + band_.cx, page_.cx);
    const LONG bottom = std::min(origin.y + band_.cy, page_.cy);
    if (left >= right || top >= bottom) {
        return true;
    }
    tzhost::Image image;
    image.width = right - left;
    image.height = bottom - top;
    image.rgb.resize(static_cast<size_t>(image.width) * static_cast<size_t>(image.height) * 3);
    // Rows go from top to bottom because a streamed page can only be read forwards.
    for (LONG y = top; y < bottom; ++y) {
        BYTE* rgb = image.rgb.data() + static_cast<size_t>(y - top) * image.width * 3;
        if (!PaintRow(y, left, right, rgb, error)) {
            return false;
        }
    }
    // The corner is the clipped one, in the page's coordinates and not the band's.
    scene->Blit(scene->AddImage(std::move(image)), POINT{left, top});
    return true;
}

} // namespace tzcups
