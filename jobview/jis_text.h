// Two-byte label text: JIS X 0208 pairs (both bytes 0x21 to 0x7E) as the characters they encode.
#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

namespace tzjobview {

// The Shift-JIS form of a JIS pair, lead byte high; 0 when the pair is not JIS.
uint16_t JisToShiftJis(uint8_t first, uint8_t second);

// Decodes JIS pairs through the C library's code page 932 converter, the code page the driver
// takes its pairs from; the converter opens at the first pair.
class JisText {
public:
    // The pair's character as UTF-8; U+FFFD when it is not a JIS pair or encodes nothing.
    std::string Character(uint8_t first, uint8_t second);
    // Each pair of `pairs` as one character; a lone last byte is dropped.
    std::vector<std::string> Characters(std::span<const uint8_t> pairs);

private:
    struct Closer {
        void operator()(void* converter) const;
    };
    std::unique_ptr<void, Closer> converter_;
    bool opened_ = false;
};

// A code point as UTF-8 (below U+10000).
void AppendUtf8(std::string& text, char32_t c);

} // namespace tzjobview
