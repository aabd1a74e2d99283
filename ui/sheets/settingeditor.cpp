/*
 * Brings an edited record into line with its media type, resolution and colour mode, and reports
 * what the controls may offer. CorrectSetting runs the steps in a fixed order, because later ones
 * read fields that earlier ones corrected: the resolution index comes first, the recipe before the
 * dither, the densities last. The limits come from constant tables and no state is kept between
 * calls. ResolutionAt goes the other way, from a slider position to a resolution index.
 */
#include "sheets/settingeditor.h"

#include <algorithm>
#include <iterator>

namespace tzui {
namespace {

constexpr SHORT kMatFilm = 1285;
constexpr SHORT kCoatedMedia = 1286;
constexpr SHORT kRecipeResolution = 8;

// The media types by how their output mode slider maps to resolution indexes.
enum MediaGroup { kPlainGroup, kCoatedGroup, kFilmGroup, kGlossyGroup };

// The group is also the column number in kPositions and kIndexes, so the enum's order must match
// the tables. Unknown media codes count as plain.
MediaGroup GroupOf(SHORT media_code) {
    switch (media_code) {
    case 1282:
    case kCoatedMedia:
        return kCoatedGroup;
    case kMatFilm:
        return kFilmGroup;
    case 1287:
    case 1288:
        return kGlossyGroup;
    default:
        return kPlainGroup;
    }
}

// Slider position by resolution index class: 0 to 3, 4, 5 to 7, 8, 9 to 11.
constexpr int kPositions[5][4] = {
    {1, 0, 0, 0}, {2, 1, 1, 0}, {2, 2, 1, 1}, {2, 2, 2, 1}, {2, 2, 2, 2},
};
// Resolution index by slider position; Mat Film's monochrome column apart.
constexpr SHORT kIndexes[kOutputModePositions][4] = {{12, 0, 0, 4}, {0, 4, 4, 8}, {4, 8, 8, 10}};
// Read through ResolutionAt, and the reason for the special case in OutputModePosition.
constexpr SHORT kFilmMonochromeIndexes[kOutputModePositions] = {4, 6, 8};

// Gives the row of kPositions. The caller has already limited the index to 0 to 11.
int IndexClass(SHORT index) {
    if (index <= 3) {
        return 0;
    }
    if (index == 4) {
        return 1;
    }
    return index <= 7 ? 2 : index == 8 ? 3 : 4;
}

int OutputModePosition(const RegSetting& s) {
    // Index 12 belongs here: it is what position 0 stands for in the plain group.
    if (s.resolutionIndex < 0 || s.resolutionIndex > 11) {
        return 0;
    }
    const MediaGroup group = GroupOf(s.mediaCode);
    // Index 4 is Mat Film's lowest monochrome step, whereas the table would give position 1, which
    // is right for its other modes.
    if (group == kFilmGroup && s.resolutionIndex == 4 && IsMonochrome(s)) {
        return 0;
    }
    return kPositions[IndexClass(s.resolutionIndex)][group];
}

int DataResolutionSteps(SHORT index) {
    if (index >= 4 && index <= 7) {
        return 8;
    }
    // Index 12 has 6 steps like 0 to 3, although it is numbered above the indexes with 9.
    return index >= 8 && index != 12 ? 9 : 6;
}

// The passes a resolution index offers and the corrections of the pass index there.
struct PassRule {
    // The combo's entries and the corrections are separate: index 11 lists all four passes, yet a
    // record with 0 or 3 is moved to 1.
    bool offered[kPassIndexes];
    SHORT from[2];
    SHORT to;
};
// Matches no pass index, as CorrectPass has put it into 0 to 3 before comparing.
constexpr SHORT kNone = -1;
constexpr PassRule kUpToFour = {{true, true, true, false}, {3, kNone}, 2};
constexpr PassRule kAll = {{true, true, true, true}, {kNone, kNone}, 0};
constexpr PassRule kFromTwo = {{false, true, true, true}, {0, kNone}, 1};
constexpr PassRule kFourAtLeast = {{true, true, true, true}, {0, 1}, 2};
constexpr PassRule kTwoOrFour = {{true, true, true, true}, {0, 3}, 1};
// One entry per resolution index, 0 to 12; PassRuleOf gives kAll outside that range.
constexpr const PassRule* kPassRules[] = {
    &kUpToFour, &kAll,     &kUpToFour,    &kUpToFour, &kAll,       &kFromTwo,  &kAll,
    &kUpToFour, &kFromTwo, &kFourAtLeast, &kFromTwo,  &kTwoOrFour, &kUpToFour,
};
constexpr SHORT kOtherPass = 1; // what an unknown pass index prints as

const PassRule& PassRuleOf(SHORT index) {
    return index >= 0 && index <= 12 ? *kPassRules[index] : kAll;
}

// The range check comes first, so its substitute is subject to the rule too: pass 7 at resolution
// index 9 becomes 1, then 2.
void CorrectPass(RegSetting& s, const PassRule& rule) {
    if (s.passIndex < 0 || s.passIndex >= kPassIndexes) {
        s.passIndex = kOtherPass;
    }
    if (s.passIndex == rule.from[0] || s.passIndex == rule.from[1]) {
        s.passIndex = rule.to;
    }
}

// Expects a corrected recipe. Monochrome leaves no choice and forces one dither; control by the
// plotter or grayscale rules out the photo dither; recipes 1 and 2 allow nothing else.
void CorrectDither(RegSetting& s, bool (&enabled)[kDithers]) {
    if (s.dither < 0 || s.dither >= kDithers) {
        s.dither = kTzDitherPattern; // what an unknown dither prints as
    }
    const bool plotter = s.colourManagement == kTzByPlotter;
    std::fill(std::begin(enabled), std::end(enabled), true);
    if (IsMonochrome(s)) {
        s.dither = plotter ? kTzDitherRandom : kTzDitherDiffusionLines;
        std::fill(std::begin(enabled), std::end(enabled), false);
    } else if (plotter || s.colourMode != kTzSettingColour) {
        enabled[kTzDitherDiffusionPhoto] = false;
        if (s.dither == kTzDitherDiffusionPhoto) {
            s.dither = kTzDitherDiffusionLines;
        }
    } else if (s.recipe == 1 || s.recipe == 2) {
        std::fill(std::begin(enabled), std::end(enabled), false);
        enabled[kTzDitherDiffusionPhoto] = true;
        s.dither = kTzDitherDiffusionPhoto;
    }
}

// The default (K, CMY) densities that differ from (100, 100), by media and resolution index.
struct DensityDefault {
    SHORT mediaCode;
    SHORT index;
    Densities densities;
};
constexpr DensityDefault kDensityDefaults[] = {
    {1281, 0, {100, 70}}, {1281, 4, {70, 40}},  {1281, 12, {100, 70}}, {1282, 0, {100, 70}},
    {1282, 4, {70, 40}},  {1282, 8, {60, 40}},  {1283, 0, {100, 60}},  {1283, 4, {70, 40}},
    {1284, 0, {100, 60}}, {1284, 4, {70, 40}},  {1285, 4, {100, 50}},  {1285, 6, {40, 100}},
    {1285, 7, {40, 100}}, {1285, 8, {100, 40}}, {1286, 4, {70, 60}},   {1286, 8, {90, 60}},
    {1287, 4, {85, 55}},  {1287, 8, {75, 60}},  {1287, 10, {90, 50}},  {1288, 4, {85, 55}},
    {1288, 8, {75, 60}},  {1288, 10, {90, 50}},
};
constexpr SHORT kLeastDensity = 1;

void CorrectDensities(RegSetting& s) {
    // Looked up by media and resolution index, so the resolution must be corrected by now. Media
    // 1282 at index 8 without adjustment gets K 60 and, in colour, CMY 40.
    const Densities preset = DefaultDensities(s);
    const bool colour = s.colourMode == kTzSettingColour;
    SHORT* cmy[] = {&s.densityC, &s.densityM, &s.densityY};
    if (s.adjustDensity == 0) {
        s.densityK = preset.k;
    }
    // Outside colour the three are zero. In colour with adjustment, each value from 1 to 100 is
    // kept and another falls back to the preset on its own.
    for (SHORT* density : cmy) {
        if (!colour) {
            *density = 0;
        } else if (s.adjustDensity == 0 || *density < kLeastDensity || *density > kFullDensity) {
            *density = preset.cmy;
        }
    }
}

} // namespace

Densities DefaultDensities(const RegSetting& setting) {
    for (const DensityDefault& entry : kDensityDefaults) {
        if (entry.mediaCode == setting.mediaCode && entry.index == setting.resolutionIndex) {
            return entry.densities;
        }
    }
    return {kFullDensity, kFullDensity};
}

// Outside colour, any grayscale value other than 1 counts as monochrome.
bool IsMonochrome(const RegSetting& setting) {
    return setting.colourMode != kTzSettingColour && setting.grayscale != 1;
}

// Positions beyond the slider are clamped to its ends. For Mat Film, position 0 gives index 0 in
// colour and 4 in monochrome.
SHORT ResolutionAt(const RegSetting& setting, int position) {
    position = std::clamp(position, 0, kOutputModePositions - 1);
    const MediaGroup group = GroupOf(setting.mediaCode);
    if (group == kFilmGroup && IsMonochrome(setting)) {
        return kFilmMonochromeIndexes[position];
    }
    return kIndexes[position][group];
}

EditorView CorrectSetting(RegSetting& s, bool presentation_b) {
    EditorView view{};
    // Mat Film has no index 0 in monochrome and no 7 outside it. This precedes everything else,
    // since the slider, steps, passes and densities follow from the index.
    if (s.mediaCode == kMatFilm) {
        const bool monochrome = IsMonochrome(s);
        if ((s.resolutionIndex == 0 && monochrome) || (s.resolutionIndex == 7 && !monochrome)) {
            s.resolutionIndex = 4;
        }
    }
    view.outputModePosition = OutputModePosition(s);
    view.dataResolutionSteps = DataResolutionSteps(s.resolutionIndex);
    // The step counts from 0, so at index 4 with its 8 steps a stored 8 becomes 7.
    s.dataResolutionStep =
        static_cast<SHORT>(std::clamp<int>(s.dataResolutionStep, 0, view.dataResolutionSteps - 1));
    // Index 12 is left out here as well, so it can keep the variable dot.
    const bool fine = (s.resolutionIndex >= 8 && s.resolutionIndex <= 11) || s.resolutionIndex > 12;
    view.variableDot = s.colourManagement != kTzByPlotter && !fine;
    if (!view.variableDot) {
        s.variableDot = 0;
    }
    const PassRule& passes = PassRuleOf(s.resolutionIndex);
    std::copy(std::begin(passes.offered), std::end(passes.offered), view.passes);
    CorrectPass(s, passes);
    view.lineQuality = s.colourManagement == kTzByPlotter;
    view.recipe = s.colourManagement == kTzByDriver && s.colourMode == kTzSettingColour &&
                  s.mediaCode == kCoatedMedia && s.resolutionIndex == kRecipeResolution;
    const SHORT recipes = presentation_b ? 3 : 2;
    // A recipe that is not available is reset, not just disabled, because CorrectDither acts on
    // the value. Recipe 2 survives only with `presentation_b`.
    if (!view.recipe || s.recipe < 0 || s.recipe >= recipes) {
        s.recipe = 0;
    }
    CorrectDither(s, view.dithers);
    CorrectDensities(s);
    return view;
}

} // namespace tzui
