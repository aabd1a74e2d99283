// The corpus drawings printed host-rasterised and previewed, against the pictures an
// independent EMF renderer made of them (scripts/emf-references): the drawing's extent keeps
// its proportions and, after both are blurred to the halftone's scale, each region holds its
// share of the ink, the ink keeps its colour balance and the pictures' lightness correlates.
// A mirrored preview and a drawing that lost a class of records must fail the same comparison.
#include <gtest/gtest.h>

#include "toolrun.h"

#include "pngimage.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

using tztest::Tool;
using tztest::ToolRun;

const std::string kFixtures = TZ_EMF_FIXTURES;
constexpr int kPreviewDpi = 40;
constexpr int kBlurRadius = 2; // the halftone's dots at the preview's scale, and some
constexpr int kBlurPasses = 2;
constexpr int kInkLevel = 230; // darker than this in any channel is drawing, not paper
constexpr int kCells = 8;      // regions across and down
// From the correct pairs: ink shifts up to 0.14, colour balances within 0.013, likeness down
// to 0.91 (the patterns, which the other renderer draws line by line); a mirrored drawing
// keeps at most 0.89 and one without its polylines 0.87.
constexpr double kInkShiftTolerance = 0.2;
constexpr double kColourTolerance = 0.05;
constexpr double kLikenessTolerance = 0.9;
constexpr double kAspectTolerance = 0.04;

// An image as three channels of floats, row by row.
struct Picture {
    int width = 0;
    int height = 0;
    std::vector<std::array<float, 3>> pixels;

    std::array<float, 3>& At(int x, int y) { return pixels[static_cast<size_t>(y * width + x)]; }
    const std::array<float, 3>& At(int x, int y) const {
        return pixels[static_cast<size_t>(y * width + x)];
    }
};

struct Box {
    int left = 0, top = 0, right = 0, bottom = 0; // right and bottom exclusive
    int Width() const { return right - left; }
    int Height() const { return bottom - top; }
};

Picture FromImage(const tzhost::Image& image) {
    Picture p;
    p.width = image.width;
    p.height = image.height;
    for (size_t i = 0; i + 2 < image.rgb.size(); i += 3) {
        p.pixels.push_back({float(image.rgb[i]), float(image.rgb[i + 1]), float(image.rgb[i + 2])});
    }
    return p;
}

// The extent of what is drawn: pixels darker than paper in any channel.
Box Drawn(const Picture& p) {
    Box b = {p.width, p.height, 0, 0};
    for (int y = 0; y < p.height; ++y) {
        for (int x = 0; x < p.width; ++x) {
            const auto& c = p.At(x, y);
            if (std::min({c[0], c[1], c[2]}) < kInkLevel) {
                b = {std::min(b.left, x), std::min(b.top, y), std::max(b.right, x + 1),
                     std::max(b.bottom, y + 1)};
            }
        }
    }
    return b;
}

// The part of `from` in `box`, scaled to `width` x `height` by the mean of the pixels each
// new pixel covers.
Picture Resample(const Picture& from, const Box& box, int width, int height) {
    Picture p;
    p.width = width;
    p.height = height;
    p.pixels.resize(static_cast<size_t>(width * height));
    const double sx = double(box.Width()) / width, sy = double(box.Height()) / height;
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const int x0 = box.left + int(x * sx),
                      x1 = std::max(x0 + 1, box.left + int((x + 1) * sx));
            const int y0 = box.top + int(y * sy),
                      y1 = std::max(y0 + 1, box.top + int((y + 1) * sy));
            std::array<float, 3> sum = {0, 0, 0};
            int n = 0;
            for (int v = y0; v < std::min(y1, from.height); ++v) {
                for (int u = x0; u < std::min(x1, from.width); ++u, ++n) {
                    for (int c = 0; c < 3; ++c) {
                        sum[c] += from.At(u, v)[c];
                    }
                }
            }
            for (int c = 0; c < 3; ++c) {
                p.At(x, y)[c] = n > 0 ? sum[c] / n : 255;
            }
        }
    }
    return p;
}

Picture Blurred(Picture p) {
    for (int pass = 0; pass < kBlurPasses; ++pass) {
        for (bool across : {true, false}) {
            Picture out = p;
            for (int y = 0; y < p.height; ++y) {
                for (int x = 0; x < p.width; ++x) {
                    std::array<float, 3> sum = {0, 0, 0};
                    int n = 0;
                    for (int d = -kBlurRadius; d <= kBlurRadius; ++d) {
                        const int u = across ? x + d : x, v = across ? y : y + d;
                        if (u >= 0 && u < p.width && v >= 0 && v < p.height) {
                            for (int c = 0; c < 3; ++c) {
                                sum[c] += p.At(u, v)[c];
                            }
                            ++n;
                        }
                    }
                    for (int c = 0; c < 3; ++c) {
                        out.At(x, y)[c] = sum[c] / n;
                    }
                }
            }
            p = std::move(out);
        }
    }
    return p;
}

