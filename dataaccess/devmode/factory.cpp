#include "factory.h"

#include <algorithm>
#include <array>
#include <cstring>

#include "tzdataaccess/client.h"

namespace tzaccess {
namespace {

// One factory record; the fields not listed are the same in every record (FillCommon).
struct Factory {
    SHORT media;
    SHORT slot;
    SHORT number; // the name is string kFactoryNameBase + number
    SHORT colourMode;
    SHORT grayscale;
    SHORT resolutionIndex;
    SHORT dataResolutionStep;
    SHORT bidirectional;
    SHORT passIndex;
    SHORT colourManagement;
    SHORT recipe;
    SHORT variableDot;
    SHORT dither;
    SHORT densityK;
    SHORT densityC;
    SHORT densityM;
    SHORT densityY;
};

constexpr UINT kFactoryNameBase = 4096;

// Paper type, slot, factory number, colour mode, grayscale flag, resolution index, data
// resolution step, bi-directional, pass index, colour management, recipe, variable dot,
// dither, ink densities K, C, M, Y; and the name.
// clang-format off
constexpr Factory kFactory[] = {
    {1281,  0,  2, 0, 0,  4, 7, 1, 0, 1, 0, 0, 2,  70,   0,   0,   0}, // Lines Speed-Mode
    {1281,  1,  3, 0, 0,  4, 7, 0, 0, 1, 0, 0, 2,  70,   0,   0,   0}, // Lines Quality-Mode
    {1281,  2,  6, 0, 0,  4, 7, 1, 0, 0, 0, 0, 1, 100, 100, 100, 100}, // Image Speed-Mode
    {1281,  3,  9, 0, 0,  4, 7, 0, 0, 0, 0, 0, 1, 100, 100, 100, 100}, // Image Quality-Mode
    {1282,  0,  3, 1, 0,  8, 8, 1, 1, 1, 0, 0, 2,  60,  40,  40,  40}, // Lines Quality-Mode
    {1282,  1,  9, 1, 0,  8, 7, 1, 1, 0, 0, 0, 1, 100, 100, 100, 100}, // Image Quality-Mode
    {1282,  2,  2, 0, 0,  0, 5, 1, 0, 1, 0, 0, 2, 100,   0,   0,   0}, // Lines Speed-Mode
    {1282,  3,  3, 0, 0,  8, 8, 1, 1, 1, 0, 0, 2,  60,   0,   0,   0}, // Lines Quality-Mode
    {1282,  4,  6, 0, 0,  0, 5, 1, 0, 0, 0, 0, 1, 100, 100, 100, 100}, // Image Speed-Mode
    {1282,  5,  9, 0, 0,  8, 7, 1, 1, 0, 0, 0, 1, 100, 100, 100, 100}, // Image Quality-Mode
    {1283,  0,  1, 1, 0, 12, 5, 1, 0, 1, 0, 0, 2, 100, 100, 100, 100}, // Lines Check
    {1283,  1,  2, 1, 0,  0, 5, 1, 0, 1, 0, 0, 2, 100,  60,  60,  60}, // Lines Speed-Mode
    {1283,  2,  3, 1, 0,  4, 7, 0, 0, 1, 0, 0, 2,  70,  40,  40,  40}, // Lines Quality-Mode
    {1283,  3,  6, 1, 0,  0, 5, 1, 0, 0, 0, 1, 1, 100, 100, 100, 100}, // Image Speed-Mode
    {1283,  4,  9, 1, 0,  4, 7, 0, 1, 0, 0, 1, 1, 100, 100, 100, 100}, // Image Quality-Mode
    {1283,  5, 16, 1, 0,  4, 4, 0, 1, 0, 0, 1, 1, 100, 100, 100, 100}, // Illustration
    {1283,  6,  1, 0, 0, 12, 5, 1, 0, 1, 0, 0, 2, 100,   0,   0,   0}, // Lines Check
    {1283,  7,  2, 0, 0,  0, 5, 1, 0, 1, 0, 0, 2, 100,   0,   0,   0}, // Lines Speed-Mode
    {1283,  8,  3, 0, 0,  4, 7, 0, 0, 1, 0, 0, 2,  70,   0,   0,   0}, // Lines Quality-Mode
    {1283,  9,  6, 0, 0,  0, 5, 1, 0, 0, 0, 0, 1, 100, 100, 100, 100}, // Image Speed-Mode
    {1283, 10,  9, 0, 0,  4, 7, 0, 1, 0, 0, 0, 1, 100, 100, 100, 100}, // Image Quality-Mode
    {1283, 11, 16, 0, 1,  4, 4, 0, 1, 0, 0, 1, 1, 100, 100, 100, 100}, // Illustration
    {1284,  0,  4, 1, 0, 12, 5, 0, 0, 0, 0, 1, 1, 100, 100, 100, 100}, // Image Check
    {1284,  1,  5, 1, 0,  0, 5, 0, 1, 0, 0, 1, 1, 100, 100, 100, 100}, // Image Draft
    {1284,  2,  8, 1, 0,  4, 4, 0, 1, 0, 0, 1, 1, 100, 100, 100, 100}, // Image Standard(300)
    {1284,  3,  7, 1, 0,  4, 7, 0, 1, 0, 0, 1, 1, 100, 100, 100, 100}, // Image Standard
    {1284,  4,  4, 0, 0, 12, 5, 0, 0, 0, 0, 1, 1, 100, 100, 100, 100}, // Image Check
    {1284,  5,  5, 0, 0,  0, 5, 0, 1, 0, 0, 1, 1, 100, 100, 100, 100}, // Image Draft
    {1284,  6,  7, 0, 0,  4, 7, 0, 1, 0, 0, 1, 1, 100, 100, 100, 100}, // Image Standard
    {1284,  7,  5, 0, 1,  0, 5, 0, 1, 0, 0, 1, 1, 100, 100, 100, 100}, // Image Draft
    {1284,  8,  8, 0, 1,  4, 4, 0, 1, 0, 0, 1, 1, 100, 100, 100, 100}, // Image Standard(300)
    {1284,  9,  7, 0, 1,  4, 7, 0, 1, 0, 0, 1, 1, 100, 100, 100, 100}, // Image Standard
    {1285,  0,  2, 1, 0,  4, 7, 0, 0, 1, 0, 0, 2, 100,  50,  50,  50}, // Lines Speed-Mode
    {1285,  1,  3, 1, 0,  8, 8, 1, 1, 1, 0, 0, 2, 100,  40,  40,  40}, // Lines Quality-Mode
    {1285,  2,  6, 1, 0,  4, 7, 0, 0, 0, 0, 0, 1, 100, 100, 100, 100}, // Image Speed-Mode
    {1285,  3,  9, 1, 0,  8, 7, 1, 2, 0, 0, 0, 1, 100, 100, 100, 100}, // Image Quality-Mode
    {1285,  4,  2, 0, 0,  4, 7, 0, 0, 1, 0, 0, 2, 100,   0,   0,   0}, // Lines Speed-Mode
    {1285,  5,  3, 0, 0,  8, 8, 1, 1, 1, 0, 0, 2, 100,   0,   0,   0}, // Lines Quality-Mode
    {1285,  6,  6, 0, 0,  4, 7, 0, 0, 0, 0, 0, 1, 100, 100, 100, 100}, // Image Speed-Mode
    {1285,  7,  9, 0, 0,  8, 7, 1, 2, 0, 0, 0, 1, 100, 100, 100, 100}, // Image Quality-Mode
    {1286,  0,  2, 1, 0,  4, 7, 1, 0, 1, 0, 0, 2,  70,  60,  60,  60}, // Lines Speed-Mode
    {1286,  1,  3, 1, 0,  8, 8, 1, 1, 1, 0, 0, 2,  90,  60,  60,  60}, // Lines Quality-Mode
    {1286,  2,  5, 1, 0,  0, 5, 0, 0, 0, 0, 1, 1, 100, 100, 100, 100}, // Image Draft
    {1286,  3,  6, 1, 0,  4, 7, 1, 0, 0, 0, 1, 1, 100, 100, 100, 100}, // Image Speed-Mode
    {1286,  4,  9, 1, 0,  8, 7, 1, 2, 0, 0, 0, 1, 100, 100, 100, 100}, // Image Quality-Mode
    {1286,  5, 12, 1, 0,  8, 7, 1, 2, 0, 1, 0, 0, 100, 100, 100, 100}, // Presentation
    {1286,  6, 17, 1, 0,  8, 4, 1, 2, 0, 1, 0, 0, 100, 100, 100, 100}, // Illustration
    {1286,  7,  2, 0, 0,  4, 7, 1, 0, 1, 0, 0, 2,  70,   0,   0,   0}, // Lines Speed-Mode
    {1286,  8,  3, 0, 0,  8, 8, 1, 1, 1, 0, 0, 2,  90,   0,   0,   0}, // Lines Quality-Mode
    {1286,  9,  6, 0, 0,  4, 7, 1, 0, 0, 0, 0, 1, 100, 100, 100, 100}, // Image Speed-Mode
    {1286, 10,  9, 0, 0,  8, 7, 1, 2, 0, 0, 0, 1, 100, 100, 100, 100}, // Image Quality-Mode
    {1287,  0,  8, 1, 0,  4, 4, 0, 1, 0, 0, 1, 1, 100, 100, 100, 100}, // Image Standard(300)
    {1287,  1,  7, 1, 0,  4, 7, 0, 1, 0, 0, 1, 1, 100, 100, 100, 100}, // Image Standard
    {1287,  2, 11, 1, 0,  8, 4, 0, 2, 0, 0, 0, 1, 100, 100, 100, 100}, // Image Quality(300)
    {1287,  3, 10, 1, 0,  8, 7, 0, 2, 0, 0, 0, 1, 100, 100, 100, 100}, // Image Quality
    {1287,  4,  8, 0, 1,  4, 4, 0, 1, 0, 0, 1, 1, 100, 100, 100, 100}, // Image Standard(300)
    {1287,  5,  7, 0, 1,  4, 7, 0, 1, 0, 0, 1, 1, 100, 100, 100, 100}, // Image Standard
    {1288,  0, 13, 1, 0,  8, 7, 1, 2, 0, 0, 0, 0, 100, 100, 100, 100}, // Photo Quality-Mode
    {1288,  1, 17, 1, 0,  8, 4, 1, 2, 0, 0, 0, 0, 100, 100, 100, 100}, // Illustration
};
// clang-format on

constexpr std::array<SHORT, kTzMediaTypes> kFactoryCounts = {4, 6, 12, 10, 8, 11, 6, 2};

// The rows run through the lists in order, slot 0 upwards, with the counts above.
constexpr bool FactoryTableInOrder() {
    std::array<SHORT, kTzMediaTypes> counts{};
    LONG last_media = kTzFirstMediaCode;
    for (const Factory& row : kFactory) {
        const LONG list = row.media - kTzFirstMediaCode;
        if (list < 0 || list >= kTzMediaTypes || row.media < last_media ||
            row.slot != counts[list]) {
            return false;
        }
        ++counts[list];
        last_media = row.media;
    }
    return counts == kFactoryCounts;
}
static_assert(FactoryTableInOrder());

void FillCommon(RegSetting& record) {
    record.dryingOn = 0;
    record.dryingSeconds = 120;
    record.lineQuality = 1;
    record.gamma = 10;
    record.gammaOn = 1;
    record.threshold = 255;
}

} // namespace

void WriteFactorySettings(DriverDevmode& devmode) {
    std::memset(devmode.RegisteredSettings, 0, sizeof devmode.RegisteredSettings);
    devmode.SelectedSetting = 0;
    std::copy(kFactoryCounts.begin(), kFactoryCounts.end(), devmode.SettingCounts);
    for (const Factory& row : kFactory) {
        RegSetting& record = devmode.RegisteredSettings[row.media - kTzFirstMediaCode][row.slot];
        FillCommon(record);
        record.factoryNumber = row.number;
        record.mediaCode = row.media;
        record.colourMode = row.colourMode;
        record.grayscale = row.grayscale;
        record.resolutionIndex = row.resolutionIndex;
        record.dataResolutionStep = row.dataResolutionStep;
        record.bidirectional = row.bidirectional;
        record.passIndex = row.passIndex;
        record.colourManagement = row.colourManagement;
        record.recipe = row.recipe;
        record.variableDot = row.variableDot;
        record.dither = row.dither;
        record.densityK = row.densityK;
        record.densityC = row.densityC;
        record.densityM = row.densityM;
        record.densityY = row.densityY;
        DataString(kFactoryNameBase + row.number, record.name, kTzSettingNameLength);
    }
}

} // namespace tzaccess
