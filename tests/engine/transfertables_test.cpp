// The transfer tables: result codes, the input tables with each adjustment, the section's
// tables, dot levels, and the invariants over every recipe the settings can select.
#include "render/engine/colourrecipe.h"
#include "colour_jobs.h"
#include "render/engine/colourblock.h"
#include "render/engine/inkcurve.h"
#include "render/engine/recipesetup.h"
#include "shipped_blocks.h"
#include "render/engine/transfertables.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>
#include <vector>

namespace {

using namespace tzengine;
using colourtest::JobFields;
using colourtest::MakeJob;

using Recipe = std::vector<uint8_t>;

// A version-7 recipe with one section in all six places, set up for a colour job.
Recipe SectionRecipe(const CurveSection& section, int set = 2, int method = 3) {
    // The vector starts zeroed, so header fields not set below read as zero. Six sections of 240
    // bytes from 296 end at 1736, inside the block.
    Recipe r(2216);
    r[257] = 7;
    for (int k = 0; k < 6; ++k) {
        // With the same section in all six places, the tables do not depend on which place the
        // builder picks for the ink-curve set or method.
        std::memcpy(&r[296 + 240 * k], &section, sizeof section);
    }
    SetInkCurveSet(r.data(), set);
    SetHalftoneMethod(r.data(), method);
    SetGammaPercent(r.data(), 100);
    // Mode 3 stands for one-bit dots in these tests; those that want variable dots change it to 7
    // afterwards.
    SetOutputMode(r.data(), 3);
    return r;
}

// No version and no section are written, yet the builder accepts this recipe and falls back to
// linear tables. That makes it the neutral base for testing one adjustment at a time.
Recipe EmptyRecipe(int set = 2) {
    Recipe r(3000);
    SetInkCurveSet(r.data(), set);
    SetHalftoneMethod(r.data(), 3);
    SetGammaPercent(r.data(), 100);
    SetOutputMode(r.data(), 3);
    return r;
}

// Takes the first of the block's six sections. A block of the wrong size fails the test and yields
// a zeroed section; EXPECT is used because ASSERT cannot return from a function that has a result.
CurveSection ShippedSection(uint32_t id) {
    CurveSection section{};
    const std::vector<uint8_t> block = colourtest::LoadShippedBlock(id);
    EXPECT_EQ(block.size(), 2216u) << "block " << id;
    if (block.size() == 2216) {
        std::memcpy(&section, &block[296], sizeof section);
    }
    return section;
}

// Each Build writes into the same object, so values must be read before the next one, and a test
// that compares two results needs two of these.
class Tables {
public:
    // The pointer overload lets a test pass nullptr for a missing recipe.
    int Build(const uint8_t* recipe) { return BuildTransferTables(recipe, tables_.get()); }
    int Build(const Recipe& recipe) { return Build(recipe.data()); }
    TransferTables& operator*() { return *tables_; }
    TransferTables* operator->() { return tables_.get(); }

private:
    std::unique_ptr<TransferTables> tables_ = std::make_unique<TransferTables>();
};

// A table is meaningful from 0 to m inclusive, hence m + 1 entries. Anything beyond may be left
// from an earlier build on the finer scale and must stay out of the comparison.
std::vector<uint16_t> Entries(const uint16_t* table, int m) {
    return std::vector<uint16_t>(table, table + m + 1);
}

TEST(TransferTables, ResultCodes) {
    struct Case {
        const char* recipe;
        void (*edit)(Recipe&);
        int result;
    };
    // Each edit acts on a fresh recipe that would otherwise build, so the result code can be put
    // down to the one changed field. Layout, ink-curve set and input range give -1; an unknown
    // output mode gives -4.
    const Case cases[] = {
        {"version 7, bilevel", [](Recipe&) {}, 0},
        {"variable dot", [](Recipe& r) { SetOutputMode(r.data(), 7); }, 0},
        {"version 3", [](Recipe& r) { SetTableVersion(r.data(), 3); }, -1},
        {"version 2", [](Recipe& r) { SetTableVersion(r.data(), 2); }, -1},
        {"version 9", [](Recipe& r) { SetTableVersion(r.data(), 9); }, -1},
        {"version 8, input 4095",
         [](Recipe& r) {
             SetTableVersion(r.data(), 8);
             // The word is stored high byte first: 0x0FFF is 4095. In the version 7 layout these
             // two bytes belong to the first section, so they must be overwritten for version 8.
             r[298] = 0x0F, r[299] = 0xFF;
         },
         0},
        {"version 8, input 1000",
         [](Recipe& r) {
             SetTableVersion(r.data(), 8);
             // 0x03E8 is 1000, an input range the builder refuses.
             r[298] = 0x03, r[299] = 0xE8;
         },
         -1},
        {"ink-curve set 0", [](Recipe& r) { SetInkCurveSet(r.data(), 0); }, -1},
        {"ink-curve set 4", [](Recipe& r) { SetInkCurveSet(r.data(), 4); }, -1},
        {"output mode 5", [](Recipe& r) { SetOutputMode(r.data(), 5); }, -4},
        {"output mode 0", [](Recipe& r) { SetOutputMode(r.data(), 0); }, -4},
    };
    Tables tables;
    for (const Case& c : cases) {
        Recipe recipe = SectionRecipe(ShippedSection(3456));
        c.edit(recipe);
        EXPECT_EQ(tables.Build(recipe), c.result) << c.recipe;
    }
    // A missing destination is refused even though the recipe itself is good.
    EXPECT_EQ(BuildTransferTables(SectionRecipe(ShippedSection(3456)).data(), nullptr), -1);
}

// No adjustment: density 255 - byte for colour, the black level itself for gray; linear ink
// amounts 16 per density step, no black generation, no removal.
TEST(TransferTables, EmptyRecipeIsLinear) {
    struct Case {
        const char* recipe;
        Recipe bytes;
        bool blackLevels;
    };
    const Case cases[] = {{"colour", EmptyRecipe(2), false},
                          {"lines", EmptyRecipe(3), false},
                          {"gray", EmptyRecipe(1), true}};
    Tables t;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.recipe);
        ASSERT_EQ(t.Build(c.bytes), 0);
        EXPECT_EQ(t->densityMax, 255);
        for (int i = 0; i < 256; ++i) {
            // Set 1 takes the byte as an amount of black, so 255 is full density; the other sets
            // take it as light, so 0 is full density.
            const int density = c.blackLevels ? i : 255 - i;
            ASSERT_EQ(t->inputRed[i], density) << "byte " << i;
            ASSERT_EQ(t->inputBlue[i], density) << "byte " << i;
        }
        for (int d = 0; d <= 255; ++d) {
            // The single inks are joined by one mixture table and one neutral table as samples of
            // those derived from them. Density 255 gives 16 x 255 = 4080, the full amount.
            for (const uint16_t* ink :
                 {t->inkK, t->inkC, t->inkM, t->inkY, t->cyanInBlue, t->yellowNeutral}) {
                ASSERT_EQ(ink[d], 16 * d) << "density " << d;
            }
            // The entries are unsigned and are added as int, so a zero sum proves that each of the
            // four is zero.
            ASSERT_EQ(t->blackGeneration[d] + t->cyanRemoval[d] + t->magentaRemoval[d] +
                          t->yellowRemoval[d],
                      0);
        }
        for (int plane = 0; plane < kDotLevelPlanes; ++plane) {
            EXPECT_EQ(t->dotLevels[plane][0], 4080);
            EXPECT_EQ(t->dotLevels[plane][1] + t->dotLevels[plane][2], 0);
        }
    }
    // A null recipe is not an error: it gives the linear colour tables, with byte 0 at density
    // 255.
    ASSERT_EQ(t.Build(nullptr), 0) << "no recipe at all";
    EXPECT_EQ(t->inputGreen[0], 255);
    EXPECT_EQ(t->inkM[255], 4080);
}

