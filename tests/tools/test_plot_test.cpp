// The test plot printed by the plotter's road (HP-GL/2) and host-rasterised, both previewed at
// the same resolution: after a blur to the halftone's scale the two pictures agree cell by
// cell, and a mirrored plot, fills by the other rule, a lost subpath or lost clip windows do
// not, nor do hatches and patterns filled solid; the plotter's road also matches the engine's own
// drawing of the plot into a plain bitmap.
#include <fontconfig/fontconfig.h>
#include <gtest/gtest.h>

#include "tooltest.h"
#include "toolrun.h"

#include "pngimage.h"
#include "tzhost/bandloop.h"
#include "tzhost/testplot.h"

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <regex>
#include <string>
#include <vector>

namespace {

using tztest::Tool;
using tztest::ToolRun;

constexpr int kPreviewDpi = 40;
constexpr int kBlurRadius = 4; // the halftone's dots and the dashes at the preview's scale
// In the worst of 16 x 16 cells a correct pair differs by more than kDifference in 17% of the
// pixels (where the clipped fan's lines meet, rounded to whole pixels by the plotter's road);
// fills by the other rule in 34%, a lost subpath 48%, no clip windows 84%, mirrored 96%.
constexpr int kDifference = 64;
constexpr double kTolerance = 0.25;
constexpr int kCells = 16; // across and down

// Ink: the darkest channel of each pixel (any ink is dark in one), row by row, box-blurred
// across and down.
struct Grey {
    int width = 0;
    int height = 0;
    std::vector<int> values;
};

Grey Blurred(const tzhost::Image& image, bool mirror) {
    Grey g{image.width, image.height, std::vector<int>(image.rgb.size() / 3)};
    for (int y = 0; y < g.height; ++y) {
        for (int x = 0; x < g.width; ++x) {
            const size_t i = static_cast<size_t>(y * g.width + (mirror ? g.width - 1 - x : x));
            const BYTE* p = &image.rgb[3 * static_cast<size_t>(y * g.width + x)];
            g.values[i] = std::min({p[0], p[1], p[2]});
        }
    }
    for (const bool across : {true, false}) {
        std::vector<int> out(g.values.size());
        for (int y = 0; y < g.height; ++y) {
            for (int x = 0; x < g.width; ++x) {
                int sum = 0, n = 0;
                for (int d = -kBlurRadius; d <= kBlurRadius; ++d) {
                    const int u = across ? x + d : x, v = across ? y : y + d;
                    if (u >= 0 && u < g.width && v >= 0 && v < g.height) {
                        sum += g.values[static_cast<size_t>(v * g.width + u)];
                        ++n;
                    }
                }
                out[static_cast<size_t>(y * g.width + x)] = sum / n;
            }
        }
        g.values = std::move(out);
    }
    return g;
}

// The largest share, over a grid of cells, of the pixels both pictures cover that differ by
// more than kDifference. The plotter's page is the paper's printable length in plotter units,
// the host's the printable pixels: they may differ by a pixel or two at the far edges.
double Disagreement(const Grey& a, const Grey& b) {
    const int width = std::min(a.width, b.width);
    const int height = std::min(a.height, b.height);
    double worst = width > 0 && height > 0 ? 0.0 : 1.0;
    for (int cy = 0; cy < kCells; ++cy) {
        for (int cx = 0; cx < kCells; ++cx) {
            size_t differ = 0;
            size_t all = 0;
            for (int y = cy * height / kCells; y < (cy + 1) * height / kCells; ++y) {
                for (int x = cx * width / kCells; x < (cx + 1) * width / kCells; ++x, ++all) {
                    const int d = a.values[static_cast<size_t>(y * a.width + x)] -
                                  b.values[static_cast<size_t>(y * b.width + x)];
                    differ += std::abs(d) > kDifference ? 1 : 0;
                }
            }
            worst = all > 0 ? std::max(worst, static_cast<double>(differ) / all) : worst;
        }
    }
    return worst;
}

// The vector job with one fault of the kind the comparison must catch.
struct Fault {
    const char* name;
    std::string (*apply)(std::string job);
};
const Fault kFaults[] = {
    {"fills by the other rule",
     [](std::string job) { return std::regex_replace(job, std::regex(";FP1"), ";FP"); }},
    {"a polygon's second subpath lost",
     [](std::string job) {
         const size_t from = job.find(";PM1");
         return job.erase(from, job.find(";PM2", from) - from);
     }},
    {"hatches and patterns filled solid",
     [](std::string job) {
         return std::regex_replace(job, std::regex(";FT(3|4|11),[0-9,]+"), ";FT1");
     }},
    {"no clip windows",
     [](std::string job) {
         return std::regex_replace(job, std::regex(";IW[0-9]+,[0-9]+,[0-9]+,[0-9]+"), "");
     }},
};

// The plot's text fills fontconfig's caches; they are released at the end, so the leak check
// sees none.
class ReleaseFonts : public ::testing::Environment {
public:
    void TearDown() override { FcFini(); }
};
const auto* const kReleaseFonts = ::testing::AddGlobalTestEnvironment(new ReleaseFonts);

class TestPlot : public tztest::ToolTest {
protected:
    std::string Print(const std::string& name, const std::string& options) {
        const std::string job = (dir_ / (name + ".plt")).string();
        const ToolRun print = Tool("print --test-plot " + options + " -o " + job);
        EXPECT_EQ(print.status, 0) << print.output;
        return job;
    }
    tzhost::Image Preview(const std::string& job, int dpi = kPreviewDpi) {
        const std::string picture = job + ".png";
        const ToolRun preview =
            Tool("preview " + job + " -o " + picture + " --dpi " + std::to_string(dpi));
        EXPECT_EQ(preview.status, 0) << preview.output;
        return tz455::ReadPng(picture);
    }
};

// The test plot drawn by the engine's own renderers into a plain bitmap of `size` pixels.
tzhost::Image Rendered(SIZEL size) {
    tzhost::Image image;
    image.width = size.cx;
    image.height = size.cy;
    image.rgb.assign(static_cast<size_t>(size.cx) * size.cy * 3, 255);
    HPALETTE palette = EngCreatePalette(PAL_RGB, 0, nullptr, 0, 0, 0);
    auto bitmap = reinterpret_cast<HSURF>(
        EngCreateBitmap(size, size.cx * 3, BMF_24BPP, BMF_TOPDOWN, image.rgb.data()));
    SURFOBJ* surface = EngLockSurface(bitmap);
    const tzhost::Scene plot = tzhost::TestPlot(size);
    std::string error;
    EXPECT_TRUE(tzhost::ScenePlayer(surface, plot, {}, palette).Draw(POINTL{0, 0}, &error))
        << error;
    EngUnlockSurface(surface);
    EngDeleteSurface(bitmap);
    EngDeletePalette(palette);
    return image;
}

TEST_F(TestPlot, ThePlottersRoadMatchesTheEnginesOwnDrawing) {
    const tzhost::Image plotted = Preview(Print("vector", ""));
    const tzhost::Image drawn = Rendered(SIZEL{plotted.width, plotted.height});
    EXPECT_LT(Disagreement(Blurred(plotted, false), Blurred(drawn, false)), kTolerance);
}

TEST_F(TestPlot, ThePlottersRoadAndTheHostsAgree) {
    const std::string vector = Print("vector", "");
    const Grey raster = Blurred(Preview(Print("raster", "--host-raster --quality 360dpi")), false);
    EXPECT_LT(Disagreement(Blurred(Preview(vector), false), raster), kTolerance);
    EXPECT_GT(Disagreement(Blurred(Preview(vector), true), raster), kTolerance) << "mirrored";
    std::ifstream in(vector, std::ios::binary);
    const std::string bytes(std::istreambuf_iterator<char>(in), {});
    for (const Fault& f : kFaults) {
        SCOPED_TRACE(f.name);
        const std::string faulty = (dir_ / "faulty.plt").string();
        std::ofstream(faulty, std::ios::binary) << f.apply(bytes);
        EXPECT_GT(Disagreement(Blurred(Preview(faulty), false), raster), kTolerance);
    }
}

bool Inked(const tzhost::Image& image, LONG x, LONG y) {
    const BYTE* p = &image.rgb[3 * (static_cast<size_t>(y) * image.width + x)];
    return std::min({p[0], p[1], p[2]}) < 160;
}

// The picture's pixels of drawing units, found from the plot's frame (5 to 275 across, 5 to 195
// down): the first ink along the middle row and column from each side.
struct Frame {
    double left = 0, top = 0, right = 0, bottom = 0;

