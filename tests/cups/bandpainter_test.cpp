/*
 * Writes small CUPS rasters with a computable pattern, has BandPainter draw them band by band, and
 * compares the assembled page with one worked out pixel by pixel. A Geometry drives both sides:
 * HeaderOf and Gdi turn it into the painter's input, while Expected maps each device pixel back to
 * the raster by its own arithmetic. RasterFile keeps the raster on disk and hands out its rows by
 * either road, streamed or spooled. Further tests cover bands asked for out of order, rasters that
 * end early and headers that must be refused.
 */
#include "bandpainter.h"

#include "pagerows.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>
#include <variant>
#include <vector>

namespace {

constexpr unsigned kDpi = 72;
constexpr BYTE kWhite = 0xFF;

enum class Road { Streamed, Spooled };

struct Geometry {
    unsigned width, height; // the raster's pixels
    unsigned resolution;
    cups_cspace_t space;
    unsigned sheet[2]; // the sheet in points; 0: the raster's own size
    unsigned box[4];   // the imaging box, points from the sheet's bottom left
    POINTL offset;     // the printable area on the sheet, device pixels
    SIZEL page;        // the printable area, device pixels
};

unsigned Channels(cups_cspace_t space) {
    return space == CUPS_CSPACE_RGB ? 3 : 1;
}

// Neighbouring pixels differ by 5, rows by 11 and channels by 70, so an image shifted by one pixel
// or with swapped channels does not match. Pixel (2, 3) in channel 1 gives 10 + 33 + 70 + 1 = 114;
// larger sums wrap at 256.
BYTE Sample(unsigned x, unsigned y, unsigned channel) {
    return static_cast<BYTE>(x * 5 + y * 11 + channel * 70 + 1);
}

cups_page_header2_t HeaderOf(const Geometry& g) {
    cups_page_header2_t h = {};
    h.HWResolution[0] = h.HWResolution[1] = g.resolution;
    h.cupsWidth = g.width;
    h.cupsHeight = g.height;
    h.cupsBitsPerColor = 8;
    h.cupsBitsPerPixel = 8 * Channels(g.space);
    h.cupsBytesPerLine = g.width * Channels(g.space);
    h.cupsColorOrder = CUPS_ORDER_CHUNKED;
    h.cupsColorSpace = g.space;
    // Without a sheet the page size follows from the raster: 80 pixels at 144 dpi make 80 * 72 /
    // 144 = 40 points.
    h.PageSize[0] = g.sheet[0] != 0 ? g.sheet[0] : g.width * 72 / g.resolution;
    h.PageSize[1] = g.sheet[1] != 0 ? g.sheet[1] : g.height * 72 / g.resolution;
    for (int i = 0; i < 4; ++i) {
        h.ImagingBoundingBox[i] = g.box[i];
    }
    return h;
}

// A raster file of one page whose first `rows` rows are written.
class RasterFile {
public:
    // Writes the file, then opens it again for reading. The header keeps its full height even when
    // fewer rows are written, which is how a test gets a raster that is cut short.
    RasterFile(const cups_page_header2_t& header, unsigned rows) {
        const std::string pattern =
            (std::filesystem::temp_directory_path() / "tz455-raster-test-XXXXXX").string();
        // mkstemp replaces the X characters in place, so it needs a writable, zero-terminated
        // buffer and not the constant string.
        std::vector<char> name(pattern.begin(), pattern.end());
        name.push_back('\0');
        const int fd = mkstemp(name.data());
        path_ = name.data();
        cups_raster_t* out = cupsRasterOpen(fd, CUPS_RASTER_WRITE);
        cups_page_header2_t copy = header;
        cupsRasterWriteHeader2(out, &copy);
        std::vector<BYTE> row(header.cupsBytesPerLine);
        const unsigned channels = header.cupsBitsPerPixel / 8;
        for (unsigned y = 0; y < rows; ++y) {
            for (unsigned i = 0; i < row.size(); ++i) {
                // Channels are interleaved: in an RGB row, byte 7 is channel 1 of pixel 2.
                row[i] = Sample(i / channels, y, i % channels);
            }
            cupsRasterWritePixels(out, row.data(), header.cupsBytesPerLine);
        }
        cupsRasterClose(out);
        close(fd);
        in_ = open(path_.c_str(), O_RDONLY);
        raster_ = cupsRasterOpen(in_, CUPS_RASTER_READ);
        // Reading the header leaves the raster at its first row, where Rows picks it up.
        cupsRasterReadHeader2(raster_, &header_);
    }
    ~RasterFile() {
        // The raster goes before its descriptor, because cupsRasterClose does not close a
        // descriptor the caller opened.
        cupsRasterClose(raster_);
        close(in_);
        unlink(path_.c_str());
    }
    // A copy would close the same raster and descriptor a second time.
    RasterFile(const RasterFile&) = delete;
    RasterFile& operator=(const RasterFile&) = delete;

