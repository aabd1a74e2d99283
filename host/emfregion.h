// Clip regions of page pixels as GDI keeps them: rectangles that do not overlap, in bands from
// the top, combined by the RGN_* modes and made from the areas of paths.
#pragma once

#include "emfcanvas.h"

#include <cstdint>

namespace tzhost::emf {

inline constexpr uint32_t kRgnAnd = 1;
inline constexpr uint32_t kRgnOr = 2;
inline constexpr uint32_t kRgnXor = 3;
inline constexpr uint32_t kRgnDiff = 4;
inline constexpr uint32_t kRgnCopy = 5;

// `a` combined with `b` by the mode; RGN_COPY gives `b`. Anywhere is the whole page.
Region Combine(const Region& a, const Region& b, uint32_t mode);

// The pixels whose centres the figures enclose by the fill mode (ALTERNATE 1, WINDING 2).
Region AreaOf(const Outline& outline, int32_t fillMode);

// The region moved by whole pixels.
Region Moved(Region region, LONG dx, LONG dy);

} // namespace tzhost::emf