// Gamma other than 1.0 moves every density to 0..1020; full black stays full density.
TEST(TransferTables, GammaUsesTheFineDensityScale) {
    struct Case {
        int gammaPercent;
        int set;
        int densityMax;
    };
    // Percentages 0 and 1001 are not applied: the tables stay on the 0..255 scale, as with 100.
    // The value 10 is still honoured.
    const Case cases[] = {{220, 2, 1020}, {10, 3, 1020}, {220, 1, 1020},
                          {100, 2, 255},  {0, 2, 255},   {1001, 2, 255}};
    Tables t;
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "gamma " << c.gammaPercent << " set " << c.set);
        Recipe recipe = EmptyRecipe(c.set);
        SetGammaPercent(recipe.data(), c.gammaPercent);
        ASSERT_EQ(t.Build(recipe), 0);
        const int m = c.densityMax;
        EXPECT_EQ(t->densityMax, m);
        const bool black = c.set == 1;
        EXPECT_EQ(t->inputRed[0], black ? 0 : m);
        EXPECT_EQ(t->inputRed[255], black ? m : 0);
        for (int i = 1; i < 255; ++i) {
            // The curve is defined on lightness, so a black level is mirrored first and the result
            // is mirrored back by subtracting from m.
            const int x = black ? 255 - i : i;
            // With gamma 220 and colour byte 128, 1020 x (128/255)^(1/2.2) rounds to 746, so the
            // density is 1020 - 746 = 274. On the coarse scale the expression reduces to x itself.
            const double shaped =
                m == 1020 ? std::floor(m * std::pow(x / 255.0, 100.0 / c.gammaPercent) + 0.5)
                          : (m * x + 127) / 255;
            ASSERT_EQ(t->inputRed[i], m - static_cast<int>(shaped)) << "byte " << i;
        }
        EXPECT_EQ(t->inkK[m], 4080);
        // The middle is 127 or 510, giving 2032 or 2040: the ink amounts stay linear in density on
        // either scale, since gamma acts in the input tables alone.
        EXPECT_EQ(t->inkK[m / 2], 4080 * (m / 2) / m);
    }
}

