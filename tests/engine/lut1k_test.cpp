// Generate1KLut: the section or record each job reads, what the recipe receives, the
// identity without a block, the failure of a damaged one, and the LUTs of the shipped blocks.
#include "render/engine/colourrecipe.h"
#include "colour_jobs.h"
#include "render/engine/linearrecipe.h"
#include "render/engine/recipesetup.h"
#include "shipped_blocks.h"

#include <gtest/gtest.h>

#ifndef _WIN32
#include "tzplatform/control.h"
#endif

#include <algorithm>
#include <array>
#include <cstdlib>
#include <vector>

namespace {

using namespace tzengine;
using colourtest::Fake;
using colourtest::JobFields;
using colourtest::MakeJob;

using Table = std::array<uint8_t, 256>;

// The recipe starts as 2216 zero bytes, the length of a version-7 block, so a test can tell from
// AllZero that nothing was written into it.
struct Lut {
    Table gray{}, red{}, green{}, blue{};
    std::vector<uint8_t> recipe = std::vector<uint8_t>(2216);
};

// Runs one job that is expected to succeed. The check on the result does not stop the test, so
// after a failure the callers' own comparisons still run on whatever the tables hold. Jobs
// expected to fail call Generate1KLut directly instead.
Lut Generate(const JobFields& fields, const ColourTableAccess& access, WORD resolution = 720) {
    Lut lut;
    const auto job = MakeJob(fields);
    EXPECT_EQ(Generate1KLut(job.get(), resolution, lut.gray.data(), lut.red.data(),
                            lut.green.data(), lut.blue.data(), lut.recipe.data(),
                            static_cast<DWORD>(lut.recipe.size()), access),
              1);
    return lut;
}

Table Identity() {
    Table t;
    for (int i = 0; i < 256; ++i) {
        t[i] = static_cast<uint8_t>(i);
    }
    return t;
}

bool AllZero(const std::vector<uint8_t>& bytes) {
    return std::all_of(bytes.begin(), bytes.end(), [](uint8_t b) { return b == 0; });
}

// A version-7 block whose section k holds, for ink p, the curve 0 30 (60 + 10k + p) 180 240:
// the plane of ink p then passes 195 - 10k - p at channel value 128.
std::vector<uint8_t> SectionedBlock() {
    // Sections start at byte 296 and are 240 bytes apart, with five points per ink curve. Section
    // 2, ink 1 lies at 296 + 480 + 5 = 781 and has the middle point 81; the LUT inverts it, so
    // entry 128 is 255 - 81 = 174. The other four points are the same in every curve, which leaves
    // the middle one to identify section and ink.
    std::vector<uint8_t> block(2216);
    block[257] = 7;
    for (int k = 0; k < 6; ++k) {
        for (int p = 0; p < 4; ++p) {
            uint8_t* curve = &block[296 + 240 * k + 5 * p];
            const uint8_t points[5] = {0, 30, static_cast<uint8_t>(60 + 10 * k + p), 180, 240};
            std::copy(points, points + 5, curve);
        }
    }
    return block;
}

// A version-2 block whose record r holds, for channel c, the curve 0 50 (100 + 10r + c) 200
// 255.
std::vector<uint8_t> RecordedBlock() {
    // Six records of 48 bytes after a 288-byte start fill the 576 bytes exactly, and the curves
    // begin 8 bytes into a record. Record 1, channel 3 lies at 288 + 48 + 8 + 15 = 359 with the
    // middle point 113. These curves reach the LUT without inversion, unlike those of version 7.
    std::vector<uint8_t> block(576);
    block[257] = 2;
    for (int r = 0; r < 6; ++r) {
        for (int c = 0; c < 4; ++c) {
            uint8_t* curve = &block[288 + 48 * r + 8 + 5 * c];
            const uint8_t points[5] = {0, 50, static_cast<uint8_t>(100 + 10 * r + c), 200, 255};
            std::copy(points, points + 5, curve);
        }
    }
    return block;
}

// One job with the places its curves must come from: section in a version-7 block, record in a
// version-2 block. The two are numbered differently. For colour the record is the section less 2,
// while the jobs without colour have the same number in both.
struct Choice {
    const char* job;
    DWORD colorSetting;
    short colour;
    int section;
    int record;
};
// The high byte of the setting picks the halftone: 01 pattern, 02 random, 10 and 20 the two
// diffusions. For colour, random and photo diffusion lead to sections 2 and 3, pattern and line
// diffusion to 4 and 5.
const Choice kChoices[] = {
    {"colour, Random Dither", 0x0202, DMCOLOR_COLOR, 2, 0},
    {"colour, Error Diffusion (Photo)", 0x1002, DMCOLOR_COLOR, 3, 1},
    {"colour, Pattern Dither", 0x0101, DMCOLOR_COLOR, 4, 2},
    {"colour, Error Diffusion (Lines)", 0x2002, DMCOLOR_COLOR, 5, 3},
    {"monochrome, diffused", 0x1010, DMCOLOR_MONOCHROME, 1, 1},
    {"grayscale, Pattern Dither", 0x0120, DMCOLOR_MONOCHROME, 0, 0},
    {"grayscale, Random Dither", 0x0220, DMCOLOR_MONOCHROME, 0, 0},
};

TEST(Generate1KLut, ReadsTheSectionTheJobChooses) {
    for (const Choice& c : kChoices) {
        SCOPED_TRACE(c.job);
        colourtest::ResetFake();
        Fake().block = SectionedBlock();
        JobFields fields;
        fields.colorSetting = c.colorSetting;
        fields.colour = c.colour;
        const Lut lut = Generate(fields, colourtest::kFakeTables);
        const bool colour = c.colour == DMCOLOR_COLOR;
        EXPECT_EQ(lut.gray[128], 195 - 10 * c.section);
        // A colour job takes each table from its own ink, so the four differ by one: section 3
        // gives 165, 164, 163 and 162. Without colour, all four come from ink 0 and are equal.
        EXPECT_EQ(lut.red[128], 195 - 10 * c.section - (colour ? 1 : 0));
        EXPECT_EQ(lut.green[128], 195 - 10 * c.section - (colour ? 2 : 0));
        EXPECT_EQ(lut.blue[128], 195 - 10 * c.section - (colour ? 3 : 0));
        EXPECT_EQ(Fake().resolution, 720);
    }
}

TEST(Generate1KLut, ReadsTheRecordTheJobChooses) {
    for (const Choice& c : kChoices) {
        SCOPED_TRACE(c.job);
        colourtest::ResetFake();
        // The reported size must agree with the 576 bytes of RecordedBlock, or the block would
        // count as damaged.
        Fake().ref = {3473, 576, 256, 0};
        Fake().block = RecordedBlock();
        JobFields fields;
        // With this print mode the plotter rasterises, which is the case that uses the smaller
        // version-2 block.
        fields.printMode = 0x242;
        fields.colorSetting = c.colorSetting;
        fields.colour = c.colour;
        const Lut lut = Generate(fields, colourtest::kFakeTables);
        const bool colour = c.colour == DMCOLOR_COLOR;
        EXPECT_EQ(lut.gray[128], 100 + 10 * c.record);
        EXPECT_EQ(lut.blue[128], 100 + 10 * c.record + (colour ? 3 : 0));
        // The recipe buffer is left alone when the plotter rasterises; only the LUT is made from
        // the block.
        EXPECT_TRUE(AllZero(lut.recipe));
    }
}

TEST(Generate1KLut, HostRasterisingCopiesTheBlockBarItsTail) {
    colourtest::ResetFake();
    Fake().block = SectionedBlock();
    // Sections 0 to 5 end at 296 + 6 * 240 = 1736, and SectionedBlock leaves the rest zero. The
    // pattern makes the end of the copy visible: bytes up to 1959 must arrive, and the last 256
    // must stay zero in the recipe although the block has values there.
    for (size_t i = 1736; i < 2216; ++i) {
        Fake().block[i] = static_cast<uint8_t>(i);
    }
    const Lut lut = Generate(JobFields(), colourtest::kFakeTables);
    EXPECT_TRUE(std::equal(lut.recipe.begin(), lut.recipe.begin() + 1960, Fake().block.begin()));
    EXPECT_TRUE(
        std::all_of(lut.recipe.begin() + 1960, lut.recipe.end(), [](uint8_t b) { return b == 0; }));
    // The copy keeps the block's own header words.
    EXPECT_EQ(GetInkCurveSet(lut.recipe.data()), 0);
}

// A job without correction, or one the data module has no block for, prints with the
// identity; a block the data module names but lacks or holds cut is a broken installation and
// fails, named, as does a working copy that cannot be had: never other colours "successfully".
TEST(Generate1KLut, TheIdentityWithoutABlockAndAFailureForADamagedOne) {
    constexpr UINT kNone = 0;
    constexpr UINT kNamed = 3456; // the fake lookup's block
    // The result and the named block are separate answers: a job that simply has no block
    // succeeds, and a failure names a block only when that block is at fault.
    struct Case {
        const char* situation;
        void (*arrange)(JobFields&);
        int result;
        UINT damaged;
    };
    const Case cases[] = {
        {"correction flag clear", [](JobFields& s) { s.correction = 0; }, 1, kNone},
        {"lookup fails", [](JobFields&) { Fake().lookUpSucceeds = false; }, 1, kNone},
        {"no such block", [](JobFields&) { Fake().blockExists = false; }, 0, kNamed},
        {"block shorter than reported", [](JobFields&) { Fake().block.resize(2000); }, 0, kNamed},
        {"reported size within the tail", [](JobFields&) { Fake().ref.size = 256; }, 0, kNamed},
#ifndef _WIN32
        {"working copy not allocated", [](JobFields&) { TzControlFailAllocationsAbove(2000); }, 0,
         kNone},
#endif
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.situation);
        colourtest::ResetFake();
        Fake().block = SectionedBlock();
        JobFields fields;
        // Runs after the fake is reset and given a whole block, since some of the cases spoil
        // exactly that block.
        c.arrange(fields);
        Lut lut;
        const auto job = MakeJob(fields);
        UINT damaged = kNone;
        EXPECT_EQ(Generate1KLut(job.get(), 720, lut.gray.data(), lut.red.data(), lut.green.data(),
                                lut.blue.data(), lut.recipe.data(),
                                static_cast<DWORD>(lut.recipe.size()), colourtest::kFakeTables,
                                &damaged),
                  c.result);
#ifndef _WIN32
        // Lifted straight after the call, so the limit does not carry over into the following
        // cases.
        TzControlResetAllocationFailures();
#endif
        EXPECT_EQ(damaged, c.damaged);
        // This holds for the failing cases too: the caller gets four usable identity tables and an
        // untouched recipe, whatever the result.
        for (const Table* t : {&lut.gray, &lut.red, &lut.green, &lut.blue}) {
            EXPECT_EQ(*t, Identity());
        }
        EXPECT_TRUE(AllZero(lut.recipe));
    }
}

