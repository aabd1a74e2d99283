/*
 * Converts text both ways between UTF-16 and UTF-8, in each case asking the platform for the size
 * first and converting on a second call. Utf8 accepts fields that may lack a terminator, while
 * Wide needs a terminated string and refuses malformed input.
 */
#include "text.h"

#include <stdexcept>

namespace tz455 {

std::string Utf8(const WCHAR* text, int capacity) {
    int length = 0;
    while (length < capacity && text[length] != 0) {
        ++length;
    }
    // A length of zero is an error to WideCharToMultiByte, so empty text returns here.
    if (length == 0) {
        return {};
    }
    const int bytes = WideCharToMultiByte(CP_UTF8, 0, text, length, nullptr, 0, nullptr, nullptr);
    std::string narrow(static_cast<size_t>(bytes > 0 ? bytes : 0), '\0');
    WideCharToMultiByte(CP_UTF8, 0, text, length, narrow.data(), bytes, nullptr, nullptr);
    return narrow;
}

WideText Wide(const char* text) {
    // The length -1 makes the count include the terminator: "" gives 1 and "ab" gives 3, so 0 can
    // only mean failure.
    const int length = MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, text, -1, nullptr, 0);
    if (length <= 0) {
        throw std::runtime_error(std::string("not UTF-8: ") + text);
    }
    WideText wide(static_cast<size_t>(length), WCHAR(0));
    MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, text, -1, wide.data(), length);
    // Drops the converted terminator, which the string would otherwise count as a character.
    wide.pop_back();
    return wide;
}

} // namespace tz455
