// The colour table block of a job: paper type, who rasterises, resolution index and recipe.
#include <windows.h>

#include <gtest/gtest.h>

#include "jobdevmode.h"
#include "tz455dat.h"

#include <cstring>

namespace {

using tztest::DefaultJob;
using tztest::kHostMemory;
using tztest::kPlotterMemory;

// First raster block and first vector block of each paper type.
struct PaperTypeBlocks {
    DWORD id;
    DWORD raster;
    DWORD vector;
};

// Block ids run in groups of 30 per group of paper types: 17 raster blocks, then 13 vector blocks.
// For 1281 that is 3328 to 3344 and 3345 to 3357, and 1282 starts at 3358. Types 1283 and 1284
// share their blocks, as do 1287 and 1288.
constexpr PaperTypeBlocks kPaperTypes[] = {
    {1281, 3328, 3345}, {1282, 3358, 3375}, {1283, 3388, 3405}, {1284, 3388, 3405},
    {1285, 3418, 3435}, {1286, 3448, 3465}, {1287, 3478, 3495}, {1288, 3478, 3495},
};

constexpr DWORD kRecipes[] = {3594, 3595, 3596, 3597, 3598};

// Raster block column by resolution index, for the standard recipes, 3597 and 3598.
constexpr int kRasterColumn[13][3] = {
    {0, 0, 0}, {1, 1, 1},   {2, 2, 2}, {3, 3, 3},    {4, 4, 4},    {5, 5, 5},    {6, 6, 6},
    {7, 7, 7}, {8, 13, 14}, {9, 9, 9}, {10, 15, 16}, {11, 11, 11}, {12, 12, 12},
};

// Vector block order by resolution index: indices 1 and 2 are swapped.
constexpr int kVectorColumn[13] = {0, 2, 1, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12};

// Slot 0 serves 3594, 3595 and 3596 alike.
int RecipeSlot(DWORD recipe) {
    return recipe == 3597 ? 1 : recipe == 3598 ? 2 : 0;
}

// Filled with a pattern so that a field the lookup leaves unwritten, or writes on failure, can be
// told from a zero.
LutRef Untouched() {
    LutRef ref;
    std::memset(&ref, 0xA5, sizeof ref);
    return ref;
}

TEST(ColourTable, BlockForEveryPaperTypeIndexAndRecipe) {
    for (const PaperTypeBlocks& type : kPaperTypes) {
        for (LONG index = 0; index < 13; ++index) {
            for (DWORD recipe : kRecipes) {
                for (bool host : {true, false}) {
                    SCOPED_TRACE(testing::Message()
                                 << "paper type " << type.id << " index " << index << " recipe "
                                 << recipe << (host ? " host" : " plotter"));
                    DriverDevmode job = DefaultJob();
                    job.PaperType.id = type.id;
                    job.QltMode.resolutionIndex = index;
                    job.Recipe.id = recipe;
                    job.PrintMode = host ? kHostMemory : kPlotterMemory;
                    LutRef ref = Untouched();
                    // The key stays at 720 for every index, so the block must follow from the job
                    // alone.
                    ASSERT_EQ(xRtlLookUpTblSearch(&job.dm, 720, &ref), 1);
                    if (host) {
                        const int column = kRasterColumn[index][RecipeSlot(recipe)];
                        EXPECT_EQ(ref.resourceId, type.raster + column);
                        EXPECT_EQ(ref.size, 2216u);
                    } else {
                        // The recipe plays no part when the plotter rasterises: all five must give
                        // the same block.
                        EXPECT_EQ(ref.resourceId, type.vector + kVectorColumn[index]);
                        EXPECT_EQ(ref.size, 576u);
                    }
                    EXPECT_EQ(ref.entries, 256u);
                    EXPECT_EQ(ref.reserved, 0u);
                }
            }
        }
    }
}

// Spells the ids out as numbers, as a check on the tables above. The vector case is 3465 + 8 =
// 3473, although its recipe, 3597, moves the raster block.
TEST(ColourTable, CoatedMediaAt1440) {
    struct Case {
        DWORD printMode;
        DWORD recipe;
        DWORD id;
        DWORD size;
    };
    const Case cases[] = {
        {kHostMemory, 3597, 3461, 2216},
        {kHostMemory, 3595, 3456, 2216},
        {kPlotterMemory, 3597, 3473, 576},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.printMode << " " << c.recipe);
        DriverDevmode job = DefaultJob();
        job.QltMode.resolutionIndex = 8;
        job.Recipe.id = c.recipe;
        job.PrintMode = c.printMode;
        LutRef ref{};
        ASSERT_EQ(xRtlLookUpTblSearch(&job.dm, 1440, &ref), 1);
        EXPECT_EQ(ref.resourceId, c.id);
        EXPECT_EQ(ref.size, c.size);
    }
}

