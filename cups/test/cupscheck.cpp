// The CUPS test's helper: makes its documents (a colour chart as a PDF of several pages and as
// a PNG; for measurements a photograph's stand-in and its CUPS raster), stands in for the plotter
// on a loopback port (every connection's bytes stored as one job), and checks a received job with
// the job viewer: its pages, their paper and the inks of every patch of the chart.
#include "inkplanes.h"
#include "tzhost/chart.h"

#include <arpa/inet.h>
#include <cups/raster.h>
#include <fcntl.h>
#include <cairo-pdf.h>
#include <cairo.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <bit>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

namespace {

// The chart's patches: the inks, their mixes and black, left to right in one row.
constexpr size_t kPatches = 7;
constexpr double kA4Width = 595.28; // points
constexpr double kA4Length = 841.89;
constexpr double kChartWidth = 490; // points
constexpr double kPngPatch = 100;   // pixels
// Pages cuts a job at each occurrence of this marker, so it has to be a sequence that starts a
// page and turns up nowhere else in the job.
constexpr char kPageStart[] = "\aKesto_PM";
constexpr double kMillimetresPerInch = 25.4;
// CheckPage wants both directions of a page to match the same entry, so a raster of 360 by 720
// dots per inch does not pass.
constexpr double kResolutions[] = {360, 720, 1440};
// A share of the resolution, not a number of dots: at 360 dpi the measured value must lie within
// 7.2 of it.
constexpr double kSizeTolerance = 0.02;

// Gives the colour of the patch at position i from the left. The order table moves entry 3 of the
// shared chart to the end; the rows of kInks follow this order, so a change here needs the same
// change there and in PatchName.
const tzhost::Rgb& PatchColour(size_t i) {
    static const size_t kOrder[kPatches] = {0, 1, 2, 4, 5, 6, 3};
    return tzhost::kChartPatches[kOrder[i]].colour;
}
// Must keep the same order as PatchColour, or CheckPage would report a failure under another
// patch's name.
const char* PatchName(size_t i) {
    static const size_t kOrder[kPatches] = {0, 1, 2, 4, 5, 6, 3};
    return tzhost::kChartPatches[kOrder[i]].name;
}

// Draws in the units of the surface behind cr: points for the PDF, pixels for the PNG. The patches
// touch without gaps, which lets CheckPage find them again by dividing the inked width by their
// number.
void DrawChart(cairo_t* cr, double x, double y, double patch) {
    for (size_t i = 0; i < kPatches; ++i) {
        const tzhost::Rgb& c = PatchColour(i);
        cairo_set_source_rgb(cr, c.red / 255.0, c.green / 255.0, c.blue / 255.0);
        cairo_rectangle(cr, x + patch * static_cast<double>(i), y, patch, patch);
        cairo_fill(cr);
    }
}

// Puts the same chart in the middle of every page: 70 point patches starting at x = 52.64 and y =
// 385.945. Returns an exit status, 0 when cairo reports no error.
int ChartPdf(const char* path, int pages) {
    cairo_surface_t* surface = cairo_pdf_surface_create(path, kA4Width, kA4Length);
    cairo_t* cr = cairo_create(surface);
    const double patch = kChartWidth / kPatches;
    for (int page = 0; page < pages; ++page) {
        DrawChart(cr, (kA4Width - kChartWidth) / 2, (kA4Length - patch) / 2, patch);
        // Emits the page and starts the next one blank, which is why the chart is drawn anew in
        // each round.
        cairo_show_page(cr);
    }
    cairo_destroy(cr);
    // Finishing writes out the rest of the PDF, so the status is read only afterwards, when it
    // also covers errors of that last write, and before the surface is released.
    cairo_surface_finish(surface);
    const bool ok = cairo_surface_status(surface) == CAIRO_STATUS_SUCCESS;
    cairo_surface_destroy(surface);
    return ok ? 0 : 1;
}

// The image is 700 x 100 pixels and the patches cover it completely, so no background has to be
// painted.
int ChartPng(const char* path) {
    cairo_surface_t* surface = cairo_image_surface_create(
        CAIRO_FORMAT_RGB24, static_cast<int>(kPngPatch * kPatches), static_cast<int>(kPngPatch));
    cairo_t* cr = cairo_create(surface);
    DrawChart(cr, 0, 0, kPngPatch);
    cairo_destroy(cr);
    const bool ok = cairo_surface_write_to_png(surface, path) == CAIRO_STATUS_SUCCESS;
    cairo_surface_destroy(surface);
    return ok ? 0 : 1;
}

// Returns a TCP socket bound to the loopback interface but not yet listening; the caller closes
// it. Port 0 lets the system choose a free port, which PortOf then reads back. A failure ends the
// program, so callers get a valid descriptor and need no check.
int Bound(int port) {
    const int fd = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address = {};
    address.sin_family = AF_INET;
    address.sin_port = htons(static_cast<uint16_t>(port));
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (fd < 0 || bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
        std::perror("cupscheck: bind");
        std::exit(1);
    }
    return fd;
}

// Asks the socket itself, since after Bound(0) only the system knows the port. The answer is in
// network byte order, hence ntohs.
int PortOf(int fd) {
    sockaddr_in address = {};
    socklen_t size = sizeof address;
    getsockname(fd, reinterpret_cast<sockaddr*>(&address), &size);
    return ntohs(address.sin_port);
}

// A port of the loopback interface that nothing listens on now.
int FreePort() {
    const int fd = Bound(0);
    std::printf("%d\n", PortOf(fd));
    close(fd);
    return 0;
}

// The plotter: accepts one connection after the other and stores each as DIR/job-N.plt, which
// appears when the connection has closed.
int Listen(const char* portFile, const std::string& folder) {
    const int fd = Bound(0);
    // Listening starts before the port file is written, so whoever finds the file can connect at
    // once. Up to about four connections wait while another is being stored.
    if (listen(fd, 4) != 0) {
        std::perror("cupscheck: listen");
        return 1;
    }
    {
        // The stream is a temporary, destroyed at the end of this statement, so the number is
        // flushed and the file closed before the rename. A script that waits for portFile
        // therefore never reads it half written.
        std::ofstream(std::string(portFile) + ".partial") << PortOf(fd) << "\n";
        std::rename((std::string(portFile) + ".partial").c_str(), portFile);
    }
    // Has no way out: the helper serves until it is killed.
    for (int job = 1;; ++job) {
        const int connection = accept(fd, nullptr, nullptr);
        if (connection < 0) {
            continue;
        }
        const std::string path = folder + "/job-" + std::to_string(job) + ".plt";
        std::ofstream out(path + ".partial", std::ios::binary);
        char buffer[1 << 16];
        ssize_t got = 0;
        // Read gives 0 once the sender has closed its side, and that marks the end of the job; the
        // protocol itself is not looked at.
        while ((got = read(connection, buffer, sizeof buffer)) > 0) {
            out.write(buffer, got);
        }
        close(connection);
        // Closing flushes the stream, so the file is whole before it gets its final name.
        out.close();
        std::rename((path + ".partial").c_str(), path.c_str());
    }
}

// A photograph's stand-in of `width` x `height` pixels: smooth colour gradients with grain.
int Photo(const char* path, int width, int height) {
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_RGB24, width, height);
    cairo_t* cr = cairo_create(surface);
    // The gradient runs from the top left corner to the bottom right one, so the colour changes
    // along rows as well as columns.
    cairo_pattern_t* across = cairo_pattern_create_linear(0, 0, width, height);
    cairo_pattern_add_color_stop_rgb(across, 0, 0.9, 0.2, 0.1);
    cairo_pattern_add_color_stop_rgb(across, 0.5, 0.2, 0.7, 0.3);
    cairo_pattern_add_color_stop_rgb(across, 1, 0.1, 0.2, 0.8);
    cairo_set_source(cr, across);
    cairo_paint(cr);
    cairo_pattern_destroy(across);
    cairo_destroy(cr);
    // Cairo must finish its pending drawing before the pixels are touched directly; the call to
    // mark_dirty below tells it afterwards that they changed.
    cairo_surface_flush(surface);
    // A fixed seed gives the same grain on every run, so measurements on images of one size stay
    // comparable.
    unsigned seed = 1;
    BYTE* bits = cairo_image_surface_get_data(surface);
    const int stride = cairo_image_surface_get_stride(surface);
    for (int y = 0; y < height; ++y) {
        // An RGB24 pixel takes four bytes. The unused fourth one gets grain too, which has no
        // effect on the picture.
        for (int x = 0; x < width * 4; ++x) {
            seed = seed * 1103515245u + 12345u;
            // The top four bits give 0 to 15, so the grain is -8 to 7. The first round makes seed
            // 1103527590, whose top bits are 4: a grain of -4. The high bits are taken because the
            // low ones of such a generator repeat quickly.
            const int grain = static_cast<int>(seed >> 28) - 8;
            BYTE& b = bits[static_cast<size_t>(y) * stride + x];
            // Without the clamp a bright value would wrap to a dark one: 252 + 7 must become 255,
            // not 3.
            b = static_cast<BYTE>(std::clamp(b + grain, 0, 255));
        }
    }
    cairo_surface_mark_dirty(surface);
    const bool ok = cairo_surface_write_to_png(surface, path) == CAIRO_STATUS_SUCCESS;
    cairo_surface_destroy(surface);
    return ok ? 0 : 1;
}