    explicit Frame(const tzhost::Image& image) {
        const LONG midY = image.height / 2, midX = image.width / 2;
        for (LONG x = 0; x < image.width && !Inked(image, x, midY); ++x) {
            left = x + 1;
        }
        for (LONG x = image.width - 1; x >= 0 && !Inked(image, x, midY); --x) {
            right = x;
        }
        for (LONG y = 0; y < image.height && !Inked(image, midX, y); ++y) {
            top = y + 1;
        }
        for (LONG y = image.height - 1; y >= 0 && !Inked(image, midX, y); --y) {
            bottom = y;
        }
    }
    double X(double u) const { return left + (u - 5) * (right - left) / 270; }
    double Y(double u) const { return top + (u - 5) * (bottom - top) / 190; }
};

// The ink of an area of the plot, in drawing units, as a pixel rectangle of the picture.
struct Ink {
    LONG left = 0, top = 0, right = 0, bottom = 0;
    bool any = false;
};

Ink InkIn(const tzhost::Image& image, double left, double top, double right, double bottom) {
    const Frame f(image);
    Ink ink;
    for (auto y = static_cast<LONG>(f.Y(top)); y < f.Y(bottom); ++y) {
        for (auto x = static_cast<LONG>(f.X(left)); x < f.X(right); ++x) {
            if (!Inked(image, x, y)) {
                continue;
            }
            ink = ink.any ? Ink{std::min(ink.left, x), std::min(ink.top, y),
                                std::max(ink.right, x + 1), std::max(ink.bottom, y + 1), true}
                          : Ink{x, y, x + 1, y + 1, true};
        }
    }
    return ink;
}

// The plotter's labels stand where the host's glyphs do and are as large: every line of the
// plot's text has its ink within a millimetre of the host's on each side. (The Japanese lines
// become two-byte labels where the system's code page is Japanese.)
TEST_F(TestPlot, LabelsCoverTheHostsGlyphs) {
    constexpr int kDpi = 150;
    constexpr LONG kTolerance = kDpi / 25; // about a millimetre
    const tzhost::Image labels = Preview(Print("vector", "--code-page 932"), kDpi);
    const tzhost::Image glyphs = Preview(Print("raster", "--host-raster --quality 360dpi"), kDpi);
    struct Line {
        const char* name;
        double left, top, right, bottom; // around the text, clear of other drawing
    };
    const Line kLines[] = {
        {"title", 187, 171.5, 272, 179},
        {"along", 28, 65, 40, 70},
        {"up the page", 6, 100, 10, 111},
        {"italic", 186, 185, 213, 193},
        {"on an opaque band, underlined", 11, 187, 80, 194.5},
        {"Japanese across", 216, 184.5, 238, 193},
        {"Japanese down", 255, 181, 263, 194},
    };
    for (const Line& l : kLines) {
        SCOPED_TRACE(l.name);
        const Ink a = InkIn(labels, l.left, l.top, l.right, l.bottom);
        const Ink b = InkIn(glyphs, l.left, l.top, l.right, l.bottom);
        ASSERT_TRUE(a.any && b.any);
        EXPECT_NEAR(a.left, b.left, kTolerance);
        EXPECT_NEAR(a.right, b.right, kTolerance);
        EXPECT_NEAR(a.top, b.top, kTolerance);
        EXPECT_NEAR(a.bottom, b.bottom, kTolerance);
    }
}

} // namespace
