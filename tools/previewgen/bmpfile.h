// Pictures as Windows bitmap files: 4 bits per pixel with the 16-colour palette, or 24 bits.
#pragma once

#include "canvas.h"

#include <cstdint>
#include <vector>

namespace previewgen {

// Every pixel must be a palette colour.
std::vector<uint8_t> FourBitBmp(const Canvas& canvas);
std::vector<uint8_t> TrueColourBmp(const Canvas& canvas);

} // namespace previewgen
