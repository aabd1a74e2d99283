// The colour mode word of the render setup. Low byte: the surface format GDI draws into;
// bits 8 to 15: the dither, the same bits as the DEVMODE's ColorSetting carries
// (kTzDitherMask and its values in tzdevmode.h).
#pragma once

#include <cstdint>

inline constexpr uint32_t kColourModeSurfaceMask = 0x000000FF;
inline constexpr uint32_t kColourModeRgb24 = 1;
inline constexpr uint32_t kColourModeIndexed8 = 2;
inline constexpr uint32_t kColourModeMonochrome = 16;
inline constexpr uint32_t kColourModeGray = 32;
