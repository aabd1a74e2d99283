// PNG files read into the host's images.
#pragma once

#include "tzhost/scene.h"

#include <string>

namespace tz455 {

// The image in the PNG file at `path` as 8-bit red, green, blue, transparent parts over
// white. Throws std::runtime_error saying what is wrong with the file.
tzhost::Image ReadPng(const std::string& path);

} // namespace tz455