// Contrast +50 (c = 32): the curve 0, 32, 128, 224, 255 at 0, 64, 128, 191, 255; -50 the
// mirror 0, 96, 128, 160, 255. Densities stay on their side of the middle.
TEST(TransferTables, ContrastSteepensOrFlattensTheMidTones) {
    struct Case {
        int contrast;
        std::vector<std::pair<int, int>> curve; // byte, contrast curve value
    };
    // The curve bends between its fixed points: byte 32 gives 4, where a straight line from 0 to
    // 32 would give 16.
    const Case cases[] = {
        {50, {{32, 4}, {64, 32}, {128, 128}, {191, 224}, {224, 252}}},
        {-50, {{64, 96}, {128, 128}, {191, 160}}},
    };
    Tables t;
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "contrast " << c.contrast);
        Recipe recipe = EmptyRecipe();
        SetContrastLevel(recipe.data(), c.contrast);
        ASSERT_EQ(t.Build(recipe), 0);
        for (const auto& [byte, value] : c.curve) {
            EXPECT_EQ(t->inputGreen[byte], 255 - value) << "byte " << byte;
        }
        for (int i = 1; i < 255; ++i) {
            // Turned back into lightness, bytes up to 127 must stay at or below 127 and the rest
            // above it, so contrast never carries a tone across the middle.
            EXPECT_EQ(255 - t->inputGreen[i] <= 127, i <= 127) << "byte " << i;
        }
    }
}

// Brightness is a shift in byte steps, scaled to the density range and applied after gamma: 20
// moves lightness by 20 on the 255 scale and by 80 on the 1020 scale. The ends clamp, so byte 250
// at +20 becomes density 0.
TEST(TransferTables, BrightnessShiftsEveryDensity) {
    for (const int brightness : {20, -20}) {
        for (const int gamma : {100, 220}) {
            SCOPED_TRACE(testing::Message() << "brightness " << brightness << " gamma " << gamma);
            Tables plain;
            Tables bright;
            Recipe recipe = EmptyRecipe();
            SetGammaPercent(recipe.data(), gamma);
            // The reference is built before brightness is set, from the same recipe, so that the
            // two results differ by the shift alone.
            ASSERT_EQ(plain.Build(recipe), 0);
            SetBrightnessLevel(recipe.data(), brightness);
            ASSERT_EQ(bright.Build(recipe), 0);
            const int m = plain->densityMax;
            for (int i = 1; i < 255; ++i) {
                const int before = m - plain->inputRed[i];
                ASSERT_EQ(bright->inputRed[i], m - std::clamp(before + brightness * m / 255, 0, m))
                    << "byte " << i;
            }
        }
    }
}

