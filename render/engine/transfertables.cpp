/*
 * Turns a recipe into the tables that a page's colours and dots are worked out from.
 * BuildTransferTables checks the header values, takes one curve section, either the built-in one
 * or a copy out of the recipe, and fixes the top index m from the gamma; the helpers then fill the
 * tables from that section. The curve tables feed one another: single inks stand in for missing
 * mixtures, neutral curves bound the removals, and cyan's removal serves magenta and yellow when
 * they have none, so SectionTables must keep its order.
 */
#include "render/engine/transfertables.h"

#include "render/engine/colourrecipe.h"
#include "render/engine/colourblock.h"
#include "render/engine/inkcurve.h"
#include "render/engine/inputtables.h"
#include "render/engine/recipeview.h"

#include <algorithm>
#include <iterator>
#include <cstring>

namespace tzengine {
namespace {

constexpr int kWorkingVersion = 8;
constexpr int kWideInput = 4095;
constexpr int kLevelScale = 16; // 8-bit level to ink amount

// Five zero points mean that the section gives no curve, so a curve cannot ask for zero ink
// throughout; callers put a fallback in its place.
bool Absent(const Curve5& curve) {
    return std::all_of(curve, curve + kCurvePoints, [](uint8_t b) { return b == 0; });
}

// The linear section of an empty recipe.
CurveSection DefaultSection() {
    constexpr uint8_t kLinear[kCurvePoints] = {0, 64, 128, 192, 255};
    constexpr DotSizeGroup kLarger = {{0, 255}, {0, 191}, {0, 95}, {}};
    constexpr DotSizeGroup kSmaller = {{0, 95}, {0, 71}, {0, 47}, {}};
    // Zeroing leaves the mixture, neutral, generation and removal curves absent, so SectionTables
    // copies the single inks into the mixtures and fills black generation with zeros.
    CurveSection s{};
    for (uint8_t* curve : {s.black, s.cyan, s.magenta, s.yellow}) {
        std::copy(std::begin(kLinear), std::end(kLinear), curve);
    }
    std::fill(s.dotSizes, s.dotSizes + 6, kLarger);
    std::fill(s.dotSizes + 6, s.dotSizes + kDotSizeGroups, kSmaller);
    return s;
}

// m is the last index, not a count: m + 1 entries are copied, and `single` must already hold them.
void InkOrCopy(const Curve5& curve, const uint16_t* single, int m, uint16_t* table) {
    if (Absent(curve)) {
        std::copy(single, single + m + 1, table);
    } else {
        BuildInkTable(curve, m, table);
    }
}

// The removal as the neutral amount actually taken away: at every density the largest step
// down the neutral curve that does not exceed the curve's value there.
void QuantiseToNeutral(const uint16_t* neutral, int m, uint16_t* removal) {
    for (int s = 0; s <= m; ++s) {
        // With neutral 0, 10, 20, 30 and a removal of 15 at s = 3, the target is 15, the search
        // stops at 20 and 10 is stored. The target never exceeds neutral[s], so the search finds
        // an entry as long as the neutral curve does not fall.
        const int target = std::max(neutral[s] - removal[s], 0);
        const uint16_t* j = std::lower_bound(neutral, neutral + s + 1, target);
        removal[s] = static_cast<uint16_t>(neutral[s] - *j);
    }
}

// Stretching has to come before quantising; the other way round, the stored amounts need no longer
// be steps of the neutral curve.
void Removal(const Curve5& curve, const uint16_t* neutral, int m, int start, uint16_t* removal) {
    BuildInkTable(curve, m, removal);
    StretchAboveStart(removal, m, start);
    QuantiseToNeutral(neutral, m, removal);
}

// Magenta or yellow removal without its own curve: the cyan removal when the two neutral
// curves start alike, else the same neutral step that cyan takes, on this ink's curve.
void RemovalFromCyan(const TransferTables& t, const uint16_t* neutral, int m, uint16_t* removal) {
    // Only densities 0 to 4 are compared, so curves that part higher up still take the copy.
    if (std::equal(neutral, neutral + 5, t.cyanNeutral)) {
        std::copy(t.cyanRemoval, t.cyanRemoval + m + 1, removal);
        return;
    }
    removal[0] = 0;
    for (int s = 1; s <= m; ++s) {
        const int rest = std::max(t.cyanNeutral[s] - t.cyanRemoval[s], 0);
        // With cyan neutral 0, 10, 20, 30 and cyan removal 20 at s = 3, the rest is 10 and j is 1;
        // an ink whose neutral curve runs 0, 8, 18, 28 then loses 28 - 8 = 20.
        const auto j = std::lower_bound(t.cyanNeutral, t.cyanNeutral + s + 1, rest) - t.cyanNeutral;
        removal[s] = static_cast<uint16_t>(neutral[s] - neutral[j]);
    }
}

void SectionTables(const CurveSection& c, int m, TransferTables& t) {
    BuildInkTable(c.black, m, t.inkK);
    BuildInkTable(c.cyan, m, t.inkC);
    BuildInkTable(c.magenta, m, t.inkM);
    BuildInkTable(c.yellow, m, t.inkY);
    InkOrCopy(c.cyanInGreen, t.inkC, m, t.cyanInGreen);
    InkOrCopy(c.cyanInBlue, t.inkC, m, t.cyanInBlue);
    InkOrCopy(c.magentaInBlue, t.inkM, m, t.magentaInBlue);
    InkOrCopy(c.magentaInRed, t.inkM, m, t.magentaInRed);
    InkOrCopy(c.yellowInRed, t.inkY, m, t.yellowInRed);
    InkOrCopy(c.yellowInGreen, t.inkY, m, t.yellowInGreen);
    InkOrCopy(c.cyanInNeutral, t.inkC, m, t.cyanNeutral);
    InkOrCopy(c.magentaInNeutral, t.inkM, m, t.magentaNeutral);
    InkOrCopy(c.yellowInNeutral, t.inkY, m, t.yellowNeutral);

    // The start comes from the generation curve's first point but also stretches the removals, so
    // it is worked out even when that curve is absent.
    const int start = GenerationStart(c.blackGeneration[0], m);
    if (Absent(c.blackGeneration)) {
        std::fill(t.blackGeneration, t.blackGeneration + m + 1, uint16_t{0});
    } else {
        BuildInkTable(c.blackGeneration, m, t.blackGeneration);
        StretchAboveStart(t.blackGeneration, m, start);
    }
    if (Absent(c.cyanRemoval)) {
        std::fill(t.cyanRemoval, t.cyanRemoval + m + 1, uint16_t{0});
    } else {
        Removal(c.cyanRemoval, t.cyanNeutral, m, start, t.cyanRemoval);
    }
    if (Absent(c.magentaRemoval)) {
        RemovalFromCyan(t, t.magentaNeutral, m, t.magentaRemoval);
    } else {
        Removal(c.magentaRemoval, t.magentaNeutral, m, start, t.magentaRemoval);
    }
    if (Absent(c.yellowRemoval)) {
        RemovalFromCyan(t, t.yellowNeutral, m, t.yellowRemoval);
    } else {
        Removal(c.yellowRemoval, t.yellowNeutral, m, start, t.yellowRemoval);
    }
}

// Words above 255 count as 0: high 1 and low 4 make 260, which gives 0.
int Level(BigEndianWord word) {
    const int value = word.high << 8 | word.low;
    return value <= 255 ? value : 0;
}

void DotLevels(const CurveSection& c, int dotDepth, TransferTables& t) {
    for (int plane = 0; plane < kDotLevelPlanes; ++plane) {
        uint16_t* levels = t.dotLevels[plane];
        // At depth 1 the section's dot sizes are ignored and the full dot is the only level.
        if (dotDepth == 1) {
            levels[0] = kInkFull;
            levels[1] = levels[2] = 0;
            continue;
        }
        const DotSizeGroup& group = c.dotSizes[plane];
        int large = Level(group.large);
        const int medium = Level(group.medium);
        const int small = Level(group.small);
        // A group without a usable level falls back to a large dot of 255, stored as 255 * 16 =
        // 4080.
        if (large == 0 && medium == 0 && small == 0) {
            large = 255;
        }
        levels[0] = static_cast<uint16_t>(large * kLevelScale);
        levels[1] = static_cast<uint16_t>(medium * kLevelScale);
        levels[2] = static_cast<uint16_t>(small * kLevelScale);
    }
}

// An identity table: output amounts pass through unchanged.
void OutputLevels(TransferTables& t) {
    for (auto& table : t.outputLevel) {
        for (int a = 0; a <= kInkFull; ++a) {
            table[a] = static_cast<uint16_t>(a);
        }
    }
}

} // namespace

// The checks come before the first write, so a refused recipe leaves `tables` as it was. Null
// `tables` gives kTablesUnsupportedRecipe too.
int BuildTransferTables(const uint8_t* recipe, TransferTables* tables) {
    const int version = GetTableVersion(recipe);
    const int inputMax = GetInputMax(recipe);
    const int set = GetInkCurveSet(recipe);
    if (tables == nullptr ||
        (version != 0 && version != kRasterBlockVersion && version != kWorkingVersion) ||
        (inputMax != kDefaultInputMax && inputMax != kWideInput) || set < 1 || set > 3) {
        return kTablesUnsupportedRecipe;
    }
    const int outputMode = GetOutputMode(recipe);
    if (outputMode != kRecipeOutputBilevel && outputMode != kRecipeOutputVariableDot) {
        return kTablesUnsupportedOutput;
    }

    // Version 0 keeps this section; the other two versions overwrite it whole.
    CurveSection section = DefaultSection();
    if (version == kRasterBlockVersion) {
        const int k = SectionIndex(set, MethodClass(GetHalftoneMethod(recipe)));
        std::memcpy(&section, recipe + kRecipeSectionsOffset + k * kRecipeSectionBytes,
                    sizeof section);
    } else if (version == kWorkingVersion) {
        std::memcpy(&section, recipe + kWorkingSectionOffset, sizeof section);
    }

    TransferTables& t = *tables;
    // The same m bounds the input tables and the curve tables, and it is stored with them as the
    // last filled index.
    const int m = DensityMax(GetGammaPercent(recipe));
    t.densityMax = static_cast<uint16_t>(m);
    const InputAdjustments adjust = {
        set,
        GetGammaPercent(recipe),
        GetContrastLevel(recipe),
        GetBrightnessLevel(recipe),
        {GetRedBalance(recipe), GetGreenBalance(recipe), GetBlueBalance(recipe)}};
    uint16_t* const channels[3] = {t.inputRed, t.inputGreen, t.inputBlue};
    BuildInputTables(adjust, m, channels);
    SectionTables(section, m, t);
    OutputLevels(t);
    DotLevels(section, ReadEngineParams(recipe).dotDepth, t);
    return kTablesBuilt;
}

} // namespace tzengine
