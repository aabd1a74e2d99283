// The page kind of the render setup: how the page lies on the media, which fixes the
// plotter's scan order over GDI's surface.
#pragma once

#include <cstdint>

inline constexpr uint32_t kPageRollAcross = 1;
inline constexpr uint32_t kPageRollAlong = 2;
inline constexpr uint32_t kPageSheetAcross = 0xFF000001;
inline constexpr uint32_t kPageSheetAlong = 0xFF000002;

// Bit 0: scan rows run along the surface's x axis, and pages joined on a roll follow each
// other down its y axis.
inline constexpr uint32_t kPageAcrossBit = 1;
// Bit 1: scan rows run along the surface's y axis.
inline constexpr uint32_t kPageTurnedBit = 2;