// Balance +50 raises the channel to the power 0.70 (lighter), -50 to 1.41; the other
// channels stay.
TEST(TransferTables, BalanceBendsOneChannel) {
    struct Case {
        int red;
        double exponent;
    };
    // The exponents match 2 to the power of -balance / 100, cut to two decimals. A balance of -120
    // gives the same as -100, so the range ends there.
    const Case cases[] = {{50, 0.70}, {-50, 1.41}, {100, 0.50}, {-100, 2.00}, {-120, 2.00}};
    Tables t;
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "red balance " << c.red);
        Recipe recipe = EmptyRecipe();
        SetRedBalance(recipe.data(), c.red);
        ASSERT_EQ(t.Build(recipe), 0);
        for (int i = 1; i < 255; ++i) {
            // At +50, byte 128 becomes 255 x (128/255)^0.70, rounded to 157, so its density falls
            // from 127 to 98.
            const int shaped =
                static_cast<int>(std::floor(255 * std::pow(i / 255.0, c.exponent) + 0.5));
            ASSERT_EQ(t->inputRed[i], 255 - shaped) << "byte " << i;
            ASSERT_EQ(t->inputGreen[i], 255 - i) << "byte " << i;
        }
    }
}

// Start byte 128: no black generation and no removal up to half density.
TEST(TransferTables, BlackGenerationStartsAtHalfDensity) {
    const CurveSection section = ShippedSection(3456); // coated media, 1440dpi
    // The start densities below are worked out for this byte, so changed colour data should stop
    // the test here and not fail further on.
    ASSERT_EQ(section.blackGeneration[0], 128);
    Tables t;
    // Start byte 128 scales with the density range: 128 x 1020 / 255 = 512 on the fine scale.
    for (const auto& [gamma, start] : {std::pair{100, 128}, std::pair{220, 512}}) {
        SCOPED_TRACE(testing::Message() << "gamma " << gamma);
        Recipe recipe = SectionRecipe(section);
        SetGammaPercent(recipe.data(), gamma);
        ASSERT_EQ(t.Build(recipe), 0);
        const int m = t->densityMax;
        // The start density itself is included: generation begins above it. Unsigned terms again
        // make a zero sum mean that all three are zero.
        for (int d = 0; d <= start; ++d) {
            ASSERT_EQ(t->blackGeneration[d] + t->cyanRemoval[d] + t->yellowRemoval[d], 0)
                << "density " << d;
        }
        EXPECT_GT(t->blackGeneration[start + 8], 0);
        // At full density the table reaches the curve's byte at index 4 times 16, whichever scale
        // is in use, so moving the start does not lower the end value.
        EXPECT_EQ(t->blackGeneration[m], section.blackGeneration[4] * 16);
    }
}

TEST(TransferTables, AbsentMixturesAndNeutralsCopyTheSingleInks) {
    const CurveSection plain = ShippedSection(3396); // plain paper, 1440dpi
    Tables t;
    ASSERT_EQ(t.Build(SectionRecipe(plain)), 0);
    const int m = t->densityMax;
    // Each ink has two mixture tables and one neutral table. This section supplies no curves for
    // them, and a copy of the single-ink table keeps the later separation defined.
    EXPECT_EQ(Entries(t->cyanInGreen, m), Entries(t->inkC, m));
    EXPECT_EQ(Entries(t->cyanInBlue, m), Entries(t->inkC, m));
    EXPECT_EQ(Entries(t->cyanNeutral, m), Entries(t->inkC, m));
    EXPECT_EQ(Entries(t->magentaInBlue, m), Entries(t->inkM, m));
    EXPECT_EQ(Entries(t->magentaInRed, m), Entries(t->inkM, m));
    EXPECT_EQ(Entries(t->magentaNeutral, m), Entries(t->inkM, m));
    EXPECT_EQ(Entries(t->yellowInRed, m), Entries(t->inkY, m));
    EXPECT_EQ(Entries(t->yellowInGreen, m), Entries(t->inkY, m));
    EXPECT_EQ(Entries(t->yellowNeutral, m), Entries(t->inkY, m));
}

