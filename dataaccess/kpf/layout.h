// The setup-parameter file's layout: a 4-byte header, the settings block, then 112-byte
// registered settings, little-endian. The settings block and the file's record are described
// as tables of (file offset, width, field of the DEVMODE or of the 132-byte record), read one
// way by the writer and the other way by the reader.
#pragma once

#include <windows.h>

#include "tzdevmode.h"

#include <cstddef>

namespace tzkpf {

constexpr WORD kModel = 1052;
constexpr WORD kVersion = 300;
constexpr size_t kHeaderSize = 4;

constexpr size_t kBlockSize = 176;           // version 300
constexpr size_t kBlockSizeSixCounts = 172;  // versions 102 to 299
constexpr size_t kBlockSizeNoTopFeed = 168;  // versions 101 and below
constexpr WORD kFirstSixCountsVersion = 102; // below: no top-feed length either
constexpr WORD kLastStepShiftVersion = 100;  // up to here the data resolution steps are 2 lower
constexpr SHORT kStepShift = 2;
constexpr DWORD kOldTopFeedLength = 10; // mm, for files without one

constexpr size_t kMediaCodeAt = 18;
constexpr size_t kTopFeedLengthAt = 144;
constexpr size_t kTopFeedLengthSize = 4;
constexpr size_t kSelectedAt = 156;
constexpr size_t kCountsAt = 158;
constexpr int kOldCounts = 6;
// The media types of the six counts of older files (by index; "Recycled Paper" and "Heavy
// Coated Paper" came later).
constexpr int kOldCountMedia[kOldCounts] = {0, 1, 2, 4, 5, 7};
// Their media codes then, as today's: 1284 was "Coated Paper", 1285 "Coated Media", 1286
// "Glossy Media".
struct MediaCodeChange {
    SHORT then;
    SHORT now;
};
constexpr MediaCodeChange kOldMediaCodes[] = {{1281, 1281}, {1282, 1282}, {1283, 1283},
                                              {1284, 1285}, {1285, 1286}, {1286, 1288}};

constexpr size_t kRecordSize = 112;
constexpr size_t kNameAt = 2;
constexpr size_t kNameSize = kTzSettingNameLength * sizeof(WCHAR);
constexpr size_t kRecordStepAt = 102;

// A number kept in `size` bytes of the file (low bytes of a wider field, sign-extended back)
// and the field it stands for: `at` bytes into the DEVMODE or the record, `width` wide.
struct Slot {
    size_t file;
    size_t size;
    size_t at;
    size_t width;
};

#define TZ_KPF_FIELD(file, size, record, member)                                                   \
    Slot {                                                                                         \
        file, size, offsetof(record, member), sizeof(record::member)                               \
    }
#define TZ_KPF_SUB(file, size, member, sub)                                                        \
    Slot {                                                                                         \
        file, size,                                                                                \
            offsetof(DriverDevmode, member) + offsetof(decltype(DriverDevmode::member), sub),      \
            sizeof(decltype(DriverDevmode::member)::sub)                                           \
    }
#define TZ_KPF_DM(file, size, member) TZ_KPF_FIELD(file, size, DriverDevmode, member)

// Short (`part` 0) or long side (4) of user size `i`.
constexpr Slot UserSizeSlot(size_t file, size_t i, size_t part) {
    return {file + 4 * i, 4, offsetof(DriverDevmode, UserSizes) + sizeof(TzUserSize) * i + part, 4};
}
// The settings block but the media code (translated for older files) and the counts.
constexpr Slot kBlockSlots[] = {
    TZ_KPF_SUB(0, 2, dm, dmOrientation),
    TZ_KPF_DM(2, 2, MirrorOff),
    TZ_KPF_SUB(4, 2, dm, dmColor),
    TZ_KPF_DM(6, 2, Rotate),
    TZ_KPF_SUB(8, 2, dm, dmPaperSize),
    TZ_KPF_SUB(10, 2, dm, dmDefaultSource),
    TZ_KPF_SUB(12, 2, Margin, id),
    TZ_KPF_DM(14, 2, MinimizeMargin),
    TZ_KPF_SUB(16, 2, QltMode, resolutionIndex),
    TZ_KPF_DM(20, 2, DryingTime),
    TZ_KPF_DM(22, 2, DryingOn),
    UserSizeSlot(24, 0, 0),
    UserSizeSlot(48, 0, 4),
    UserSizeSlot(24, 1, 0),
    UserSizeSlot(48, 1, 4),
    UserSizeSlot(24, 2, 0),
    UserSizeSlot(48, 2, 4),
    UserSizeSlot(24, 3, 0),
    UserSizeSlot(48, 3, 4),
    UserSizeSlot(24, 4, 0),
    UserSizeSlot(48, 4, 4),
    UserSizeSlot(24, 5, 0),
    UserSizeSlot(48, 5, 4),
    TZ_KPF_DM(72, 2, PrintMode),
    TZ_KPF_SUB(74, 2, dm, dmCopies),
    TZ_KPF_DM(76, 4, AutoConnectGap),
    TZ_KPF_DM(80, 2, DataResolutionStep),
    TZ_KPF_DM(82, 2, DeviceResolution),
    TZ_KPF_DM(84, 2, ColorSetting),
    TZ_KPF_DM(86, 2, GammaOn),
    TZ_KPF_DM(88, 2, Gamma),
    TZ_KPF_DM(90, 2, AdjustDensity),
    TZ_KPF_DM(92, 2, Brightness),
    TZ_KPF_DM(94, 2, Saturation),
    TZ_KPF_DM(96, 2, Contrast),
    TZ_KPF_DM(98, 2, BalanceR),
    TZ_KPF_DM(100, 2, BalanceG),
    TZ_KPF_DM(102, 2, BalanceB),
    TZ_KPF_DM(104, 2, DensityK),
    TZ_KPF_DM(106, 2, DensityC),
    TZ_KPF_DM(108, 2, DensityM),
    TZ_KPF_DM(110, 2, DensityY),
    TZ_KPF_DM(112, 2, MonoDensity),
    TZ_KPF_DM(114, 2, Threshold),
    TZ_KPF_SUB(116, 2, Recipe, id),
    TZ_KPF_DM(120, 4, EffectiveScale),
    TZ_KPF_DM(124, 2, ScaleMode),
    TZ_KPF_DM(128, 4, ScaleRatio),
    TZ_KPF_DM(132, 2, FitPaper),
    TZ_KPF_DM(134, 2, PassIndex),
    TZ_KPF_DM(136, 2, Effect),
    TZ_KPF_DM(138, 2, UniDirectional),
    TZ_KPF_DM(140, 2, TopFeedOn),
    TZ_KPF_DM(kTopFeedLengthAt, kTopFeedLengthSize, TopFeedLength),
    TZ_KPF_DM(148, 2, VariableDot),
    TZ_KPF_DM(150, 2, LineQuality),
    TZ_KPF_DM(152, 2, QrtEnabled),
    TZ_KPF_DM(154, 2, QrtTool),
    TZ_KPF_DM(kSelectedAt, 2, SelectedSetting),
};

#define TZ_KPF_REC(file, member) TZ_KPF_FIELD(file, 2, RegSetting, member)

// The file's record but the name; the media code follows from the record's place.
constexpr Slot kRecordSlots[] = {
    TZ_KPF_REC(0, factoryNumber),
    TZ_KPF_REC(50, resolutionIndex),
    TZ_KPF_REC(52, colourMode),
    TZ_KPF_REC(54, grayscale),
    TZ_KPF_REC(56, balanceR),
    TZ_KPF_REC(58, balanceG),
    TZ_KPF_REC(60, balanceB),
    TZ_KPF_REC(62, densityK),
    TZ_KPF_REC(64, densityC),
    TZ_KPF_REC(66, densityM),
    TZ_KPF_REC(68, densityY),
    TZ_KPF_REC(70, gamma),
    TZ_KPF_REC(72, brightness),
    TZ_KPF_REC(74, saturation),
    TZ_KPF_REC(76, contrast),
    TZ_KPF_REC(78, monoDensity),
    TZ_KPF_REC(80, threshold),
    TZ_KPF_REC(82, colourManagement),
    TZ_KPF_REC(84, recipe),
    TZ_KPF_REC(86, dither),
    TZ_KPF_REC(88, passIndex),
    TZ_KPF_REC(90, effect),
    TZ_KPF_REC(92, bidirectional),
    TZ_KPF_REC(94, dryingOn),
    TZ_KPF_REC(96, dryingSeconds),
    TZ_KPF_REC(98, gammaOn),
    TZ_KPF_REC(100, registeredFlag),
    TZ_KPF_REC(kRecordStepAt, dataResolutionStep),
    Slot{104, 2, offsetof(RegSetting, reserved120) + sizeof(DWORD), sizeof(DWORD)},
    TZ_KPF_REC(106, variableDot),
    TZ_KPF_REC(108, lineQuality),
    TZ_KPF_REC(110, adjustDensity),
};

#undef TZ_KPF_REC
#undef TZ_KPF_DM
#undef TZ_KPF_SUB
#undef TZ_KPF_FIELD

// The values a record must hold to be applied, by file offset.
struct Range {
    size_t file;
    const char* name;
    SHORT low;
    SHORT high;
};
constexpr Range kRecordRanges[] = {
    {0, "factory number", 0, 17},
    {50, "resolution index", 0, 12},
    {52, "colour mode", 0, 2},
    {56, "colour balance R", -50, 50},
    {58, "colour balance G", -50, 50},
    {60, "colour balance B", -50, 50},
    {70, "gamma", 1, 22},
    {72, "brightness", -50, 50},
    {74, "saturation", -50, 50},
    {76, "contrast", -50, 50},
    {80, "threshold", 0, 255},
    {82, "colour management", 0, 2},
    {84, "recipe", 0, 2},
    {86, "dither", 0, 3},
    {88, "pass index", 0, 3},
    {96, "ink drying seconds", 1, 300},
    {kRecordStepAt, "data resolution step", 0, 8},
};

} // namespace tzkpf