// The CUPS raster of one sheet of WIDTH x LENGTH mm at DPI in RGB, the PNG scaled to fit inside
// margins of MARGIN mm, keeping its proportions, centred, by nearest pixel: what a rasteriser
// gives the filter for that image.
int Raster(const char* png, const char* path, int dpi, double width, double length, double margin) {
    cairo_surface_t* image = cairo_image_surface_create_from_png(png);
    if (cairo_surface_status(image) != CAIRO_STATUS_SUCCESS) {
        std::fprintf(stderr, "cupscheck: cannot read %s\n", png);
        return 1;
    }
    const int iw = cairo_image_surface_get_width(image);
    const int ih = cairo_image_surface_get_height(image);
    const BYTE* bits = cairo_image_surface_get_data(image);
    const int stride = cairo_image_surface_get_stride(image);
    cups_page_header2_t header = {};
    header.HWResolution[0] = header.HWResolution[1] = static_cast<unsigned>(dpi);
    // PageSize is in points, the cups sizes below in dots: 210 mm gives 595 points and, at 360
    // dpi, 2976 dots or 8928 bytes a line.
    header.PageSize[0] = static_cast<unsigned>(std::lround(width / kMillimetresPerInch * 72));
    header.PageSize[1] = static_cast<unsigned>(std::lround(length / kMillimetresPerInch * 72));
    header.cupsWidth = static_cast<unsigned>(std::lround(width / kMillimetresPerInch * dpi));
    header.cupsHeight = static_cast<unsigned>(std::lround(length / kMillimetresPerInch * dpi));
    header.cupsBitsPerColor = 8;
    header.cupsBitsPerPixel = 24;
    header.cupsBytesPerLine = header.cupsWidth * 3;
    header.cupsColorOrder = CUPS_ORDER_CHUNKED;
    header.cupsColorSpace = CUPS_CSPACE_RGB;
    header.NumCopies = 1;
    // The margin in dots, 71 for 5 mm at 360 dpi. The raster still covers the whole sheet; only
    // the image is kept inside the margins.
    const int inset = static_cast<int>(std::lround(margin / kMillimetresPerInch * dpi));
    const SIZEL area = {static_cast<LONG>(header.cupsWidth) - 2 * inset,
                        static_cast<LONG>(header.cupsHeight) - 2 * inset};
    // The rectangle is relative to the area inside the margins, so inset is added again wherever a
    // place on the sheet is meant.
    const RECTL fit = tzhost::FitInto(SIZEL{iw, ih}, area);
    const int fd = open(path, O_WRONLY | O_CREAT | O_TRUNC, 0644);
    cups_raster_t* raster = cupsRasterOpen(fd, CUPS_RASTER_WRITE);
    cupsRasterWriteHeader2(raster, &header);
    std::vector<BYTE> row(header.cupsBytesPerLine);
    for (unsigned y = 0; y < header.cupsHeight; ++y) {
        // The row buffer is reused, so it is whitened first; rows above and below the image, and
        // the sides beside it, stay white.
        std::fill(row.begin(), row.end(), BYTE{255});
        const LONG fy = static_cast<LONG>(y) - inset - fit.top;
        if (fy >= 0 && fy < fit.bottom - fit.top) {
            // Scales by whole-number division, rounding down: with 100 image rows on 400 raster
            // rows, fy 0 to 3 take row 0 and fy 399 takes row 99, so the index stays below ih.
            const BYTE* src = bits + static_cast<size_t>(fy * ih / (fit.bottom - fit.top)) * stride;
            for (LONG fx = 0; fx < fit.right - fit.left; ++fx) {
                const BYTE* p = src + static_cast<size_t>(fx * iw / (fit.right - fit.left)) * 4;
                BYTE* q = row.data() + static_cast<size_t>(inset + fit.left + fx) * 3;
                // Cairo keeps a pixel as a 32-bit word with blue in the lowest byte, which comes
                // first on a little-endian machine; the raster wants red, green, blue.
                q[0] = p[2];
                q[1] = p[1];
                q[2] = p[0];
            }
        }
        // Written for blank rows too, since the header has announced cupsHeight lines.
        cupsRasterWritePixels(raster, row.data(), header.cupsBytesPerLine);
    }
    cupsRasterClose(raster);
    cairo_surface_destroy(image);
    // cupsRasterClose leaves the descriptor open, so it is closed here, after the raster is done
    // with it.
    return close(fd) == 0 ? 0 : 1;
}

