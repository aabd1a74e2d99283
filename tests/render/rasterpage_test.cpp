// Host-rasterised pages end to end: the host's scene drawn band by band through the driver's
// drawing calls into the engine's renderers, converted by the band routines and the halftone
// engine, and the job decoded by the job viewer into its black, cyan, magenta and yellow
// planes.
#include "raster_fixture.h"

#include "inkplanes.h"
#include "render/core/palettes.h"
#include "tzhost/bandloop.h"
#include "tzgdi/drawing.h"
#include "tzhost/chart.h"

#include <algorithm>
#include <array>
#include <string>
#include <vector>

namespace {

using namespace tzrender;
using tzrendertest::RasterSetup;
using tztest::InkPlanes;
using tztest::kInkNames;
using tztest::kInks;

constexpr DWORD kRollAcross = 1, kRollAlong = 2, kSheetAcross = 0xFF000001,
                kSheetAlong = 0xFF000002;
constexpr LONG kPatch = 12;

// Where page pixel (x, y) lands in the plotter's rows and columns for each page kind.
POINT PlotterDot(DWORD kind, LONG width, LONG height, LONG x, LONG y) {
    switch (kind) {
    case kRollAlong:
        return {height - 1 - y, x};
    case kSheetAcross:
        return {width - 1 - x, height - 1 - y};
    case kSheetAlong:
        return {y, width - 1 - x};
    default:
        return {x, y};
    }
}

// Share of dots of each ink over a patch of the page, its edges left out.
std::array<double, kInks> Coverage(const InkPlanes& planes, DWORD kind, LONG width, LONG height,
                                   const RECTL& patch) {
    std::array<double, kInks> share = {};
    int dots = 0;
    for (LONG y = patch.top + 2; y < patch.bottom - 2; ++y) {
        for (LONG x = patch.left + 2; x < patch.right - 2; ++x) {
            const POINT at = PlotterDot(kind, width, height, x, y);
            for (int ink = 0; ink < kInks; ++ink) {
                share[static_cast<size_t>(ink)] +=
                    planes.Dot(static_cast<size_t>(at.y), ink, static_cast<size_t>(at.x)) ? 1 : 0;
            }
            ++dots;
        }
    }
    for (double& s : share) {
        s /= dots;
    }
    return share;
}

const tzengine::TransferTables& LinearGrey() {
    static const tzengine::TransferTables tables = enginetest::LinearTables(true);
    return tables;
}
int LinearGreyTables(const uint8_t*, tzengine::TransferTables* tables) {
    *tables = LinearGrey();
    return 0;
}

bool IsGrey(DWORD format) {
    return format == kColourModeMonochrome || format == kColourModeGray;
}

class RasterPageTest : public tzrendertest::RasterFixture {
protected:
    void TearDown() override {
        FreePalette();
        RasterFixture::TearDown();
    }

    void FreePalette() {
        if (palette_ != nullptr) {
            EngDeletePalette(palette_);
            palette_ = nullptr;
        }
    }

    // A raster instance as DrvEnablePDEV leaves it for the setup's surface format: the grey
    // formats with grey tables and a mid threshold, the 8-bit colour format with its channel
    // tables from the standard palette; and the palette GDI gives drawing calls.
    DevData* CreatePage(const RenderSetup& setup, DWORD bandBudget = 0) {
        DevData* dev = CreateRaster(setup, bandBudget);
        const DWORD format = dev->colourMode & 0xFF;
        FreePalette();
        if (format == kColourModeRgb24) {
            palette_ = EngCreatePalette(PAL_RGB, 0, nullptr, 0, 0, 0);
        } else {
            Palette256 entries = format == kColourModeIndexed8 ? kStandardPalette : kGrayRamp;
            palette_ = EngCreatePalette(PAL_INDEXED, 256, entries.data(), 0, 0, 0);
        }
        for (int i = 0; i < 256; ++i) {
            dev->lut[1][i] = RedOf(kStandardPalette[static_cast<size_t>(i)]);
            dev->lut[2][i] = GreenOf(kStandardPalette[static_cast<size_t>(i)]);
            dev->lut[3][i] = BlueOf(kStandardPalette[static_cast<size_t>(i)]);
        }
        dev->blackThreshold = 128;
        if (IsGrey(format)) {
            dev->raster.engine.BuildTables = LinearGreyTables;
        }
        return dev;
    }

