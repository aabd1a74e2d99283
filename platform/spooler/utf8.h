// File names for the C library: UTF-16 to UTF-8 (unpaired surrogates become U+FFFD).
#pragma once

#include "tzplatform/spooler_control.h"

#include <string>

namespace tzspool {

std::string Utf8(const Text& text);

} // namespace tzspool
