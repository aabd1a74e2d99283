/*
 * Tests how a page is cut into bands and turned into the printer's raster. The first test checks
 * the band rectangles alone. The others create a device and its surface through the fixture, and
 * where pages are printed PrintPage plays GDI's part: it starts the page, fills the band bitmap
 * and asks for the next band until the driver reports the end. The spooled job is then decoded
 * back into dots by RasterOf and DotsOf, so a test can say where a page pixel must appear on
 * paper. Memory limits, write failures, aborts and a failing engine are also forced.
 */
#include "raster_fixture.h"

#include "render/core/bandgeometry.h"
#include "render/engine/thresholds.h"
#include "enginefixture.h"
#include "tzgdi/bitmaps.h"
#include "tzplatform/control.h"

#include <string>
#include <tuple>
#include <vector>

namespace {

using namespace tzrender;
using tzrendertest::DevFixture;
using tzrendertest::RasterSetup;
using tzrendertest::VectorSetup;

// Roll pages are banded from the top or left edge, sheet pages from the bottom or right. Across
// cuts the height into bands, along cuts the width.
constexpr DWORD kRollAcross = 1, kRollAlong = 2, kSheetAcross = 0xFF000001,
                kSheetAlong = 0xFF000002;

// The last band is cut at the page's edge, and a joined page starts after its overlap. Rolls
// across go 0, 300, 600, 900 with 100 rows left for the end; joined, they start at 40 and the last
// band has 60 rows.
TEST(BandGeometry, BandsOfEveryPageKind) {
    struct Case {
        const char* name;
        DWORD kind;
        bool continuing;
        std::vector<RECTL> bands;
    };
    // A page of 500 x 1000 pixels in bands of 200 x 300; overlap 40.
    const Case cases[] = {
        {"roll across",
         kRollAcross,
         false,
         {{0, 0, 500, 300}, {0, 300, 500, 600}, {0, 600, 500, 900}, {0, 900, 500, 1000}}},
        {"roll across, joined page",
         kRollAcross,
         true,
         {{0, 40, 500, 340}, {0, 340, 500, 640}, {0, 640, 500, 940}, {0, 940, 500, 1000}}},
        {"roll along",
         kRollAlong,
         false,
         {{0, 0, 200, 1000}, {200, 0, 400, 1000}, {400, 0, 500, 1000}}},
        {"roll along, joined page",
         kRollAlong,
         true,
         {{40, 0, 240, 1000}, {240, 0, 440, 1000}, {440, 0, 500, 1000}}},
        {"sheet across",
         kSheetAcross,
         false,
         {{0, 700, 500, 1000}, {0, 400, 500, 700}, {0, 100, 500, 400}, {0, 0, 500, 100}}},
        {"sheet along",
         kSheetAlong,
         false,
         {{300, 0, 500, 1000}, {100, 0, 300, 1000}, {0, 0, 100, 1000}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const BandPage page = {c.kind, 500, 1000, {200, 300}, c.continuing, 40};
        RECTL band = {};
        // FirstBand sets the step and NextBand uses it, so the same variable has to be passed to
        // both for the whole page.
        LONG step = 0;
        ASSERT_TRUE(FirstBand(page, band, step));
        std::vector<RECTL> bands;
        do {
            // NextBand moves the rectangle before the size is tested. The limit of 10 ends the
            // loop if the bands never do; no case here has more than 4.
            bands.push_back(band);
        } while (NextBand(page, band, step) && bands.size() < 10);
        ASSERT_EQ(bands.size(), c.bands.size());
        for (size_t i = 0; i < bands.size(); ++i) {
            EXPECT_EQ(bands[i].left, c.bands[i].left) << "band " << i;
            EXPECT_EQ(bands[i].top, c.bands[i].top) << "band " << i;
            EXPECT_EQ(bands[i].right, c.bands[i].right) << "band " << i;
            EXPECT_EQ(bands[i].bottom, c.bands[i].bottom) << "band " << i;
        }
    }
    RECTL band = {};
    LONG step = 0;
    // Kind 3 is neither a roll nor a sheet, and FirstBand must refuse it.
    EXPECT_FALSE(FirstBand({3, 500, 1000, {200, 300}, false, 0}, band, step));
}

class BandingTest : public tzrendertest::RasterFixture {
protected:
    // GDI's side of one page: every band the driver asks for is drawn from `pixel` (red,
    // green, blue of page pixel x, y), until the driver says the page is done.
    std::vector<RECTL> PrintPage(DevData* dev, std::vector<uint8_t> (*pixel)(LONG x, LONG y)) {
        std::vector<RECTL> bands;
        EXPECT_TRUE(DrvStartPage(page_));
        POINTL at = {};
        EXPECT_TRUE(DrvStartBanding(page_, &at));
        while (at.x != -1 || at.y != -1) {
            SURFOBJ* band = EngLockSurface(dev->raster.bandBitmap);
            for (LONG y = 0; y < band->sizlBitmap.cy; ++y) {
                for (LONG x = 0; x < band->sizlBitmap.cx; ++x) {
                    // The band's position on the page is added, so the callback works in page
                    // coordinates whichever band is being filled.
                    const LONG px = at.x + x, py = at.y + y;
                    // A band bitmap can reach past the end of the page, as the last one often
                    // does; pixels out there are left alone.
                    if (px < dev->writer.transform.printableWidth &&
                        py < dev->writer.transform.printableHeight) {
                        const std::vector<uint8_t> rgb = pixel(px, py);
                        // The three bytes go in as red, green, blue, the order in which the
                        // callback returns them.
                        std::copy(rgb.begin(), rgb.end(),
                                  static_cast<BYTE*>(band->pvScan0) + y * band->lDelta + 3 * x);
                    }
                }
            }
            // Recorded before DrvNextBand, which moves raster.band on to the next band.
            bands.push_back(dev->raster.band);
            EXPECT_TRUE(DrvNextBand(page_, &at));
            // Stops a driver that never reports the end of the page; the tests then fail on the
            // number of bands instead of hanging.
            if (bands.size() > 100) {
                break;
            }
        }
        DrvSendPage(page_);
        return bands;
    }
};

size_t Count(const std::string& text, const std::string& what) {
    size_t n = 0;
    for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) {
        ++n;
    }
    return n;
}

// The engine's raster of the job, from its raster start to the page end's "\e%0B".
enginetest::Decoded RasterOf(const std::string& job, size_t rowBytes) {
    // The first raster start and the last page end are taken, so the rasters of pages joined in
    // one job are decoded as a whole.
    const size_t start = job.find("\x1b*r1A");
    const size_t end = job.rfind("\x1b%0BPG;");
    // A missing or misplaced marker would make the length below wrap around. The error text is
    // returned instead, for the caller to check.
    if (start == std::string::npos || end == std::string::npos || end < start) {
        enginetest::Decoded d;
        d.error = "no raster";
        return d;
    }
    return enginetest::DecodeRaster(job.substr(start, end - start), 4, rowBytes);
}

// A band takes as many whole rows or columns as fit in the budget at 3 bytes per pixel. Across,
// 20971520 / (10000 * 3) gives 699 rows; along, 20971520 / (20000 * 3) gives 349 columns. Planes
// hold half of that, rounded up: 350 and 175.
TEST_F(BandingTest, BandSizesFromTheBandMemoryBudget) {
    struct Case {
        DWORD kind;
        SIZEL band;
        LONG planeRows;
        LONG planeWidth;
    };
    // 10000 x 20000 pixels at 24 bits, the default budget of 20 MB.
    const Case cases[] = {{kRollAcross, {10000, 699}, 350, 10000},
                          {kRollAlong, {349, 20000}, 175, 20000}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        DevData* dev = CreateRaster(RasterSetup(10000, 20000, c.kind));
        ASSERT_NE(surface_, nullptr);
        EXPECT_EQ(dev->bandBudget, 20u);
        TzGdiSurface info = {};
        ASSERT_TRUE(TzGdiSurfaceInfo(surface_, &info));
        EXPECT_EQ(info.size.cx, c.band.cx);
        EXPECT_EQ(info.size.cy, c.band.cy);
        EXPECT_EQ(info.format, static_cast<ULONG>(BMF_24BPP));
        EXPECT_EQ(info.type, static_cast<ULONG>(STYPE_BITMAP));
        EXPECT_EQ(info.hooks, 0xFBu);
        EXPECT_TRUE(TzGdiIsBandingSurface(surface_));
        // The page surface's row step is exactly 3 bytes per pixel, without padding: 349 * 3 =
        // 1047 for the page along the roll.
        EXPECT_EQ(page_->lDelta, c.band.cx * 3);
        EXPECT_EQ(dev->raster.planeRows, c.planeRows);
        EXPECT_EQ(dev->raster.planeStride, c.planeWidth);
        EXPECT_NE(dev->raster.planes[2], nullptr);
        EXPECT_EQ(dev->raster.outCapacity, 0x20000u);
        EXPECT_GT(dev->raster.workSize, 0);
        // Along the roll the page's columns become the engine's rows, so its last row follows from
        // the width of 10000.
        EXPECT_EQ(dev->raster.engine.PageRect.endRow, c.kind == kRollAcross ? 20000 : 10000);
        DrvDisableSurface(reinterpret_cast<DHPDEV>(dev));
        EXPECT_FALSE(TzGdiSurfaceInfo(surface_, &info));
        EXPECT_EQ(dev->raster.workArea, nullptr);
        Destroy();
    }
}

TEST_F(BandingTest, RefusedAllocationsShrinkTheBandThenThePlanesThenTheBuffer) {
    // The bitmap of 1000 x 1000 x 3 bytes is refused above 1 000 000 bytes: 1000 rows become
    // 800, 640, 512, 409 and 327.
    TzControlFailAllocationsAbove(1000000);
    DevData* dev = CreateRaster(RasterSetup(1000, 1000, kRollAcross));
    ASSERT_NE(surface_, nullptr);
    // At 409 rows the bitmap would take 1227000 bytes and is still refused; 327 rows take 981000
    // and fit. The planes then get half, rounded up.
    EXPECT_EQ(page_->sizlBitmap.cy, 327);
    EXPECT_EQ(dev->raster.planeRows, 164);
    Destroy();
    TzControlResetAllocationFailures();

    // Allocations: spool buffer, band bitmap, then the first plane, refused once, and then
    // the three planes again and the engine's output buffer, refused once as well.
    for (const auto& [nth, rows, capacity] :
         {std::tuple{3u, 250, 0x20000u}, std::tuple{6u, 500, 0x10000u}}) {
        SCOPED_TRACE(nth);
        RenderSetup setup = RasterSetup(100, 1000, kRollAcross);
        // The device is created first and the failure armed afterwards, so that the count starts
        // with the allocations of DrvEnableSurface.
        DevData* made = Create(setup);
        TzControlFailAllocation(nth);
        HSURF surface = DrvEnableSurface(reinterpret_cast<DHPDEV>(made));
        ASSERT_NE(surface, nullptr);
        // Call 3 is the first plane, so the planes shrink from 500 rows to 250. Call 6 is the
        // output buffer, after three planes that were granted, so the rows stay at 500 and the
        // buffer is halved to 0x10000.
        EXPECT_EQ(made->raster.planeRows, rows);
        EXPECT_EQ(made->raster.outCapacity, capacity);
        Destroy();
    }
}

TEST_F(BandingTest, NoSurfaceWhenNothingFits) {
    struct Case {
        const char* name;
        LONG width;
        LONG height;
        SIZE_T failAbove;
    };
    // One row of 100 pixels needs 300 bytes, so below a limit of 200 no band height fits. A limit
    // of 40000 lets the full bitmap of 30000 bytes through, and a later allocation has to fail.
    const Case cases[] = {{"no width", 0, 100, 0},
                          {"no height", 100, 0, 0},
                          {"no band bitmap", 100, 100, 200},
                          {"no work area", 100, 100, 40000}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        DevData* dev = Create(RasterSetup(c.width, c.height, kRollAcross));
        TzControlFailAllocationsAbove(c.failAbove);
        // Counted after the device exists, so the comparison below shows that DrvEnableSurface
        // gave back every block it took before failing.
        const SIZE_T blocks = TzControlLiveBlocks();
        EXPECT_EQ(DrvEnableSurface(reinterpret_cast<DHPDEV>(dev)), nullptr);
        TzControlResetAllocationFailures();
        EXPECT_EQ(dev->writer.spool.buffer, nullptr);
        EXPECT_EQ(dev->raster.bandBitmap, nullptr);
        EXPECT_EQ(TzControlLiveBlocks(), blocks);
        EXPECT_EQ(TzGdiLiveObjects(), 0u);
        Destroy();
    }
}

// White, with a cyan, a magenta and a yellow pixel in three corners of a 6 x 4 page.
std::vector<uint8_t> Corners(LONG x, LONG y) {
    if (x == 0 && y == 0) {
        return {0, 255, 255};
    }
    if (x == 5 && y == 0) {
        return {255, 0, 255};
    }
    if (x == 0 && y == 3) {
        return {255, 255, 0};
    }
    return {255, 255, 255};
}

struct Dot {
    int row;
    int column;
    int plane; // 0 black, 1 cyan, 2 magenta, 3 yellow
    bool operator==(const Dot&) const = default;
};

std::vector<Dot> DotsOf(const enginetest::Decoded& d, int columns) {
    std::vector<Dot> dots;
    for (size_t r = 0; r < d.rows.size(); ++r) {
        // Planes are visited before columns, so within a row a cyan dot in column 3 comes before a
        // yellow one in column 0. The expected lists have to keep this order.
        for (int p = 0; p < 4; ++p) {
            for (int c = 0; c < columns; ++c) {
                if (enginetest::Dot(d.rows[r][p], c)) {
                    dots.push_back({static_cast<int>(r), c, p});
                }
            }
        }
    }
    return dots;
}

// The decoded row and column for page pixel x, y are y, x on a roll across; x, 3 - y on a roll
// along; 3 - y, 5 - x on a sheet across; and 5 - x, y on a sheet along. Mirroring turns only the
// column round. So cyan from (0, 0) lands at row 3, column 5 on a sheet across, and at row 3,
// column 0 when mirrored.
TEST_F(BandingTest, EveryPageKindPrintsTheCornersWhereTheyBelong) {
    struct Case {
        DWORD kind;
        bool mirrored;
        int rows;
        int columns;
        std::vector<Dot> dots; // in decoded order: row by row, planes K, C, M, Y
    };
    // The page: cyan at (0, 0), magenta at (5, 0), yellow at (0, 3).
    const Case cases[] = {
        {kRollAcross, false, 4, 6, {{0, 0, 1}, {0, 5, 2}, {3, 0, 3}}},
        {kRollAcross, true, 4, 6, {{0, 5, 1}, {0, 0, 2}, {3, 5, 3}}},
        {kRollAlong, false, 6, 4, {{0, 3, 1}, {0, 0, 3}, {5, 3, 2}}},
        {kRollAlong, true, 6, 4, {{0, 0, 1}, {0, 3, 3}, {5, 0, 2}}},
        {kSheetAcross, false, 4, 6, {{0, 5, 3}, {3, 5, 1}, {3, 0, 2}}},
        {kSheetAcross, true, 4, 6, {{0, 0, 3}, {3, 0, 1}, {3, 5, 2}}},
        {kSheetAlong, false, 6, 4, {{0, 0, 2}, {5, 0, 1}, {5, 3, 3}}},
        {kSheetAlong, true, 6, 4, {{0, 3, 2}, {5, 3, 1}, {5, 0, 3}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.kind) + (c.mirrored ? " mirrored" : ""));
        RenderSetup setup = RasterSetup(6, 4, c.kind);
        // The two values differ in bit 0x04 alone, which turns mirroring on.
        setup.outputMethod = c.mirrored ? 0x85 : 0x81;
        DevData* dev = CreateRaster(setup);
        ASSERT_NE(surface_, nullptr);
        // The small page fits in one band, so positions do not depend on where bands meet.
        EXPECT_EQ(PrintPage(dev, Corners).size(), 1u);
        DrvEndDoc(page_, 0);
        const enginetest::Decoded d = RasterOf(Written(), 4);
        ASSERT_EQ(d.error, "");
        EXPECT_TRUE(d.ended);
        ASSERT_EQ(d.rows.size(), static_cast<size_t>(c.rows));
        EXPECT_EQ(DotsOf(d, c.columns), c.dots);
        NextJob();
    }
}

} // namespace

namespace {

// GDI draws the page once for each copy: the driver starts the bands again instead of ending the
// page, so three copies of a one-band page make three bands. Each copy has its own raster start
// and page end.
TEST_F(BandingTest, CopiesRepeatTheBandsWithAPageEndEach) {
    RenderSetup setup = RasterSetup(6, 4, kRollAcross);
    setup.copies = 3;
    DevData* dev = CreateRaster(setup);
    ASSERT_NE(surface_, nullptr);
    EXPECT_EQ(PrintPage(dev, Corners).size(), 3u);
    DrvEndDoc(page_, 0);
    const std::string job = Written();
    EXPECT_EQ(Count(job, "\aKesto_PM;*ID105;"), 3u);
    EXPECT_EQ(Count(job, "\x1b*r1A"), 3u);
    EXPECT_EQ(Count(job, "\x1b*rC\x1b*rC\x1b%0BPG;"), 3u);
}

// The engine's scale on each axis follows the resolution index (one axis twice the other) and
// the device-to-GDI ratio; the page grows with it.
TEST_F(BandingTest, TheEnginesScaleFollowsTheResolutionIndex) {
    struct Case {
        SHORT index;
        LONG deviceResolution; // GDI at 254
        int16_t scaleX, scaleY;
    };
    // Indexes repeat in groups of four: both axes at 100, then X doubled, then Y doubled twice.
    // The resolution ratio multiplies this, so index 5 at 508 gives X 100 * 2 * 508 / 254 = 400
    // and Y 200.
    const Case cases[] = {{0, 254, 100, 100},  {1, 254, 200, 100},  {2, 254, 100, 200},
                          {3, 254, 100, 200},  {4, 254, 100, 100},  {5, 254, 200, 100},
                          {6, 254, 100, 200},  {7, 254, 100, 200},  {8, 254, 100, 100},
                          {9, 254, 200, 100},  {10, 254, 100, 200}, {11, 254, 100, 200},
                          {12, 254, 100, 100}, {0, 508, 200, 200},  {5, 508, 400, 200}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "index " << c.index << " at " << c.deviceResolution);
        RenderSetup setup = RasterSetup(40, 20, kRollAcross);
        setup.resolutionIndex = c.index;
        setup.deviceResolution = c.deviceResolution;
        DevData* dev = CreateRaster(setup);
        ASSERT_NE(surface_, nullptr);
        const tzengine::HalftoneContext& engine = dev->raster.engine;
        EXPECT_EQ(engine.ScaleX, c.scaleX);
        EXPECT_EQ(engine.ScaleY, c.scaleY);
        // The engine's page is measured after scaling: at 400 by 200 the 40 x 20 page becomes 160
        // columns and 40 rows.
        EXPECT_EQ(engine.PageRect.endRow, 20 * c.scaleY / 100);
        EXPECT_EQ(engine.PageRect.endColumn, 40 * c.scaleX / 100);
        DrvDisableSurface(reinterpret_cast<DHPDEV>(dev));
        Destroy();
    }
}

// Random dither hands the engine the 128 x 128 matrix it thresholds with; error diffusion
// needs none.
TEST_F(BandingTest, TheDitherChoosesTheEnginesMatrix) {
    struct Case {
        const char* name;
        DWORD dither;
        const uint8_t* matrix;
        int16_t size;
    };
    const Case cases[] = {
        {"random", 0x200, tzengine::kStochasticThresholds, tzengine::kStochasticSide},
        {"lines", 0x000, nullptr, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RenderSetup setup = RasterSetup(40, 20, kRollAcross);
        // Bit 0x200 selects the random dither; the low bit is the same in both cases.
        setup.colourMode = 0x001 | c.dither;
        DevData* dev = CreateRaster(setup);
        ASSERT_NE(surface_, nullptr);
        // Compares addresses, not contents: the engine has to point at the shared table itself.
        // Without a matrix the size must be 0 as well.
        EXPECT_EQ(dev->raster.engine.Matrix, c.matrix);
        EXPECT_EQ(dev->raster.engine.MatrixSize, c.size);
        DrvDisableSurface(reinterpret_cast<DHPDEV>(dev));
        Destroy();
    }
}

// The first page prints rows 0 to 3. The second leaves out its first two and adds rows 2 and 3 as
// raster rows 4 and 5, so its yellow pixel at y = 3 comes out in row 5 and the raster has 6 rows.
TEST_F(BandingTest, AJoinedPageSkipsItsOverlapAndTheRasterStaysOpen) {
    RenderSetup setup = RasterSetup(6, 4, kRollAcross);
    // The top bit is what joins the pages; the rest is the method used for an ordinary page.
    setup.outputMethod = 0x80000081;
    setup.autoConnectGap = 2; // pixels at 254 dots per inch
    setup.copies = 3;         // joined pages are not repeated
    DevData* dev = CreateRaster(setup);
    ASSERT_NE(surface_, nullptr);
    const std::vector<RECTL> first = PrintPage(dev, Corners);
    const std::vector<RECTL> second = PrintPage(dev, Corners);
    // With three copies asked for, one band per page shows that the copy count was ignored.
    ASSERT_EQ(first.size(), 1u);
    ASSERT_EQ(second.size(), 1u);
    EXPECT_EQ(first[0].top, 0);
    EXPECT_EQ(second[0].top, 2);
    EXPECT_EQ(second[0].bottom, 4);
    EXPECT_EQ(dev->origin.y, 4);
    EXPECT_EQ(dev->farCorner.y, 6);
    EXPECT_TRUE(DrvEndDoc(page_, 0));
    const std::string job = Written();
    EXPECT_EQ(Count(job, "\x1b*r1A"), 1u);
    // The single page end comes from DrvEndDoc. One between the pages would close the raster they
    // share.
    EXPECT_EQ(Count(job, "PG;"), 1u);
    // The document's end closes the engine's open raster, then the framing's.
    const std::string end = "\x1b*rC\x1b*rC\x1b%0BPG;";
    ASSERT_GE(job.size(), end.size());
    EXPECT_EQ(job.substr(job.size() - end.size()), end);
    const enginetest::Decoded d = RasterOf(job, 4);
    ASSERT_EQ(d.error, "");
    ASSERT_EQ(d.rows.size(), 6u);
    // The second page's cyan and magenta lie in the overlap; its yellow follows the first's.
    EXPECT_EQ(DotsOf(d, 6), (std::vector<Dot>{{0, 0, 1}, {0, 5, 2}, {3, 0, 3}, {5, 0, 3}}));
}

// Neighbouring pixels differ in colour, which leaves little for the row compression to save and
// makes the job long enough to reach the write limit below.
std::vector<uint8_t> Noise(LONG x, LONG y) {
    const auto v = static_cast<uint8_t>((x * 37 + y * 91 + (x * y) % 13) % 256);
    return {v, static_cast<uint8_t>(255 - v), static_cast<uint8_t>(v * 7)};
}

// A failed write ends the page early but leaves the closing calls harmless: DrvEndDoc still
// succeeds, no page end is written, and a new page is refused.
TEST_F(BandingTest, AWriteFailureInThePageEndsItAndNothingFollows) {
    DevData* dev = CreateRaster(RasterSetup(2000, 300, kRollAcross));
    ASSERT_NE(surface_, nullptr);
    tzspool::WriteFaults faults;
    faults.byte_limit = 100000;
    ASSERT_TRUE(tzspool::SetWriteFaults(name_, faults));
    EXPECT_EQ(PrintPage(dev, Noise).size(), 1u);
    EXPECT_NE(dev->writer.jobFlags & kWriteFailed, 0u);
    EXPECT_TRUE(DrvEndDoc(page_, 0));
    const std::string spooled = Spooled();
    EXPECT_LE(spooled.size(), 100000u);
    // More than 65536 bytes arrived, so the failure struck in the middle of the raster and not at
    // the first write.
    EXPECT_GT(spooled.size(), 0x10000u);
    EXPECT_EQ(spooled.find("PG;"), std::string::npos);
    EXPECT_FALSE(DrvStartPage(page_));
}

TEST_F(BandingTest, AnAbortedPageEndsBeforeItsFirstBand) {
    DevData* dev = CreateRaster(RasterSetup(6, 4, kRollAcross));
    ASSERT_NE(surface_, nullptr);
    ASSERT_TRUE(DrvStartPage(page_));
    POINTL at = {};
    ASSERT_TRUE(DrvStartBanding(page_, &at));
    EXPECT_EQ(at.x, 0);
    EXPECT_EQ(at.y, 0);
    // The abort falls between starting the bands and finishing the first one. DrvNextBand still
    // returns TRUE, because an abort is not an error, and reports the end of the page.
    TzGdiAbortDevice(device_);
    EXPECT_TRUE(DrvNextBand(page_, &at));
    EXPECT_EQ(at.x, -1);
    EXPECT_EQ(at.y, -1);
    // Nothing at all was spooled, so starting the page and the bands does not write by itself.
    EXPECT_EQ(Written(), "");
    (void)dev;
}

TEST_F(BandingTest, AFailedBandIsReported) {
    DevData* dev = CreateRaster(RasterSetup(6, 4, kRollAcross));
    ASSERT_NE(surface_, nullptr);
    // Puts in a table builder that always fails, to make the engine fail in a way no page content
    // would.
    dev->raster.engine.BuildTables = [](const uint8_t*, tzengine::TransferTables*) { return -1; };
    ASSERT_TRUE(DrvStartPage(page_));
    POINTL at = {};
    ASSERT_TRUE(DrvStartBanding(page_, &at));
    // The band is rendered when the next one is asked for, so the error appears here and not in
    // DrvStartBanding. The position is set to the end mark too, so a loop that looks only at it
    // also stops.
    EXPECT_FALSE(DrvNextBand(page_, &at));
    EXPECT_EQ(at.x, -1);
}

} // namespace
