// Pictures as Windows bitmap files: 4 bits per pixel with the 16-colour palette, or 24 bits;
// and as an icon file of one 4-bit image whose transparent pixels are masked out.
#pragma once

#include "canvas.h"

#include <cstdint>
#include <vector>

namespace previewgen {

// Every pixel must be a palette colour.
std::vector<uint8_t> FourBitBmp(const Canvas& canvas);
std::vector<uint8_t> TrueColourBmp(const Canvas& canvas);
std::vector<uint8_t> FourBitIcon(const Canvas& canvas);

} // namespace previewgen
