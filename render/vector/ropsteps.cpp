// The decomposition of every ROP3, row by high and column by low hexadecimal digit: each cell
// lists its steps in order as the step's ROP in hexadecimal, with "/" and the pixel operation
// behind a step whose operation is not a plain copy of the source.
#include "render/vector/ropsteps.h"

#include <array>

namespace tzvector {
namespace {

// clang-format off
constexpr const char* kCells[16][16] = {
    {"00", "11/7", "22/7", "CC 05", "05 88", "05", "99 05", "88 05", "0A 88", "66 05", "0A", "44 05", "0F 88", "22 05", "11 05", "0F"},
    {"11 A0", "11", "A5 11", "A0 11", "11/14", "11/4", "22/4 66 5A", "66 88/16 99", "5A 88/16", "22/4 99", "EE/4 5A", "88/16 99", "A0 EE 5A", "0F 88", "EE 5A", "EE 5F"},
    {"22 A0", "5A 11", "22", "50 11", "66 88/16", "22/4 A5", "EE/4 66", "BB/16 66", "88/16", "EE/4 66 A5", "22/4", "5A 88/16 99", "EE A0 66", "DD 5A", "5A EE 5A", "DD 5F"},
    {"33 A0", "0A 11", "EE/7 66", "33", "88 FA 66", "99 FA 66", "FA 66", "FA 77", "FA 88 5A", "F5 66", "66 FA 66", "F5 77", "F0 66", "11 FA 66", "22 FA 66", "F0 77"},
    {"44 A0", "11/16", "0F 22", "77 A0 99", "44", "11/5", "F0 11", "5A 88 A5", "5A 88", "F0 11 A5", "0F", "BB 5A", "5F 88", "66 EE/16 99", "EE/16 5A", "BB 5F"},
    {"50", "11/3", "CC 05", "66 A0 99", "11/13", "55", "66/7", "77/7", "88/7 5A", "66/8", "5A", "0F", "33 05", "77/8", "0F", "5F"},
    {"66 A0", "CC FA 66", "33", "AF 66", "88/7 66", "66/6", "66", "BB/7 66", "CC 5A", "66 A5", "66/4", "88/7 66 A5", "A0 66", "66 88/8 A5", "88/8 66", "99 5F"},
    {"77 A0", "CC 05 99", "EE/16 66", "AF 77", "F0 22", "77/6", "EE/5 66", "77", "88 5A", "5A DD/5 66", "CC 5F", "A5 77", "BB A0 66", "77/14", "66 EE/16", "77/4"},
    {"88/4", "66 11/16", "22/16", "BB A0 99", "A5 88", "88/6 A5", "CC A5", "88 A5", "88", "EE/5 99", "88/6", "CC AF", "AF 88", "EE/16 99", "CC 05 66", "77 5F"},
    {"99 A0", "88/8 99", "CC A5", "A0 99", "88/7 66 5A", "99/4", "66/16", "BB/7 66 5A", "BB/7 99", "99", "66/5", "88/7 99", "50 66", "CC", "CC FA 99", "66 5F"},
    {"A0", "EE/3 A5", "88/8", "33 FA", "F0", "A5", "66/3", "88/7 A5", "88/7", "99/7", "", "BB/7", "66 A0 66", "CC FA", "EE/3", "AF"},
    {"BB A0", "EE/16 A5", "66 EE/16 66", "5F 77", "44 5A", "F0", "CC FA A5", "5A 77", "5A 88 5A", "CC FA", "EE/5", "BB", "77 A0 66", "CC FA", "EE/16", "BB/4"},
    {"CC A0", "22 FA 99", "11 FA 99", "CC A5", "F5 88", "66 FA 99", "0A 66", "FA 88 A5", "FA 88", "FA 99", "33 5F", "88 FA 99", "CC", "FA DD", "0A EE", "CC AF"},
    {"DD A0", "5A EE A5", "22 5A", "EE A0 99", "5A 88/16 66", "77/12", "EE/4 66 5A", "77/16", "88/16 5A", "EE/4 99", "33 5F", "66 77/16", "50 EE", "DD", "5A EE", "5F EE"},
    {"EE A0", "EE A5", "33 FA", "A0 EE/14", "88/16 66", "A5 EE/4", "22/4 66", "5A 77/16", "66 88/16 66", "33 A0 66", "EE/4", "BB/16", "A0 EE", "A5 EE", "EE", "AF EE"},
    {"F0", "11 FA", "22 FA", "33 FA", "44 FA", "F5", "66 FA", "77 FA", "88 FA", "66 F5", "FA", "EE/8", "CC FA", "DD FA", "EE/7", "FF"},
};
// clang-format on

constexpr int HexDigit(char c) {
    // Takes uppercase digits only: 'B' gives 11, but 'b' would give 43.
    return c >= '0' && c <= '9' ? c - '0' : c - 'A' + 10;
}

// Reads one cell into its steps, left to right. "22/4 66 5A" becomes 0x22 with operation 4, then
// 0x66 and 0x5A with operation 0; an empty cell gives a count of 0. A step is always two
// hexadecimal digits, and steps are parted by a single space.
constexpr RopSteps Parse(const char* cell) {
    RopSteps list = {};
    while (*cell != '\0') {
        RopStep step = {static_cast<BYTE>(HexDigit(cell[0]) << 4 | HexDigit(cell[1])), 0};
        cell += 2;
        if (*cell == '/') {
            int operation = 0;
            // The operation is decimal, unlike the ROP before it, and can have two digits: "88/16"
            // is ROP 0x88 with operation 16.
            for (++cell; *cell >= '0' && *cell <= '9'; ++cell) {
                operation = operation * 10 + (*cell - '0');
            }
            step.operation = static_cast<BYTE>(operation);
        }
        // A fourth step would write past the array, which stops the build because the parse runs
        // as a constant expression.
        list.steps[list.count++] = step;
        if (*cell == ' ') {
            ++cell;
        }
    }
    return list;
}

constexpr std::array<RopSteps, 256> ParseAll() {
    std::array<RopSteps, 256> lists = {};
    for (int rop = 0; rop < 256; ++rop) {
        // ROP 0x1E is row 1, column 14, the cell "EE 5A": source OR destination first, then the
        // brush XORed onto that.
        lists[rop] = Parse(kCells[rop >> 4][rop & 15]);
    }
    return lists;
}

// Built at compile time, so a malformed edit to the table can be caught by the assertions below,
// and nothing is parsed at run time.
constexpr std::array<RopSteps, 256> kSteps = ParseAll();

// Counts the ROPs whose list has exactly `count` steps, for the assertions on the table.
constexpr int ListsOfLength(int count) {
    int lists = 0;
    for (const RopSteps& s : kSteps) {
        lists += s.count == count ? 1 : 0;
    }
    return lists;
}

// Every step is a fill of the brush or a constant, or a picture of the source with a pixel
// operation the picture members know; none reads both the source and the brush.
constexpr bool StepsWellFormed() {
    // One past the highest operation number, so 0 to 16 pass.
    constexpr BYTE kPixelOperations = 17;
    for (const RopSteps& s : kSteps) {
        for (int i = 0; i < s.count; ++i) {
            const RopStep& step = s.steps[i];
            // KindOf tests the source first, so a step reading both would count as a source step
            // and its use of the brush would go unnoticed.
            const bool readsBoth = ReadsSource(step.rop) && ReadsBrush(step.rop);
            // 0xAA reads neither source nor brush and would pass as a constant step, though it
            // changes nothing; it is expressed by an empty list instead.
            const bool keepsDestination = step.rop == 0xAA;
            // An operation combines source pixels with the brush, so it has no meaning on a
            // pattern or constant step.
            const bool stray = KindOf(step.rop) != StepKind::Source && step.operation != 0;
            if (readsBoth || keepsDestination || stray || step.operation >= kPixelOperations) {
                return false;
            }
        }
    }
    return true;
}

static_assert(ListsOfLength(0) == 1 && kSteps[0xAA].count == 0);
// With the single empty list, 74 + 136 + 45 makes 256, so these counts cover the whole table. An
// edit that changes how many steps a cell has must change them too.
static_assert(ListsOfLength(1) == 74);
static_assert(ListsOfLength(2) == 136);
static_assert(ListsOfLength(3) == 45);
static_assert(StepsWellFormed());

struct MixRow {
    BYTE rop;
    BYTE mix;
};

// The source and brush forms of one operation share a mix, as 0x66 and 0x5A both give R2_XORPEN,
// because a mix knows only a pen and the destination.
constexpr MixRow kMixes[] = {
    {0x00, R2_BLACK},       {0x05, R2_NOTMERGEPEN}, {0x11, R2_NOTMERGEPEN}, {0x0A, R2_MASKNOTPEN},
    {0x22, R2_MASKNOTPEN},  {0x0F, R2_NOTCOPYPEN},  {0x33, R2_NOTCOPYPEN},  {0x44, R2_MASKPENNOT},
    {0x50, R2_MASKPENNOT},  {0x55, R2_NOT},         {0x5A, R2_XORPEN},      {0x66, R2_XORPEN},
    {0x5F, R2_NOTMASKPEN},  {0x77, R2_NOTMASKPEN},  {0x88, R2_MASKPEN},     {0xA0, R2_MASKPEN},
    {0x99, R2_NOTXORPEN},   {0xA5, R2_NOTXORPEN},   {0xAA, R2_NOP},         {0xAF, R2_MERGENOTPEN},
    {0xBB, R2_MERGENOTPEN}, {0xDD, R2_MERGEPENNOT}, {0xF5, R2_MERGEPENNOT}, {0xEE, R2_MERGEPEN},
    {0xFA, R2_MERGEPEN},    {0xFF, R2_WHITE},
};

} // namespace

// A BYTE cannot index past the 256 lists, and the reference stays valid for the life of the
// program.
const RopSteps& StepsOf(BYTE rop3) {
    return kSteps[rop3];
}

ULONG MixOf(BYTE stepRop) {
    for (const MixRow& row : kMixes) {
        if (row.rop == stepRop) {
            return row.mix;
        }
    }
    // The plain copies 0xF0 and 0xCC are not in the table and end here, as does any other value
    // without a row.
    return R2_COPYPEN;
}

} // namespace tzvector
