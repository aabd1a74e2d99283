/*
 * Turns numbers and raw bytes into text that can be printed in one line.
 */
#include "format.h"

#include <charconv>
#include <cmath>
#include <cstdio>

namespace tzjobview {

std::string FormatNumber(double value) {
    char text[32];
    // Negative zero also lands here; to_chars would write it as -0.
    if (value == 0) {
        return "0";
    }
    const auto result = std::to_chars(text, text + sizeof text, value);
    return std::string(text, result.ptr);
}

std::string Quote(std::span<const uint8_t> bytes) {
    std::string text = "\"";
    for (uint8_t byte : bytes) {
        // Quotes and backslashes are escaped too, so the closing quote stays unambiguous.
        if (byte >= 0x20 && byte < 0x7F && byte != '"' && byte != '\\') {
            text += static_cast<char>(byte);
        } else {
            char escaped[8];
            std::snprintf(escaped, sizeof escaped, "\\x%02X", byte);
            text += escaped;
        }
    }
    return text + "\"";
}

} // namespace tzjobview