TEST(Generate1KLut, SpecialBlocks) {
    struct Case {
        const char* block;
        std::vector<uint8_t> bytes;
        uint8_t everywhere; // every entry but the last; 255 for the last
    };
    std::vector<uint8_t> zeroSection = SectionedBlock();
    // Clears bytes 776 to 1015, section 2, which is the one the default job reads. Zero points
    // invert to 255.
    std::fill(zeroSection.begin() + 296 + 2 * 240, zeroSection.begin() + 296 + 3 * 240, 0);
    std::vector<uint8_t> shortBlock = SectionedBlock();
    // 700 bytes end before section 2 begins at 776. The missing points give 0 in the LUT rather
    // than the 255 of a section that is present but empty.
    shortBlock.resize(700);
    const Case cases[] = {
        // Inverted zero curves.
        {"version 7 with an empty section", zeroSection, 255},
        // The chosen section lies beyond the block: zero points.
        {"version 7 without the section", shortBlock, 0},
        {"version 6",
         [] {
             std::vector<uint8_t> b = SectionedBlock();
             b[257] = 6;
             return b;
         }(),
         0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.block);
        colourtest::ResetFake();
        Fake().block = c.bytes;
        // The reported size follows the shortened block; otherwise the short one would fail as
        // damaged instead of producing tables.
        Fake().ref.size = static_cast<DWORD>(c.bytes.size());
        const Lut lut = Generate(JobFields(), colourtest::kFakeTables);
        for (const Table* t : {&lut.gray, &lut.red, &lut.green, &lut.blue}) {
            EXPECT_TRUE(std::all_of(t->begin(), t->end() - 1,
                                    [&](uint8_t v) { return v == c.everywhere; }));
            // The last entry is 255 whatever the curve gives, so full input stays full.
            EXPECT_EQ(t->back(), 255);
        }
    }
    colourtest::ResetFake();
    // Checked apart from the loop because an identity table has no single value to compare with.
    Fake().block.assign(2216, 0);
    EXPECT_EQ(Generate(JobFields(), colourtest::kFakeTables).red, Identity()) << "version 0";
}

