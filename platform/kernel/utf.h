// UTF-16 text to and from the UTF-8 of the native system's paths and names.
#pragma once

#include <windows.h>

#include <string>
#include <string_view>

namespace tzplatform {

// Broken UTF-16 (lone surrogates) and broken UTF-8 become U+FFFD.
std::string Utf8FromUtf16(std::u16string_view text);
std::u16string Utf16FromUtf8(std::string_view text);

// A null-terminated UTF-16 string as a view (empty for null).
std::u16string_view View(LPCWSTR text);

} // namespace tzplatform
