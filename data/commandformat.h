// The data module's own formatter of printer-management commands.
#pragma once

#include <windows.h>

#include <cstddef>
#include <span>

namespace tz455dat {

// Formats `format` into `out`, at most `capacity` bytes, and returns the number of bytes
// written. "%d" and "%l" write the next argument as signed decimal (no padding, a minus sign
// when negative); "%" followed by any other character writes that character; every other
// character is copied. A conversion without an argument left writes nothing.
std::size_t FormatCommand(char* out, std::size_t capacity, const char* format,
                          std::span<const INT> args);

} // namespace tz455dat