// Removal is what the neutral curve loses by one step down it: at every density the neutral
// value minus the neutral value at the lowest density still above (value - removal curve).
TEST(TransferTables, RemovalIsQuantisedToTheNeutralCurve) {
    const CurveSection coated = ShippedSection(3456);
    Tables t;
    ASSERT_EQ(t.Build(SectionRecipe(coated)), 0);
    const int m = t->densityMax;
    std::vector<uint16_t> curve(m + 1);
    BuildInkTable(coated.cyanRemoval, m, curve.data());
    // The expected removal curve is rebuilt with the same helpers, in this order: the stretch
    // works on a table already filled, and needs the start converted to the current density scale.
    StretchAboveStart(curve.data(), m, GenerationStart(coated.blackGeneration[0], m));
    for (int s = 0; s <= m; ++s) {
        const int v = t->cyanNeutral[s];
        const int target = std::max(v - curve[s], 0);
        int j = 0;
        // The search ends at s at the latest, because the neutral value there is v and the target
        // is never above it. With neutral values 0, 16, 32, 48, v = 48 and a curve value of 20,
        // the target is 28, the search stops at 32 and the removal is 16.
        while (t->cyanNeutral[j] < target) {
            ++j;
        }
        ASSERT_EQ(t->cyanRemoval[s], v - t->cyanNeutral[j]) << "density " << s;
        // Stopping at or above the target rounds removal down, so it cannot exceed the curve's own
        // value.
        ASSERT_LE(t->cyanRemoval[s], curve[s]) << "density " << s;
    }
}

// Without its own curve, magenta removal copies cyan's when the two neutral curves start
// alike, else takes the same neutral step on its own neutral curve.
TEST(TransferTables, MagentaRemovalFollowsCyan) {
    for (const bool alike : {true, false}) {
        SCOPED_TRACE(alike ? "neutral curves start alike" : "neutral curves differ");
        CurveSection s = ShippedSection(3456);
        // An all-zero curve counts as absent, which sends the builder to the fallback under test.
        std::memset(s.magentaRemoval, 0, sizeof s.magentaRemoval);
        if (alike) {
            std::memcpy(s.magentaInNeutral, s.cyanInNeutral, sizeof s.cyanInNeutral);
        }
        Tables t;
        ASSERT_EQ(t.Build(SectionRecipe(s)), 0);
        const int m = t->densityMax;
        // Checks that the setup really produced the intended case, judged by the first five
        // entries of the built neutral tables. Otherwise the loop would test the wrong branch.
        ASSERT_EQ(std::equal(t->magentaNeutral, t->magentaNeutral + 5, t->cyanNeutral), alike);
        for (int d = 1; d <= m; ++d) {
            if (alike) {
                ASSERT_EQ(t->magentaRemoval[d], t->cyanRemoval[d]) << "density " << d;
                continue;
            }
            // What cyan has left after removal locates a density j on cyan's neutral curve;
            // magenta must then drop from its neutral value at d to its value at j. If cyan falls
            // from density 100 to 90, magenta does too, by its own amounts.
            const int rest = std::max(t->cyanNeutral[d] - t->cyanRemoval[d], 0);
            int j = 0;
            while (t->cyanNeutral[j] < rest) {
                ++j;
            }
            ASSERT_EQ(t->magentaRemoval[d], t->magentaNeutral[d] - t->magentaNeutral[j])
                << "density " << d;
        }
    }
}

