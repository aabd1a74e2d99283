// A CUPS raster page drawn band by band: each band's scene is the image of the raster pixels
// that fall inside it, placed by where they lie on the paper (the raster covers the whole
// sheet at its own resolution, the device's page only the printable area at the drawing
// resolution).
#pragma once

#include <windows.h>
#include <winddi.h>

#include "pagerows.h"
#include "tzhost/scene.h"

#include <cups/raster.h>

#include <cstring>
#include <string>
#include <vector>

namespace tzcups {

// Rows longer than this are refused: wider than the plotter's widest paper at its finest
// resolution in RGB.
constexpr unsigned kLargestRow = 16u << 20;

// An enumerated field of a header as the stream gave it, any value (the stream is outside input).
template <typename Field>
unsigned RawField(const Field& field) {
    static_assert(sizeof(Field) == sizeof(unsigned));
    unsigned value = 0;
    std::memcpy(&value, &field, sizeof value);
    return value;
}

// Empty when the filter can read pages of this header; otherwise why not.
std::string UnreadableRaster(const cups_page_header2_t& header);

class BandPainter {
public:
    // `page` is the device's page (printable area) in pixels, `band` the band bitmap's size.
    BandPainter(PageRows& rows, const cups_page_header2_t& header, const GDIINFO& gdi, SIZEL page,
                SIZEL band);

    // The scene of the band at `origin` on the device's page.
    bool Scene(POINTL origin, tzhost::Scene* scene, std::string* error);

private:
    using Convert = void (*)(const BYTE* pixel, BYTE* rgb);

    bool PaintRow(LONG y, LONG left, LONG right, BYTE* rgb, std::string* error);

    PageRows& rows_;
    Convert convert_;
    unsigned pixelBytes_;
    bool copies_; // RGB at the drawing resolution: a row inside the raster is copied whole
    SIZEL page_;
    SIZEL band_;
    std::vector<LONG> columns_; // the raster column of each device column, -1 outside it
    std::vector<LONG> rowsOf_;  // the raster row of each device row, -1 outside it
};

} // namespace tzcups
