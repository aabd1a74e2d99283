#pragma once
// Saturation of 24-bit colour bands: every pixel moved away from (or towards) its luminance by
// the device instance's saturation table.

#include <cstdint>

namespace tzband {

// Saturates one pixel, bytes red, green, blue, in place; a neutral pixel stays as it is.
void SaturatePixel(const uint8_t* table, uint8_t* rgb);

} // namespace tzband