// Each level is the section's dot size byte times 16: yellow's 255, 165 and 75 become 4080, 2640
// and 1200. The order within a plane is large, medium, small.
TEST(TransferTables, DotLevelsComeFromTheSectionWithVariableDot) {
    const CurveSection glossy = ShippedSection(3486); // yellow: 255, 165, 75
    Tables t;
    Recipe recipe = SectionRecipe(glossy);
    SetOutputMode(recipe.data(), 7);
    ASSERT_EQ(t.Build(recipe), 0);
    const uint16_t expected[4][3] = {
        {4080, 2720, 1360}, {4080, 2720, 1360}, {4080, 2640, 1360}, {4080, 2640, 1200}};
    for (int plane = 0; plane < 4; ++plane) {
        EXPECT_TRUE(std::equal(expected[plane], expected[plane] + 3, t->dotLevels[plane]))
            << "plane " << plane;
    }
    // Unused channels: all levels zero counts as a large dot only.
    EXPECT_EQ(t->dotLevels[5][0], 4080);
    EXPECT_EQ(t->dotLevels[5][1] + t->dotLevels[5][2], 0);

    CurveSection odd = glossy;
    // The size is a two-byte value, high byte first, so this is 288. It drops the medium dot
    // alone; the small one keeps its 1360.
    odd.dotSizes[1].medium = {0x01, 0x20}; // beyond a byte: no medium dot
    recipe = SectionRecipe(odd);
    // The recipe has just been rebuilt with one-bit output, so the mode must be set again or the
    // section's dot sizes would not be used.
    SetOutputMode(recipe.data(), 7);
    ASSERT_EQ(t.Build(recipe), 0);
    EXPECT_EQ(t->dotLevels[1][1], 0);
    EXPECT_EQ(t->dotLevels[1][2], 1360);

    ASSERT_EQ(t.Build(SectionRecipe(glossy)), 0);
    for (int plane = 0; plane < kDotLevelPlanes; ++plane) {
        EXPECT_EQ(t->dotLevels[plane][0], 4080) << "one-bit dots: the large dot only";
        EXPECT_EQ(t->dotLevels[plane][1] + t->dotLevels[plane][2], 0);
    }

    // An empty recipe asked for variable dots has its own dot sizes.
    Recipe empty = EmptyRecipe();
    SetOutputMode(empty.data(), 7);
    ASSERT_EQ(t.Build(empty), 0);
    // These are 255, 191 and 95 times 16.
    const uint16_t defaults[3] = {4080, 3056, 1520};
    for (int plane = 0; plane < 4; ++plane) {
        EXPECT_TRUE(std::equal(defaults, defaults + 3, t->dotLevels[plane])) << "plane " << plane;
    }
}

// Version 8 holds the chosen section after the InputMax word and gives the same tables.
TEST(TransferTables, WorkingLayoutBuildsLikeItsSection) {
    const CurveSection coated = ShippedSection(3456);
    Tables fromBlock;
    ASSERT_EQ(fromBlock.Build(SectionRecipe(coated)), 0);
    // The six version 7 places are filled with zeros, so matching tables can come only from the
    // section copied in below. The InputMax word is zero here too, and the builder accepts that.
    Recipe working = SectionRecipe(CurveSection{});
    SetTableVersion(working.data(), 8);
    std::memcpy(&working[kWorkingSectionOffset], &coated, sizeof coated);
    Tables fromWorking;
    ASSERT_EQ(fromWorking.Build(working), 0);
    // The comparison runs over raw bytes up to outputLevel, so a field moved behind that member
    // would drop out of it. It also covers entries past densityMax, which is why both sides are
    // fresh objects built once.
    const size_t inkBytes = offsetof(TransferTables, outputLevel);
    EXPECT_EQ(std::memcmp(&*fromBlock, &*fromWorking, inkBytes), 0);
}

// Equal neighbours are allowed, so a flat stretch of a curve still counts as rising.
bool Rising(const uint16_t* table, int m) {
    return std::is_sorted(table, table + m + 1);
}

