// Variable dots: two bits per dot, four codes per plane, from the threshold methods' three
// interval matrices; checked against a model of the levels written here.
#include "enginefixture.h"

#include "render/engine/dotlevels.h"
#include "render/engine/kernel.h"

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

namespace {

using enginetest::Bytes;
using enginetest::Decoded;
using enginetest::DecodeRaster;
using enginetest::Flat;
using enginetest::Page;
using enginetest::PhotoLike;
using enginetest::Separate;
using enginetest::UseMatrix;

constexpr int kOrdered = 1, kMatrix = 3, kDiffusion = 10;
constexpr uint16_t kShipped[3] = {4080, 2720, 1360}; // large, medium, small

// A page with variable dots and the shipped levels on every plane.
Page VariablePage(int method, bool colour, const uint16_t (&levels)[3] = kShipped) {
    Page page(method, colour, colour ? 2 : 1);
    page.recipe[287] = 7;
    for (auto& plane : page.tables.dotLevels) {
        std::copy(std::begin(levels), std::end(levels), plane);
    }
    if (method == kMatrix) {
        UseMatrix(page);
    }
    return page;
}

int Planes(const Page& page) {
    return page.context.InputFormat == tzengine::kInputColour ? 4 : 1;
}

// Two bits per dot: ((2 W + 31) / 32) words of four bytes.
size_t RowBytes(const Page& page) {
    return static_cast<size_t>((2 * page.context.PageRect.endColumn + 31) / 32 * 4);
}

int Code(const Bytes& row, int dot) {
    return row[static_cast<size_t>(dot / 4)] >> (6 - 2 * (dot % 4)) & 3;
}

Decoded Render(Page& page) {
    EXPECT_EQ(page.Band(0, page.sourceHeight), 0);
    Decoded d = DecodeRaster(page.stream, Planes(page), RowBytes(page));
    EXPECT_EQ(d.error, "");
    EXPECT_TRUE(d.ended);
    return d;
}

// How often each code occurs in the plane.
std::array<int, 4> Codes(const Decoded& d, int plane, int width) {
    std::array<int, 4> counts{};
    for (const auto& row : d.rows) {
        for (int x = 0; x < width; ++x) {
            ++counts[static_cast<size_t>(Code(row[static_cast<size_t>(plane)], x))];
        }
    }
    return counts;
}

TEST(VariableDots, FullAndNoInkPrintOneCodeEverywhere) {
    for (int method : {kOrdered, kMatrix, kDiffusion}) {
        for (bool colour : {true, false}) {
            for (uint8_t value : {uint8_t{0}, uint8_t{255}}) {
                SCOPED_TRACE(testing::Message()
                             << "method " << method << (colour ? " colour" : " gray") << " value "
                             << int{value});
                Page page = VariablePage(method, colour);
                // Colour 0 is full ink (densities 255 - byte), gray 255 is.
                const bool full = colour ? value == 0 : value == 255;
                page.Fill(70, 9,
                          colour ? Flat(70, 9, {value, value, value}) : Flat(70, 9, {value}));
                const Decoded d = Render(page);
                ASSERT_EQ(d.rows.size(), 9u);
                for (int p = 0; p < Planes(page); ++p) {
                    // The linear tables generate no black from colour.
                    const bool inked = full && !(colour && p == 0);
                    const std::array<int, 4> counts = Codes(d, p, 70);
                    EXPECT_EQ(counts[inked ? 3 : 0], 70 * 9) << "plane " << p;
                }
            }
        }
    }
}

// Halfway between the small and the medium dot the ordered matrix mixes the two in equal
// shares over its 64 x 64 tile, and never leaves a dot empty or prints a large one.
TEST(VariableDots, OrderedHalfwayBetweenSmallAndMediumMixesThemEvenly) {
    Page page = VariablePage(kOrdered, false);
    page.tables.inkK[100] = 2040;
    page.Fill(64, 64, Flat(64, 64, {100}));
    const Decoded d = Render(page);
    ASSERT_EQ(d.rows.size(), 64u);
    EXPECT_EQ(Codes(d, 0, 64), (std::array<int, 4>{0, 2048, 2048, 0}));
}

// A flat amount between the small and the medium dot diffuses into those two dots only, in
// every plane that has ink; the plane without any prints nothing.
TEST(VariableDots, DiffusionBetweenSmallAndMediumPrintsOnlyThose) {
    for (bool colour : {true, false}) {
        SCOPED_TRACE(colour ? "colour" : "gray");
        Page page = VariablePage(kDiffusion, colour);
        // Colour byte 127 is density 128, ink 2048 with the linear tables; gray 100 set so.
        page.tables.inkK[100] = 2040;
        const int width = 90, height = 40;
        page.Fill(width, height,
                  colour ? Flat(width, height, {127, 127, 127}) : Flat(width, height, {100}));
        const Decoded d = Render(page);
        ASSERT_EQ(d.rows.size(), static_cast<size_t>(height));
        for (int p = 0; p < Planes(page); ++p) {
            SCOPED_TRACE(p);
            const std::array<int, 4> counts = Codes(d, p, width);
            if (colour && p == 0) {
                EXPECT_EQ(counts[0], width * height);
                continue;
            }
            EXPECT_EQ(counts[0], 0);
            EXPECT_EQ(counts[3], 0);
            // About 0.5 and 0.5 of the way from small to medium: near equal shares.
            EXPECT_NEAR(counts[1], counts[2], width * height / 20);
        }
    }
}

// Later bands find the level matrices and the error rows where the first band left them.
TEST(VariableDots, BandsGiveTheDotsOfOneBand) {
    const std::vector<std::vector<int>> splits = {{37}, {1, 36}, {5, 5, 5, 22}, {0, 18, 0, 19}};
    for (int method : {kOrdered, kMatrix, kDiffusion}) {
        for (bool colour : {true, false}) {
            SCOPED_TRACE(testing::Message()
                         << "method " << method << (colour ? " colour" : " gray"));
            const auto pixels = PhotoLike(53, 37, colour ? 3 : 1, 7);
            std::string whole;
            for (const auto& split : splits) {
                Page page = VariablePage(method, colour);
                page.context.ScaleX = 150;
                page.Fill(53, 37, pixels);
                int first = 0;
                for (int rows : split) {
                    ASSERT_EQ(page.Band(first, first + rows), 0);
                    first += rows;
                }
                if (whole.empty()) {
                    whole = page.stream;
                    const Decoded d = DecodeRaster(whole, Planes(page), RowBytes(page));
                    EXPECT_EQ(d.error, "");
                    ASSERT_EQ(d.rows.size(), 37u);
                    EXPECT_GT(Codes(d, colour ? 1 : 0, 53 * 3 / 2)[1], 0);
                } else {
                    EXPECT_EQ(page.stream, whole);
                }
            }
        }
    }
}

// The model: interval thresholds from the base matrix by the levels, the code by the interval
// the amount falls in.
struct Model {
    std::vector<uint16_t> base;
    int side;

