// The data module's own command formatter.
#include <windows.h>

#include <gtest/gtest.h>

#include "commandformat.h"

#include <climits>
#include <string>
#include <vector>

namespace {

using tz455dat::FormatCommand;

// The buffer is filled with 0x7f beforehand, so a byte written after the returned length is
// noticed. That includes a terminating zero: the formatter must report a length and add nothing.
std::string Format(const char* format, const std::vector<INT>& args, std::size_t capacity = 64) {
    std::string out(capacity, '\x7f');
    const std::size_t length = FormatCommand(out.data(), capacity, format, args);
    EXPECT_LE(length, capacity);
    EXPECT_EQ(out.find_first_not_of('\x7f', length), std::string::npos) << "wrote past the end";
    out.resize(length);
    return out;
}

TEST(CommandFormat, Conversions) {
    struct Case {
        const char* format;
        std::vector<INT> args;
        const char* expected;
    };
    // A value with no argument left prints nothing, an unknown conversion loses only its percent
    // sign, and a single percent sign at the end disappears.
    const Case cases[] = {
        {"*RM%l,%l;", {1, 2}, "*RM1,2;"},
        {"*SC2,,,,%d,1;", {1440}, "*SC2,,,,1440,1;"},
        {"%d", {0}, "0"},
        {"%d", {-7}, "-7"},
        {"%l", {INT_MAX}, "2147483647"},
        {"%l", {INT_MIN}, "-2147483648"},
        {"%d%d", {10, 20}, "1020"},
        {"100%%", {}, "100%"},
        {"%x%;", {}, "x;"},
        {"end%", {}, "end"},
        {"%d,%d;", {7}, "7,;"},
        {"\aKesto_PM;", {}, "\aKesto_PM;"},
        {"", {}, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.format);
        EXPECT_EQ(Format(c.format, c.args), c.expected);
    }
}

TEST(CommandFormat, StopsAtCapacity) {
    EXPECT_EQ(Format("*RM%d;", {12345}, 3), "*RM");
    // The cut may fall inside a number: five characters leave room for the sign and one digit.
    EXPECT_EQ(Format("*RM%d;", {-12345}, 5), "*RM-1");
    EXPECT_EQ(Format("*RM%d;", {12345}, 0), "");
}

} // namespace
