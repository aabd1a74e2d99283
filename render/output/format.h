// The command formatter: the one way plotter commands are turned into text. Locale-free and
// bounded by the scratch area it writes into.
#pragma once

#include <windows.h>

#include <cstddef>
#include <initializer_list>
#include <type_traits>

namespace tzrender {

// One value of a conversion: a number taken as 32 bits, or the text of "%s".
struct FormatArg {
    template <typename T, std::enable_if_t<std::is_integral_v<T>, int> = 0>
    constexpr FormatArg(T number) : value(static_cast<LONG>(number)), text(nullptr) {}
    constexpr FormatArg(const CHAR* string) : value(0), text(string) {}
    LONG value;
    const CHAR* text;
};

// Formats into `out` (capacity bytes, always zero-terminated when capacity > 0) and returns
// the characters written without the terminator. Conversions: %d %l signed, %u unsigned,
// %c one byte, %s text, %x %X upper-case hex of at least two digits, %b true/false, %f signed
// 24.8 fixed point with up to three decimals; "%" and any other character gives that
// character, a "%" at the end nothing. Conversions without a value read 0 (or empty text).
size_t FormatCmd(CHAR* out, size_t capacity, const CHAR* format,
                 std::initializer_list<FormatArg> values = {});

} // namespace tzrender
