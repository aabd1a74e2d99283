// The recipe header: byte orders by version, defaults of a missing recipe, the resolution
// pair, the recipe's size for a job and the job settings written into it.
#include "render/engine/colourrecipe.h"
#include "colour_jobs.h"
#include "render/engine/linearrecipe.h"
#include "render/engine/recipesetup.h"
#include "shipped_blocks.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace {

using namespace tzengine;
using colourtest::JobFields;
using colourtest::MakeJob;

// A zeroed recipe with only its version set. The version goes in first because the setters for the
// resolutions and the output mode choose their byte order by it.
std::vector<uint8_t> RecipeOfVersion(int version) {
    std::vector<uint8_t> recipe(2216);
    SetTableVersion(recipe.data(), version);
    return recipe;
}

// Reads the raw bytes without the getters, so a getter and setter that agreed on the wrong order
// would still be caught. The result is unsigned: a stored -50 reads as 0xFFCE.
int Big(const std::vector<uint8_t>& r, int offset) {
    return r[offset] << 8 | r[offset + 1];
}

// The version decides the byte order of other words, so it has to be readable before any order is
// known. In each case at least one of the two bytes is zero, and the other gives the version from
// either place.
TEST(ColorRecipe, VersionWordReadsEitherWayRound) {
    struct Case {
        uint8_t first;
        uint8_t second;
        int version;
    };
    const Case cases[] = {{0, 7, 7}, {7, 0, 7}, {0, 2, 2}, {2, 0, 2}, {0, 0, 0}, {8, 0, 8}};
    for (const Case& c : cases) {
        std::vector<uint8_t> recipe(2216);
        recipe[256] = c.first;
        recipe[257] = c.second;
        EXPECT_EQ(GetTableVersion(recipe.data()), c.version)
            << int(c.first) << " " << int(c.second);
    }
}

// Flags and the words from InkCurveSet to BlueBalance are high byte first in every version;
// the signed ones keep their sign.
TEST(ColorRecipe, HeaderWordsAreBigEndian) {
    struct Word {
        const char* name;
        int (*get)(const uint8_t*);
        void (*set)(uint8_t*, int);
        int offset;
        int value;
    };
    const Word words[] = {
        {"RecipeFlags", GetRecipeFlags, SetRecipeFlags, 264, 0x2000},
        {"InkCurveSet", GetInkCurveSet, SetInkCurveSet, 266, 3},
        {"HalftoneMethod", GetHalftoneMethod, SetHalftoneMethod, 268, 10},
        {"GammaPercent", GetGammaPercent, SetGammaPercent, 270, 220},
        {"ContrastLevel", GetContrastLevel, SetContrastLevel, 272, -50},
        {"BrightnessLevel", GetBrightnessLevel, SetBrightnessLevel, 274, 37},
        {"RedBalance", GetRedBalance, SetRedBalance, 276, -1},
        {"GreenBalance", GetGreenBalance, SetGreenBalance, 278, 50},
        {"BlueBalance", GetBlueBalance, SetBlueBalance, 280, -49},
    };
    // Version 2 is the telling one: its resolutions are low byte first, yet these words must not
    // follow that order.
    for (int version : {0, 2, 7}) {
        for (const Word& w : words) {
            SCOPED_TRACE(testing::Message() << w.name << " version " << version);
            std::vector<uint8_t> recipe = RecipeOfVersion(version);
            w.set(recipe.data(), w.value);
            // The mask turns a negative value into its 16-bit pattern: -50 becomes 0xFFCE, stored
            // as FF CE. The getter has to extend the sign again, or it would return 65486.
            EXPECT_EQ(Big(recipe, w.offset), w.value & 0xFFFF);
            EXPECT_EQ(w.get(recipe.data()), w.value);
        }
    }
}

// The resolutions and the output mode follow the version: low byte first in versions 1 to 5.
TEST(ColorRecipe, ResolutionAndOutputModeFollowTheVersion) {
    struct Word {
        int (*get)(const uint8_t*);
        void (*set)(uint8_t*, int);
        int offset;
    };
    const Word words[] = {{GetResolutionX, SetResolutionX, 282},
                          {GetResolutionY, SetResolutionY, 284},
                          {GetOutputMode, SetOutputMode, 286}};
    // The pairs 0 and 1, and 5 and 6, sit on both sides of the two changes of order.
    const std::pair<int, bool> versions[] = {{0, true}, {1, false}, {2, false}, {5, false},
                                             {6, true}, {7, true},  {8, true}};
    for (const auto& [version, bigEndian] : versions) {
        for (const Word& w : words) {
            SCOPED_TRACE(testing::Message() << "version " << version << " offset " << w.offset);
            std::vector<uint8_t> recipe = RecipeOfVersion(version);
            // The two bytes differ, so a swap cannot go unseen: read the wrong way round, 0x05A0
            // would be 0xA005. The output mode is tested with the same value purely as a word.
            w.set(recipe.data(), 0x05A0);
            EXPECT_EQ(recipe[w.offset], bigEndian ? 0x05 : 0xA0);
            EXPECT_EQ(recipe[w.offset + 1], bigEndian ? 0xA0 : 0x05);
            EXPECT_EQ(w.get(recipe.data()), 0x05A0);
        }
    }
}