    // One page of the scene through the host's band loop; the document ends with it.
    tzhost::BandReport Print(DevData* dev, const tzhost::Scene& scene,
                             const tzhost::BandProgress& progress = {}) {
        EXPECT_TRUE(DrvStartPage(page_));
        const tzhost::DrawingEntries drawing = {DrvBitBlt, DrvStretchBlt, DrvTextOut, DrvStrokePath,
                                                DrvFillPath};
        const tzhost::BandingEntries banding = {DrvStartBanding, DrvNextBand};
        const tzhost::BandReport report = tzhost::PlayBandedPage(
            page_, scene, drawing, banding, palette_,
            SIZEL{dev->writer.transform.printableWidth, dev->writer.transform.printableHeight},
            progress);
        DrvSendPage(page_);
        DrvEndDoc(page_, 0);
        return report;
    }

    // The inks a patch of this colour should take with linear tables: the colour as the surface
    // holds it (the nearest palette entry for indexed surfaces), each ink the complement of its
    // channel; the grey formats black only, thresholded or in proportion.
    std::array<double, kInks> ExpectedInks(DWORD format, const tzhost::Rgb& c) const {
        XLATEOBJ* toSurface = TzGdiCreateRgbXlate(palette_);
        const ULONG pixel =
            XLATEOBJ_iXlate(toSurface, ULONG{c.red} | ULONG{c.green} << 8 | ULONG{c.blue} << 16);
        TzGdiDeleteXlate(toSurface);
        const ULONG held = format == kColourModeRgb24      ? pixel
                           : format == kColourModeIndexed8 ? kStandardPalette[pixel]
                                                           : kGrayRamp[pixel];
        auto ink = [](BYTE channel) { return (255 - channel) / 255.0; };
        if (format == kColourModeMonochrome) {
            return {RedOf(held) < 128 ? 1.0 : 0.0, 0, 0, 0};
        }
        if (format == kColourModeGray) {
            return {ink(RedOf(held)), 0, 0, 0};
        }
        return {0, ink(RedOf(held)), ink(GreenOf(held)), ink(BlueOf(held))};
    }

    HPALETTE palette_ = nullptr;
};

// The chart at twice its size on a page that holds it exactly.
tzhost::Scene ChartPage() {
    tzhost::Scene scene;
    const size_t chart = scene.AddImage(tzhost::TestChart(kPatch / 2));
    scene.Stretch(chart, RECTL{0, 0, kPatch * tzhost::kChartColumns, kPatch * tzhost::kChartRows});
    return scene;
}

RECTL PatchRect(size_t i) {
    const LONG column = static_cast<LONG>(i) % tzhost::kChartColumns;
    const LONG row = static_cast<LONG>(i) / tzhost::kChartColumns;
    return {column * kPatch, row * kPatch, (column + 1) * kPatch, (row + 1) * kPatch};
}

constexpr double kInkTolerance = 0.06;

TEST_F(RasterPageTest, TheChartComesOutInItsInksOnEveryPageKindModeAndDither) {
    struct Case {
        const char* name;
        DWORD kind;
        DWORD colourMode;
    };
    const Case kCases[] = {
        {"roll across, 24-bit, pattern", kRollAcross, 0x101},
        {"roll along, 24-bit, pattern", kRollAlong, 0x101},
        {"sheet across, 24-bit, pattern", kSheetAcross, 0x101},
        {"sheet along, 24-bit, pattern", kSheetAlong, 0x101},
        {"roll across, 24-bit, random", kRollAcross, 0x201},
        {"roll across, 24-bit, photo diffusion", kRollAcross, 0x1001},
        {"sheet along, 24-bit, line diffusion", kSheetAlong, 0x2001},
        {"roll along, 8-bit colour, pattern", kRollAlong, 0x102},
        {"roll across, monochrome, pattern", kRollAcross, 0x110},
        {"sheet across, grayscale, random", kSheetAcross, 0x220},
    };
    const LONG width = kPatch * tzhost::kChartColumns;
    const LONG height = kPatch * tzhost::kChartRows;
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        RenderSetup setup = RasterSetup(width, height, c.kind);
        setup.colourMode = c.colourMode;
        DevData* dev = CreatePage(setup);
        ASSERT_NE(surface_, nullptr);
        const tzhost::BandReport report = Print(dev, ChartPage());
        EXPECT_TRUE(report.complete) << report.error;
        const InkPlanes planes = tztest::DecodeInkPlanes(Written());
        ASSERT_EQ(planes.error, "");
        const bool along = (c.kind & 1) == 0;
        EXPECT_EQ(planes.rows.size(), static_cast<size_t>(along ? width : height));
        for (size_t i = 0; i < tzhost::kChartPatches.size(); ++i) {
            const tzhost::ChartPatch& patch = tzhost::kChartPatches[i];
            const std::array<double, kInks> expected =
                ExpectedInks(c.colourMode & 0xFF, patch.colour);
            const std::array<double, kInks> got =
                Coverage(planes, c.kind, width, height, PatchRect(i));
            for (int ink = 0; ink < kInks; ++ink) {
                EXPECT_NEAR(got[static_cast<size_t>(ink)], expected[static_cast<size_t>(ink)],
                            kInkTolerance)
                    << patch.name << ", " << kInkNames[ink];
            }
        }
        NextJob();
    }
}