// Compares entry by entry up to and including full density; equality passes, as removing the whole
// ink amount is legitimate.
bool AtMost(const uint16_t* lower, const uint16_t* upper, int m) {
    for (int d = 0; d <= m; ++d) {
        if (lower[d] > upper[d]) {
            return false;
        }
    }
    return true;
}

// Every recipe a host-rasterised job can select (paper type, quality mode, colour-correction
// recipe), set up for every dither and surface, at both density scales: rising tables,
// removal within its neutral table and within its single-ink table (so the simple separation
// never goes negative).
TEST(TransferTables, InvariantsOverEveryShippedRecipe) {
    const DWORD paperTypes[] = {1281, 1282, 1283, 1285, 1286, 1287}; // 1284, 1288 share
    const DWORD recipes[] = {3595, 3596, 3597, 3598};
    // The low byte is the surface and the part above it the dither, so 0x0220 is surface 0x20 with
    // dither 2.
    const DWORD colourModes[] = {0x1010, 0x0120, 0x0220, 0x1020, 0x0201, 0x1002, 0x0101, 0x2002};
    Tables t;
    for (DWORD paperType : paperTypes) {
        for (LONG index = 0; index < 13; ++index) {
            for (DWORD recipeId : recipes) {
                // Each paper type therefore has 13 x 2 + 2 x 2 = 30 recipes. With six papers,
                // eight modes and two gammas that makes 2880 builds.
                if (recipeId > 3596 && index != 8 && index != 10) {
                    continue; // the presentation recipes share the standard blocks elsewhere
                }
                JobFields fields;
                fields.paperType = paperType;
                fields.resolutionIndex = index;
                fields.recipe = recipeId;
                const auto job = MakeJob(fields);
                Recipe recipe(2216);
                uint8_t lut[4][256];
                // This call loads the colour block into the recipe; the four lookup tables it also
                // fills are not examined here.
                Generate1KLut(job.get(), 720, lut[0], lut[1], lut[2], lut[3], recipe.data(), 2216,
                              colourtest::kShippedTables);
                ASSERT_EQ(GetTableVersion(recipe.data()), 7);
                for (DWORD mode : colourModes) {
                    for (int gamma : {100, 220}) {
                        SCOPED_TRACE(testing::Message()
                                     << "paper " << paperType << " index " << index << " recipe "
                                     << recipeId << std::hex << " mode " << mode << std::dec
                                     << " gamma " << gamma);
                        // The sections are loaded once per job and just the header is set again
                        // for each mode and gamma, so the builds share the same curve data.
                        SetUpRecipeHeader(recipe.data(),
                                          {720, true, gamma, 0, 0, 0, 0, 0, mode, false});
                        ASSERT_EQ(t.Build(recipe), 0);
                        // The limit must be read after each build: the same tables are reused, and
                        // a 1020-step build may leave entries behind that a following 255-step
                        // build does not own.
                        const int m = t->densityMax;
                        // The removal tables are not in this list: rounding to neutral steps can
                        // make them dip, so they are held to upper bounds instead.
                        for (const uint16_t* table :
                             {t->inkK, t->inkC, t->inkM, t->inkY, t->cyanInGreen, t->cyanInBlue,
                              t->magentaInBlue, t->magentaInRed, t->yellowInRed, t->yellowInGreen,
                              t->cyanNeutral, t->magentaNeutral, t->yellowNeutral,
                              t->blackGeneration}) {
                            ASSERT_TRUE(Rising(table, m));
                        }
                        ASSERT_TRUE(AtMost(t->cyanRemoval, t->cyanNeutral, m));
                        ASSERT_TRUE(AtMost(t->magentaRemoval, t->magentaNeutral, m));
                        ASSERT_TRUE(AtMost(t->yellowRemoval, t->yellowNeutral, m));
                        ASSERT_TRUE(AtMost(t->cyanRemoval, t->inkC, m));
                        ASSERT_TRUE(AtMost(t->magentaRemoval, t->inkM, m));
                        ASSERT_TRUE(AtMost(t->yellowRemoval, t->inkY, m));
                    }
                }
            }
        }
    }
}

} // namespace