Picture Mirrored(Picture p) {
    for (int y = 0; y < p.height; ++y) {
        std::reverse(p.pixels.begin() + y * p.width, p.pixels.begin() + (y + 1) * p.width);
    }
    return p;
}

struct Comparison {
    double aspectError = 0; // the preview's extent against the reference's proportions
    double inkShift = 0;    // how much of the drawing's ink sits in other regions (0 to 2)
    double colourError = 0; // the ink's balance of red, green and blue, largest difference
    double likeness = 0;    // correlation of the two pictures' lightness, 1 for the same
    bool Passes() const {
        return aspectError <= kAspectTolerance && inkShift <= kInkShiftTolerance &&
               colourError <= kColourTolerance && likeness >= kLikenessTolerance;
    }
};

// Per region its share of the picture's ink (255 less the pixel, per channel), and the ink's
// share of each channel over the whole picture.
struct Ink {
    std::vector<double> shares;
    std::array<double, 3> balance = {0, 0, 0};
};

Ink InkOf(const Picture& p) {
    Ink ink;
    ink.shares.assign(kCells * kCells, 0);
    double total = 0;
    for (int y = 0; y < p.height; ++y) {
        for (int x = 0; x < p.width; ++x) {
            double amount = 0;
            for (int c = 0; c < 3; ++c) {
                const double a = 255 - p.At(x, y)[c];
                ink.balance[c] += a;
                amount += a;
            }
            ink.shares[static_cast<size_t>((y * kCells / p.height) * kCells +
                                           x * kCells / p.width)] += amount;
            total += amount;
        }
    }
    for (double& share : ink.shares) {
        share = total > 0 ? share / total : 0;
    }
    for (double& channel : ink.balance) {
        channel = total > 0 ? channel / total : 0;
    }
    return ink;
}

double Lightness(const std::array<float, 3>& c) {
    return (c[0] + c[1] + c[2]) / 3;
}

// Pearson's correlation of the pictures' lightness, pixel by pixel.
double Correlation(const Picture& a, const Picture& b) {
    double ma = 0, mb = 0;
    const double n = double(a.pixels.size());
    for (size_t i = 0; i < a.pixels.size(); ++i) {
        ma += Lightness(a.pixels[i]) / n, mb += Lightness(b.pixels[i]) / n;
    }
    double ab = 0, aa = 0, bb = 0;
    for (size_t i = 0; i < a.pixels.size(); ++i) {
        const double da = Lightness(a.pixels[i]) - ma, db = Lightness(b.pixels[i]) - mb;
        ab += da * db, aa += da * da, bb += db * db;
    }
    return aa > 0 && bb > 0 ? ab / std::sqrt(aa * bb) : 0;
}

// The preview's drawing put onto the reference's by their extents, then compared.
Comparison Compare(const Picture& reference, const Picture& preview, bool mirror = false) {
    const Box r = Drawn(reference), p = Drawn(preview);
    Comparison result;
    if (r.Width() <= 0 || p.Width() <= 0) {
        result.aspectError = 1;
        return result;
    }
    const double scale = double(p.Width()) / r.Width();
    result.aspectError = std::abs(p.Height() - r.Height() * scale) / (r.Height() * scale);
    Picture ours = Resample(preview, p, r.Width(), r.Height());
    ours = Blurred(mirror ? Mirrored(std::move(ours)) : std::move(ours));
    const Picture theirs = Blurred(Resample(reference, r, r.Width(), r.Height()));
    const Ink a = InkOf(ours), b = InkOf(theirs);
    for (size_t i = 0; i < a.shares.size(); ++i) {
        result.inkShift += std::abs(a.shares[i] - b.shares[i]);
    }
    for (int c = 0; c < 3; ++c) {
        result.colourError = std::max(result.colourError, std::abs(a.balance[c] - b.balance[c]));
    }
    result.likeness = Correlation(ours, theirs);
    return result;
}

std::string Describe(const Comparison& c) {
    return "aspect error " + std::to_string(c.aspectError) + ", ink shift " +
           std::to_string(c.inkShift) + ", colour error " + std::to_string(c.colourError) +
           ", likeness " + std::to_string(c.likeness);
}

class DrawingReference : public ::testing::Test {
protected:
    void SetUp() override {
        dir_ = fs::temp_directory_path() /
               ("tz455-reference-" +
                std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "-" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir_);
        fs::create_directories(dir_);
    }
    void TearDown() override { fs::remove_all(dir_); }

    // The drawing printed fitted to A4 portrait: host-rasterised, or with `road` empty by the
    // printer's own output method (vector).
    ToolRun Print(const std::string& drawing, const std::string& road = "--host-raster") {
        return Tool("print " + drawing + " " + road + " --fit -o " + Job());
    }
    std::string Job() const { return (dir_ / "job.plt").string(); }