// Every job the settings can make, on every block it can reach: rising tables ending at 255,
// the four equal for jobs without colour.
TEST(Generate1KLut, ShippedBlocksGiveRisingTables) {
    // The loops make 8 * 13 * 5 * 2 * 7 = 7280 jobs. The checks inside are ASSERTs, so the first
    // bad table ends the test and the message tells which job it came from.
    const DWORD paperTypes[] = {1281, 1282, 1283, 1284, 1285, 1286, 1287, 1288};
    const DWORD recipes[] = {3594, 3595, 3596, 3597, 3598};
    for (DWORD paperType : paperTypes) {
        for (LONG index = 0; index < 13; ++index) {
            for (DWORD recipe : recipes) {
                for (DWORD printMode : {0x241u, 0x242u}) {
                    for (const Choice& c : kChoices) {
                        JobFields fields;
                        fields.paperType = paperType;
                        fields.resolutionIndex = index;
                        fields.recipe = recipe;
                        fields.printMode = printMode;
                        fields.colorSetting = c.colorSetting;
                        fields.colour = c.colour;
                        const Lut lut = Generate(fields, colourtest::kShippedTables);
                        for (const Table* t : {&lut.gray, &lut.red, &lut.green, &lut.blue}) {
                            ASSERT_TRUE(std::is_sorted(t->begin(), t->end()))
                                << paperType << " " << index << " " << recipe << " " << c.job;
                            ASSERT_EQ(t->back(), 255);
                        }
                        if (c.colour != DMCOLOR_COLOR) {
                            ASSERT_TRUE(lut.red == lut.gray && lut.green == lut.gray &&
                                        lut.blue == lut.gray);
                        }
                    }
                }
            }
        }
    }
}

