/*
 * Expands a command template into a byte buffer of fixed capacity. FormatCommand walks the
 * template once and hands each resulting byte to Output, which alone checks the room and counts
 * what was stored. Arguments are used up in the order of their conversions. No terminating zero is
 * added, so the caller has to go by the returned length.
 */
#include "commandformat.h"

namespace tz455dat {
namespace {

class Output {
public:
    Output(char* out, std::size_t capacity) : out_(out), capacity_(capacity) {}

    void Put(char c) {
        // Bytes beyond the capacity are dropped silently, so a length equal to the capacity may
        // mean a cut text.
        if (length_ < capacity_) {
            out_[length_++] = c;
        }
    }

    void PutDecimal(INT value) {
        DWORD magnitude = static_cast<DWORD>(value);
        if (value < 0) {
            Put('-');
            // Negating as unsigned also works for the lowest INT: -2147483648 becomes 2147483648,
            // whose ten digits just fill the array below.
            magnitude = 0u - magnitude;
        }
        char digits[10];
        int count = 0;
        do {
            digits[count++] = static_cast<char>('0' + magnitude % 10);
            magnitude /= 10;
        } while (magnitude != 0);
        while (count > 0) {
            Put(digits[--count]);
        }
    }

    std::size_t length() const { return length_; }

private:
    char* out_;
    std::size_t capacity_;
    std::size_t length_ = 0;
};

} // namespace

std::size_t FormatCommand(char* out, std::size_t capacity, const char* format,
                          std::span<const INT> args) {
    Output output(out, capacity);
    std::size_t next = 0;
    for (const char* p = format; *p != '\0'; ++p) {
        if (*p != '%') {
            output.Put(*p);
            continue;
        }
        const char conversion = *++p;
        // A lone percent sign at the end must stop here, or the loop's ++p would step past the
        // terminator.
        if (conversion == '\0') {
            break;
        }
        if (conversion == 'd' || conversion == 'l') {
            if (next < args.size()) {
                output.PutDecimal(args[next++]);
            }
        } else {
            output.Put(conversion);
        }
    }
    return output.length();
}

} // namespace tz455dat
