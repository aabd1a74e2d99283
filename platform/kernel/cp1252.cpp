/*
 * Maps single bytes to UTF-16 and back, by value outside 0x80 to 0x9F and through one table inside
 * it. Decoding indexes the table and encoding searches it, so both directions agree.
 */
#include "codec.h"

namespace tzplatform {
namespace {

// Bytes 0x80 to 0x9F; the five the code page leaves unassigned pass through as C1 controls.
constexpr WCHAR kHighControls[32] = {
    0x20ac, 0x0081, 0x201a, 0x0192, 0x201e, 0x2026, 0x2020, 0x2021, 0x02c6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008d, 0x017d, 0x008f, 0x0090, 0x2018, 0x2019, 0x201c, 0x201d, 0x2022,
    0x2013, 0x2014, 0x02dc, 0x2122, 0x0161, 0x203a, 0x0153, 0x009d, 0x017e, 0x0178,
};
constexpr BYTE kFirstHigh = 0x80;

bool IsHighRange(unsigned value) {
    return value >= kFirstHigh && value < kFirstHigh + 32;
}

} // namespace

// Every byte is a character.
Decoded Decode1252(const BYTE* bytes, size_t) {
    BYTE byte = bytes[0];
    WCHAR unit = IsHighRange(byte) ? kHighControls[byte - kFirstHigh] : WCHAR(byte);
    return {{unit, 0}, 1, 1, true};
}

Encoded Encode1252(const WCHAR* units, size_t available) {
    WCHAR unit = units[0];
    Encoded out{{}, 0, CharacterUnits(units, available), true};
    // U+0080 to U+009F must take the search: U+0081 is found and becomes byte 0x81, but U+0080 is
    // not in the table and ends with count 0.
    if (unit < 0x100 && !IsHighRange(unit)) {
        out.bytes[0] = static_cast<char>(unit);
        out.count = 1;
        return out;
    }
    for (int i = 0; i < 32; ++i) {
        if (kHighControls[i] == unit) {
            out.bytes[0] = static_cast<char>(kFirstHigh + i);
            out.count = 1;
            return out;
        }
    }
    return out;
}

} // namespace tzplatform
