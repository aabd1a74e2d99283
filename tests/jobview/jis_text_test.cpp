#include "jis_text.h"

#include <gtest/gtest.h>
#include <windows.h>

#include <cstdint>
#include <string>

namespace {

using tzjobview::JisText;
using tzjobview::JisToShiftJis;

TEST(JisText, PairsToShiftJis) {
    struct Case {
        uint8_t first, second;
        uint16_t shiftJis;
    };
    // Row and cell to lead and trail: odd rows below 0x9F, even rows above, 0x7F skipped, the
    // lead bytes jumping from 0x9F to 0xE0.
    const Case cases[] = {
        {0x21, 0x21, 0x8140}, {0x21, 0x5F, 0x817E}, {0x21, 0x60, 0x8180}, {0x21, 0x7E, 0x819E},
        {0x22, 0x21, 0x819F}, {0x22, 0x7E, 0x81FC}, {0x30, 0x21, 0x889F}, {0x5E, 0x7E, 0x9FFC},
        {0x5F, 0x21, 0xE040}, {0x74, 0x26, 0xEAA4}, {0x7E, 0x7E, 0xEFFC}, {0x20, 0x21, 0},
        {0x21, 0x20, 0},      {0x7F, 0x21, 0},      {0x21, 0x7F, 0},      {0xB0, 0xA1, 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(JisToShiftJis(c.first, c.second), c.shiftJis)
            << std::hex << +c.first << ' ' << +c.second;
    }
}

TEST(JisText, CharactersAsUtf8) {
    JisText jis;
    EXPECT_EQ(jis.Character(0x30, 0x21), "\xE4\xBA\x9C");   // U+4E9C, the first kanji
    EXPECT_EQ(jis.Character(0x24, 0x22), "\xE3\x81\x82");   // hiragana A
    EXPECT_EQ(jis.Character(0x21, 0x41), "\xEF\xBD\x9E");   // wave dash as code page 932 has it
    EXPECT_EQ(jis.Character(0x22, 0x2F), "\xEF\xBF\xBD");   // a cell with no character
    EXPECT_EQ(jis.Character(0x0A, 0x30), "\xEF\xBF\xBD");   // not a JIS pair
    const uint8_t pairs[] = {0x30, 0x21, 0x30, 0x22, 0x30}; // a lone last byte
    EXPECT_EQ(jis.Characters(pairs), (std::vector<std::string>{"\xE4\xBA\x9C", "\xE5\x94\x96"}));
}

char32_t OnlyCodePoint(const std::string& utf8) {
    const auto byte = [&](std::size_t i) { return static_cast<char32_t>(utf8[i] & 0xFF); };
    if (utf8.size() == 2) {
        return (byte(0) & 0x1F) << 6 | (byte(1) & 0x3F);
    }
    if (utf8.size() == 3) {
        return (byte(0) & 0x0F) << 12 | (byte(1) & 0x3F) << 6 | (byte(2) & 0x3F);
    }
    return utf8.size() == 1 ? byte(0) : 0;
}

TEST(JisText, EveryPairAgreesWithThePlatformsCodePage) {
    // The C library's converter against the platform's own table, over all of JIS X 0208's
    // rows and cells: both are the code page the driver encodes with.
    JisText jis;
    int characters = 0;
    for (unsigned first = 0x21; first <= 0x7E; ++first) {
        for (unsigned second = 0x21; second <= 0x7E; ++second) {
            const uint16_t shiftJis = JisToShiftJis(first, second);
            const char bytes[2] = {static_cast<char>(shiftJis >> 8),
                                   static_cast<char>(shiftJis & 0xFF)};
            WCHAR unit[2] = {};
            const int units = MultiByteToWideChar(932, MB_ERR_INVALID_CHARS, bytes, 2, unit, 2);
            const char32_t expected = units == 1 ? unit[0] : 0xFFFD;
            characters += expected != 0xFFFD;
            EXPECT_EQ(OnlyCodePoint(jis.Character(first, second)), expected)
                << std::hex << first << ' ' << second;
        }
    }
    EXPECT_GT(characters, 6800); // JIS X 0208 has 6879
}

} // namespace