    int CodeAt(int amount, int x, int y, const uint16_t (&l)[3]) const {
        const int L = l[0], M = l[1], S = l[2];
        const int t = base[static_cast<size_t>((x % side) * side + y % side)];
        if (amount > M) {
            return M + ((L - M - 1) * t + 2039) / 4079 < amount ? 3 : 2;
        }
        if (amount > S) {
            return S + ((M - S - 1) * t + 2039) / 4079 < amount ? 2 : 1;
        }
        return ((S - 1) * t + 2039) / 4079 < amount ? 1 : 0;
    }
};

Model ModelOf(int method) {
    Model m;
    if (method == kOrdered) {
        m.side = 64;
        m.base.resize(64 * 64);
        tzengine::BuildOrderedThresholds(m.base.data());
    } else {
        m.side = 128;
        for (uint8_t v : enginetest::StochasticArray()) {
            m.base.push_back(static_cast<uint16_t>(std::min<int>(v, 254) * 16));
        }
    }
    return m;
}

// Every dot of a gray photo-like page, in both threshold methods and with levels of other
// sizes, as the model says; the rows take twice the bytes of one-bit rows.
TEST(VariableDots, GrayPageDotsFollowTheLevelModel) {
    const uint16_t odd[3] = {3920, 2640, 1200};
    for (int method : {kOrdered, kMatrix}) {
        for (const auto* levels : {&kShipped, &odd}) {
            SCOPED_TRACE(testing::Message() << "method " << method << " medium " << (*levels)[1]);
            Page page = VariablePage(method, false, *levels);
            const int width = 150, height = 70;
            page.Fill(width, height, PhotoLike(width, height, 1, 7));
            const Decoded d = Render(page);
            ASSERT_EQ(d.rows.size(), static_cast<size_t>(height));
            ASSERT_EQ(d.rows[0][0].size(), RowBytes(page));
            const Model model = ModelOf(method);
            const std::vector<uint8_t> pixels = PhotoLike(width, height, 1, 7);
            int wrong = 0;
            for (int y = 0; y < height; ++y) {
                for (int x = 0; x < width; ++x) {
                    const int amount =
                        page.tables
                            .inkK[page.tables.inputRed[pixels[static_cast<size_t>(y * width + x)]]];
                    wrong += Code(d.rows[static_cast<size_t>(y)][0], x) !=
                             model.CodeAt(amount, x, y, *levels);
                }
            }
            EXPECT_EQ(wrong, 0);
        }
    }
}

// Every dot of every plane of a colour photo-like page, in both threshold methods, each plane
// with its own levels, at an odd width that ends inside a word.
TEST(VariableDots, ColourPageDotsFollowTheLevelModel) {
    const uint16_t odd[3] = {3920, 2640, 1200};
    const uint16_t(*levels[4])[3] = {&kShipped, &odd, &odd, &kShipped};
    const int width = 151, height = 70;
    const std::vector<uint8_t> pixels = PhotoLike(width, height, 3, 5);
    for (int method : {kOrdered, kMatrix}) {
        SCOPED_TRACE(testing::Message() << "method " << method);
        Page page = VariablePage(method, true);
        for (size_t p = 0; p < 4; ++p) {
            std::copy(std::begin(*levels[p]), std::end(*levels[p]), page.tables.dotLevels[p]);
        }
        // Black from every grey component, so that its plane prints as well.
        std::copy(std::begin(page.tables.inkK), std::end(page.tables.inkK),
                  page.tables.blackGeneration);
        page.Fill(width, height, pixels);
        const Decoded d = Render(page);
        ASSERT_EQ(d.rows.size(), static_cast<size_t>(height));
        const auto inks = Separate(page.tables, pixels, width, height, false);
        const Model model = ModelOf(method);
        std::array<int, 4> wrong{}, printed{};
        for (size_t p = 0; p < 4; ++p) {
            for (int y = 0; y < height; ++y) {
                for (int x = 0; x < width; ++x) {
                    const int amount = inks[p][static_cast<size_t>(y)][static_cast<size_t>(x)];
                    const int code = Code(d.rows[static_cast<size_t>(y)][p], x);
                    wrong[p] += code != model.CodeAt(amount, x, y, *levels[p]);
                    printed[p] += code != 0;
                }
            }
        }
        EXPECT_EQ(wrong, (std::array<int, 4>{}));
        for (int n : printed) {
            EXPECT_GT(n, 0);
        }
    }
}

// A plane without a medium dot prints only its small and large dots and none: the codes it
// uses are the ones it has.
TEST(VariableDots, APlaneWithoutALevelSkipsIt) {
    const uint16_t noMedium[3] = {4080, 0, 1360};
    Page page = VariablePage(kOrdered, false, noMedium);
    page.Fill(64, 64, PhotoLike(64, 64, 1, 3));
    const Decoded d = Render(page);
    const std::array<int, 4> counts = Codes(d, 0, 64);
    EXPECT_EQ(counts[2], 0);
    EXPECT_GT(counts[1], 0);
    EXPECT_GT(counts[3], 0);
}

TEST(VariableDots, IntervalsOfAPlane) {
    struct Case {
        const char* name;
        uint16_t levels[3];
        tzengine::PlaneIntervals expected;
    };
    const Case cases[] = {
        {"all three",
         {4080, 2720, 1360},
         {{0, 1360, 2720}, {1360, 2720, 4080}, {0, 1, 2}, {1, 2, 3}}},
        {"no medium", {4080, 0, 1360}, {{0, 0, 1360}, {0, 1360, 4080}, {0, 0, 1}, {0, 1, 3}}},
        {"large only", {4080, 0, 0}, {{0, 0, 0}, {0, 0, 4080}, {0, 0, 0}, {0, 0, 3}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const tzengine::PlaneIntervals p = tzengine::IntervalsOf(c.levels);
        for (int i = 0; i < tzengine::kLevelIntervals; ++i) {
            SCOPED_TRACE(i);
            EXPECT_EQ(p.from[i], c.expected.from[i]);
            EXPECT_EQ(p.to[i], c.expected.to[i]);
            EXPECT_EQ(p.below[i], c.expected.below[i]);
            EXPECT_EQ(p.above[i], c.expected.above[i]);
        }
    }
}

} // namespace
