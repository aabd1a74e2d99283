// Pixel access in the bitmap formats of 1, 4, 8, 16, 24 and 32 bits: values as the format
// stores them (palette indexes, or colours with their bytes in memory order).
#pragma once

#include <windows.h>
#include <winddi.h>

namespace tzgdi {

ULONG ReadPixel(const SURFOBJ& so, LONG x, LONG y);
void WritePixel(SURFOBJ& so, LONG x, LONG y, ULONG value);

// Pixels [x0, x1) of line y set to value; the caller keeps the span inside the bitmap.
void FillSpan(SURFOBJ& so, LONG x0, LONG x1, LONG y, ULONG value);

// The pixels of a rectangle inside the bitmap set to value.
void FillRows(SURFOBJ& so, const RECTL& rect, ULONG value);

} // namespace tzgdi
