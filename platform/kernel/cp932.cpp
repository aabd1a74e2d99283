/*
 * Reads and writes code page 932, whose characters take one or two bytes. ASCII and half-width
 * katakana are converted by arithmetic, the rest through tables: decoding indexes by lead and
 * trail byte, encoding searches by UTF-16 unit.
 */
#include "codec.h"

#include <algorithm>
#include <iterator>

namespace tzplatform {
namespace {

// The code holds the lead byte in its high half and the trail byte in its low half.
struct CodePair {
    WORD unit;
    WORD code;
};

#include "cp932_table.inc"

constexpr BYTE kKatakanaFirst = 0xa1;
constexpr BYTE kKatakanaLast = 0xdf;
constexpr WCHAR kHalfWidthKatakana = 0xff61;
// What the code page reads bytes without a character as ("・").
constexpr WCHAR kReplacement = 0x30fb;

// Table row: 0x81 to 0x9F give 0 to 30, and 0xE0 to 0xFC go on with 31 to 59.
int LeadIndex(BYTE byte) {
    if (byte >= 0x81 && byte <= 0x9f) {
        return byte - 0x81;
    }
    if (byte >= 0xe0 && byte <= 0xfc) {
        return byte - 0xe0 + 31;
    }
    return -1;
}

// Table column: 0x40 to 0x7E give 0 to 62, and 0x80 to 0xFC give 63 to 187. 0x7F is no trail byte.
int TrailIndex(BYTE byte) {
    if (byte >= 0x40 && byte <= 0x7e) {
        return byte - 0x40;
    }
    if (byte >= 0x80 && byte <= 0xfc) {
        return byte - 0x80 + 63;
    }
    return -1;
}

Decoded Single(WCHAR unit, bool valid) {
    return {{unit, 0}, 1, 1, valid};
}

} // namespace

// A lead byte without a trail byte is one broken byte; a lead and trail pair without a
// character is two.
Decoded Decode932(const BYTE* bytes, size_t available) {
    BYTE byte = bytes[0];
    if (byte < 0x80) {
        return Single(byte, true);
    }
    if (byte >= kKatakanaFirst && byte <= kKatakanaLast) {
        return Single(static_cast<WCHAR>(kHalfWidthKatakana + byte - kKatakanaFirst), true);
    }
    int lead = LeadIndex(byte);
    int trail = available > 1 ? TrailIndex(bytes[1]) : -1;
    // Consuming one byte lets the next be read as a character of its own.
    if (lead < 0 || trail < 0) {
        return Single(kReplacement, false);
    }
    WCHAR unit = kDoubleByte[lead][trail];
    return {{unit == 0 ? kReplacement : unit, 0}, 1, 2, unit != 0};
}

Encoded Encode932(const WCHAR* units, size_t available) {
    WCHAR unit = units[0];
    Encoded out{{}, 0, CharacterUnits(units, available), true};
    if (unit < 0x80) {
        out.bytes[out.count++] = static_cast<char>(unit);
        return out;
    }
    if (unit >= kHalfWidthKatakana &&
        unit <= kHalfWidthKatakana + (kKatakanaLast - kKatakanaFirst)) {
        out.bytes[out.count++] = static_cast<char>(kKatakanaFirst + unit - kHalfWidthKatakana);
        return out;
    }
    // The search needs kFromUnicode in ascending order of unit.
    const CodePair* found =
        std::lower_bound(std::begin(kFromUnicode), std::end(kFromUnicode), unit,
                         [](const CodePair& pair, WCHAR value) { return pair.unit < value; });
    if (found != std::end(kFromUnicode) && found->unit == unit) {
        out.bytes[out.count++] = static_cast<char>(found->code >> 8);
        out.bytes[out.count++] = static_cast<char>(found->code & 0xff);
    }
    return out;
}

} // namespace tzplatform