TEST(Generate1KLut, ShippedIdentityAndPlaceholderCurves) {
    JobFields coated;
    coated.printMode = 0x242;
    coated.resolutionIndex = 0;
    EXPECT_EQ(Generate(coated, colourtest::kShippedTables).red, Identity());

    // Copied from the coated job, so the plotter-rasterised print mode stays and only paper and
    // resolution change.
    JobFields placeholder = coated;
    placeholder.paperType = 1281; // no 2880-line modes on tracing paper
    placeholder.resolutionIndex = 9;
    const Lut lut = Generate(placeholder, colourtest::kShippedTables);
    for (int i = 0; i < 256; ++i) {
        // The curve only approximates a straight line, so each entry may be off by up to 2.
        EXPECT_LE(std::abs(lut.gray[i] - i), 2) << "entry " << i;
    }
}

// The recipe's own changes never reach the LUT, which is built from the block as loaded.
TEST(Generate1KLut, NotCorrectLinearisesTheRecipeOnly) {
    JobFields standard;
    standard.colorSetting = 0x1002;
    JobFields notCorrect = standard;
    notCorrect.recipe = 3596;
    // Both jobs load the same block and differ only in the recipe setting, so differences between
    // a and b come from that setting alone.
    const Lut a = Generate(standard, colourtest::kShippedTables, 1440);
    const Lut b = Generate(notCorrect, colourtest::kShippedTables, 1440);
    EXPECT_EQ(a.gray, b.gray);
    EXPECT_EQ(a.red, b.red);
    EXPECT_EQ(a.blue, b.blue);
    for (int k = 0; k < 6; ++k) {
        // LineariseSection works in place, so it is given a copy of the standard recipe's section.
        // Applying it to each of the six sections must reproduce what the Not Correct job holds.
        std::vector<uint8_t> expected(a.recipe.begin() + 296 + 240 * k,
                                      a.recipe.begin() + 296 + 240 * (k + 1));
        LineariseSection(expected.data());
        EXPECT_TRUE(std::equal(expected.begin(), expected.end(), b.recipe.begin() + 296 + 240 * k))
            << "section " << k;
    }
    // The 296 bytes before the sections, header words included, are the same for both.
    EXPECT_TRUE(std::equal(a.recipe.begin(), a.recipe.begin() + 296, b.recipe.begin()));
}