// Splits a job at its page markers. With markers at 100 and 900 in 1500 bytes, the pages are bytes
// 100 to 899 and 900 to the end. What precedes the first marker is dropped, and a job without one
// gives no pages.
std::vector<std::string> Pages(const std::string& job) {
    std::vector<std::string> pages;
    for (size_t at = job.find(kPageStart); at != std::string::npos;) {
        const size_t next = job.find(kPageStart, at + 1);
        pages.push_back(job.substr(at, next == std::string::npos ? next : next - at));
        at = next;
    }
    return pages;
}

// The smallest rectangle of dots that holds every ink.
RECTL Inked(const tztest::InkPlanes& planes) {
    // Starts inside out, so the first ink sets all four sides. Without ink right stays below left,
    // which CheckPage takes as an empty page.
    RECTL box = {INT_MAX, INT_MAX, -1, -1};
    for (size_t y = 0; y < planes.rows.size(); ++y) {
        for (const std::vector<uint8_t>& plane : planes.rows[y]) {
            const auto inked = [](uint8_t b) { return b != 0; };
            const auto first = std::find_if(plane.begin(), plane.end(), inked);
            if (first == plane.end()) {
                continue;
            }
            const auto last = std::find_if(plane.rbegin(), plane.rend(), inked);
            const LONG left =
                static_cast<LONG>(first - plane.begin()) * 8 + std::countl_zero(*first);
            // Dots run from the highest bit of a byte to the lowest, and right is exclusive. If
            // byte 2 holds 0x10 and is the only inked one, left is 16 + 3 = 19 and right is 24 - 4
            // = 20, one dot wide.
            const LONG right = static_cast<LONG>(plane.rend() - last) * 8 - std::countr_zero(*last);
            box = {std::min(box.left, left), std::min<LONG>(box.top, static_cast<LONG>(y)),
                   std::max(box.right, right),
                   std::max<LONG>(box.bottom, static_cast<LONG>(y) + 1)};
        }
    }
    return box;
}

