// Small hand-written jobs drawn by the preview and checked at a few pixels.
#include <gtest/gtest.h>

#include <cairo.h>
#include <fontconfig/fontconfig.h>
#include <sys/resource.h>

#include <array>
#include <random>
#include <string>
#include <vector>

#include "decode_error.h"
#include "job_bytes.h"
#include "preview.h"

namespace {

using namespace std::literals;
using tzjobview::Canvas;

constexpr uint32_t kWhite = 0xFFFFFF, kBlack = 0x000000, kRed = 0xFF0000, kGreen = 0x00FF00,
                   kBlue = 0x0000FF, kCyan = 0x00FFFF, kMagenta = 0xFF00FF, kYellow = 0xFFFF00;

// One PE number: 7-bit groups of five bits, least significant first.
std::string Pe(long value) {
    unsigned long code = value < 0 ? 2 * static_cast<unsigned long>(-value) + 1
                                   : 2 * static_cast<unsigned long>(value);
    std::string text;
    for (; code >= 32; code >>= 5) {
        text += static_cast<char>(63 + (code & 31));
    }
    return text + static_cast<char>(95 + code);
}
std::string MoveTo(long x, long y) {
    return ";PE7<=" + Pe(x) + Pe(y) + ";";
}
std::string DrawBy(long x, long y) {
    return ";PE7" + Pe(x) + Pe(y) + ";";
}

// A vector page of the given size in plotter units (1016 per inch) along X (the feed) and
// along Y (across it); the driver writes PS across, then along.
std::string VectorPage(long along, long across, const std::string& drawing) {
    return "\x1b%-1BBP;DF;PS" + std::to_string(across) + "," + std::to_string(along) +
           ";IP;SC;IW;MC0;TR0;WU0;NP256;PP0;" + drawing + ";PG;";
}

std::unique_ptr<Canvas> Render(const std::string& job, double dpi = 50, int page = 1) {
    tzjobview::PreviewOptions options;
    options.dpi = dpi;
    options.page = page;
    return tzjobview::RenderPage(jobview_test::Bytes(job), options);
}

uint32_t At(Canvas& canvas, int row, int column) {
    return canvas.Row(row)[column] & 0xFFFFFF;
}

struct Probe {
    int row, column;
    uint32_t colour;
};

void ExpectPixels(Canvas& canvas, const std::vector<Probe>& probes) {
    for (const Probe& p : probes) {
        EXPECT_EQ(At(canvas, p.row, p.column), p.colour)
            << "at row " << p.row << ", column " << p.column;
    }
}

// Within a few levels on each channel: the edges of curves and dots are smoothed.
void ExpectPixelsNear(Canvas& canvas, const std::vector<Probe>& probes) {
    constexpr int kLevels = 16;
    for (const Probe& p : probes) {
        const uint32_t pixel = At(canvas, p.row, p.column);
        for (int shift : {16, 8, 0}) {
            EXPECT_NEAR(static_cast<int>(pixel >> shift & 0xFF),
                        static_cast<int>(p.colour >> shift & 0xFF), kLevels)
                << "at row " << p.row << ", column " << p.column;
        }
    }
}

// Cairo and fontconfig keep fonts until told to let go; the leak check at exit would take them
// for leaks.
class ReleaseFonts : public ::testing::Environment {
public:
    void TearDown() override {
        cairo_debug_reset_static_data();
        FcFini();
    }
};
const auto* const kReleaseFonts = ::testing::AddGlobalTestEnvironment(new ReleaseFonts);

TEST(Preview, PenLine) {
    const auto canvas =
        Render(VectorPage(2032, 2032, "PW2;PC1,255,0,0;SP1" + MoveTo(1016, 508) + DrawBy(0, 1016)));
    ASSERT_EQ(canvas->width(), 100);
    ASSERT_EQ(canvas->height(), 100);
    ExpectPixels(*canvas, {{50, 26, kRed},
                           {50, 50, kRed},
                           {50, 74, kRed},
                           {50, 80, kWhite},
                           {50, 20, kWhite},
                           {45, 50, kWhite},
                           {55, 50, kWhite}});
}

TEST(Preview, ThinLineIsOnePixelBlendedWithThePaper) {
    // A line thinner than a pixel is drawn a pixel wide; centred on a pixel edge, it covers
    // half of each neighbour, over white.
    const auto canvas = Render(
        VectorPage(2032, 2032, "PW0.1;PC1,255,0,0;SP1" + MoveTo(1016, 508) + DrawBy(0, 1016)));
    for (int row : {49, 50}) {
        const uint32_t pixel = At(*canvas, row, 50);
        EXPECT_EQ(pixel >> 16, 255u) << row;
        EXPECT_NEAR(static_cast<int>(pixel >> 8 & 0xFF), 128, 16) << row;
    }
    EXPECT_EQ(At(*canvas, 48, 50), kWhite);
}

TEST(Preview, DashedLine) {
    // One-inch pattern of equal dash and gap: 25 pixels each at 50 dpi.
    const auto canvas = Render(
        VectorPage(1016, 2032, "PW1;SP1;UL8,50,50;LT8,25.4,1" + MoveTo(508, 0) + DrawBy(0, 2032)));
    ExpectPixels(*canvas, {{25, 10, kBlack}, {25, 35, kWhite}, {25, 60, kBlack}, {25, 85, kWhite}});
}

struct ShapeCase {
    const char* name;
    std::string drawing;
    std::vector<Probe> probes;
};

TEST(Preview, ShapesAndLineTypes) {
    // A page of 2032 units each way at 50 dpi: a pixel is 20.32 units, the centre is at pixel
    // (50, 50); rows follow X, columns Y. Pen 1 is 1 mm (about 2 pixels) wide.
    const std::string pen = "PW1;SP1";
    const std::vector<Probe> halfCircle = {{75, 50, kBlack}, {25, 50, kWhite}, {60, 60, kWhite}};
    const ShapeCase cases[] = {
        {"fill rectangle absolute",
         "PC1,255,0,0;SP1;FT1" + MoveTo(508, 508) + ";RA1524,1016",
         {{50, 37, kRed}, {50, 60, kWhite}, {20, 37, kWhite}}},
        {"edge rectangle absolute",
         pen + MoveTo(508, 508) + ";EA1524,1524",
         {{25, 50, kBlack}, {75, 50, kBlack}, {50, 25, kBlack}, {50, 50, kWhite}}},
        {"edge rectangle relative",
         pen + MoveTo(508, 508) + ";ER1016,1016",
         {{25, 50, kBlack}, {75, 50, kBlack}, {50, 75, kBlack}, {50, 50, kWhite}}},
        {"circle",
         pen + MoveTo(1016, 1016) + ";CI508",
         {{50, 75, kBlack}, {25, 50, kBlack}, {50, 25, kBlack}, {50, 50, kWhite}}},
        {"fill wedge from X towards Y",
         "PC1,0,0,255;SP1;FT1" + MoveTo(1016, 1016) + ";WG762,0,90",
         {{65, 65, kBlue}, {35, 65, kWhite}, {65, 35, kWhite}, {35, 35, kWhite}}},
        {"edge wedge",
         pen + MoveTo(1016, 1016) + ";EW762,0,90",
         {{65, 65, kWhite}, {60, 50, kBlack}, {50, 60, kBlack}, {40, 50, kWhite}}},
        {"arc absolute", pen + MoveTo(1016, 508) + ";PD;AA1016,1016,180;PU", halfCircle},
        {"arc relative", pen + MoveTo(1016, 508) + ";PD;AR0,508,180;PU", halfCircle},
        {"three-point arc", pen + MoveTo(1016, 508) + ";PD;AT1524,1016,1016,1524;PU", halfCircle},
        {"three points on a line: a straight line",
         pen + MoveTo(1016, 508) + ";PD;AT1016,1016,1016,1524;PU",
         {{50, 60, kBlack}, {60, 50, kWhite}, {40, 50, kWhite}}},
        {"Bezier absolute",
         pen + MoveTo(508, 508) + ";PD;BZ508,1524,1524,1524,1524,508;PU",
         {{50, 62, kBlack}, {50, 50, kWhite}, {50, 70, kWhite}}},
        {"Bezier relative",
         pen + MoveTo(508, 508) + ";PD;BR0,1016,1016,1016,1016,0;PU",
         {{50, 62, kBlack}, {50, 50, kWhite}, {50, 70, kWhite}}},
        {"dotted line: a dot at the start of every inch",
         pen + ";LT1,25.4,1" + MoveTo(1016, 0) + DrawBy(0, 2032),
         {{50, 0, kBlack}, {50, 51, kBlack}, {50, 25, kWhite}, {50, 75, kWhite}}},
        {"adaptive dashes: one pattern stretched over 1.4 inches",
         pen + ";LT-2,25.4,1" + MoveTo(1016, 0) + DrawBy(0, 1422),
         {{50, 30, kBlack}, {50, 40, kWhite}, {50, 60, kWhite}}},
        {"line type 0: dots at the points",
         pen + ";LT0" + MoveTo(1016, 0) + DrawBy(0, 1016) + DrawBy(0, 1016),
         {{50, 50, kBlack}, {50, 25, kWhite}, {50, 75, kWhite}}},
        {"rotated frame: X along the page's Y, Y against the page's X",
         "RO90;" + pen + ";PU508,254;PD1016,254;PU",
         {{87, 37, kBlack}, {37, 12, kWhite}}},
    };
    for (const ShapeCase& c : cases) {
        SCOPED_TRACE(c.name);
        const auto canvas = Render(VectorPage(2032, 2032, c.drawing));
        ExpectPixelsNear(*canvas, c.probes);
    }
}

struct PolygonCase {
    const char* name;
    const char* fill;
    uint32_t hole;
};

TEST(Preview, FilledPolygonWithEitherRule) {
    // Two squares drawn the same way round, the second inside the first.
    const std::string polygon = ";PM0" + MoveTo(254, 254) + DrawBy(1524, 0) + DrawBy(0, 1524) +
                                DrawBy(-1524, 0) + DrawBy(0, -1524) + ";PM1" + MoveTo(762, 762) +
                                DrawBy(508, 0) + DrawBy(0, 508) + DrawBy(-508, 0) +
                                DrawBy(0, -508) + ";PM2";
    const PolygonCase cases[] = {{"even-odd", ";FP", kWhite}, {"winding", ";FP1", kBlue}};
    for (const PolygonCase& c : cases) {
        SCOPED_TRACE(c.name);
        const auto canvas =
            Render(VectorPage(2032, 2032, "PC1,0,0,255;SP1;FT1" + polygon + c.fill));
        ExpectPixels(*canvas, {{20, 20, kBlue},
                               {80, 80, kBlue},
                               {50, 50, c.hole},
                               {5, 50, kWhite},
                               {50, 95, kWhite}});
    }
}

TEST(Preview, EdgedPolygonDrawsOnlyItsEdges) {
    const auto canvas =
        Render(VectorPage(2032, 2032,
                          "PW2;PC2,255,0,0;SP2;PM0" + MoveTo(508, 508) + DrawBy(1016, 0) +
                              DrawBy(0, 1016) + DrawBy(-1016, 0) + ";PM2;EP"));
    ExpectPixels(
        *canvas,
        {{25, 50, kRed}, {75, 50, kRed}, {50, 25, kRed}, {50, 75, kRed}, {50, 50, kWhite}});
}

struct HatchCase {
    const char* name;
    const char* fillType;
    uint32_t onRowLine, onColumnLine, between;
};

TEST(Preview, HatchAndCrossHatch) {
    // Lines every 254 units (12.5 pixels) through the origin, two pixels wide.
    const HatchCase cases[] = {
        {"hatch along X", "FT3,254,0", kWhite, kBlack, kWhite},
        {"hatch along Y", "FT3,254,90", kBlack, kWhite, kWhite},
        {"cross-hatch", "FT4,254,0", kBlack, kBlack, kWhite},
    };
    for (const HatchCase& c : cases) {
        SCOPED_TRACE(c.name);
        const auto canvas = Render(VectorPage(
            2032, 2032, std::string("PW1;SP1;") + c.fillType + MoveTo(0, 0) + ";RR2032,2032"));
        ExpectPixels(*canvas,
                     {{37, 44, c.onRowLine}, {44, 37, c.onColumnLine}, {44, 44, c.between}});
    }
}

TEST(Preview, HatchLinesThinnerThanAPixelTakeTheInkTheyCover) {
    const auto canvas =
        Render(VectorPage(2032, 2032, "PW0.1;SP1;FT3,254,90" + MoveTo(0, 0) + ";RR2032,2032"));
    const uint32_t onLine = At(*canvas, 37, 44);
    EXPECT_NE(onLine, kBlack);
    EXPECT_NE(onLine, kWhite);
    EXPECT_EQ(At(*canvas, 44, 44), kWhite);
}

TEST(Preview, RasterFillPatternAndTransparentWhite) {
    // A 2 x 2 pattern of one-dot cells at 300 dpi: columns along X (picture rows), rows
    // against Y (picture columns).
    const std::string pattern = "PC2,255,0,0;PC3,0,0,255;RF1,2,2,2,3,3,2;FT11,1";
    auto canvas = Render(VectorPage(254, 254, pattern + MoveTo(0, 0) + ";RR254,254"), 300);
    ExpectPixels(*canvas, {{0, 0, kBlue},
                           {0, 1, kRed},
                           {1, 0, kRed},
                           {1, 1, kBlue},
                           {40, 40, kBlue},
                           {41, 40, kRed}});
    canvas = Render(VectorPage(254, 254,
                               "PC4,0,255,0;SP4;FT1" + MoveTo(0, 0) + ";RR254,254;TR1;" + pattern +
                                   ";PC3,255,255,255;RR254,254"),
                    300);
    ExpectPixels(*canvas, {{0, 0, kGreen}, {0, 1, kRed}, {1, 0, kRed}, {1, 1, kGreen}});
}

struct MergeCase {
    int rop;
    uint32_t overlap, greenOnly;
};

TEST(Preview, MergeControl) {
    // Red over the first two thirds, then green with the merge over the last two thirds.
    const MergeCase cases[] = {
        {252, kGreen, kGreen},   {160, kBlack, kGreen}, {250, kYellow, kWhite},
        {90, kYellow, kMagenta}, {170, kRed, kWhite},
    };
    for (const MergeCase& c : cases) {
        SCOPED_TRACE(c.rop);
        const auto canvas = Render(VectorPage(
            1016, 1016,
            "PC1,255,0,0;SP1" + MoveTo(0, 0) + ";RR1016,677;MC1," + std::to_string(c.rop) +
                ";PC2,0,255,0;SP2" + MoveTo(0, 339) + ";RR1016,677"));
        ExpectPixels(*canvas, {{25, 8, kRed}, {25, 25, c.overlap}, {25, 42, c.greenOnly}});
    }
}

TEST(Preview, PictureAtItsScaledPlace) {
    // A 2 x 2 picture of one-bit indices, red and blue, scaled to 0.2 inch at the pen.
    const std::string picture =
        MoveTo(508, 508) +
        "\x1b%1A\x1b*p0P\x1b*v6W\0\1\1\x08\x08\x08\x1b*v255a0b0c0i0a0b255c1I"
        "\x1b*r2S\x1b*r2T\x1b*t144H\x1b*t144V\x1b*r3A\x1b*b0M\x1b*b1W\x40\x1b*b1W\x80"
        "\x1b*rC\x1b*p1P\x1b%0B"s;
    const auto canvas = Render(VectorPage(1016, 1016, picture));
    ExpectPixels(*canvas, {{27, 27, kRed},
                           {27, 32, kBlue},
                           {32, 27, kBlue},
                           {32, 32, kRed},
                           {24, 27, kWhite},
                           {27, 36, kWhite},
                           {36, 32, kWhite}});
}

TEST(Preview, DirectColourPictureWithDeltaRows) {
    const std::string picture =
        MoveTo(0, 0) +
        "\x1b%1A\x1b*p0P\x1b*v6W\0\3\0\x08\x08\x08\x1b*v1N\x1b*r2S\x1b*r2T\x1b*t72H\x1b*t72V"
        "\x1b*r3A\x1b*b0M\x1b*b6W\xFF\0\0\0\xFF\0\x1b*b3M\x1b*b2W\x03\xFF\x1b*rC\x1b*p1P"
        "\x1b%0B"s;
    const auto canvas = Render(VectorPage(254, 254, picture), 100);
    ExpectPixels(*canvas,
                 {{1, 1, kRed}, {1, 7, kGreen}, {7, 1, kRed}, {7, 7, kYellow}, {11, 1, kWhite}});
}

const std::string kRasterHeader = "\aKesto_PM;*ID105;*SC2,,,,100,1;*CT5,P\0\0;*FF0;\x1b"
                                  "E"s;

// Four rows of four ink planes across 32 dots: black, cyan, magenta and yellow bars.
std::string BarChart(const std::string& sentenceExtra, const std::string (&planes)[4], int bits) {
    std::string job = kRasterHeader;
    job.insert(job.find("*CT"), sentenceExtra);
    job += "\x1b%0A\x1b&a1N\x1b*r" + std::to_string(bits) + "S\x1b*r4T\x1b*r-4U\x1b*r1A\x1b*b0M";
    for (int row = 0; row < 4; ++row) {
        for (int plane = 0; plane < 4; ++plane) {
            job += "\x1b*b" + std::to_string(planes[plane].size()) + (plane < 3 ? "V" : "W") +
                   planes[plane];
        }
    }
    return job + "\x1b*rC\x1b*rC\x1b%0BPG;";
}

TEST(Preview, KcmyRasterBarChart) {
    const std::string oneBit[4] = {"\xFF\0\0\0"s, "\0\xFF\0\0"s, "\0\0\xFF\0"s, "\0\0\0\xFF"s};
    const std::string job = BarChart("", oneBit, 32);
    auto canvas = Render(job, 100);
    ASSERT_EQ(canvas->width(), 32);
    ASSERT_EQ(canvas->height(), 4);
    ExpectPixels(*canvas, {{1, 3, kBlack}, {1, 11, kCyan}, {2, 19, kMagenta}, {3, 27, kYellow}});
    canvas = Render(job, 50);
    ASSERT_EQ(canvas->width(), 16);
    ExpectPixels(*canvas, {{1, 1, kBlack}, {1, 5, kCyan}, {1, 9, kMagenta}, {1, 13, kYellow}});
    // Two dots of black on every four, reduced to one pixel.
    const std::string halfBlack[4] = {"\xCC\0\0\0"s, "\0\0\0\0"s, "\0\0\0\0"s, "\0\0\0\0"s};
    canvas = Render(BarChart("", halfBlack, 32), 25);
    EXPECT_NEAR(static_cast<int>(At(*canvas, 0, 0) & 0xFF), 128, 1);
}

// A raster page of ink planes, rows of black, cyan, magenta and yellow planes of `dots` each.
std::string InkPage(const std::string& sentence, int dots,
                    const std::vector<std::array<std::string, 4>>& rows) {
    std::string job = "\aKesto_PM;" + sentence + "*CT5,P\0\0;*FF0;\x1b"s +
                      "E\x1b%0A\x1b&a1N\x1b*r" + std::to_string(dots) + "S\x1b*r" +
                      std::to_string(rows.size()) + "T\x1b*r-4U\x1b*r1A\x1b*b0M";
    for (const auto& planes : rows) {
        for (int plane = 0; plane < 4; ++plane) {
            job += "\x1b*b" + std::to_string(planes[plane].size()) + (plane < 3 ? "V" : "W") +
                   planes[plane];
        }
    }
    return job + "\x1b*rC\x1b*rC\x1b%0BPG;";
}

TEST(Preview, InkDotsReducedByTheirCombinations) {
    // The colour of each combination of black, cyan, magenta and yellow at a dot, averaged
    // over the 4 x 4 dots of each picture pixel, on random dots with black and colour often on
    // the same spot.
    constexpr uint32_t kCombination[8] = {kWhite, kYellow, kMagenta, kRed,
                                          kCyan,  kGreen,  kBlue,    kBlack};
    constexpr int kDots = 32, kRows = 8, kSide = 4;
    std::mt19937 random(27);
    std::vector<std::array<std::string, 4>> rows(kRows);
    std::vector<uint32_t> dotColours(kDots * kRows);
    for (int row = 0; row < kRows; ++row) {
        for (auto& plane : rows[row]) {
            plane.assign(kDots / 8, '\0');
        }
        for (int dot = 0; dot < kDots; ++dot) {
            const unsigned inks = random() % 16; // bit 3 black, 2 cyan, 1 magenta, 0 yellow
            for (int plane = 0; plane < 4; ++plane) {
                if ((inks >> (3 - plane) & 1) != 0) {
                    rows[row][plane][dot / 8] |= static_cast<char>(0x80 >> (dot % 8));
                }
            }
            dotColours[row * kDots + dot] = inks >= 8 ? kBlack : kCombination[inks];
        }
    }
    const auto canvas = Render(InkPage("*SC2,,,,100,1;", kDots, rows), 100.0 / kSide);
    ASSERT_EQ(canvas->width(), kDots / kSide);
    ASSERT_EQ(canvas->height(), kRows / kSide);
    for (int y = 0; y < canvas->height(); ++y) {
        for (int x = 0; x < canvas->width(); ++x) {
            for (int shift : {16, 8, 0}) {
                int sum = 0;
                for (int row = y * kSide; row < (y + 1) * kSide; ++row) {
                    for (int dot = x * kSide; dot < (x + 1) * kSide; ++dot) {
                        sum += dotColours[row * kDots + dot] >> shift & 0xFF;
                    }
                }
                EXPECT_NEAR(static_cast<int>(At(*canvas, y, x) >> shift & 0xFF),
                            sum / (kSide * kSide), 1)
                    << "pixel " << y << "," << x << ", channel shift " << shift;
            }
        }
    }
}

struct QualityCase {
    const char* sentence;
    int columns, rows; // pixels of 64 dots by 16 rows at 90 dpi
};

TEST(Preview, HostRasterAtTheQualityModesResolutionOnEachAxis) {
    const QualityCase cases[] = {
        {"*PR4;*CM7;*SC2,,,,720,1;", 8, 2},   {"*PR1;*CM7;*SC2,,,,360,1;", 8, 4},
        {"*PR2;*CM7;*SC2,,,,360,1;", 16, 2},  {"*PR3;*CM7;*SC2,,,,360,1;", 16, 2},
        {"*PR9;*CM7;*SC2,,,,1440,1;", 2, 1},  {"*PR10;*CM7;*SC2,,,,1440,1;", 4, 0},
        {"*PR12;*CM7;*SC2,,,,360,1;", 16, 4}, {"*PR1;*CM1;*SC2,0,,0,360,1;", 16, 4},
    };
    const std::array<std::string, 4> black = {std::string(8, '\xFF'), "", "", ""};
    for (const QualityCase& c : cases) {
        SCOPED_TRACE(c.sentence);
        const std::vector<std::array<std::string, 4>> rows(16, black);
        if (c.rows == 0) {
            // Too few rows for a pixel of its own: the page is a pixel high.
            EXPECT_EQ(Render(InkPage(c.sentence, 64, rows), 90)->height(), 1);
            continue;
        }
        const auto canvas = Render(InkPage(c.sentence, 64, rows), 90);
        EXPECT_EQ(canvas->width(), c.columns);
        EXPECT_EQ(canvas->height(), c.rows);
    }
}

TEST(Preview, SheetShownUprightAsTheSheetLeavesThePlotter) {
    // The driver sends a sheet's page from its bottom right corner: the first dot of the
    // first row is the page's last. Turned back, it is at the bottom right of the picture.
    const std::array<std::string, 4> firstDot = {"\x80"s + std::string(7, '\0'), "", "", ""};
    const std::array<std::string, 4> empty = {"", "", "", ""};
    std::vector<std::array<std::string, 4>> rows(8, empty);
    rows[0] = firstDot;
    tzjobview::PreviewOptions options;
    options.dpi = 100;
    options.sheet = true;
    const auto canvas =
        tzjobview::RenderPage(jobview_test::Bytes(InkPage("*SC2,,,,100,1;", 64, rows)), options);
    ExpectPixels(*canvas, {{7, 63, kBlack}, {0, 0, kWhite}});
    options.sheet = false;
    ExpectPixels(
        *tzjobview::RenderPage(jobview_test::Bytes(InkPage("*SC2,,,,100,1;", 64, rows)), options),
        {{0, 0, kBlack}, {7, 63, kWhite}});
}

TEST(Preview, VariableDotRasterBars) {
    // Two bits per dot: large dots, then small ones (a third of the ink).
    const std::string twoBit[4] = {"\xFF\xFF\x55\x55\0\0\0\0"s, std::string(8, '\0'),
                                   std::string(8, '\0'), std::string(8, '\0')};
    const auto canvas = Render(BarChart("*IP11,2;", twoBit, 64), 100);
    ASSERT_EQ(canvas->width(), 32);
    ExpectPixels(*canvas, {{1, 3, kBlack}, {1, 11, 0xAAAAAA}, {1, 20, kWhite}});
}

TEST(Preview, OneBlackPlaneRasterPage) {
    const auto canvas = Render(
        kRasterHeader + "\x1b%0A\x1b&a1N\x1b*t100R\x1b*r16S\x1b*r2T\x1b*v6W\0\0\3\x08\x08\x08"
                        "\x1b*v255a255b255c0I\x1b*v0a0b0c1I\x1b*r1A\x1b*b2M\x1b*b3W\x01\xF0\x0F"
                        "\x1b*b3W\x01\x0F\xF0\x1b*rC\x1b*rC\x1b%0BPG;"s,
        100);
    ASSERT_EQ(canvas->width(), 16);
    ASSERT_EQ(canvas->height(), 2);
    ExpectPixels(*canvas, {{0, 0, kBlack},
                           {0, 5, kWhite},
                           {0, 12, kBlack},
                           {1, 0, kWhite},
                           {1, 5, kBlack},
                           {1, 12, kWhite}});
}

// The ink of a label's characters: the box of the dark pixels.
struct Box {
    int top = 1 << 30, left = 1 << 30, bottom = -1, right = -1;
};
Box InkBox(Canvas& canvas) {
    Box box;
    for (int y = 0; y < canvas.height(); ++y) {
        for (int x = 0; x < canvas.width(); ++x) {
            if ((At(canvas, y, x) & 0xFF) < 128) {
                box = {std::min(box.top, y), std::min(box.left, x), std::max(box.bottom, y),
                       std::max(box.right, x)};
            }
        }
    }
    return box;
}

TEST(Preview, LabelsAtTheirSizeAndDirection) {
    // Upright text runs along Y, to the right of the pen, above it.
    auto canvas =
        Render(VectorPage(2032, 2032, "SI0.5,0.5;DI0,1" + MoveTo(1016, 508) + ";LBHHH\x03"));
    Box box = InkBox(*canvas);
    EXPECT_GE(box.left, 24);
    EXPECT_LE(box.bottom, 51);
    EXPECT_GE(box.top, 36);
    EXPECT_GT(box.right - box.left, 2 * (box.bottom - box.top));
    // Along X the text runs down the picture.
    canvas = Render(VectorPage(2032, 2032, "SI0.5,0.5;DI1,0" + MoveTo(1016, 508) + ";LBHHH\x03"));
    box = InkBox(*canvas);
    EXPECT_GE(box.top, 49);
    EXPECT_GT(box.bottom - box.top, 2 * (box.right - box.left));
}

TEST(Preview, LabelsFarFromTheOrigin) {
    // Labels of the default character size 300 mm down or across the page: the ink starts at
    // the pen, at two resolutions.
    struct Pen {
        long x, y;
    };
    const Pen pens[] = {{12000, 1000}, {1000, 12000}, {12000, 12000}};
    for (const double dpi : {50.0, 100.0}) {
        for (const Pen& pen : pens) {
            SCOPED_TRACE(std::to_string(dpi) + " dpi, pen " + std::to_string(pen.x) + "," +
                         std::to_string(pen.y));
            const auto canvas =
                Render(VectorPage(13000, 13000, MoveTo(pen.x, pen.y) + ";LBHHH\x03"), dpi);
            const Box box = InkBox(*canvas);
            const double pixels = dpi / 1016, character = 0.269 * dpi / 2.54;
            EXPECT_NEAR(box.top, static_cast<double>(pen.x) * pixels, character + 1);
            EXPECT_NEAR(box.left, static_cast<double>(pen.y) * pixels, character);
            EXPECT_GT(box.bottom - box.top, 2 * character); // three characters down X
        }
    }
}

TEST(Preview, PageSizeAcrossThenAlongTheFeed) {
    // A4 portrait as the driver writes it: 204 mm across, 291 mm along the feed; a line at
    // the far end of the feed is inside the page.
    const auto canvas = Render("\x1b%-1BBP;DF;PS8160,11640;IP;SC;IW;PW1;SP1" + MoveTo(11400, 0) +
                               DrawBy(0, 8160) + ";PG;");
    EXPECT_EQ(canvas->height(), 573); // 11640 units along X are picture rows
    EXPECT_EQ(canvas->width(), 402);
    ExpectPixels(*canvas, {{561, 200, kBlack}, {550, 200, kWhite}});
}

TEST(Preview, UnknownInstructionIsSkippedWithAWarning) {
    std::vector<std::string> warnings;
    tzjobview::PreviewOptions options;
    options.warnings = &warnings;
    const auto canvas = tzjobview::RenderPage(
        jobview_test::Bytes(
            VectorPage(1016, 1016, "ZZ1,2;PW1;SP1;QQ;ZZ" + MoveTo(508, 0) + DrawBy(0, 1016))),
        options);
    ExpectPixels(*canvas, {{25, 25, kBlack}});
    ASSERT_EQ(warnings.size(), 2u);
    EXPECT_NE(warnings[0].find("QQ skipped (1 time, at 0x00000044)"), std::string::npos)
        << warnings[0];
    EXPECT_NE(warnings[1].find("ZZ skipped (2 times, first at 0x00000036)"), std::string::npos)
        << warnings[1];
}

TEST(Preview, KatakanaLabelLeavesInk) {
    const auto canvas = Render(
        VectorPage(2032, 2032, "SI0.5,0.5;DI0,1" + MoveTo(1016, 508) + ";SD1,43;SS;LB\x31\x03"));
    const Box box = InkBox(*canvas);
    EXPECT_GE(box.bottom, 40);
    EXPECT_LE(box.right, 40);
}

// Two-byte labels of 0.5 cm characters at 100 dpi, the pen at row 100, column 50.
constexpr double kKanjiSize = 0.5 / 2.54 * 100;
std::unique_ptr<Canvas> TwoByteLabel(const std::string& setup, const std::string& pairs) {
    return Render(VectorPage(2032, 2032,
                             "SI0.5,0.5;DI0,1" + setup + MoveTo(1016, 508) + ";SA;LM1;LB" + pairs +
                                 "\x00\x03;LM"s),
                  100);
}

// The ink of a kanji lies in its em square: one character width along the run from the pen, one
// character height, of which the face puts 0.88 above the baseline.
void ExpectInEm(const Box& box, double left, double baseline) {
    constexpr double kAscent = 0.88, kPixel = 1;
    EXPECT_GE(box.left, left - kPixel);
    EXPECT_LE(box.right, left + kKanjiSize + kPixel);
    EXPECT_GE(box.top, baseline - kAscent * kKanjiSize - kPixel);
    EXPECT_LE(box.bottom, baseline + (1 - kAscent) * kKanjiSize + kPixel);
    EXPECT_GT(box.right - box.left, 0.7 * kKanjiSize);
}

TEST(Preview, TwoByteLabelDrawsTheKanjiOfItsPair) {
    const auto first = TwoByteLabel("", "\x30\x21");
    const Box box = InkBox(*first);
    ExpectInEm(box, 50, 100);
    EXPECT_GT(box.bottom - box.top, 0.6 * kKanjiSize);
    // The next pair is another kanji: the pairs are drawn, not a replacement box.
    const auto second = TwoByteLabel("", "\x30\x22");
    int differing = 0;
    for (int y = 0; y < first->height(); ++y) {
        for (int x = 0; x < first->width(); ++x) {
            differing += ((At(*first, y, x) & 0xFF) < 128) != ((At(*second, y, x) & 0xFF) < 128);
        }
    }
    EXPECT_GT(differing, 20);
}

TEST(Preview, VerticalLabelStacksItsCharacters) {
    // Vertical writing from the top left corner: the characters upright, one under the other
    // two character heights apart, the first one's em hanging from the pen.
    const auto canvas = TwoByteLabel(";DV1;LO3", "\x30\x21\x30\x22");
    const Box box = InkBox(*canvas);
    ExpectInEm({box.top, box.left, box.top + 1, box.right}, 50, 100 + kKanjiSize);
    EXPECT_NEAR(box.bottom - box.top, 3 * kKanjiSize, 0.3 * kKanjiSize);
}

TEST(Preview, LabelIsNotMirrored) {
    // The foot of an L reaches further along the text than anything above it.
    const auto canvas =
        Render(VectorPage(2032, 2032, "SI1,1;DI0,1" + MoveTo(1524, 508) + ";LBL\x03"), 100);
    const Box box = InkBox(*canvas);
    int topRight = -1, footRight = -1;
    for (int x = 0; x < canvas->width(); ++x) {
        if ((At(*canvas, box.top + 2, x) & 0xFF) < 128) {
            topRight = x;
        }
        if ((At(*canvas, box.bottom - 1, x) & 0xFF) < 128) {
            footRight = x;
        }
    }
    EXPECT_GT(footRight, topRight + 5);
}

TEST(Preview, AutoConnectedPagesMakeOnePlot) {
    // Two pages joined on the roll, then a page of its own.
    const std::string dot = "PW2;SP1" + MoveTo(508, 508) + DrawBy(0, 0);
    const std::string job =
        "\x1b%-1BBP;DF;IP0,0,1016,1016;SC0,1016,0,1016;IW0,0,1016,1016;" + dot + MoveTo(1016, 0) +
        ";\x1b%1A\x1b%0B;DF;IP1016,0,2032,1016;SC0,1016,0,1016;IW0,0,1016,1016;" + dot +
        ";PG;PS1016,1016;IP;SC;IW;" + dot + ";PG;";
    auto canvas = Render(job);
    ASSERT_EQ(canvas->height(), 100);
    ASSERT_EQ(canvas->width(), 50);
    ExpectPixels(*canvas, {{25, 25, kBlack}, {75, 25, kBlack}, {50, 25, kWhite}});
    canvas = Render(job, 50, 2);
    ASSERT_EQ(canvas->height(), 50);
    ExpectPixels(*canvas, {{25, 25, kBlack}});
    EXPECT_THROW(Render(job, 50, 3), std::runtime_error);
}

TEST(Preview, MirrorOfTheSentence) {
    const std::string page = VectorPage(2032, 2032, "PW2;SP1" + MoveTo(254, 254) + DrawBy(0, 0));
    const std::string title = "*CT5,P\0\0;*FF0;\x1b"
                              "E"s;
    auto canvas = Render("\aKesto_PM;*MR2,0;" + title + page);
    ExpectPixels(*canvas, {{12, 12, kBlack}, {12, 87, kWhite}});
    canvas = Render("\aKesto_PM;*MR0,0;*MR1,1;" + title + page);
    ExpectPixels(*canvas, {{12, 12, kWhite}, {12, 87, kBlack}});
}

struct PreviewDamage {
    const char* name;
    std::string job;
    std::size_t offset;
    const char* problem;
};

TEST(Preview, DamageNamesTheOffset) {
    const PreviewDamage cases[] = {
        {"truncated picture row",
         "\x1b*r16S\x1b*r1A\x1b*b2M\x1b*b2W\x05"
         "A"s,
         16, "damaged method-2 data"},
        {"pen beyond the palette", "\x1b%0BNP8;SP9;"s, 8, "pen 9 is not one of the 8 pens"},
        {"fill type not shown", "\x1b%0BFT21;"s, 4, "fill type 21"},
        {"direction of no length", "\x1b%0BDI0,0;"s, 4, "run and rise both 0"},
        {"characters of ten metres and more", "\x1b%0BSI2000,1;"s, 4, "larger than 1000 cm"},
        {"unknown escape", "\x1b%0B;SP1;\x1b*z1Q"s, 9, "unknown escape"},
    };
    for (const PreviewDamage& c : cases) {
        SCOPED_TRACE(c.name);
        try {
            Render(c.job);
            ADD_FAILURE() << "no error";
        } catch (const tzjobview::DecodeError& error) {
            EXPECT_EQ(error.offset(), c.offset) << error.what();
            EXPECT_NE(std::string(error.what()).find(c.problem), std::string::npos) << error.what();
        }
    }
}

TEST(Preview, PageWithoutAnythingToShow) {
    EXPECT_THROW(Render("\aKesto_PM;*HU0;*FF1;"s), std::runtime_error);
}

TEST(Preview, LargeRasterPageIsReducedAsRowsArrive) {
    // An A0 page at 1440 dpi, four planes of 47680 dots, with a black bar over rows 1000 to
    // 1999: held whole it would take 1.6 GB.
    constexpr int kDots = 47680, kRows = 67408;
    std::string fullRow;
    for (int left = kDots / 8; left > 0; left -= 128) {
        fullRow += static_cast<char>(1 - std::min(left, 128));
        fullRow += '\xFF';
    }
    std::string job = "\aKesto_PM;*SC2,,,,1440,1;*CT5,P\0\0;*FF0;\x1b"
                      "E\x1b%0A\x1b&a1N\x1b*r"s +
                      std::to_string(kDots) + "S\x1b*r" + std::to_string(kRows) +
                      "T\x1b*r-4U\x1b*r1A\x1b*b2M";
    const std::string empty = "\x1b*b0V\x1b*b0V\x1b*b0V\x1b*b0W";
    const std::string bar =
        "\x1b*b" + std::to_string(fullRow.size()) + "V" + fullRow + "\x1b*b0V\x1b*b0V\x1b*b0W";
    for (int row = 0; row < kRows; ++row) {
        job += row >= 1000 && row < 2000 ? bar : empty;
    }
    job += "\x1b*rC\x1b*rC\x1b%0BPG;";
    rusage before = {};
    getrusage(RUSAGE_SELF, &before);
    const auto canvas = Render(job, 50);
    rusage after = {};
    getrusage(RUSAGE_SELF, &after);
    EXPECT_EQ(canvas->width(), 1656);
    EXPECT_EQ(canvas->height(), 2341);
    ExpectPixels(*canvas, {{50, 800, kBlack}, {20, 800, kWhite}, {100, 800, kWhite}});
    constexpr long kBoundKilobytes = 256 * 1024;
    EXPECT_LT(after.ru_maxrss - before.ru_maxrss, kBoundKilobytes);
}

} // namespace
