// The halftone engine on the shipped colour data: the transfer tables built from the recipe
// that a job gets from a shipped colour table block, and the stored 128 x 128 array, for
// every dither and for colour and gray input.
#include "enginefixture.h"

#include "render/engine/colourrecipe.h"
#include "colour_jobs.h"
#include "render/engine/context.h"
#include "render/engine/recipesetup.h"
#include "shipped_blocks.h"
#include "render/engine/thresholds.h"
#include "render/engine/transfertables.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

using enginetest::Bytes;
using enginetest::Decoded;
using enginetest::DecodeRaster;
using enginetest::Dot;
using enginetest::Page;
using tzengine::TransferTables;

constexpr int kPlanes = 4;

// The job settings as the device instance turns them into the recipe header.
struct Setting {
    const char* name;
    DWORD colourMode; // surface format in the low byte, dither above
    int method;       // what the header then holds
    int inkCurveSet;
};
constexpr Setting kColourSettings[] = {
    {"pattern dither", 0x0101, 1, 3},
    {"random dither", 0x0201, 3, 2},
    {"error diffusion (photo)", 0x1001, 10, 2},
    {"error diffusion (lines)", 0x2001, 10, 3},
};
constexpr Setting kGraySettings[] = {
    {"grayscale pattern dither", 0x0120, 1, 1},
    {"grayscale random dither", 0x0220, 3, 1},
    {"grayscale error diffusion", 0x1020, 10, 1},
    {"monochrome", 0x0010, 10, 1},
};

// The recipe of a job on coated paper at the first quality mode with the standard colour
// correction, whose black curve reaches the full amount; sized and filled from the data
// module's block as the device instance does it.
Bytes ShippedRecipe(const Setting& s) {
    colourtest::JobFields fields;
    fields.resolutionIndex = 0;
    const auto job = colourtest::MakeJob(fields);
    DWORD size = 0;
    tzengine::tColorCorrectionRecipe(job.get(), 720, nullptr, &size, colourtest::kShippedTables);
    Bytes recipe(size);
    EXPECT_EQ(tzengine::tColorCorrectionRecipe(job.get(), 720, recipe.data(), &size,
                                               colourtest::kShippedTables),
              1);
    uint8_t lut[4][256];
    tzengine::Generate1KLut(job.get(), 720, lut[0], lut[1], lut[2], lut[3], recipe.data(), size,
                            colourtest::kShippedTables);
    tzengine::SetUpRecipeHeader(recipe.data(),
                                {720, true, 100, 0, 0, 0, 0, 0, s.colourMode, false});
    EXPECT_EQ(tzengine::GetTableVersion(recipe.data()), 7);
    EXPECT_EQ(tzengine::GetHalftoneMethod(recipe.data()), s.method);
    EXPECT_EQ(tzengine::GetInkCurveSet(recipe.data()), s.inkCurveSet);
    return recipe;
}

// A page rendered with the shipped recipe, the real table builder and the stored array.
struct ShippedPage {
    ShippedPage(const Setting& s, bool colour) : page(s.method, colour, s.inkCurveSet) {
        page.recipe = ShippedRecipe(s);
        page.context.RecipeRef = page.recipe.data();
        page.context.BuildTables = tzengine::BuildTransferTables;
        page.context.Matrix = tzengine::kStochasticThresholds;
        page.context.MatrixSize = tzengine::kStochasticSide;
        EXPECT_EQ(tzengine::BuildTransferTables(page.recipe.data(), tables.get()), 0);
    }

    // Dots per plane of a flat page of `pixel`.
    std::vector<int> Dots(int width, int height, const std::vector<uint8_t>& pixel) {
        std::vector<uint8_t> pixels;
        for (int i = 0; i < width * height; ++i) {
            pixels.insert(pixels.end(), pixel.begin(), pixel.end());
        }
        page.Fill(width, height, pixels);
        EXPECT_EQ(page.Band(0, height), 0);
        const int planes = pixel.size() == 3 ? kPlanes : 1;
        const Decoded d =
            DecodeRaster(page.stream, planes, static_cast<size_t>(width + 31) / 32 * 4);
        EXPECT_EQ(d.error, "");
        EXPECT_TRUE(d.ended);
        EXPECT_EQ(d.rows.size(), static_cast<size_t>(height));
        std::vector<int> dots(static_cast<size_t>(planes), 0);
        for (const auto& row : d.rows) {
            for (int p = 0; p < planes; ++p) {
                for (int x = 0; x < width; ++x) {
                    dots[static_cast<size_t>(p)] += Dot(row[static_cast<size_t>(p)], x);
                }
            }
        }
        return dots;
    }

    Page page;
    std::unique_ptr<TransferTables> tables = std::make_unique<TransferTables>();
};

