/*
 * Puts the command formatter through its single conversions, then through whole plotter commands,
 * missing values and a buffer that is too small. The tests of text go by way of Format, which
 * builds its string from the returned length, so a wrong length fails just as wrong text does. The
 * capacity test calls FormatCmd directly because it needs to choose the buffer size.
 */
#include "render/output/format.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using tzrender::FormatArg;
using tzrender::FormatCmd;

std::string Format(const char* format, std::initializer_list<FormatArg> values) {
    char out[256];
    const size_t n = FormatCmd(out, sizeof out, format, values);
    EXPECT_EQ(out[n], '\0');
    return std::string(out, n);
}

struct Case {
    const char* format;
    LONG value;
    const char* expected;
};

TEST(FormatCmd, ConvertsEachKindOfValue) {
    // %c takes the low byte, so 0x141 gives 0x41, an A. %X pads to two digits but does not cut: 10
    // gives 0A, 0x123 gives 123.
    const Case cases[] = {
        {"%d", 0, "0"},           {"%d", -2147483647 - 1, "-2147483648"},
        {"%l", 1440, "1440"},     {"%u", -1, "4294967295"},
        {"%c", 0x141, "A"},       {"%X", 10, "0A"},
        {"%x", 0, "00"},          {"%X", 0x123, "123"},
        {"%X", -1, "FFFFFFFF"},   {"%b", 7, "true"},
        {"%b", 0, "false"},       {"%f", 384, "1.5"}, // 1.5 in 24.8
        {"%f", -256, "-1"},                           // no fraction: no point
        {"%f", -384, "-1.5"},                         // sign and magnitude
        {"%f", 256 + 1, "1.004"},                     // 1/256 rounds to four thousandths
        {"%f", 255, "0.996"},     {"%f", 64, "0.25"},
        {"PW%q%%", 0, "PWq%"}, // unknown conversions give their character
        {"end%", 5, "end"},    // a lone percent sign at the end gives nothing
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.format);
        SCOPED_TRACE(c.value);
        EXPECT_EQ(Format(c.format, {c.value}), c.expected);
    }
}

TEST(FormatCmd, TakesValuesInOrderAndTextByPointer) {
    EXPECT_EQ(Format(";PC%d,%l,%l,%l", {1, 255, -3, 0}), ";PC1,255,-3,0");
    EXPECT_EQ(Format("%s%d,%d", {";PS", 8160, 11640}), ";PS8160,11640");
    EXPECT_EQ(Format("RTL!EnaPDEV: %s", {"DD attach."}), "RTL!EnaPDEV: DD attach.");
}

TEST(FormatCmd, MissingValuesReadAsZeroAndEmptyText) {
    EXPECT_EQ(Format("%d,%d,%s.", {7}), "7,0,.");
}

TEST(FormatCmd, StopsAtTheCapacityAndStillTerminates) {
    char out[6];
    // Six bytes hold ESC, %, -, 1, B and the terminator. The percent sign stands in the value, not
    // in the format, so it is copied as text.
    const size_t n = FormatCmd(out, sizeof out, "%s", {"\x1b%-1BBP;DF"});
    EXPECT_EQ(n, 5u);
    EXPECT_EQ(std::string(out), "\x1b%-1B");
    EXPECT_EQ(FormatCmd(out, 0, "%d", {1}), 0u);
}

} // namespace
