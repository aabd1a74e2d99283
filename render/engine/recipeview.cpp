#include "recipeview.h"

#include <algorithm>

namespace tzengine {
namespace {

constexpr int kVersionOffset = 256;
constexpr int kInkCurveSetOffset = 266;
constexpr int kHalftoneMethodOffset = 268;
constexpr int kResolutionXOffset = 282;
constexpr int kResolutionYOffset = 284;
constexpr int kOutputModeOffset = 286;
constexpr int kFirstSection = 296;
constexpr int kSectionBytes = 240;
constexpr int kStoredSections = 6;           // sections 6 and 7 are never selected nor fully stored
constexpr int kMixtureBytes[2] = {80, 110};  // section bytes 80..109
constexpr int kNeutralBytes[2] = {120, 135}; // section bytes 120..134
constexpr int kVersionWithSections = 7;
constexpr int kMinResolutionY = 10;

int BigEndian(const uint8_t* p) {
    return (p[0] << 8) | p[1];
}
int LittleEndian(const uint8_t* p) {
    return p[0] | (p[1] << 8);
}

int Version(const uint8_t* recipe) {
    const int word = LittleEndian(recipe + kVersionOffset);
    return word / 256 != 0 ? word / 256 : word;
}

// Resolutions and the output mode are little-endian only in the old block versions 1..5.
int VersionWord(const uint8_t* recipe, int version, int offset) {
    return version >= 1 && version <= 5 ? LittleEndian(recipe + offset)
                                        : BigEndian(recipe + offset);
}

bool MethodClassIsDiffusion(int method) {
    return method == 2 || (method >= 4 && method <= 7) || (method >= 10 && method <= 12);
}

bool VariableDotMode(int mode) {
    return (mode >= 6 && mode <= 9) || mode == 11 || mode == 13 || mode == 0x1008 || mode == 0x1009;
}

int SectionIndex(int inkCurveSet, int methodClass) {
    const int pair = inkCurveSet == 0 ? 3 : inkCurveSet - 1;
    return pair * 2 + (methodClass == kMethodErrorDiffusion ? 1 : 0);
}

bool AllZero(const uint8_t* section, const int (&range)[2]) {
    return std::all_of(section + range[0], section + range[1], [](uint8_t b) { return b == 0; });
}

} // namespace

EngineParams ReadEngineParams(const uint8_t* recipe) {
    EngineParams p{};
    if (recipe == nullptr) {
        p.inkCurveSet = 2;
        p.halftoneMethod = kMethodOrdered;
        p.outputMode = 3;
    } else {
        p.tableVersion = Version(recipe);
        p.inkCurveSet = BigEndian(recipe + kInkCurveSetOffset);
        p.halftoneMethod = BigEndian(recipe + kHalftoneMethodOffset);
        p.outputMode = VersionWord(recipe, p.tableVersion, kOutputModeOffset);
        const int x = VersionWord(recipe, p.tableVersion, kResolutionXOffset);
        int y = VersionWord(recipe, p.tableVersion, kResolutionYOffset);
        if (y < kMinResolutionY) {
            y = x;
        }
        p.resolution = std::min(x, y);
    }
    p.methodClass =
        MethodClassIsDiffusion(p.halftoneMethod) ? kMethodErrorDiffusion : kMethodOrdered;
    p.dotDepth = VariableDotMode(p.outputMode) && p.tableVersion > 6 ? 2 : 1;
    p.separationKind = 4;
    const int section = SectionIndex(p.inkCurveSet, p.methodClass);
    if (recipe != nullptr && p.tableVersion == kVersionWithSections && section >= 0 &&
        section < kStoredSections) {
        const uint8_t* bytes = recipe + kFirstSection + section * kSectionBytes;
        if (!AllZero(bytes, kMixtureBytes) || !AllZero(bytes, kNeutralBytes)) {
            p.separationKind = 5;
        }
    }
    p.neutralToBlack = p.inkCurveSet == 3;
    return p;
}

} // namespace tzengine