TEST_F(RasterPageTest, AWriteFailureInTheMiddleOfThePageEndsItAtOnce) {
    // Bands of 174 rows of 2000 pixels within a megabyte: seven bands for the page.
    DevData* dev = CreatePage(RasterSetup(2000, 1200, kRollAcross), 1);
    ASSERT_NE(surface_, nullptr);
    tzspool::WriteFaults faults;
    faults.byte_limit = 100000;
    ASSERT_TRUE(tzspool::SetWriteFaults(name_, faults));
    // Noise, which packs badly: the page's raster is far more than the spooler takes.
    tzhost::Image noise;
    noise.width = 500;
    noise.height = 300;
    uint32_t seed = 1;
    for (int i = 0; i < noise.width * noise.height * 3; ++i) {
        seed = seed * 1103515245 + 12345;
        noise.rgb.push_back(static_cast<BYTE>(seed >> 16));
    }
    tzhost::Scene scene;
    scene.Stretch(scene.AddImage(std::move(noise)), RECTL{0, 0, 2000, 1200});
    int total = 0;
    const tzhost::BandReport report = Print(dev, scene, [&](int, int bands) { total = bands; });
    EXPECT_TRUE(report.complete) << report.error;
    EXPECT_EQ(total, 7);
    EXPECT_GE(report.bands, 1);
    EXPECT_LT(report.bands, total);
    EXPECT_NE(dev->writer.jobFlags & kWriteFailed, 0u);
    const std::string spooled = Spooled();
    EXPECT_LE(spooled.size(), 100000u);
    EXPECT_EQ(spooled.find("PG;"), std::string::npos);
}

TEST_F(RasterPageTest, ALongRollPageStaysWithinTheBandBudget) {
    // 512 x 20000 grey pixels, ten megabytes, printed in bands of one megabyte: nothing larger
    // may be allocated, and the blocks in use stay the same from band to band.
    constexpr LONG kWidth = 512, kHeight = 20000;
    constexpr SIZE_T kBudget = 1 << 20;
    RenderSetup setup = RasterSetup(kWidth, kHeight, kRollAcross);
    setup.colourMode = 0x110;
    TzControlFailAllocationsAbove(kBudget);
    DevData* dev = CreatePage(setup, 1);
    ASSERT_NE(surface_, nullptr);
    tzhost::Scene scene;
    scene.FillRect(RECTL{0, kHeight - 8, kWidth, kHeight}, tzhost::Rgb{0, 0, 0});
    std::vector<SIZE_T> blocks;
    const tzhost::BandReport report =
        Print(dev, scene, [&](int, int) { blocks.push_back(TzControlLiveBlocks()); });
    TzControlResetAllocationFailures();
    EXPECT_TRUE(report.complete) << report.error;
    EXPECT_EQ(report.bands, 10);
    ASSERT_FALSE(blocks.empty());
    EXPECT_EQ(std::count(blocks.begin(), blocks.end(), blocks.front()),
              static_cast<std::ptrdiff_t>(blocks.size()));
    const InkPlanes planes = tztest::DecodeInkPlanes(Written());
    ASSERT_EQ(planes.error, "");
    ASSERT_EQ(planes.rows.size(), static_cast<size_t>(kHeight));
    EXPECT_TRUE(planes.Dot(kHeight - 1, 0, 0));
    EXPECT_TRUE(planes.Dot(kHeight - 8, 0, kWidth - 1));
    EXPECT_FALSE(planes.Dot(kHeight - 9, 0, kWidth / 2));
}

} // namespace
