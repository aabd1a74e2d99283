// The test plot printed by the plotter's road (HP-GL/2) and host-rasterised, both previewed at
// the same resolution: after a blur to the halftone's scale the two pictures agree cell by
// cell, and a mirrored plot, fills by the other rule, a lost subpath or lost clip windows do
// not, nor do hatches and patterns filled solid; the plotter's road also matches the engine's own
// drawing of the plot into a plain bitmap.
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

class TestPlot : public tztest::ToolTest {
protected:
    std::string Print(const std::string& name, const std::string& options) {
        const std::string job = (dir_ / (name + ".plt")).string();
        const ToolRun print = Tool("print --test-plot " + options + " -o " + job);
        EXPECT_EQ(print.status, 0) << print.output;
        return job;
    }
    tzhost::Image Preview(const std::string& job) {
        const std::string picture = job + ".png";
        const ToolRun preview =
            Tool("preview " + job + " -o " + picture + " --dpi " + std::to_string(kPreviewDpi));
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

} // namespace
