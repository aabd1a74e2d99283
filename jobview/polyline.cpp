// PE: flags ('<' pen up, '=' absolute, '7' seven-bit mode, ':' pen, '>' fraction bits) and
// numbers written least significant group first, the last group marked by its range; the code
// carries the sign in its lowest bit.
#include <cmath>
#include <cstdint>
#include <string>

#include "hpgl.h"

namespace tzjobview {
namespace {

constexpr int kFirstDigit = 63;   // '?': the first character of a number group
constexpr int kSevenBitLast = 95; // '_': from here a 7-bit group ends the number
constexpr int kSevenBitEnd = 126;
constexpr int kEightBitLast = 191; // 8-bit groups end the number from here
constexpr int kEightBitEnd = 254;
// The shift of the last group allowed: eight groups of 5 bits (shifts 0 to 35) or six of 6 bits (0
// to 30), so at most 40 bits are gathered and they fit the 64-bit code.
constexpr int kMaxShift = 35;
constexpr int64_t kMaxMagnitude = 1073741823;
constexpr int64_t kMaxFractionBits = 26;

struct Mode {
    bool sevenBit = false;
    int fractionBits = 0;
};

// In 8-bit mode the continuing groups are 63 to 126 and the final ones 191 to 254, 64 values each;
// 127 to 190 belong to neither. The two 7-bit ranges meet at 95, so one test covers both.
bool StartsGroup(int byte, const Mode& mode) {
    if (mode.sevenBit) {
        return byte >= kFirstDigit && byte <= kSevenBitEnd;
    }
    return (byte >= kFirstDigit && byte < kEightBitLast - 64) ||
           (byte >= kEightBitLast && byte <= kEightBitEnd);
}

// Takes groups until one comes from the final range. In 7-bit mode the bytes 71 and 101 stand for
// 8 and 6, so the code is 8 + 6 * 32 = 200; its lowest bit is 0 and the number is +100.
int64_t EncodedNumber(ByteReader& reader, const Mode& mode) {
    const std::size_t start = reader.offset();
    const int bits = mode.sevenBit ? 5 : 6;
    const int last = mode.sevenBit ? kSevenBitLast : kEightBitLast;
    const int end = mode.sevenBit ? kSevenBitEnd : kEightBitEnd;
    uint64_t code = 0;
    for (int shift = 0;; shift += bits) {
        if (shift > kMaxShift) {
            reader.Fail(start, "PE number too long");
        }
        const int byte = reader.Peek();
        if (byte >= last && byte <= end) {
            code |= static_cast<uint64_t>(byte - last) << shift;
            reader.Advance();
            break;
        }
        // The final range was tested first, so what passes here is 63 to 94 in 7-bit mode and 63
        // to 126 in 8-bit mode. A negative byte, the end of the data, fails here too.
        if (byte < kFirstDigit || byte >= last - (mode.sevenBit ? 0 : 64)) {
            reader.Fail("expected the rest of a PE number, found " + DescribeByte(byte));
        }
        code |= static_cast<uint64_t>(byte - kFirstDigit) << shift;
        reader.Advance();
    }
    const int64_t magnitude = static_cast<int64_t>(code >> 1);
    if (magnitude > kMaxMagnitude) {
        reader.Fail(start, "PE number out of range (beyond 2^30)");
    }
    return (code & 1) != 0 ? -magnitude : magnitude;
}

} // namespace

void DecodePolyline(ByteReader& reader, Command& command) {
    enum class Pending { None, Pen, Fraction };
    Mode mode;
    Pending pending = Pending::None;
    PolylineItem item;
    bool haveX = false;
    for (;;) {
        const int byte = reader.Peek();
        if (byte < 0 || byte == ';' || byte == 0x1B) {
            if (haveX || pending != Pending::None) {
                reader.Fail("PE ends in the middle of a coordinate pair or flag");
            }
            return;
        }
        // The flag characters lie below 63, where number groups begin, so no byte can be both a
        // flag and a group.
        if (byte == ':' || byte == '<' || byte == '>' || byte == '=' || byte == '7') {
            if (haveX || pending != Pending::None) {
                reader.Fail("expected a PE number, found " + DescribeByte(byte));
            }
            // The first '<' or '=' fixes the offset of the item; a flag right after it does not
            // move it.
            if (!item.penUp && !item.absolute) {
                item.offset = reader.offset();
            }
            reader.Advance();
            if (byte == ':') {
                pending = Pending::Pen;
            } else if (byte == '>') {
                pending = Pending::Fraction;
            } else if (byte == '<') {
                item.penUp = true;
            } else if (byte == '=') {
                item.absolute = true;
            } else {
                mode.sevenBit = true;
            }
            continue;
        }
        if (!StartsGroup(byte, mode)) {
            reader.Fail("unexpected " + DescribeByte(byte) + " in PE");
        }
        const std::size_t at = reader.offset();
        const int64_t value = EncodedNumber(reader, mode);
        // Divides by 2^fractionBits: 100 with 3 fraction bits is 12.5. Only coordinates use this;
        // pen and fraction numbers take the unscaled value.
        const double scaled = std::ldexp(static_cast<double>(value), -mode.fractionBits);
        if (pending == Pending::Pen) {
            if (value < 0) {
                reader.Fail(at, "PE pen number below 0");
            }
            // A pen change becomes an item of its own, with the pen number in x. The flags of the
            // coming pair stay in item meanwhile.
            PolylineItem pen;
            pen.offset = at;
            pen.selectsPen = true;
            pen.x = static_cast<double>(value);
            command.polyline.push_back(pen);
        } else if (pending == Pending::Fraction) {
            if (value < 0 || value > kMaxFractionBits) {
                reader.Fail(at, "PE fraction bits outside 0 to 26");
            }
            mode.fractionBits = static_cast<int>(value);
        }
        if (pending != Pending::None) {
            // Flags given before a pen or fraction number belong to the pair after it, which
            // starts here.
            item.offset = reader.offset();
        } else if (!haveX) {
            if (!item.penUp && !item.absolute) {
                item.offset = at;
            }
            item.x = scaled;
            haveX = true;
        } else {
            item.y = scaled;
            command.polyline.push_back(item);
            // Pen up and absolute hold for one pair, so they are cleared here, while mode lasts
            // until this PE ends.
            item = {};
            haveX = false;
        }
        pending = Pending::None;
    }
}

} // namespace tzjobview
