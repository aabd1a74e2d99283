// Case-insensitive comparison of UTF-16 text, as names of keys, values and resources need it.
#pragma once

#include <windows.h>

#include <string_view>

namespace tzplatform {

// The capital of a letter of the Latin, Greek, Cyrillic and full-width Latin alphabets; any
// other unit unchanged.
WCHAR UpperCase(WCHAR unit);

// Order of a and b compared unit by unit after UpperCase: negative, 0 or positive.
int CompareNoCase(std::u16string_view a, std::u16string_view b);

} // namespace tzplatform