// Byte 540 is 296 + 240 + 4: the fifth point of the first curve of section 1, the section of
// diffused monochrome. Each density step moves it by 8, so +2 adds 16 and -2 takes 16 away. The
// 360dpi, grayscale and colour cases must leave it unchanged.
TEST(Generate1KLut, MonochromeDensityMovesTheDiffusedBlackFullScale) {
    struct Case {
        const char* job;
        DWORD colorSetting;
        short colour;
        LONG index;
        SHORT density;
        int change;
    };
    const Case cases[] = {
        {"monochrome +2", 0x1010, DMCOLOR_MONOCHROME, 4, 2, 16},
        {"monochrome -2", 0x1010, DMCOLOR_MONOCHROME, 8, -2, -16},
        {"monochrome at 360dpi", 0x1010, DMCOLOR_MONOCHROME, 0, 2, 0},
        {"grayscale", 0x1020, DMCOLOR_MONOCHROME, 4, 2, 0},
        {"colour", 0x1002, DMCOLOR_COLOR, 4, 2, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.job);
        JobFields fields;
        fields.paperType = 1283;
        fields.colorSetting = c.colorSetting;
        fields.colour = c.colour;
        fields.resolutionIndex = c.index;
        const Lut plain = Generate(fields, colourtest::kShippedTables);
        fields.monoDensity = c.density;
        Lut dense = Generate(fields, colourtest::kShippedTables);
        EXPECT_EQ(dense.recipe[540] - plain.recipe[540], c.change);
        // The density changes the recipe after the LUT's curves are taken, so the tables stay
        // equal.
        EXPECT_EQ(dense.gray, plain.gray);
        // Putting the one changed byte back lets the whole recipes be compared, which shows that
        // nothing else moved.
        dense.recipe[540] = plain.recipe[540];
        EXPECT_EQ(dense.recipe, plain.recipe);
    }
    // Clamped at full scale.
    colourtest::ResetFake();
    Fake().block = SectionedBlock();
    // 250 + 16 = 266 does not fit in a byte; without the clamp it would wrap to 10, nearly no
    // black.
    Fake().block[540] = 250;
    JobFields fields;
    fields.colorSetting = 0x1010;
    fields.colour = DMCOLOR_MONOCHROME;
    fields.monoDensity = 2;
    EXPECT_EQ(Generate(fields, colourtest::kFakeTables).recipe[540], 255);
}

} // namespace
