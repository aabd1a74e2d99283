/*
 * Converts two-byte label text to UTF-8. Each JIS pair is first moved to its Shift-JIS form by
 * arithmetic, then passed to an iconv converter for code page 932. JisText opens the converter
 * once, keeps it for later pairs and closes it on destruction. Pairs that cannot be converted
 * become U+FFFD, so the number of characters always matches the number of pairs.
 */
#include "jis_text.h"

#include <iconv.h>

namespace tzjobview {
namespace {

constexpr uint8_t kFirstJis = 0x21, kLastJis = 0x7E;
constexpr char32_t kUnknown = 0xFFFD;
// iconv_open reports failure with this value, not with null.
const auto kNotOpened = reinterpret_cast<iconv_t>(-1);

} // namespace

uint16_t JisToShiftJis(uint8_t first, uint8_t second) {
    if (first < kFirstJis || first > kLastJis || second < kFirstJis || second > kLastJis) {
        return 0;
    }
    // Two JIS rows share one Shift-JIS lead byte: odd rows take the lower trail bytes.
    const unsigned row = first - kFirstJis;
    // For 0x30 0x21 the row is 15, so the lead is 7 + 0x81 = 0x88 and the trail 0x21 + 0x7E =
    // 0x9F, giving 0x889F.
    unsigned lead = row / 2 + 0x81;
    if (lead > 0x9F) {
        // Jumps over 0xA0 to 0xDF, which Shift-JIS does not use as lead bytes.
        lead += 0x40;
    }
    unsigned trail;
    // The row is counted from 0 here, so an even value is an odd JIS row.
    if (row % 2 == 0) {
        trail = second + 0x1F;
        if (trail >= 0x7F) {
            ++trail; // 0x7F is never a trail byte
        }
    } else {
        trail = second + 0x7E;
    }
    return static_cast<uint16_t>(lead << 8 | trail);
}

void AppendUtf8(std::string& text, char32_t c) {
    if (c < 0x80) {
        text += static_cast<char>(c);
    } else if (c < 0x800) {
        text += static_cast<char>(0xC0 | c >> 6);
        text += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        text += static_cast<char>(0xE0 | c >> 12);
        text += static_cast<char>(0x80 | (c >> 6 & 0x3F));
        text += static_cast<char>(0x80 | (c & 0x3F));
    }
}

std::string JisText::Character(uint8_t first, uint8_t second) {
    if (!opened_) {
        // Set before the attempt, so a failed open is not repeated for every pair.
        opened_ = true;
        const iconv_t converter = iconv_open("UTF-8", "CP932");
        if (converter != kNotOpened) {
            converter_.reset(converter);
        }
    }
    std::string text;
    const uint16_t shiftJis = JisToShiftJis(first, second);
    if (converter_ != nullptr && shiftJis != 0) {
        char in[2] = {static_cast<char>(shiftJis >> 8), static_cast<char>(shiftJis & 0xFF)};
        char out[8];
        char* from = in;
        char* to = out;
        std::size_t inLeft = sizeof in, outLeft = sizeof out;
        const auto converter = static_cast<iconv_t>(converter_.get());
        // Returns the converter to its initial state, so a failed pair cannot affect this one.
        iconv(converter, nullptr, nullptr, nullptr, nullptr);
        if (iconv(converter, &from, &inLeft, &to, &outLeft) != static_cast<std::size_t>(-1) &&
            inLeft == 0) {
            text.assign(out, to);
        }
    }
    if (text.empty()) {
        AppendUtf8(text, kUnknown);
    }
    return text;
}

std::vector<std::string> JisText::Characters(std::span<const uint8_t> pairs) {
    std::vector<std::string> characters;
    for (std::size_t i = 0; i + 1 < pairs.size(); i += 2) {
        characters.push_back(Character(pairs[i], pairs[i + 1]));
    }
    return characters;
}

void JisText::Closer::operator()(void* converter) const {
    iconv_close(static_cast<iconv_t>(converter));
}

} // namespace tzjobview