// The share of a patch's dots that carry an ink; both ends are allowed values.
struct Range {
    double low, high;
};
// kNone leaves room for a few stray dots. kSome is for the colours in the black patch, which must
// be present but may be anything from a fifth up to full cover.
constexpr Range kNone = {0, 0.03}, kFull = {0.75, 1}, kSome = {0.2, 1};
// Black, cyan, magenta, yellow of each patch.
constexpr Range kInks[kPatches][tztest::kInks] = {
    {kNone, kFull, kNone, kNone}, {kNone, kNone, kFull, kNone}, {kNone, kNone, kNone, kFull},
    {kNone, kNone, kFull, kFull}, {kNone, kFull, kNone, kFull}, {kNone, kFull, kFull, kNone},
    {kFull, kSome, kSome, kSome},
};

// Checks one page: its raster of the paper's printable proportions at one of the plotter's
// resolutions (within 2 %), and the chart's patches in their inks.
int CheckPage(const std::string& page, int number, double width, double length) {
    // Returns the number of failures, reporting each on standard error. It goes on after a wrong
    // size or ink, but stops when the page cannot be decoded or holds no ink, as nothing is left
    // to measure.
    int failures = 0;
    const tztest::InkPlanes planes = tztest::DecodeInkPlanes(page);
    auto fail = [&](const std::string& what) {
        std::fprintf(stderr, "page %d: %s\n", number, what.c_str());
        ++failures;
    };
    if (!planes.error.empty()) {
        fail("the job viewer: " + planes.error);
        return failures;
    }
    // Dots divided by inches gives the resolution the page was printed at: 2880 dots over 203.2
    // mm, or 8 inches, are 360 dpi.
    const double across = static_cast<double>(planes.width) / (width / kMillimetresPerInch);
    const double along = static_cast<double>(planes.rows.size()) / (length / kMillimetresPerInch);
    bool sized = false;
    for (const double dpi : kResolutions) {
        sized = sized || (std::abs(across - dpi) < dpi * kSizeTolerance &&
                          std::abs(along - dpi) < dpi * kSizeTolerance);
    }
    if (!sized) {
        fail("raster of " + std::to_string(planes.width) + " x " +
             std::to_string(planes.rows.size()) + " dots: not " + std::to_string(width) + " x " +
             std::to_string(length) + " mm at the plotter's resolutions");
    }
    const RECTL chart = Inked(planes);
    if (chart.right <= chart.left) {
        fail("no ink");
        return failures;
    }
    // Relies on the outer patches reaching the edges of the inked box. Of a chart 700 dots wide
    // starting at 0, patch 2 begins at 200 and is sampled from 225 to 275; the middle half of the
    // height is used likewise, so blurred or slightly shifted edges do not count.
    const LONG patch = (chart.right - chart.left) / static_cast<LONG>(kPatches);
    const LONG top = chart.top + (chart.bottom - chart.top) / 4;
    const LONG bottom = chart.bottom - (chart.bottom - chart.top) / 4;
    for (size_t i = 0; i < kPatches; ++i) {
        const LONG left = chart.left + static_cast<LONG>(i) * patch;
        const auto share = planes.Share(RECTL{left + patch / 4, top, left + 3 * patch / 4, bottom});
        for (int ink = 0; ink < tztest::kInks; ++ink) {
            const Range& r = kInks[i][ink];
            const double got = share[static_cast<size_t>(ink)];
            if (got < r.low || got > r.high) {
                std::ostringstream what;
                what << PatchName(i) << " patch: " << tztest::kInkNames[ink] << " " << got
                     << ", not within " << r.low << " to " << r.high;
                fail(what.str());
            }
        }
    }
    return failures;
}

