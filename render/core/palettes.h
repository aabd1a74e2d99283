// The palettes the driver hands GDI: entries hold red, green, blue, 0 in memory order.
#pragma once

#include <windows.h>

#include <array>

namespace tzrender {

using Palette256 = std::array<ULONG, 256>;

constexpr ULONG PaletteEntry(BYTE red, BYTE green, BYTE blue) {
    return static_cast<ULONG>(red) | static_cast<ULONG>(green) << 8 |
           static_cast<ULONG>(blue) << 16;
}

constexpr BYTE RedOf(ULONG entry) {
    return static_cast<BYTE>(entry);
}
constexpr BYTE GreenOf(ULONG entry) {
    return static_cast<BYTE>(entry >> 8);
}
constexpr BYTE BlueOf(ULONG entry) {
    return static_cast<BYTE>(entry >> 16);
}

// The 256-colour standard palette: 10 system colours, 10 grays, the 6 x 6 x 6 cube (red
// fastest), 10 grays and 10 system colours.
extern const Palette256 kStandardPalette;

// Entry i is (i, i, i).
extern const Palette256 kGrayRamp;

// Black and white.
extern const std::array<ULONG, 2> kMonoPalette;

} // namespace tzrender
