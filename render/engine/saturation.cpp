/*
 * Moves each channel of a colour away from its luma, or towards it, by looking up the scaled
 * distance. BuildSaturationTable has to fill the table before Saturate reads it; a false result
 * means there is nothing to apply.
 */
#include "saturation.h"

#include <algorithm>
#include <array>

namespace tzengine {
namespace {

// floor(weight * i) for the luminance weights 0.299, 0.587, 0.114, in thousandths.
constexpr std::array<uint8_t, kSaturationEntries> Luminance(int thousandths) {
    std::array<uint8_t, kSaturationEntries> table{};
    for (int i = 0; i < kSaturationEntries; ++i) {
        table[i] = static_cast<uint8_t>(i * thousandths / 1000);
    }
    return table;
}

constexpr auto kLumaRed = Luminance(299);
constexpr auto kLumaGreen = Luminance(587);
constexpr auto kLumaBlue = Luminance(114);
static_assert(kLumaRed[255] == 76 && kLumaGreen[255] == 149 && kLumaBlue[255] == 29);

uint8_t Scaled(const uint8_t table[kSaturationEntries], int luma, int channel) {
    // Distances are stored unsigned, so the side of luma decides the sign. At saturation 50, luma
    // 100 and channel 60 give 100 - table[40] = 40.
    if (channel >= luma) {
        return static_cast<uint8_t>(std::min(255, luma + table[channel - luma]));
    }
    return static_cast<uint8_t>(std::max(0, luma - table[luma - channel]));
}

} // namespace

bool BuildSaturationTable(int saturation, uint8_t table[kSaturationEntries]) {
    if (saturation == 0) {
        return false;
    }
    for (int i = 0; i < kSaturationEntries; ++i) {
        table[i] = static_cast<uint8_t>(std::clamp(i * (saturation + 100) / 100, 0, 255));
    }
    return true;
}

void Saturate(const uint8_t table[kSaturationEntries], uint8_t& red, uint8_t& green,
              uint8_t& blue) {
    // Taken before any channel is overwritten. The floored tables make white 76 + 149 + 29 = 254.
    const int luma = kLumaRed[red] + kLumaGreen[green] + kLumaBlue[blue];
    red = Scaled(table, luma, red);
    green = Scaled(table, luma, green);
    blue = Scaled(table, luma, blue);
}

} // namespace tzengine