    // Both roads read from the one open raster, which only runs forward, so each test calls this
    // once per file.
    std::unique_ptr<tzcups::PageRows> Rows(Road road) {
        return road == Road::Streamed ? tzcups::StreamedRows(raster_, header_)
                                      : tzcups::SpooledRows(raster_, header_);
    }
    const cups_page_header2_t& Header() const { return header_; }

private:
    std::string path_;
    int in_ = -1;
    cups_raster_t* raster_ = nullptr;
    cups_page_header2_t header_ = {};
};

GDIINFO Gdi(const Geometry& g) {
    GDIINFO gdi = {};
    gdi.ulLogPixelsX = gdi.ulLogPixelsY = kDpi;
    gdi.ptlPhysOffset = g.offset;
    return gdi;
}

// What a device pixel shows: the raster pixel at its place on the sheet, white outside.
std::vector<BYTE> Expected(const Geometry& g, const cups_page_header2_t& h) {
    const unsigned startX = g.sheet[0] != 0 ? g.box[0] : 0;
    // The box is measured from the bottom of the sheet and the rows from the top: a sheet of 30
    // points with the box's top at 20 starts the raster 10 points down.
    const unsigned startY = g.sheet[1] != 0 ? g.sheet[1] - g.box[3] : 0;
    std::vector<BYTE> page(static_cast<size_t>(g.page.cx) * g.page.cy * 3, kWhite);
    for (LONG y = 0; y < g.page.cy; ++y) {
        for (LONG x = 0; x < g.page.cx; ++x) {
            // Moves the pixel onto the sheet, scales it to the raster's resolution and subtracts
            // the raster's start. With offset 2 and a raster at 144 dpi, x = 0 gives 2 * 144 / 72
            // = 4. With offset 1 and a box that starts at 10 points, x = 0 gives -9, which is
            // outside and stays white.
            const long rx = (x + g.offset.x) * static_cast<long>(h.HWResolution[0]) / kDpi -
                            static_cast<long>(startX * h.HWResolution[0] / 72);
            const long ry = (y + g.offset.y) * static_cast<long>(h.HWResolution[1]) / kDpi -
                            static_cast<long>(startY * h.HWResolution[1] / 72);
            if (rx < 0 || ry < 0 || rx >= g.width || ry >= g.height) {
                continue;
            }
            BYTE* rgb = page.data() + (static_cast<size_t>(y) * g.page.cx + x) * 3;
            for (unsigned c = 0; c < 3; ++c) {
                // A raster of one channel repeats its sample in red, green and blue.
                const BYTE s = Sample(static_cast<unsigned>(rx), static_cast<unsigned>(ry),
                                      Channels(g.space) == 3 ? c : 0);
                // Samples in the K space count ink, not light, so 1 becomes 254, nearly white.
                rgb[c] = g.space == CUPS_CSPACE_K ? static_cast<BYTE>(kWhite - s) : s;
            }
        }
    }
    return page;
}

// The page put together from the bands' scenes, drawn in the order given.
std::vector<BYTE> Painted(tzcups::BandPainter& painter, const Geometry& g,
                          const std::vector<POINTL>& bands, std::string* error) {
    // Starts black where Expected starts white, so blank paper that no band covers shows up as a
    // difference.
    std::vector<BYTE> page(static_cast<size_t>(g.page.cx) * g.page.cy * 3, 0);
    for (const POINTL& origin : bands) {
        tzhost::Scene scene;
        if (!painter.Scene(origin, &scene, error)) {
            // An empty page stands for failure; the reason is in error.
            return {};
        }
        for (const tzhost::scene::Item& item : scene.Items()) {
            // std::get throws if a scene holds anything but a blit, so the bands have to consist
            // of images alone.
            const auto& blit = std::get<tzhost::scene::Blit>(item);
            const tzhost::Image& image = scene.Images()[blit.image];
            for (LONG y = 0; y < image.height; ++y) {
                // The blit's position is taken as page coordinates, without adding the band's
                // origin. Nothing is clipped here, so the painter must keep each image within the
                // page, also for bands that reach past its edge.
                std::copy_n(image.rgb.begin() + static_cast<long>(y) * image.width * 3,
                            image.width * 3,
                            page.begin() + ((blit.at.y + y) * g.page.cx + blit.at.x) * 3);
            }
        }
    }
    return page;
}

// Every band shows the raster pixels that lie in it, whichever road the rows take and in
// whatever order the driver asks for bands.
TEST(BandPainter, BandsShowTheRasterWhereItLiesOnTheSheet) {
    // A page of 30 by 20 pixels at offset (2, 3) in a raster of 40 by 30, so it shows columns 2 to
    // 31 and rows 3 to 22.
    const Geometry rgb = {40, 30, kDpi, CUPS_CSPACE_RGB, {}, {}, {2, 3}, {30, 20}};
    Geometry fine = rgb;
    // Twice the pixels at twice the resolution cover the same sheet of 40 by 30 points.
    fine.width = 80;
    fine.height = 60;
    fine.resolution = 2 * kDpi;
    Geometry small = rgb;
    // Covers only the top left 20 by 10 pixels of the page; the rest must come out white.
    small.width = 20;
    small.height = 10;
    small.offset = {0, 0};
    Geometry gray = rgb;
    gray.space = CUPS_CSPACE_W;
    Geometry black = rgb;
    black.space = CUPS_CSPACE_K;
    // A rasteriser that left out the margins: the raster is the imaging box.
    const Geometry boxed = {20,     12,      kDpi, CUPS_CSPACE_RGB, {40, 30}, {10, 8, 30, 20},
                            {1, 1}, {36, 26}};
    // Bands of 8 rows on a page of 20: the last one, from 16, hangs 4 rows over the end.
    const std::vector<POINTL> down = {{0, 0}, {0, 8}, {0, 16}};
    // From the end upwards, with the last band starting 4 rows above the page.
    const std::vector<POINTL> up = {{0, 12}, {0, 4}, {0, -4}};
    // Each strip is as high as the page, so all three need the same raster rows again; the cases
    // that use them are spooled.
    const std::vector<POINTL> strips = {{20, 0}, {10, 0}, {0, 0}};
    struct Case {
        const char* name;
        const Geometry& geometry;
        Road road;
        SIZEL band;
        const std::vector<POINTL>& bands;
    };
    // The band list written out in the last case is a temporary bound to a reference member; brace
    // initialisation keeps it alive as long as the array.
    const Case cases[] = {
        {"roll", rgb, Road::Streamed, {30, 8}, down},
        {"roll spooled", rgb, Road::Spooled, {30, 8}, down},
        {"sheet, bands from the end", rgb, Road::Spooled, {30, 8}, up},
        {"strips from the right", rgb, Road::Spooled, {10, 20}, strips},
        {"raster at twice the resolution", fine, Road::Streamed, {30, 8}, down},
        {"raster smaller than the page", small, Road::Streamed, {30, 8}, down},
        {"gray", gray, Road::Streamed, {30, 8}, down},
        {"black", black, Road::Spooled, {10, 20}, strips},
        {"imaging box", boxed, Road::Streamed, {36, 10}, {{0, 0}, {0, 10}, {0, 20}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RasterFile file(HeaderOf(c.geometry), c.geometry.height);
        // An empty string means the raster can be read; otherwise it names the reason.
        ASSERT_EQ(tzcups::UnreadableRaster(file.Header()), "");
        const auto rows = file.Rows(c.road);
        tzcups::BandPainter painter(*rows, file.Header(), Gdi(c.geometry), c.geometry.page, c.band);
        std::string error;
        EXPECT_EQ(Painted(painter, c.geometry, c.bands, &error),
                  Expected(c.geometry, file.Header()));
        EXPECT_EQ(error, "");
        // In the first case the bands need nothing below raster row 22 of 30, and finishing must
        // still succeed with the remaining rows unasked for.
        EXPECT_TRUE(rows->Finish(&error)) << error;
    }
}

TEST(BandPainter, AStreamedPageRefusesRowsAlreadyGoneAndACutRaster) {
    const Geometry g = {40, 30, kDpi, CUPS_CSPACE_RGB, {}, {}, {2, 3}, {30, 20}};
    {
        RasterFile file(HeaderOf(g), g.height);
        const auto rows = file.Rows(Road::Streamed);
        tzcups::BandPainter painter(*rows, file.Header(), Gdi(g), g.page, {30, 8});
        std::string error;
        // The band at 8 needs raster rows 11 to 18, after which the band at 0 asks for row 3,
        // already gone on the streamed road.
        EXPECT_FALSE(Painted(painter, g, {{0, 8}, {0, 0}}, &error).size());
        EXPECT_NE(error.find("was asked for after row"), std::string::npos) << error;
    }
    {
        RasterFile file(HeaderOf(g), 10);
        const auto rows = file.Rows(Road::Streamed);
        tzcups::BandPainter painter(*rows, file.Header(), Gdi(g), g.page, {30, 8});
        std::string error;
        // The first band needs raster rows 3 to 10, but only 0 to 9 were written, so it fails at
        // row 10.
        EXPECT_FALSE(Painted(painter, g, {{0, 0}, {0, 8}}, &error).size());
        EXPECT_EQ(error, "the raster ends at row 10");
    }
    RasterFile cut(HeaderOf(g), 10);
    // The spooled road reports a cut raster when the rows are made, by an exception, before any
    // band is painted.
    EXPECT_THROW(cut.Rows(Road::Spooled), std::runtime_error);
}

// Each header starts out readable and is changed in one respect, so the refusal can be put down to
// that change.
TEST(BandPainter, RastersItCannotReadAreNamed) {
    Geometry g = {40, 30, kDpi, CUPS_CSPACE_RGB, {}, {}, {0, 0}, {30, 20}};
    cups_page_header2_t cmyk = HeaderOf(g);
    cmyk.cupsColorSpace = CUPS_CSPACE_CMYK;
    cmyk.cupsBitsPerPixel = 32;
    EXPECT_NE(tzcups::UnreadableRaster(cmyk).find("not 8-bit RGB, gray or black"),
              std::string::npos);
    cups_page_header2_t planes = HeaderOf(g);
    planes.cupsColorOrder = CUPS_ORDER_BANDED;
    EXPECT_NE(tzcups::UnreadableRaster(planes), "");
    cups_page_header2_t sixteen = HeaderOf(g);
    sixteen.cupsBitsPerColor = 16;
    EXPECT_NE(tzcups::UnreadableRaster(sixteen), "");
    cups_page_header2_t unsized = HeaderOf(g);
    // Only the horizontal resolution is zero, so a check of the vertical one alone would miss it.
    unsized.HWResolution[0] = 0;
    EXPECT_NE(tzcups::UnreadableRaster(unsized).find("no size or resolution"), std::string::npos);
    cups_page_header2_t wide = HeaderOf(g);
    // The narrowest RGB row over the limit: dividing by 3 rounds down, and one pixel more always
    // takes the bytes past kLargestRow.
    wide.cupsWidth = tzcups::kLargestRow / 3 + 1;
    wide.cupsBytesPerLine = wide.cupsWidth * 3;
    EXPECT_NE(tzcups::UnreadableRaster(wide).find("wider than any paper"), std::string::npos);
    cups_page_header2_t fine = HeaderOf(g);
    fine.HWResolution[1] = 10001;
    EXPECT_NE(tzcups::UnreadableRaster(fine).find("no plotter has"), std::string::npos);
    cups_page_header2_t odd = HeaderOf(g);
    const unsigned order = 38;
    // 38 is not a value of the enumeration, so its bytes are copied in instead of cast.
    std::memcpy(&odd.cupsColorOrder, &order, sizeof order);
    EXPECT_NE(tzcups::UnreadableRaster(odd).find("order 38"), std::string::npos);
}

} // namespace