    // The job previewed.
    Picture PreviewOfJob() {
        const std::string picture = (dir_ / "preview.png").string();
        const ToolRun preview =
            Tool("preview " + Job() + " -o " + picture + " --dpi " + std::to_string(kPreviewDpi));
        EXPECT_EQ(preview.status, 0) << preview.output;
        return FromImage(tz455::ReadPng(picture));
    }

    // The drawing printed host-rasterised and previewed.
    Picture Preview(const std::string& drawing) {
        const ToolRun print = Print(drawing);
        EXPECT_EQ(print.status, 0) << print.output;
        return PreviewOfJob();
    }

    fs::path dir_;
};

// The independent renderer draws nothing of the tango icon's bitmaps and EMF+ records, so that
// drawing is left out here.
constexpr const char* kDrawings[] = {"tech-cad-box.libreoffice", "tech-ctrlbox-layout.fig2dev",
                                     "fill-patterns.fig2dev"};

Picture Reference(const std::string& name) {
    return FromImage(tz455::ReadPng(kFixtures + "/reference/" + name + ".png"));
}

TEST_F(DrawingReference, PreviewsMatchTheIndependentRenderer) {
    for (const char* name : kDrawings) {
        SCOPED_TRACE(name);
        const Comparison c = Compare(Reference(name), Preview(kFixtures + "/" + name + ".emf"));
        EXPECT_TRUE(c.Passes()) << Describe(c);
    }
}

TEST_F(DrawingReference, AMirroredPreviewFails) {
    for (const char* name : kDrawings) {
        SCOPED_TRACE(name);
        const Comparison c =
            Compare(Reference(name), Preview(kFixtures + "/" + name + ".emf"), true);
        EXPECT_FALSE(c.Passes()) << Describe(c);
    }
}

// The vector road against the host-raster road and the independent renderer. A drawing
// holding calls that the driver's vector entries still refuse fails, naming the record, and
// leaves no job.
TEST_F(DrawingReference, TheVectorRoadMatchesTheHostRasterRoad) {
    struct Case {
        const char* name;
        bool reference; // the independent renderer draws all of it
        // The plotter draws hatches as line fills of its own, the host's raster as cells of 8
        // pixels: a drawing of hatches looks alike in the two roads only at the paper.
        bool raster;
    };
    const Case kCases[] = {{"tech-cad-box.libreoffice", true, true},
                           {"tech-ctrlbox-layout.fig2dev", true, true},
                           {"fill-patterns.fig2dev", false, false},
                           {"fill-tango-web-browser.libreoffice", false, true}};
    int printed = 0;
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        const std::string drawing = kFixtures + "/" + c.name + ".emf";
        const Picture raster = Preview(drawing);
        fs::remove(Job());
        const ToolRun vector = Print(drawing, "");
        if (vector.status != 0) {
            EXPECT_EQ(vector.status, 1) << vector.output;
            EXPECT_NE(vector.output.find("(page 1): record "), std::string::npos) << vector.output;
            EXPECT_FALSE(fs::exists(Job()));
            continue;
        }
        ++printed;
        const Picture preview = PreviewOfJob();
        if (c.raster) {
            const Comparison roads = Compare(raster, preview);
            EXPECT_TRUE(roads.Passes()) << "against the host-raster road: " << Describe(roads);
        }
        if (c.reference) {
            const Comparison other = Compare(Reference(c.name), preview);
            EXPECT_TRUE(other.Passes()) << "against the reference: " << Describe(other);
        }
    }
    // Every corpus drawing's calls are taken by the vector entries.
    EXPECT_EQ(printed, static_cast<int>(std::size(kCases)));
}

TEST_F(DrawingReference, ADrawingThatLostAClassOfRecordsFails) {
    // The control box's polylines (its strokes and dimension lines) become records of a type
    // nobody knows, which are skipped.
    std::ifstream in(kFixtures + "/tech-ctrlbox-layout.fig2dev.emf", std::ios::binary);
    std::vector<char> bytes{std::istreambuf_iterator<char>(in), {}};
    for (size_t at = 0; at + 8 <= bytes.size();) {
        uint32_t type, size;
        std::memcpy(&type, bytes.data() + at, 4);
        std::memcpy(&size, bytes.data() + at + 4, 4);
        if (type == 87) { // POLYLINE16
            const uint32_t unknown = 200;
            std::memcpy(bytes.data() + at, &unknown, 4);
        }
        at += std::max<uint32_t>(size, 8);
    }
    const fs::path damaged = dir_ / "lost.emf";
    std::ofstream(damaged, std::ios::binary).write(bytes.data(), std::streamsize(bytes.size()));
    const Comparison c =
        Compare(Reference("tech-ctrlbox-layout.fig2dev"), Preview(damaged.string()));
    EXPECT_FALSE(c.Passes()) << Describe(c);
}

} // namespace
