/*
 * Builds the driver's palettes at compile time. MakeStandardPalette fills its table through one
 * running index, so the order of its loops is the palette's layout, and the assertions at the end
 * pin the edges of the blocks. The extern declarations in the header give these constants external
 * linkage; without them constexpr would keep them local to this source.
 */
#include "render/core/palettes.h"

namespace tzrender {

namespace {

struct Rgb {
    BYTE red, green, blue;
};

constexpr Rgb kFirstTen[] = {{0, 0, 0},       {128, 0, 0},    {0, 128, 0},   {128, 128, 0},
                             {0, 0, 128},     {128, 0, 128},  {0, 128, 128}, {192, 192, 192},
                             {192, 220, 192}, {166, 202, 240}};
constexpr Rgb kLastTen[] = {{255, 251, 240}, {160, 160, 164}, {128, 128, 128}, {255, 0, 0},
                            {0, 255, 0},     {255, 255, 0},   {0, 0, 255},     {255, 0, 255},
                            {0, 255, 255},   {255, 255, 255}};
constexpr BYTE kCubeLevels[] = {0, 51, 102, 153, 204, 255};
constexpr BYTE kLowGrays = 55;   // 55, 65, ... 145
constexpr BYTE kHighGrays = 155; // 155, 165, ... 245
constexpr BYTE kGrayStep = 10;

constexpr Palette256 MakeStandardPalette() {
    Palette256 palette{};
    size_t i = 0;
    for (const Rgb& c : kFirstTen) {
        palette[i++] = PaletteEntry(c.red, c.green, c.blue);
    }
    // Entries 10 to 19; the last level is 55 + 9 * 10 = 145.
    for (int g = 0; g < 10; ++g) {
        const BYTE level = static_cast<BYTE>(kLowGrays + g * kGrayStep);
        palette[i++] = PaletteEntry(level, level, level);
    }
    // Entries 20 to 235, at 20 + red + 6 * green + 36 * blue, counted in level numbers. Red 51,
    // green 0, blue 102 are levels 1, 0 and 2, which gives entry 93.
    for (BYTE blue : kCubeLevels) {
        for (BYTE green : kCubeLevels) {
            for (BYTE red : kCubeLevels) {
                palette[i++] = PaletteEntry(red, green, blue);
            }
        }
    }
    // Entries 236 to 245; the last ten colours then fill 246 to 255, ending in white.
    for (int g = 0; g < 10; ++g) {
        const BYTE level = static_cast<BYTE>(kHighGrays + g * kGrayStep);
        palette[i++] = PaletteEntry(level, level, level);
    }
    for (const Rgb& c : kLastTen) {
        palette[i++] = PaletteEntry(c.red, c.green, c.blue);
    }
    return palette;
}

constexpr Palette256 MakeGrayRamp() {
    Palette256 ramp{};
    // The counter is an int because a BYTE would wrap at 255 and never end the loop.
    for (int i = 0; i < 256; ++i) {
        ramp[i] = PaletteEntry(static_cast<BYTE>(i), static_cast<BYTE>(i), static_cast<BYTE>(i));
    }
    return ramp;
}

} // namespace

constexpr Palette256 kStandardPalette = MakeStandardPalette();
constexpr Palette256 kGrayRamp = MakeGrayRamp();
// Index 0 is black and index 1 is white.
constexpr std::array<ULONG, 2> kMonoPalette = {PaletteEntry(0, 0, 0), PaletteEntry(255, 255, 255)};

static_assert(kStandardPalette[19] == PaletteEntry(145, 145, 145));
static_assert(kStandardPalette[20] == PaletteEntry(0, 0, 0));
static_assert(kStandardPalette[21] == PaletteEntry(51, 0, 0));
static_assert(kStandardPalette[235] == PaletteEntry(255, 255, 255));
static_assert(kStandardPalette[236] == PaletteEntry(155, 155, 155));

} // namespace tzrender
