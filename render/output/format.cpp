/*
 * Turns a format string and a list of values into bounded, terminated text. FormatCmd walks the
 * format once, taking the next value at each conversion, and passes the pieces to an Out, which
 * counts what it stored and cuts off the rest. Truncation is not reported: the returned length is
 * that of the text that fitted.
 */
#include "render/output/format.h"

#include <cstdint>

namespace tzrender {

namespace {

// Appends to a bounded area, silently dropping what does not fit.
class Out {
public:
    // capacity > 0: room for the terminator.
    Out(CHAR* out, size_t capacity) : out_(out), limit_(capacity - 1) {}

    void Put(CHAR c) {
        // The limit is one below the capacity, which keeps a place for the terminator that Finish
        // writes.
        if (length_ < limit_) {
            out_[length_++] = c;
        }
    }
    void Put(const CHAR* text) {
        while (text != nullptr && *text != '\0') {
            Put(*text++);
        }
    }
    // Digits of `value` in `base`, at least `minDigits` of them.
    void Digits(uint32_t value, uint32_t base, int minDigits) {
        // Digits come out lowest first and are emitted in reverse. A 32-bit value needs at most 10
        // decimal digits, so only a minDigits above 32 could overrun this array.
        CHAR digits[32];
        int n = 0;
        do {
            digits[n++] = "0123456789ABCDEF"[value % base];
            value /= base;
        } while (value != 0);
        while (n < minDigits) {
            digits[n++] = '0';
        }
        while (n > 0) {
            Put(digits[--n]);
        }
    }
    void Signed(LONG value) {
        uint32_t magnitude = static_cast<uint32_t>(value);
        if (value < 0) {
            Put('-');
            // Negating as unsigned also covers the lowest LONG, whose magnitude 2147483648 has no
            // positive LONG.
            magnitude = 0u - magnitude;
        }
        Digits(magnitude, 10, 1);
    }
    // 24.8 fixed point: the fraction as up to three decimals, trailing zeros dropped.
    void Fixed(LONG value) {
        uint32_t magnitude = static_cast<uint32_t>(value);
        if (value < 0) {
            Put('-');
            magnitude = 0u - magnitude;
        }
        Digits(magnitude >> 8, 10, 1);
        uint32_t fraction = magnitude & 0xFF;
        if (fraction == 0) {
            return;
        }
        // Rounds to the nearest thousandth. For -384 the whole part is 1 and the fraction 128,
        // giving 500 and, once trimmed, "-1.5". The largest fraction, 255, gives 996, so no carry
        // into the whole part can arise.
        uint32_t thousandths = (fraction * 100000 / 256 + 50) / 100;
        CHAR decimals[4] = {static_cast<CHAR>('0' + thousandths / 100),
                            static_cast<CHAR>('0' + thousandths / 10 % 10),
                            static_cast<CHAR>('0' + thousandths % 10), '\0'};
        for (int i = 2; i > 0 && decimals[i] == '0'; --i) {
            decimals[i] = '\0';
        }
        Put('.');
        Put(decimals);
    }
    size_t Finish() {
        out_[length_] = '\0';
        return length_;
    }

private:
    CHAR* out_;
    size_t limit_;
    size_t length_ = 0;
};

} // namespace

size_t FormatCmd(CHAR* out, size_t capacity, const CHAR* format,
                 std::initializer_list<FormatArg> values) {
    if (out == nullptr || capacity == 0) {
        return 0;
    }
    Out text(out, capacity);
    const FormatArg* next = values.begin();
    // Once the values run out, this yields number 0 and a null text, which Put treats as empty.
    auto take = [&]() -> FormatArg { return next != values.end() ? *next++ : FormatArg(0); };
    for (const CHAR* p = format; p != nullptr && *p != '\0'; ++p) {
        if (*p != '%') {
            text.Put(*p);
            continue;
        }
        ++p;
        switch (*p) {
        case '\0':
            // Returns at once, since the loop's increment would step past the terminator.
            return text.Finish();
        case 'd':
        // The "l" is a whole conversion, not a length prefix: "%ld" prints the number followed by
        // a "d".
        case 'l':
            text.Signed(take().value);
            break;
        case 'u':
            text.Digits(static_cast<uint32_t>(take().value), 10, 1);
            break;
        case 'c':
            text.Put(static_cast<CHAR>(take().value & 0xFF));
            break;
        case 's':
            text.Put(take().text);
            break;
        case 'x':
        case 'X':
            text.Digits(static_cast<uint32_t>(take().value), 16, 2);
            break;
        case 'b':
            text.Put(take().value != 0 ? "true" : "false");
            break;
        case 'f':
            text.Fixed(take().value);
            break;
        default:
            text.Put(*p);
            break;
        }
    }
    return text.Finish();
}

} // namespace tzrender