// cupscheck check JOB PAGES WIDTH LENGTH: WIDTH and LENGTH the printable size in mm.
int Check(const char* path, int pages, double width, double length) {
    std::ifstream in(path, std::ios::binary);
    const std::string job((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const std::vector<std::string> found = Pages(job);
    // A wrong page count ends the check before any page is decoded. A file that cannot be read
    // comes out as an empty job and so as 0 pages.
    if (static_cast<int>(found.size()) != pages) {
        std::fprintf(stderr, "%s: %zu pages, not %d\n", path, found.size(), pages);
        return 1;
    }
    int failures = 0;
    for (size_t i = 0; i < found.size(); ++i) {
        // Adds up rather than stopping, so one run reports the faults of every page, numbered from
        // 1.
        failures += CheckPage(found[i], static_cast<int>(i) + 1, width, length);
    }
    return failures == 0 ? 0 : 1;
}

constexpr char kUsage[] =
    "usage: cupscheck chart-pdf FILE PAGES | chart-png FILE | free-port |\n"
    "       listen PORT-FILE FOLDER | check JOB PAGES WIDTH LENGTH |\n"
    "       photo FILE WIDTH HEIGHT | raster PNG FILE DPI WIDTH LENGTH MARGIN\n";

} // namespace

// Each command is matched together with its exact number of arguments, so a missing or extra one
// falls through to the usage text. That exit status, 2, tells a wrong call from a failed command,
// which gives 1.
int main(int argc, char** argv) {
    const std::string command = argc > 1 ? argv[1] : "";
    if (command == "chart-pdf" && argc == 4) {
        return ChartPdf(argv[2], std::atoi(argv[3]));
    }
    if (command == "chart-png" && argc == 3) {
        return ChartPng(argv[2]);
    }
    if (command == "free-port" && argc == 2) {
        return FreePort();
    }
    if (command == "listen" && argc == 4) {
        return Listen(argv[2], argv[3]);
    }
    if (command == "check" && argc == 6) {
        return Check(argv[2], std::atoi(argv[3]), std::atof(argv[4]), std::atof(argv[5]));
    }
    if (command == "photo" && argc == 5) {
        return Photo(argv[2], std::atoi(argv[3]), std::atoi(argv[4]));
    }
    if (command == "raster" && argc == 8) {
        return Raster(argv[2], argv[3], std::atoi(argv[4]), std::atof(argv[5]), std::atof(argv[6]),
                      std::atof(argv[7]));
    }
    std::fputs(kUsage, stderr);
    return 2;
}