// A null recipe is a valid argument to these functions. Getters answer with a default for their
// field, and setters return without writing; for the setters the test can show only that the call
// comes back.
TEST(ColorRecipe, MissingRecipeGivesTheDefaults) {
    EXPECT_EQ(GetTableVersion(nullptr), 0);
    EXPECT_EQ(GetInkCurveSet(nullptr), 2);
    EXPECT_EQ(GetHalftoneMethod(nullptr), 1);
    EXPECT_EQ(GetOutputMode(nullptr), 3);
    EXPECT_EQ(GetRecipeFlags(nullptr), 0);
    // Gamma is 0 here, not the neutral 100 that SetUpRecipeHeader writes, so a caller has to tell
    // a missing recipe's gamma from a real percentage.
    for (auto get : {GetGammaPercent, GetContrastLevel, GetBrightnessLevel, GetRedBalance,
                     GetGreenBalance, GetBlueBalance}) {
        EXPECT_EQ(get(nullptr), 0);
    }
    EXPECT_EQ(GetInputMax(nullptr), 255);
    SetInkCurveSet(nullptr, 3); // ignored
    SetResolutionX(nullptr, 720);
}

TEST(ColorRecipe, ResolutionPairTakesTheSmallerWithAVerticalBelowTenAsHorizontal) {
    struct Case {
        int x;
        int y;
        int resolution;
    };
    // A vertical resolution of 0 to 9 counts as not given and the horizontal one is used, so 720 x
    // 9 gives 720. From 10 on it is a real value, and the smaller of the two wins: 720 x 10 gives
    // 10.
    const Case cases[] = {{720, 1440, 720}, {1440, 720, 720}, {1440, 2880, 1440},
                          {360, 0, 360},    {720, 9, 720},    {720, 10, 10}};
    for (const Case& c : cases) {
        std::vector<uint8_t> recipe = RecipeOfVersion(7);
        SetResolutionX(recipe.data(), c.x);
        SetResolutionY(recipe.data(), c.y);
        EXPECT_EQ(GetRecipeResolution(recipe.data()), c.resolution) << c.x << " x " << c.y;
    }
}

TEST(ColorRecipe, InputMaxOnlyAboveVersionSeven) {
    // In version 7 the sections start at byte 296, so bytes 298 and 299 are points of the first
    // curve and must not be read as an input maximum. Version 8 reads them high byte first: 0F FF
    // is 4095.
    std::vector<uint8_t> recipe = RecipeOfVersion(7);
    recipe[298] = 0x0F;
    recipe[299] = 0xFF;
    EXPECT_EQ(GetInputMax(recipe.data()), 255);
    SetTableVersion(recipe.data(), 8);
    EXPECT_EQ(GetInputMax(recipe.data()), 4095);
    // Zero stored in version 8 means no maximum was given and falls back to 255, so the getter
    // does not return 0 here.
    recipe[298] = recipe[299] = 0;
    EXPECT_EQ(GetInputMax(recipe.data()), 255);
}

TEST(ColorRecipe, SectionByInkCurveSetAndMethodClass) {
    struct Case {
        int set;
        int method;
        int section;
    };
    // For sets 1 to 3 the section is 2 * (set - 1) plus the method's class: set 3 with method 10
    // gives 4 + 1 = 5. Methods 1, 3 and 8 are class 0; 2, 4, 10 and 12 are class 1. Set 0 maps to
    // sections 6 and 7, behind the six others, and set 4 gives -1, which must not be used as an
    // index.
    const Case cases[] = {{1, 1, 0},  {1, 3, 0},  {1, 10, 1}, {2, 3, 2}, {2, 10, 3},
                          {3, 1, 4},  {3, 10, 5}, {3, 2, 5},  {3, 4, 5}, {3, 8, 4},
                          {3, 12, 5}, {0, 1, 6},  {0, 10, 7}, {4, 1, -1}};
    for (const Case& c : cases) {
        EXPECT_EQ(SectionIndex(c.set, MethodClass(c.method)), c.section)
            << "set " << c.set << " method " << c.method;
    }
}

