#include "render/band/bandsaturation.h"

#include <array>

namespace tzband {
namespace {

// Floored products with the luminance weights 0.299, 0.587, 0.114.
constexpr std::array<uint8_t, 256> LuminanceTable(int thousandths) {
    std::array<uint8_t, 256> table{};
    for (int i = 0; i < 256; ++i) {
        table[i] = static_cast<uint8_t>(i * thousandths / 1000);
    }
    return table;
}

constexpr auto kLumRed = LuminanceTable(299);
constexpr auto kLumGreen = LuminanceTable(587);
constexpr auto kLumBlue = LuminanceTable(114);
static_assert(kLumRed[255] == 76 && kLumGreen[255] == 149 && kLumBlue[255] == 29);

uint8_t Saturate(const uint8_t* table, int luminance, int channel) {
    if (channel >= luminance) {
        const int up = luminance + table[channel - luminance];
        return static_cast<uint8_t>(up > 255 ? 255 : up);
    }
    const int down = luminance - table[luminance - channel];
    return static_cast<uint8_t>(down < 0 ? 0 : down);
}

} // namespace

void SaturatePixel(const uint8_t* table, uint8_t* rgb) {
    // Neutral pixels keep their value: the luminance of a grey is never quite the grey itself,
    // and white moved by it would print dots.
    if (rgb[0] == rgb[1] && rgb[1] == rgb[2]) {
        return;
    }
    const int luminance = kLumRed[rgb[0]] + kLumGreen[rgb[1]] + kLumBlue[rgb[2]];
    for (int c = 0; c < 3; ++c) {
        rgb[c] = Saturate(table, luminance, rgb[c]);
    }
}

} // namespace tzband
