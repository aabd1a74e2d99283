// The test plot printed by the plotter's road (HP-GL/2) and host-rasterised, both previewed at
// the same resolution: after a blur to the halftone's scale the two pictures agree pixel by
// pixel, and a plot drawn mirrored does not.
#include <gtest/gtest.h>

#include "tooltest.h"
#include "toolrun.h"

#include "pngimage.h"

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

using tztest::Tool;
using tztest::ToolRun;

constexpr int kPreviewDpi = 40;
constexpr int kBlurRadius = 2; // the halftone's dots at the preview's scale
// A correct pair differs by more than kDifference in under 1% of the pixels (lines a pixel
// apart where the two roads round them differently); a mirrored plot in nearly 10%.
constexpr int kDifference = 64;
constexpr double kTolerance = 0.01;

// Lightness, row by row, box-blurred across and down.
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
            g.values[i] = (p[0] + p[1] + p[2]) / 3;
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

// The share of the pixels both pictures cover that differ by more than kDifference. The
// plotter's page is the paper's printable length in plotter units, the host's the printable
// pixels: they may differ by a pixel or two at the far edges.
double Disagreement(const Grey& a, const Grey& b) {
    const int width = std::min(a.width, b.width);
    const int height = std::min(a.height, b.height);
    size_t differ = 0;
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const int d = a.values[static_cast<size_t>(y * a.width + x)] -
                          b.values[static_cast<size_t>(y * b.width + x)];
            differ += std::abs(d) > kDifference ? 1 : 0;
        }
    }
    return width > 0 && height > 0 ? static_cast<double>(differ) / (double(width) * height) : 1.0;
}

class TestPlot : public tztest::ToolTest {
protected:
    tzhost::Image Printed(const std::string& name, const std::string& options) {
        const std::string job = (dir_ / (name + ".plt")).string();
        const std::string picture = (dir_ / (name + ".png")).string();
        const ToolRun print = Tool("print --test-plot " + options + " -o " + job);
        EXPECT_EQ(print.status, 0) << print.output;
        const ToolRun preview =
            Tool("preview " + job + " -o " + picture + " --dpi " + std::to_string(kPreviewDpi));
        EXPECT_EQ(preview.status, 0) << preview.output;
        return tz455::ReadPng(picture);
    }
};

TEST_F(TestPlot, ThePlottersRoadAndTheHostsAgree) {
    const tzhost::Image vector = Printed("vector", "");
    const tzhost::Image raster = Printed("raster", "--host-raster --quality 360dpi");
    const Grey plotted = Blurred(vector, false);
    EXPECT_LT(Disagreement(plotted, Blurred(raster, false)), kTolerance);
    EXPECT_GT(Disagreement(plotted, Blurred(raster, true)), 5 * kTolerance);
}

} // namespace
