// UTF-16 text of the platform and UTF-8 text of the terminal and the command line.
#pragma once

#include <windows.h>

#include <string>

namespace tz455 {

using WideText = std::basic_string<WCHAR>;

// Up to the terminator or `capacity` characters, whichever comes first.
std::string Utf8(const WCHAR* text, int capacity);

// Throws when the text is not UTF-8.
WideText Wide(const char* text);

} // namespace tz455
