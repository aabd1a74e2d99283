/*
 * Reads and writes the header words of a colour recipe held as raw bytes, and derives the
 * resolution, method class and curve section from such values. Most accessors go through Get,
 * GetSigned and Set, which handle a null recipe and use high-byte-first order. The resolutions and
 * output mode go through ReadByVersion and WriteByVersion, which look up the stored version on
 * each call. The version must therefore be in place before those three words are written or read.
 */
#include "render/engine/colourrecipe.h"

#include <algorithm>

namespace tzengine {
namespace {

// Byte offsets that match ColourBlockHeader, except kInputMaxOffset, which lies beyond its 288
// bytes.
constexpr int kVersionOffset = 256;
constexpr int kRecipeFlagsOffset = 264;
constexpr int kInkCurveSetOffset = 266;
constexpr int kHalftoneMethodOffset = 268;
constexpr int kGammaOffset = 270;
constexpr int kContrastOffset = 272;
constexpr int kBrightnessOffset = 274;
constexpr int kRedBalanceOffset = 276;
constexpr int kGreenBalanceOffset = 278;
constexpr int kBlueBalanceOffset = 280;
constexpr int kResolutionXOffset = 282;
constexpr int kResolutionYOffset = 284;
constexpr int kOutputModeOffset = 286;
constexpr int kInputMaxOffset = 298;

constexpr int kDefaultInkCurveSet = 2;
constexpr int kDefaultHalftoneMethod = 1;
constexpr int kDefaultOutputMode = 3;
constexpr int kMinResolutionY = 10;

// Gives an unsigned value from 0 to 65535: bytes 01 2C read as 300.
int ReadBig(const uint8_t* recipe, int offset) {
    return recipe[offset] << 8 | recipe[offset + 1];
}

void WriteBig(uint8_t* recipe, int offset, int value) {
    recipe[offset] = static_cast<uint8_t>(value >> 8);
    recipe[offset + 1] = static_cast<uint8_t>(value);
}

// The 16-bit cast restores the sign: WriteBig stores -10 as FF F6, which reads as 65526 before the
// cast and -10 after it.
int ReadSigned(const uint8_t* recipe, int offset) {
    return static_cast<int16_t>(ReadBig(recipe, offset));
}

// Version 0, which is also what a null recipe reports, falls outside the range and so counts as
// high byte first.
bool LittleEndianWords(int version) {
    return version >= 1 && version <= 5;
}

int ReadByVersion(const uint8_t* recipe, int offset) {
    return LittleEndianWords(GetTableVersion(recipe)) ? recipe[offset] | recipe[offset + 1] << 8
                                                      : ReadBig(recipe, offset);
}

// The order follows the version stored at this moment. A value of 600 written under version 2
// becomes 58 02, and would read as 22530 if the version were then changed to 7.
void WriteByVersion(uint8_t* recipe, int offset, int value) {
    if (LittleEndianWords(GetTableVersion(recipe))) {
        recipe[offset] = static_cast<uint8_t>(value);
        recipe[offset + 1] = static_cast<uint8_t>(value >> 8);
    } else {
        WriteBig(recipe, offset, value);
    }
}

int Get(const uint8_t* recipe, int offset, int missing) {
    return recipe == nullptr ? missing : ReadBig(recipe, offset);
}

int GetSigned(const uint8_t* recipe, int offset) {
    return recipe == nullptr ? 0 : ReadSigned(recipe, offset);
}

void Set(uint8_t* recipe, int offset, int value) {
    if (recipe != nullptr) {
        WriteBig(recipe, offset, value);
    }
}

} // namespace

// Accepts the version word in either byte order. Read low byte first, 07 00 gives 7 directly,
// while 00 07 gives 1792, whose high byte is again 7. This works only for versions below 256; when
// both bytes are set, the second one wins.
int GetTableVersion(const uint8_t* recipe) {
    if (recipe == nullptr) {
        return 0;
    }
    const int word = recipe[kVersionOffset] | recipe[kVersionOffset + 1] << 8;
    return word / 256 != 0 ? word / 256 : word;
}

void SetTableVersion(uint8_t* recipe, int version) {
    if (recipe != nullptr) {
        recipe[kVersionOffset] = static_cast<uint8_t>(version);
        recipe[kVersionOffset + 1] = static_cast<uint8_t>(version >> 8);
    }
}

int GetRecipeFlags(const uint8_t* recipe) {
    return Get(recipe, kRecipeFlagsOffset, 0);
}
void SetRecipeFlags(uint8_t* recipe, int flags) {
    Set(recipe, kRecipeFlagsOffset, flags);
}
int GetInkCurveSet(const uint8_t* recipe) {
    return Get(recipe, kInkCurveSetOffset, kDefaultInkCurveSet);
}
void SetInkCurveSet(uint8_t* recipe, int set) {
    Set(recipe, kInkCurveSetOffset, set);
}
int GetHalftoneMethod(const uint8_t* recipe) {
    return Get(recipe, kHalftoneMethodOffset, kDefaultHalftoneMethod);
}
void SetHalftoneMethod(uint8_t* recipe, int method) {
    Set(recipe, kHalftoneMethodOffset, method);
}
// Unlike the contrast, brightness and balance levels, gamma is read unsigned.
int GetGammaPercent(const uint8_t* recipe) {
    return Get(recipe, kGammaOffset, 0);
}
void SetGammaPercent(uint8_t* recipe, int percent) {
    Set(recipe, kGammaOffset, percent);
}
int GetContrastLevel(const uint8_t* recipe) {
    return GetSigned(recipe, kContrastOffset);
}
void SetContrastLevel(uint8_t* recipe, int level) {
    Set(recipe, kContrastOffset, level);
}
int GetBrightnessLevel(const uint8_t* recipe) {
    return GetSigned(recipe, kBrightnessOffset);
}
void SetBrightnessLevel(uint8_t* recipe, int level) {
    Set(recipe, kBrightnessOffset, level);
}
int GetRedBalance(const uint8_t* recipe) {
    return GetSigned(recipe, kRedBalanceOffset);
}
void SetRedBalance(uint8_t* recipe, int level) {
    Set(recipe, kRedBalanceOffset, level);
}
int GetGreenBalance(const uint8_t* recipe) {
    return GetSigned(recipe, kGreenBalanceOffset);
}
void SetGreenBalance(uint8_t* recipe, int level) {
    Set(recipe, kGreenBalanceOffset, level);
}
int GetBlueBalance(const uint8_t* recipe) {
    return GetSigned(recipe, kBlueBalanceOffset);
}
void SetBlueBalance(uint8_t* recipe, int level) {
    Set(recipe, kBlueBalanceOffset, level);
}

int GetResolutionX(const uint8_t* recipe) {
    return recipe == nullptr ? 0 : ReadByVersion(recipe, kResolutionXOffset);
}
void SetResolutionX(uint8_t* recipe, int dpi) {
    if (recipe != nullptr) {
        WriteByVersion(recipe, kResolutionXOffset, dpi);
    }
}
int GetResolutionY(const uint8_t* recipe) {
    return recipe == nullptr ? 0 : ReadByVersion(recipe, kResolutionYOffset);
}
void SetResolutionY(uint8_t* recipe, int dpi) {
    if (recipe != nullptr) {
        WriteByVersion(recipe, kResolutionYOffset, dpi);
    }
}
int GetOutputMode(const uint8_t* recipe) {
    return recipe == nullptr ? kDefaultOutputMode : ReadByVersion(recipe, kOutputModeOffset);
}
void SetOutputMode(uint8_t* recipe, int mode) {
    if (recipe != nullptr) {
        WriteByVersion(recipe, kOutputModeOffset, mode);
    }
}

// The version test also covers a null recipe, which reports version 0, so the read below needs no
// null check. In a version-7 raster block this offset falls inside the first curve section, so it
// must not be read as an input maximum.
int GetInputMax(const uint8_t* recipe) {
    if (GetTableVersion(recipe) <= 7) {
        return kDefaultInputMax;
    }
    const int word = ReadBig(recipe, kInputMaxOffset);
    return word == 0 ? kDefaultInputMax : word;
}

// A pair of 600 and 300 gives 300, while 600 and 5 gives 600 because the vertical value is
// ignored. The horizontal value has no such lower limit: 5 and 600 gives 5.
int GetRecipeResolution(const uint8_t* recipe) {
    const int x = GetResolutionX(recipe);
    const int y = GetResolutionY(recipe);
    return std::min(x, y < kMinResolutionY ? x : y);
}

int MethodClass(int halftoneMethod) {
    const int m = halftoneMethod;
    return m == 2 || (m >= 4 && m <= 7) || (m >= 10 && m <= 12) ? kMethodClassDiffusion
                                                                : kMethodClassOrdered;
}

// Each set owns two neighbouring sections, ordered first and diffusion second. Set 2 with
// diffusion is pair 1, hence section 3; set 0 wraps round to the last pair. A class other than
// diffusion counts as ordered.
int SectionIndex(int inkCurveSet, int methodClass) {
    if (inkCurveSet < 0 || inkCurveSet > 3) {
        return -1;
    }
    const int pair = inkCurveSet == 0 ? 3 : inkCurveSet - 1;
    return pair * 2 + (methodClass == kMethodClassDiffusion ? 1 : 0);
}

} // namespace tzengine