TEST(RecipeHeader, JobSettingsDecideMethodCurveSetAndOutputMode) {
    struct Case {
        DWORD colourMode;
        bool variableDot;
        int method;
        int inkCurveSet;
        int outputMode;
    };
    // The high byte of the mode picks the method: 01 gives 1, 02 gives 3, 10 and 20 give 10. A low
    // byte of 10 or 20 means no colour and curve set 1. For colour the high byte decides the set
    // as well: 02 and 10 give set 2, 01 and 20 give set 3. Variable dots turn output mode 3 into
    // 7.
    const Case cases[] = {
        {0x1010, false, 10, 1, 3}, // monochrome is always diffused
        {0x0110, false, 10, 1, 3}, {0x0120, false, 1, 1, 3},  {0x0220, false, 3, 1, 3},
        {0x1020, true, 10, 1, 7},  {0x2020, false, 10, 1, 3}, {0x0201, false, 3, 2, 3},
        {0x1002, true, 10, 2, 7},  {0x0101, false, 1, 3, 3},  {0x2002, false, 10, 3, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << std::hex << "colour mode " << c.colourMode);
        std::vector<uint8_t> recipe = RecipeOfVersion(7);
        // The initialiser goes by position: resolution, host rasterising, gamma, contrast,
        // brightness, the red, green and blue balances, colour mode, variable dot. A field
        // inserted in the middle of the struct would shift the values here without an error
        // wherever the types still convert.
        SetUpRecipeHeader(recipe.data(),
                          {720, true, 100, 0, 0, 0, 0, 0, c.colourMode, c.variableDot});
        EXPECT_EQ(GetHalftoneMethod(recipe.data()), c.method);
        EXPECT_EQ(GetInkCurveSet(recipe.data()), c.inkCurveSet);
        EXPECT_EQ(GetOutputMode(recipe.data()), c.outputMode);
    }
}

TEST(RecipeHeader, AdjustmentsOnlyWhenTheHostRasterises) {
    const RecipeJobSettings settings = {1440, true, 220, -50, 40, 30, -20, 10, 0x1002, false};
    for (const bool host : {true, false}) {
        SCOPED_TRACE(host ? "host" : "plotter");
        // The three versions cover both byte orders of the resolution words.
        for (int version : {0, 2, 7}) {
            std::vector<uint8_t> recipe = RecipeOfVersion(version);
            RecipeJobSettings s = settings;
            s.hostRasterises = host;
            SetUpRecipeHeader(recipe.data(), s);
            // The job has a single resolution, which goes into both words.
            EXPECT_EQ(GetResolutionX(recipe.data()), 1440);
            EXPECT_EQ(GetResolutionY(recipe.data()), 1440);
            // When the plotter rasterises, the header gets neutral values instead of the job's:
            // gamma 100 percent and zero for the rest.
            EXPECT_EQ(GetGammaPercent(recipe.data()), host ? 220 : 100);
            EXPECT_EQ(GetContrastLevel(recipe.data()), host ? -50 : 0);
            EXPECT_EQ(GetBrightnessLevel(recipe.data()), host ? 40 : 0);
            EXPECT_EQ(GetRedBalance(recipe.data()), host ? 30 : 0);
            EXPECT_EQ(GetGreenBalance(recipe.data()), host ? -20 : 0);
            EXPECT_EQ(GetBlueBalance(recipe.data()), host ? 10 : 0);
        }
    }
}

// The function is called the way a caller would use it: first without a buffer to learn the size,
// then with one. Returning 0 is therefore normal for the size query; 1 means that the buffer was
// filled. A job for which no block is found still gets a size, 3000.
TEST(ColorCorrectionRecipe, SizeIsTheJobsBlockOr3000) {
    struct Case {
        const char* job;
        JobFields fields;
        WORD resolution;
        DWORD size;
    };
    JobFields plotter;
    plotter.printMode = 0x242;
    JobFields noPaper;
    noPaper.paperType = 1300;
    const Case cases[] = {{"host rasterises", JobFields(), 1440, 2216},
                          {"plotter rasterises", plotter, 720, 576},
                          {"unknown paper type", noPaper, 720, 3000},
                          {"not a device resolution", JobFields(), 300, 3000}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.job);
        const auto job = MakeJob(c.fields);
        // An arbitrary start value, so a size that was never written would show.
        DWORD size = 12345;
        EXPECT_EQ(tColorCorrectionRecipe(job.get(), c.resolution, nullptr, &size,
                                         colourtest::kShippedTables),
                  0);
        EXPECT_EQ(size, c.size);

        // Eight bytes more than needed, all 0xAA, so both an early write and one past the end can
        // be seen.
        std::vector<uint8_t> recipe(c.size + 8, 0xAA);
        // One byte too few: the call must fail, set the size to 0 and leave the buffer as it was.
        DWORD small = c.size - 1;
        EXPECT_EQ(tColorCorrectionRecipe(job.get(), c.resolution, recipe.data(), &small,
                                         colourtest::kShippedTables),
                  0);
        EXPECT_EQ(small, 0u);
        EXPECT_EQ(recipe[0], 0xAA);

        // A larger buffer is accepted. The size comes back as the bytes used, exactly that many
        // are cleared, and the byte after them keeps its 0xAA.
        DWORD enough = c.size + 8;
        EXPECT_EQ(tColorCorrectionRecipe(job.get(), c.resolution, recipe.data(), &enough,
                                         colourtest::kShippedTables),
                  1);
        EXPECT_EQ(enough, c.size);
        EXPECT_EQ(std::count(recipe.begin(), recipe.begin() + c.size, 0),
                  static_cast<long>(c.size));
        EXPECT_EQ(recipe[c.size], 0xAA);
    }
    // With neither buffer nor size there is nothing to report, and the call must still return 0.
    EXPECT_EQ(tColorCorrectionRecipe(MakeJob(JobFields()).get(), 720, nullptr, nullptr,
                                     colourtest::kShippedTables),
              0);
}