// The key must be a device resolution but does not choose the block.
TEST(ColourTable, DeviceResolutionOnlyGates) {
    DriverDevmode job = DefaultJob();
    for (WORD key : {360, 720, 1440}) {
        LutRef ref{};
        EXPECT_EQ(xRtlLookUpTblSearch(&job.dm, key, &ref), 1) << key;
        // The default job has paper type 1286 and index 4 and is rasterised by the plotter: 3465 +
        // 4 = 3469.
        EXPECT_EQ(ref.resourceId, 3469u) << key;
    }
    const LutRef untouched = Untouched();
    // 359 and 1441 lie just outside the accepted values, so a near miss must not be rounded to one
    // of them.
    for (WORD key : {0, 300, 359, 1441, 2880}) {
        LutRef ref = untouched;
        EXPECT_EQ(xRtlLookUpTblSearch(&job.dm, key, &ref), 0) << key;
        // A refused key must leave the caller's record exactly as it was.
        EXPECT_EQ(std::memcmp(&ref, &untouched, sizeof ref), 0) << key;
    }
}

TEST(ColourTable, Failures) {
    struct Case {
        const char* name;
        // A plain function pointer is enough, since the lambdas capture nothing.
        void (*spoil)(DriverDevmode&);
    };
    const Case cases[] = {
        {"unknown paper type", [](DriverDevmode& j) { j.PaperType.id = 1289; }},
        {"paper type 0", [](DriverDevmode& j) { j.PaperType.id = 0; }},
        {"index 13", [](DriverDevmode& j) { j.QltMode.resolutionIndex = 13; }},
        {"index -1", [](DriverDevmode& j) { j.QltMode.resolutionIndex = -1; }},
        {"index 13, host",
         [](DriverDevmode& j) {
             // Index 13 is tried for the host as well, because raster and vector blocks are chosen
             // by different columns.
             j.QltMode.resolutionIndex = 13;
             j.PrintMode = kHostMemory;
         }},
        {"short private part", [](DriverDevmode& j) { j.dm.dmDriverExtra = 22963; }},
        {"short public part", [](DriverDevmode& j) { j.dm.dmSize = 156; }},
    };
    const LutRef untouched = Untouched();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh job each time, so that one case's damage does not carry over into the next.
        DriverDevmode job = DefaultJob();
        c.spoil(job);
        LutRef ref = untouched;
        EXPECT_EQ(xRtlLookUpTblSearch(&job.dm, 720, &ref), 0);
        EXPECT_EQ(std::memcmp(&ref, &untouched, sizeof ref), 0);
    }
    DriverDevmode job = DefaultJob();
    LutRef ref{};
    // A missing job or a missing result record is answered with 0, like the other failures.
    EXPECT_EQ(xRtlLookUpTblSearch(nullptr, 720, &ref), 0);
    EXPECT_EQ(xRtlLookUpTblSearch(&job.dm, 720, nullptr), 0);
}

} // namespace