TEST(ShippedHalftone, WhitePagePrintsNoDots) {
    for (const Setting& s : kColourSettings) {
        SCOPED_TRACE(s.name);
        ShippedPage page(s, true);
        EXPECT_EQ(page.Dots(70, 9, {255, 255, 255}), std::vector<int>(kPlanes, 0));
    }
    for (const Setting& s : kGraySettings) {
        SCOPED_TRACE(s.name);
        ShippedPage page(s, false);
        EXPECT_EQ(page.Dots(70, 9, {0}), std::vector<int>{0});
    }
}

// Full black: on a gray page, and on a colour page with the neutral-to-black rule, which
// gives it the black curve's full amount and no other ink.
TEST(ShippedHalftone, FullInkPrintsEveryDot) {
    constexpr int kWidth = 67, kHeight = 8, kAll = kWidth * kHeight;
    for (const Setting& s : kGraySettings) {
        SCOPED_TRACE(s.name);
        ShippedPage page(s, false);
        const TransferTables& t = *page.tables;
        ASSERT_EQ(t.inkK[t.inputRed[255]], tzengine::kInkFull);
        EXPECT_EQ(page.Dots(kWidth, kHeight, {255}), std::vector<int>{kAll});
    }
    for (const Setting& s : kColourSettings) {
        if (s.inkCurveSet == 3) {
            SCOPED_TRACE(s.name);
            ShippedPage page(s, true);
            EXPECT_EQ(page.Dots(kWidth, kHeight, {0, 0, 0}), (std::vector<int>{kAll, 0, 0, 0}));
        }
    }
}

TEST(ShippedHalftone, NeutralGrayIsBlackOnlyForInkCurveSet3) {
    for (const Setting& s : kColourSettings) {
        for (uint8_t level : {64, 128, 192}) {
            SCOPED_TRACE(std::string(s.name) + " level " + std::to_string(level));
            ShippedPage page(s, true);
            const std::vector<int> dots = page.Dots(64, 64, {level, level, level});
            if (s.inkCurveSet == 3) {
                EXPECT_GT(dots[0], 0);
            }
            for (int p = 1; p < kPlanes; ++p) {
                EXPECT_EQ(dots[static_cast<size_t>(p)] == 0, s.inkCurveSet == 3) << "plane " << p;
            }
        }
    }
}

// How far a full tile's coverage may lie from amount / 4080: the ordered matrix steps by one
// of 4096 thresholds, the stored array by one of 256 levels; error diffusion leaves what its
// first rows settle.
double CoverageTolerance(int method) {
    switch (method) {
    case 1:
        return 0.0005;
    case 3:
        return 0.004;
    default:
        return 0.005;
    }
}

// A flat patch of one full tile of the stored array covers, in each plane, the fraction of
// dots that its ink amount is of the full amount.
TEST(ShippedHalftone, FlatPatchCoverageFollowsItsInkAmount) {
    constexpr int kSide = 128, kAll = kSide * kSide;
    const uint8_t levels[] = {16, 60, 128, 190, 240};
    auto expectCoverage = [&](const Setting& s, int dots, int amount) {
        EXPECT_NEAR(static_cast<double>(dots) / kAll,
                    static_cast<double>(amount) / tzengine::kInkFull, CoverageTolerance(s.method))
            << "amount " << amount;
    };
    for (const Setting& s : kGraySettings) {
        for (uint8_t level : levels) {
            SCOPED_TRACE(std::string(s.name) + " black level " + std::to_string(level));
            ShippedPage page(s, false);
            const TransferTables& t = *page.tables;
            expectCoverage(s, page.Dots(kSide, kSide, {level})[0], t.inkK[t.inputRed[level]]);
        }
    }
    for (const Setting& s : kColourSettings) {
        for (int plane = 1; plane < kPlanes; ++plane) {
            for (uint8_t level : levels) {
                SCOPED_TRACE(std::string(s.name) + " plane " + std::to_string(plane) + " level " +
                             std::to_string(level));
                // A tint of one primary: that channel at `level`, the others white.
                std::vector<uint8_t> pixel(3, 255);
                pixel[static_cast<size_t>(plane - 1)] = level;
                ShippedPage page(s, true);
                const TransferTables& t = *page.tables;
                const uint16_t* inputs[] = {t.inputRed, t.inputGreen, t.inputBlue};
                const uint16_t* inks[] = {t.inkC, t.inkM, t.inkY};
                const int amount = inks[plane - 1][inputs[plane - 1][level]];
                const std::vector<int> dots = page.Dots(kSide, kSide, pixel);
                for (int p = 0; p < kPlanes; ++p) {
                    expectCoverage(s, dots[static_cast<size_t>(p)], p == plane ? amount : 0);
                }
            }
        }
    }
}

} // namespace