// "Not Correct": straight ink curves through their own rounded full scale, black generation
// along black, the cyan removal along cyan or rescaled to end below black, nothing else.
TEST(LinearRecipe, StraightensTheInkCurvesAndDropsTheRest) {
    struct Case {
        const char* what;
        uint8_t black[5];
        uint8_t cyan[5];
        uint8_t removal[5];
        uint8_t linearRemoval[5];
    };
    // In the first case black ends at 228 and cyan at 200, so the removal follows the new cyan
    // curve. In the second, black ends at 4 * (195 / 4) = 192, below cyan's 228, so the old
    // removal is rescaled to end at 192 - 20 = 172: 9 * 172 / 43 = 36, and 20 gives 80. In the
    // third, the old full scale is 0 and cannot be divided by, so the inner points become 0 and
    // only the last is 172.
    const Case cases[] = {
        {"black above cyan",
         {0, 50, 110, 170, 230},
         {0, 40, 90, 150, 201},
         {128, 9, 20, 31, 43},
         {128, 50, 100, 150, 200}},
        {"black below cyan",
         {0, 40, 90, 150, 195},
         {0, 50, 110, 170, 230},
         {128, 9, 20, 31, 43},
         {128, 36, 80, 124, 172}},
        {"removal without full scale",
         {0, 40, 90, 150, 195},
         {0, 50, 110, 170, 230},
         {128, 9, 20, 31, 0},
         {128, 0, 0, 0, 172}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        uint8_t s[240];
        for (int i = 0; i < 240; ++i) {
            // The filler runs from 7 to 206 and is never zero, so a byte that was cleared can be
            // told from one left alone. It also supplies the curves at 10 and 15.
            s[i] = static_cast<uint8_t>(7 + i % 200);
        }
        std::copy(c.black, c.black + 5, s);
        std::copy(c.cyan, c.cyan + 5, s + 5);
        std::copy(c.removal, c.removal + 5, s + 45);
        const std::vector<uint8_t> before(s, s + 240);
        LineariseSection(s);
        for (int curve : {0, 5, 10, 15}) {
            // The step is the old full scale divided by 4 and rounded down, so the new full scale
            // can be up to 3 lower: 230 gives a step of 57 and ends at 228.
            const int step = before[curve + 4] / 4;
            EXPECT_EQ(s[curve], 1);
            for (int j = 1; j <= 4; ++j) {
                EXPECT_EQ(s[curve + j], step * j) << "curve at " << curve << " point " << j;
            }
        }
        EXPECT_EQ(s[40], 128);
        for (int j = 1; j <= 4; ++j) {
            // Compared with the black curve after the change, not before it: the black generation
            // takes over the straightened points.
            EXPECT_EQ(s[40 + j], s[j]);
        }
        for (int j = 0; j < 5; ++j) {
            EXPECT_EQ(s[45 + j], c.linearRemoval[j]) << "removal point " << j;
        }
        for (const auto& [first, end] :
             {std::pair{20, 30}, std::pair{50, 60}, std::pair{80, 110}, std::pair{120, 135}}) {
            for (int i = first; i < end; ++i) {
                EXPECT_EQ(s[i], 0) << "byte " << i;
            }
        }
        // Bytes 30, 60, 110 and 135 come directly after the cleared ranges and 239 is the last of
        // the section, so clearing too far would be noticed here.
        for (int i : {30, 60, 110, 135, 160, 239}) {
            EXPECT_EQ(s[i], before[i]) << "byte " << i;
        }
    }
}

} // namespace
