// PNG files read into the host's images.
#pragma once

#include "tzhost/scene.h"

#include <cstdint>
#include <string>

namespace tz455 {

// The largest image read: no side longer, no more pixels (three bytes each in memory).
constexpr uint32_t kLargestPngSide = 60000;
constexpr uint64_t kLargestPngPixels = 200'000'000;

// The image in the PNG file at `path` as 8-bit red, green, blue in the image's own encoding
// (sRGB unless the file gives another gamma), 16-bit samples rounded to 8 bits, transparent
// parts composited over white on those values, as image viewers show them. An image larger
// than the limits above, or larger than its file's compressed data can hold, is refused
// before any memory is taken for it. Throws std::runtime_error saying what is wrong with the
// file; std::bad_alloc when the image does not fit memory.
tzhost::Image ReadPng(const std::string& path);

} // namespace tz455
