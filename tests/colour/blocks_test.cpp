// The shipped colour table blocks: layout of every block, the curves' shape, the removal and
// separation invariants the engine relies on, and the authoring rules per medium,
// resolution and recipe.
#include "render/engine/colourblock.h"
#include "render/engine/curve5.h"
#include "render/engine/inkcurve.h"
#include "shipped_blocks.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <string>
#include <vector>

namespace {

using namespace tzengine;

// Loads shipped colour blocks by id and compares their bytes with rules written down in the tables
// below. RasterBlocks() and VectorBlocks() each fill a static list once, pairing a block's bytes
// with its medium, resolution index and recipe; the tests walk these lists and read the bytes
// through View. Expectations come from kGroups, kRasterColumns and kResolutions, so a change to
// the shipped blocks may need a matching change there. Blocks a medium does not offer hold
// placeholders, which most curve tests skip. Recipe values double as array positions in rising
// order of saturation.
enum Recipe { kStandard, kPresentationA, kPresentationB };
// Two tests compare kThin with kCoated media; kPlain takes part in neither comparison.
enum MediumKind { kThin, kPlain, kCoated };

// Resolution indices run from 0 to 12 and subscript both PaperGroup::vector and kResolutions, so
// those two and this count have to change together.
constexpr int kIndices = 13;

// The paper types' blocks and what the colour tables do for each.
struct PaperGroup {
    const char* name;
    uint32_t rasterFirst;                  // 17 raster ids from here
    // Spelled out because the ids do not follow the index: in each group indices 1 and 2 are
    // swapped, as in 3345, 3347, 3346.
    std::array<uint32_t, kIndices> vector; // by resolution index
    MediumKind kind;
    // When false, all nine mixture and neutral curves must be zero, and the ink's single table
    // stands in for them.
    bool fullSeparation;        // mixture and neutral tables
    // Also decides the three removal curves: all present when true, all absent when false.
    bool blackGeneration;       // with under-colour removal
    // Blocks at these indices must be placeholders, in raster and vector form alike.
    std::vector<int> unoffered; // resolution indices the medium does not print
    // Affects raster blocks only, since vector blocks exist in the standard recipe alone.
    bool monochrome;            // no presentation recipes
};

// Each group covers 30 consecutive ids, 17 raster and then 13 vector, so the six run from 3328 to
// 3507. Shipped keeps pointers to these elements and the tests compare groups by address, so the
// array has to stay in place.
const PaperGroup kGroups[] = {
    {"Mono. Tracing Paper",
     3328,
     {3345, 3347, 3346, 3348, 3349, 3350, 3351, 3352, 3353, 3354, 3355, 3356, 3357},
     kThin,
     false,
     true,
     {9, 10, 11},
     true},
    {"Color Tracing Paper",
     3358,
     {3375, 3377, 3376, 3378, 3379, 3380, 3381, 3382, 3383, 3384, 3385, 3386, 3387},
     kThin,
     false,
     true,
     {9, 10, 11},
     false},
    {"Plain Paper, Recycled Paper",
     3388,
     {3405, 3407, 3406, 3408, 3409, 3410, 3411, 3412, 3413, 3414, 3415, 3416, 3417},
     kPlain,
     false,
     true,
     {},
     false},
    {"Mat Film",
     3418,
     {3435, 3437, 3436, 3438, 3439, 3440, 3441, 3442, 3443, 3444, 3445, 3446, 3447},
     kThin,
     false,
     false,
     {9, 10, 11},
     false},
    {"Coated Media",
     3448,
     {3465, 3467, 3466, 3468, 3469, 3470, 3471, 3472, 3473, 3474, 3475, 3476, 3477},
     kCoated,
     true,
     true,
     {},
     false},
    {"Heavy Coated Paper, Glossy Media",
     3478,
     {3495, 3497, 3496, 3498, 3499, 3500, 3501, 3502, 3503, 3504, 3505, 3506, 3507},
     kCoated,
     true,
     true,
     {12},
     false},
};

// What the raster block at a given offset from PaperGroup::rasterFirst is made for.
struct RasterColumn {
    int index;
    Recipe recipe;
};
// The position in this array is the id offset, so the order matters. Offsets 0 to 12 are the
// standard recipe by index; 13 to 16 are the presentation recipes of indices 8 and 10. For Coated
// Media, 3448 + 15 = 3463 is index 10 in Presentation A.
constexpr RasterColumn kRasterColumns[] = {
    {0, kStandard},      {1, kStandard},      {2, kStandard},      {3, kStandard},
    {4, kStandard},      {5, kStandard},      {6, kStandard},      {7, kStandard},
    {8, kStandard},      {9, kStandard},      {10, kStandard},     {11, kStandard},
    {12, kStandard},     {8, kPresentationA}, {8, kPresentationB}, {10, kPresentationA},
    {10, kPresentationB}};

// Header resolution and dots per area (in 360 x 360 cells) of each resolution index.
struct Resolution {
    int x;
    int y;
    // Kept as its own figure because x and y do not determine it: indices 7 and 8 are both 1440 x
    // 1440, yet one has 8 dots and the other 16.
    int dotsPerArea;
};
constexpr Resolution kResolutions[kIndices] = {
    {360, 360, 1},    {720, 360, 2},    {360, 720, 2},   {720, 720, 2},    {720, 720, 4},
    {1440, 720, 8},   {720, 1440, 8},   {1440, 1440, 8}, {1440, 1440, 16}, {1440, 2880, 32},
    {1440, 2880, 32}, {1440, 2880, 16}, {360, 360, 1}};

// Starts at 1 and not 0, so a placeholder curve counts as present but would fail the check that
// ink curves start at 0. That is why the shape tests skip unoffered blocks.
constexpr uint8_t kPlaceholderCurve[kCurvePoints] = {1, 64, 128, 192, 254};
// Highest densities the curves are expanded to; 1020 is 4 x 255. Rounding differs between the two,
// so the curve and removal rules are checked at both.
constexpr int kDensityScales[] = {255, 1020};

// One block with the facts its id stands for. The index alone does not identify a raster block,
// because indices 8 and 10 occur in three recipes.
struct Shipped {
    uint32_t id;
    const PaperGroup* group;
    int index;
    Recipe recipe;
    std::vector<uint8_t> bytes;
};

std::string Label(const Shipped& s) {
    return "block " + std::to_string(s.id) + " (" + s.group->name + ", index " +
           std::to_string(s.index) + ", recipe " + std::to_string(s.recipe) + ")";
}

const std::vector<Shipped>& RasterBlocks() {
    // A function-local static is built on the first call and kept until exit, so the loading
    // happens once and tests may hold pointers to the elements.
    static const std::vector<Shipped> blocks = [] {
        std::vector<Shipped> all;
        for (const PaperGroup& group : kGroups) {
            for (uint32_t column = 0; column < std::size(kRasterColumns); ++column) {
                const uint32_t id = group.rasterFirst + column;
                all.push_back({id, &group, kRasterColumns[column].index,
                               kRasterColumns[column].recipe, colourtest::LoadShippedBlock(id)});
            }
        }
        return all;
    }();
    return blocks;
}

const std::vector<Shipped>& VectorBlocks() {
    // Ordered by resolution index within each group, which is not quite id order.
    static const std::vector<Shipped> blocks = [] {
        std::vector<Shipped> all;
        for (const PaperGroup& group : kGroups) {
            for (int index = 0; index < kIndices; ++index) {
                all.push_back({group.vector[index], &group, index, kStandard,
                               colourtest::LoadShippedBlock(group.vector[index])});
            }
        }
        return all;
    }();
    return blocks;
}

// Copies the bytes into a typed block instead of casting the pointer, which avoids alignment and
// aliasing trouble. Block must be trivially copyable. Bytes of another size are not copied at all
// and an all-zero block comes back; EveryIdHoldsABlockOfItsKind reports the size itself.
template <typename Block>
Block View(const Shipped& shipped) {
    Block block{};
    if (shipped.bytes.size() == sizeof(Block)) {
        std::memcpy(&block, shipped.bytes.data(), sizeof(Block));
    }
    return block;
}

// Bytes 0x05 and 0xA0 give 5 x 256 + 160 = 1440.
int Big(BigEndianWord word) {
    return word.high << 8 | word.low;
}

// Raster headers and dot sizes are read this way round; the vector resolution goes through Little
// instead. The parameter is really a pointer, so the compiler does not check that two bytes are
// there.
int Big(const uint8_t word[2]) {
    return word[0] << 8 | word[1];
}

// The low byte comes first: 0xD0, 0x02 gives 0x02D0 = 720.
int Little(const uint8_t word[2]) {
    return word[0] | word[1] << 8;
}

// The version word may be stored either way round.
int Version(const ColourBlockHeader& header) {
    // The result is the low member if it is non-zero, otherwise the high one. A version 3 with low
    // = 3 makes the word 768 and 768 / 256 = 3; with high = 3 the word is 3, the quotient is 0 and
    // the word itself is returned.
    const int word = header.version.high | header.version.low << 8;
    return word / 256 != 0 ? word / 256 : word;
}

// Takes the field by reference so that an array keeps its full size in sizeof(T). Given a pointer,
// it would test the pointer's own bytes and not what it points to.
template <typename T>
bool AllZero(const T& field) {
    const auto* bytes = reinterpret_cast<const uint8_t*>(&field);
    return std::all_of(bytes, bytes + sizeof(T), [](uint8_t b) { return b == 0; });
}

// A curve is absent only when all five bytes are zero, so a start byte of 128 alone already makes
// it present.
bool Present(const Curve5& curve) {
    return !AllZero(curve);
}

bool IsPlaceholder(const ColourBlockHeader& header) {
    // strnlen keeps the read inside the field even when the name fills it without a closing NUL.
    return std::string(header.name, strnlen(header.name, sizeof header.name)) == "dummy";
}

// "dummy", or eight letters and digits, a point and the kind, NUL-padded.
void ExpectName(const ColourBlockHeader& header, const char* kind) {
    const size_t length = strnlen(header.name, sizeof header.name);
    const std::string name(header.name, length);
    // Looks at the whole rest of the field after the first NUL, so leftover bytes behind a short
    // name are caught.
    EXPECT_TRUE(std::all_of(header.name + length, header.name + sizeof header.name,
                            [](char c) { return c == 0; }));
    if (name == "dummy") {
        return;
    }
    // Eight characters, the point and a three-letter kind make 12. The assertion has to come first
    // because begin() + 8 and substr(8) need that length; it leaves this helper only, and the
    // calling test goes on.
    ASSERT_EQ(name.size(), 12u) << name;
    EXPECT_TRUE(std::all_of(name.begin(), name.begin() + 8, [](char c) {
        return (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
    })) << name;
    EXPECT_EQ(name.substr(8), std::string(".") + kind);
}

// The second condition makes raster offsets 13 to 16 of a monochrome medium unoffered even where
// the index itself is printed, as with index 8 on Mono. Tracing Paper.
bool Unoffered(const Shipped& s) {
    const auto& list = s.group->unoffered;
    return std::find(list.begin(), list.end(), s.index) != list.end() ||
           (s.group->monochrome && s.recipe != kStandard);
}

std::vector<uint16_t> InkTable(const Curve5& curve, int m) {
    // Densities 0 to m inclusive need m + 1 entries, and they must exist before BuildInkTable
    // writes through the bare pointer.
    std::vector<uint16_t> table(m + 1);
    BuildInkTable(curve, m, table.data());
    return table;
}

// What the engine builds for a mixture or neutral: the curve, or the single-ink table
// when the curve is absent.
std::vector<uint16_t> InkTableOr(const Curve5& curve, const std::vector<uint16_t>& single, int m) {
    return Present(curve) ? InkTable(curve, m) : single;
}

TEST(ShippedBlocks, EveryIdHoldsABlockOfItsKind) {
    for (const Shipped& s : RasterBlocks()) {
        EXPECT_EQ(s.bytes.size(), sizeof(RasterBlock)) << Label(s);
    }
    for (const Shipped& s : VectorBlocks()) {
        EXPECT_EQ(s.bytes.size(), sizeof(VectorBlock)) << Label(s);
    }
    // The tables above give 6 x 17 raster and 6 x 13 vector blocks, 180 in all. The two checks
    // that follow confirm that the ids just before and just after the range hold nothing.
    EXPECT_EQ(RasterBlocks().size() + VectorBlocks().size(), kColourBlockCount);
    EXPECT_TRUE(colourtest::LoadShippedBlock(kFirstColourBlockId - 1).empty());
    EXPECT_TRUE(colourtest::LoadShippedBlock(kFirstColourBlockId + kColourBlockCount).empty());
}

// Runs over placeholders too, so an unoffered block still needs a correct header, resolution and
// dot sizes.
TEST(RasterBlocks, HeaderAndSectionLayout) {
    for (const Shipped& s : RasterBlocks()) {
        SCOPED_TRACE(Label(s));
        const RasterBlock block = View<RasterBlock>(s);
        const ColourBlockHeader& h = block.header;
        ExpectName(h, "CMY");
        EXPECT_EQ(Version(h), kRasterBlockVersion);
        EXPECT_EQ(Big(h.unread[0]), 0);
        EXPECT_EQ(Big(h.unread[1]), 16);
        EXPECT_EQ(Big(h.unread[2]), 0);
        // Flags and the words the render module writes from the job settings.
        EXPECT_TRUE(AllZero(h.recipeFlags) && AllZero(h.inkCurveSet) && AllZero(h.halftoneMethod) &&
                    AllZero(h.gammaPercent) && AllZero(h.contrastLevel) &&
                    AllZero(h.brightnessLevel) && AllZero(h.redBalance) &&
                    AllZero(h.greenBalance) && AllZero(h.blueBalance));
        EXPECT_EQ(Big(h.resolutionX), kResolutions[s.index].x);
        EXPECT_EQ(Big(h.resolutionY), kResolutions[s.index].y);
        EXPECT_EQ(Big(h.outputMode), 3);
        EXPECT_TRUE(AllZero(block.reserved288));
        // The populated sections are byte copies of the first. The other raster tests rely on this
        // and read sections[0] only.
        for (int k = 1; k < kPopulatedSections; ++k) {
            EXPECT_EQ(std::memcmp(&block.sections[k], &block.sections[0], sizeof(CurveSection)), 0)
                << "section " << k;
        }
        EXPECT_TRUE(AllZero(block.sections[6]) && AllZero(block.sections[7]));
        const CurveSection& c = block.sections[0];
        EXPECT_TRUE(AllZero(c.lightInks) && AllZero(c.reserved30) && AllZero(c.darkLightSplit) &&
                    AllZero(c.reserved110) && AllZero(c.reserved135));
        for (int group = 0; group < kDotSizeGroups; ++group) {
            EXPECT_TRUE(AllZero(c.dotSizes[group].unused)) << "dot group " << group;
            // Compares both ways: groups 0 to 3 must hold something, and the groups from 4 on must
            // be entirely zero.
            EXPECT_EQ(AllZero(c.dotSizes[group]), group >= 4) << "dot group " << group;
        }
    }
}

TEST(RasterBlocks, PlaceholdersAreTheCombinationsTheMediumDoesNotOffer) {
    for (const Shipped& s : RasterBlocks()) {
        SCOPED_TRACE(Label(s));
        const RasterBlock block = View<RasterBlock>(s);
        // Equality checks both directions: an offered block named as a placeholder fails just like
        // an unoffered one with a real name. The assertion ends the test at the first mismatch.
        ASSERT_EQ(IsPlaceholder(block.header), Unoffered(s));
        if (!Unoffered(s)) {
            continue;
        }
        // Builds the whole section a placeholder should have: four identical ink curves and zeros
        // in the separation curves, so one memcmp covers every byte.
        CurveSection expected{};
        for (Curve5* curve :
             {&expected.black, &expected.cyan, &expected.magenta, &expected.yellow}) {
            std::copy(std::begin(kPlaceholderCurve), std::end(kPlaceholderCurve), *curve);
        }
        // Taken from the block itself, so dot sizes cannot cause a mismatch here;
        // DotSizesAreStandardWithAFewMediaTunedPlanes checks their values.
        std::memcpy(expected.dotSizes, block.sections[0].dotSizes, sizeof expected.dotSizes);
        EXPECT_EQ(std::memcmp(&block.sections[0], &expected, sizeof expected), 0);
    }
}

// How far a table falls below an earlier entry.
int LargestDrop(const std::vector<uint16_t>& table) {
    // Measures against the highest value so far and not the previous entry, so a slow decline adds
    // up: 10, 9, 8 gives 2, where neighbours differ by only 1.
    int highest = 0;
    int drop = 0;
    for (uint16_t value : table) {
        highest = std::max<int>(highest, value);
        drop = std::max(drop, highest - value);
    }
    return drop;
}

// One step of the points' 8-bit scale in ink amounts. The exactly kept points can stand a
// rounding step above the expansion next to them; a dip beyond that is an overshoot of the
// curve itself.
constexpr int kOneStep = kInkFullScale / 255;

TEST(RasterBlocks, CurvesRiseFromZeroAndExpandWithoutDips) {
    for (const Shipped& s : RasterBlocks()) {
        if (Unoffered(s)) {
            continue;
        }
        SCOPED_TRACE(Label(s));
        // A copy, because View returns a temporary and the references in the list below must stay
        // valid throughout the loop.
        const CurveSection c = View<RasterBlock>(s).sections[0];
        // Byte 0 of a generation or removal curve is its start, of the others point 0.
        struct Named {
            const char* name;
            const Curve5& curve;
            bool required;
            // Expected value of byte 0: 0 for ink curves, 128 for generation and removal curves.
            int first;
        };
        const Named curves[] = {{"K", c.black, true, 0},
                                {"C", c.cyan, true, 0},
                                {"M", c.magenta, true, 0},
                                {"Y", c.yellow, true, 0},
                                {"black generation", c.blackGeneration, false, 128},
                                {"C removal", c.cyanRemoval, false, 128},
                                {"M removal", c.magentaRemoval, false, 128},
                                {"Y removal", c.yellowRemoval, false, 128},
                                {"CG", c.cyanInGreen, false, 0},
                                {"CB", c.cyanInBlue, false, 0},
                                {"MB", c.magentaInBlue, false, 0},
                                {"MR", c.magentaInRed, false, 0},
                                {"YR", c.yellowInRed, false, 0},
                                {"YG", c.yellowInGreen, false, 0},
                                {"Cn", c.cyanInNeutral, false, 0},
                                {"Mn", c.magentaInNeutral, false, 0},
                                {"Yn", c.yellowInNeutral, false, 0}};
        for (const Named& n : curves) {
            SCOPED_TRACE(n.name);
            if (!Present(n.curve)) {
                // Only K, C, M and Y must exist in each offered block. Which of the others belong
                // there depends on the medium and is left to SeparationKindFollowsTheMedium.
                EXPECT_FALSE(n.required);
                continue;
            }
            EXPECT_EQ(n.curve[0], n.first);
            EXPECT_GT(n.curve[1], 0);
            // Sorting is checked from point 1 because a start byte of 128 may well be larger than
            // the amounts that follow it.
            EXPECT_TRUE(std::is_sorted(n.curve + 1, n.curve + kCurvePoints));
            for (int m : kDensityScales) {
                // Point 0 is passed as 0 and not as byte 0, which in a generation or removal curve
                // is a start and not an ink amount.
                const int32_t points[5] = {0, n.curve[1], n.curve[2], n.curve[3], n.curve[4]};
                std::vector<uint16_t> table(m + 1);
                ASSERT_TRUE(ExpandCurve5(points, m, kInkFullScale, table.data()));
                EXPECT_LE(LargestDrop(table), kOneStep) << "densities 0.." << m;
            }
        }
    }
}

TEST(RasterBlocks, SeparationKindFollowsTheMedium) {
    for (const Shipped& s : RasterBlocks()) {
        if (Unoffered(s)) {
            continue;
        }
        SCOPED_TRACE(Label(s));
        const CurveSection c = View<RasterBlock>(s).sections[0];
        // Each curve is compared with the flag separately, so a medium with only some of the nine
        // fails as well.
        for (const Curve5* curve :
             {&c.cyanInGreen, &c.cyanInBlue, &c.magentaInBlue, &c.magentaInRed, &c.yellowInRed,
              &c.yellowInGreen, &c.cyanInNeutral, &c.magentaInNeutral, &c.yellowInNeutral}) {
            EXPECT_EQ(Present(*curve), s.group->fullSeparation);
        }
        EXPECT_EQ(Present(c.blackGeneration), s.group->blackGeneration);
        // Removal for all three inks or none: a magenta or yellow removal copied from cyan
        // could exceed that ink's own curve.
        for (const Curve5* curve : {&c.cyanRemoval, &c.magentaRemoval, &c.yellowRemoval}) {
            EXPECT_EQ(Present(*curve), s.group->blackGeneration);
        }
    }
}

// Every difference the separations take (single, mixture or neutral amount of an ink minus
// its removal at the smallest density) stays non-negative when the removal, as the engine
// stretches it above the generation start, never exceeds any table of its ink.
TEST(RasterBlocks, RemovalStaysBelowEveryTableOfItsInk) {
    for (const Shipped& s : RasterBlocks()) {
        // Media without black generation have no removal curves, so there is nothing to subtract.
        if (Unoffered(s) || !s.group->blackGeneration) {
            continue;
        }
        SCOPED_TRACE(Label(s));
        const CurveSection c = View<RasterBlock>(s).sections[0];
        struct InkTables {
            const char* ink;
            const Curve5& single;
            // The two mixtures this ink takes part in; for cyan these are green and blue.
            const Curve5& mixtureA;
            const Curve5& mixtureB;
            const Curve5& neutral;
            const Curve5& removal;
        };
        const InkTables inks[] = {
            {"C", c.cyan, c.cyanInGreen, c.cyanInBlue, c.cyanInNeutral, c.cyanRemoval},
            {"M", c.magenta, c.magentaInBlue, c.magentaInRed, c.magentaInNeutral, c.magentaRemoval},
            {"Y", c.yellow, c.yellowInRed, c.yellowInGreen, c.yellowInNeutral, c.yellowRemoval}};
        for (int m : kDensityScales) {
            // The start comes from the black generation curve and applies to all three inks; the
            // removal curves' own byte 0 is not used here.
            const int32_t start = GenerationStart(c.blackGeneration[0], m);
            for (const InkTables& ink : inks) {
                SCOPED_TRACE(testing::Message() << ink.ink << " densities 0.." << m);
                const std::vector<uint16_t> single = InkTable(ink.single, m);
                // On media without full separation the last three entries are copies of the
                // single-ink table, so the same comparison works for all media.
                const std::vector<uint16_t> tables[] = {single, InkTableOr(ink.mixtureA, single, m),
                                                        InkTableOr(ink.mixtureB, single, m),
                                                        InkTableOr(ink.neutral, single, m)};
                // Not const, because StretchAboveStart rewrites the table in place. The comparison
                // must follow the stretch, since the stretched amounts are the ones subtracted.
                std::vector<uint16_t> removal = InkTable(ink.removal, m);
                StretchAboveStart(removal.data(), m, start);
                for (int d = 0; d <= m; ++d) {
                    for (const auto& table : tables) {
                        // Asserts instead of expecting, so one bad curve gives a single message
                        // and not one for each of up to 1021 densities.
                        ASSERT_LE(removal[d], table[d]) << "density " << d;
                    }
                }
            }
        }
    }
}

TEST(RasterBlocks, DotSizesAreStandardWithAFewMediaTunedPlanes) {
    int planes = 0;
    int standard = 0;
    for (const Shipped& s : RasterBlocks()) {
        SCOPED_TRACE(Label(s));
        const CurveSection c = View<RasterBlock>(s).sections[0];
        // Only the four populated groups are read; HeaderAndSectionLayout requires the rest to be
        // zero.
        for (int ink = 0; ink < 4; ++ink) {
            const DotSizeGroup& dots = c.dotSizes[ink];
            const int large = Big(dots.large), medium = Big(dots.medium), small = Big(dots.small);
            EXPECT_EQ(large, 255) << "plane " << ink;
            EXPECT_TRUE(medium == 170 || medium == 162 || medium == 165) << "plane " << ink;
            EXPECT_TRUE(small >= 75 && small <= 95) << "plane " << ink;
            ++planes;
            // The condition adds 1 only when both the medium and the small dot have their standard
            // sizes.
            standard += medium == 170 && small == 85;
        }
    }
    // Six groups of 17 blocks with four planes each make 408 planes, so more than 306 must be
    // standard and at least one must differ. Placeholders are counted too.
    EXPECT_GT(standard, planes * 3 / 4);
    EXPECT_LT(standard, planes);
}

// Ink amount at the curve's last point, the highest density. Inks are numbered 0 black, 1 cyan, 2
// magenta, 3 yellow.
int FullScale(const Shipped& s, int ink) {
    const CurveSection c = View<RasterBlock>(s).sections[0];
    const Curve5* curves[] = {&c.black, &c.cyan, &c.magenta, &c.yellow};
    return (*curves[ink])[4];
}

TEST(RasterBlocks, InkFallsAsDotsPerAreaRise) {
    for (const PaperGroup& group : kGroups) {
        SCOPED_TRACE(group.name);
        std::vector<const Shipped*> standard;
        for (const Shipped& s : RasterBlocks()) {
            // Presentation recipes stay out because they lay more colour at the same resolution
            // and would blur the comparison.
            if (s.group == &group && s.recipe == kStandard && !Unoffered(s)) {
                standard.push_back(&s);
            }
        }
        for (const Shipped* a : standard) {
            for (const Shipped* b : standard) {
                // Keeps only pairs where a has strictly fewer dots than b, so each pair is tested
                // once and equal counts are not compared. Index 7 with 8 dots must exceed index 8
                // with 16, while indices 1 and 3, both with 2, are free.
                if (kResolutions[a->index].dotsPerArea >= kResolutions[b->index].dotsPerArea) {
                    continue;
                }
                for (int ink = 0; ink < 4; ++ink) {
                    EXPECT_GT(FullScale(*a, ink), FullScale(*b, ink))
                        << "ink " << ink << ", index " << a->index << " against " << b->index;
                }
            }
        }
    }
}

TEST(RasterBlocks, ThinMediaTakeLessInkThanCoatedMedia) {
    for (uint32_t column = 0; column < std::size(kRasterColumns); ++column) {
        for (int ink = 0; ink < 4; ++ink) {
            // The starting values lie at or beyond the ends of the byte range, so a column that no
            // thin medium offers, such as column 9, leaves 0 here and still passes.
            int thinMost = 0;
            int coatedLeast = 256;
            for (const Shipped& s : RasterBlocks()) {
                // The offset from the group's first id is the column, so the media are compared at
                // the same resolution index and recipe.
                if (s.id - s.group->rasterFirst != column || Unoffered(s)) {
                    continue;
                }
                if (s.group->kind == kThin) {
                    thinMost = std::max(thinMost, FullScale(s, ink));
                } else if (s.group->kind == kCoated) {
                    coatedLeast = std::min(coatedLeast, FullScale(s, ink));
                }
            }
            EXPECT_LT(thinMost, coatedLeast) << "column " << column << " ink " << ink;
        }
    }
}

// Presentation A lays more cyan, magenta and yellow than the standard recipe at every point
// of their curves, Presentation B more than A; black stays.
TEST(RasterBlocks, PresentationRecipesAreMoreSaturated) {
    for (const PaperGroup& group : kGroups) {
        // The only indices for which kRasterColumns lists presentation recipes.
        for (int index : {8, 10}) {
            // Subscripted by the Recipe value, which lets the loop below compare each recipe with
            // the next one up. Entries the medium does not offer stay null.
            const Shipped* byRecipe[3] = {};
            for (const Shipped& s : RasterBlocks()) {
                if (s.group == &group && s.index == index && !Unoffered(s)) {
                    byRecipe[s.recipe] = &s;
                }
            }
            // Monochrome media have no presentation recipes, and thin media do not print index 10.
            // Where A is offered, the standard recipe and B must be as well.
            if (byRecipe[kPresentationA] == nullptr) {
                continue;
            }
            SCOPED_TRACE(testing::Message() << group.name << ", index " << index);
            ASSERT_NE(byRecipe[kStandard], nullptr);
            ASSERT_NE(byRecipe[kPresentationB], nullptr);
            for (int step = 0; step < 2; ++step) {
                const CurveSection less = View<RasterBlock>(*byRecipe[step]).sections[0];
                const CurveSection more = View<RasterBlock>(*byRecipe[step + 1]).sections[0];
                EXPECT_EQ(std::memcmp(less.black, more.black, kCurvePoints), 0);
                const std::pair<const Curve5&, const Curve5&> inks[] = {
                    {less.cyan, more.cyan},
                    {less.magenta, more.magenta},
                    {less.yellow, more.yellow}};
                for (const auto& [a, b] : inks) {
                    // Point 0 is left out because it is 0 in all of these curves. Two strict rises
                    // within a byte also mean that a standard point can be at most 253.
                    for (int j = 1; j < kCurvePoints; ++j) {
                        EXPECT_GT(b[j], a[j]) << "recipe step " << step << " point " << j;
                    }
                }
            }
        }
    }
}

TEST(VectorBlocks, HeaderAndRecordLayout) {
    for (const Shipped& s : VectorBlocks()) {
        SCOPED_TRACE(Label(s));
        const VectorBlock block = View<VectorBlock>(s);
        const ColourBlockHeader& h = block.header;
        ExpectName(h, "RGB");
        EXPECT_EQ(Version(h), kVectorBlockVersion);
        EXPECT_TRUE(AllZero(h.unread) && AllZero(h.recipeFlags) && AllZero(h.outputMode));
        // The same header fields as in a raster block, but with the low byte first.
        EXPECT_EQ(Little(h.resolutionX), kResolutions[s.index].x);
        EXPECT_EQ(Little(h.resolutionY), kResolutions[s.index].y);
        for (int k = 0; k < kVectorRecords; ++k) {
            const ToneRecord& r = block.records[k];
            EXPECT_EQ(r.head[0], 0) << "record " << k;
            // Byte 1 of the head is 1 in the first four records and 3 in the later ones; the
            // remaining head bytes are zero.
            EXPECT_EQ(r.head[1], k < 4 ? 1 : 3) << "record " << k;
            EXPECT_TRUE(std::all_of(r.head + 2, r.head + 8, [](uint8_t b) { return b == 0; }));
            EXPECT_TRUE(AllZero(r.reserved28)) << "record " << k;
        }
    }
}

// Direct output values near the identity: from 0 to 255, rising, within 16 of the straight
// line at every quarter, and expanding without dips into the 1K LUT.
TEST(VectorBlocks, ToneCurvesAreNearIdentity) {
    for (const Shipped& s : VectorBlocks()) {
        SCOPED_TRACE(Label(s));
        const VectorBlock block = View<VectorBlock>(s);
        // Only the index list counts here, since vector blocks carry no presentation recipe.
        const bool unoffered = std::find(s.group->unoffered.begin(), s.group->unoffered.end(),
                                         s.index) != s.group->unoffered.end();
        ASSERT_EQ(IsPlaceholder(block.header), unoffered);
        for (const ToneRecord& r : block.records) {
            for (const Curve5* curve : {&r.gray, &r.red, &r.green, &r.blue}) {
                if (unoffered) {
                    EXPECT_EQ(std::memcmp(*curve, kPlaceholderCurve, kCurvePoints), 0);
                    continue;
                }
                EXPECT_EQ((*curve)[0], 0);
                EXPECT_EQ((*curve)[4], 255);
                for (int j = 1; j < 4; ++j) {
                    // The last step, from point 3 to 255, needs no check of its own, because the
                    // next line already holds point 3 to 207 or less.
                    EXPECT_LT((*curve)[j - 1], (*curve)[j]);
                    // The straight line passes through 63.75, 127.5 and 191.25, so the points may
                    // lie in 48..79, 112..143 and 176..207.
                    EXPECT_NEAR((*curve)[j], 255.0 * j / 4, 16.0) << "point " << j;
                }
                const int32_t points[5] = {(*curve)[0], (*curve)[1], (*curve)[2], (*curve)[3],
                                           (*curve)[4]};
                std::vector<uint16_t> lut(256);
                ASSERT_TRUE(ExpandCurve5(points, 255, 255, lut.data()));
                // No dip at all is accepted here, unlike the one-step allowance for raster curves.
                EXPECT_TRUE(std::is_sorted(lut.begin(), lut.end()));
            }
        }
    }
}

// Ink spreads on thin media, so their curves lighten the mid-tones more than coated media.
TEST(VectorBlocks, ThinMediaLightenTheMidTones) {
    int thinDarkest = 255;
    int coatedLightest = 0;
    for (const Shipped& s : VectorBlocks()) {
        const VectorBlock block = View<VectorBlock>(s);
        // A placeholder's middle point is 128 on any medium and would distort both extremes.
        if (IsPlaceholder(block.header)) {
            continue;
        }
        // The middle point of the first record's gray curve stands for the whole block; a higher
        // output value is lighter.
        const int mid = block.records[0].gray[2];
        if (s.group->kind == kThin) {
            thinDarkest = std::min(thinDarkest, mid);
        } else if (s.group->kind == kCoated) {
            coatedLightest = std::max(coatedLightest, mid);
        }
    }
    // Compares the extremes, so every thin block must be lighter than every coated one, whatever
    // their resolutions.
    EXPECT_GT(thinDarkest, coatedLightest);
}

} // namespace
