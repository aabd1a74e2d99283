/*
 * Checks the lstr functions for length, copy, append and comparison, including their handling of
 * null pointers. Expected lengths count UTF-16 units or, for the ANSI function, bytes. The
 * comparison test runs each pair in both directions.
 */
#include <windows.h>

#include <gtest/gtest.h>

#include "platformtest.h"
#include "tzwide.h"

namespace {

using platformtest::WString;

// Comparison functions promise only the sign of their result, so it is reduced to -1, 0 or 1
// before being checked.
int Sign(int value) {
    return value < 0 ? -1 : (value > 0 ? 1 : 0);
}

TEST(Strings, Lengths) {
    EXPECT_EQ(lstrlenW(TZW("用紙 A4")), 5);
    EXPECT_EQ(lstrlenW(TZW("")), 0);
    EXPECT_EQ(lstrlenW(nullptr), 0);
    EXPECT_EQ(lstrlenA("\x97\x70\x8e\x86"), 4) << "bytes, not characters";
    EXPECT_EQ(lstrlenA(nullptr), 0);
}

TEST(Strings, CopyWithCapacityAlwaysTerminates) {
    struct Case {
        WString source;
        int capacity;
        WString copied;
    };
    // The capacity includes the terminator, so "Roll" fits in 5 but becomes "Rol" in 4.
    const Case cases[] = {
        {TZW("Roll"), 8, TZW("Roll")}, {TZW("Roll"), 5, TZW("Roll")}, {TZW("Roll"), 4, TZW("Rol")},
        {TZW("Roll"), 1, TZW("")},     {TZW(""), 4, TZW("")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.capacity);
        // One unit more than the largest capacity, 8, so that target[c.capacity] stays inside the
        // array.
        WCHAR target[9];
        std::fill(std::begin(target), std::end(target), WCHAR('#'));
        EXPECT_EQ(lstrcpynW(target, c.source.c_str(), c.capacity), target);
        EXPECT_EQ(WString(target), c.copied);
        EXPECT_EQ(target[c.capacity], WCHAR('#')) << "nothing written past the capacity";
    }
    WCHAR untouched[2] = {'#', 0};
    // A capacity of 0 leaves no room even for a terminator, so nothing is written.
    lstrcpynW(untouched, TZW("x"), 0);
    EXPECT_EQ(untouched[0], WCHAR('#'));
    EXPECT_EQ(lstrcpynW(nullptr, TZW("x"), 4), nullptr);
}

TEST(Strings, CopyAndAppend) {
    WCHAR text[32];
    EXPECT_EQ(lstrcpyW(text, TZW("C:\\Plot")), text);
    EXPECT_EQ(lstrcatW(text, TZW("\\")), text);
    lstrcatW(text, TZW("用紙.KPF"));
    EXPECT_EQ(WString(text), TZW("C:\\Plot\\用紙.KPF"));
    lstrcpyW(text, nullptr);
    EXPECT_EQ(text[0], 0) << "a null source is empty";
    EXPECT_EQ(lstrcpyW(nullptr, TZW("x")), nullptr);
    EXPECT_EQ(lstrcatW(nullptr, TZW("x")), nullptr);
}

TEST(Strings, Compare) {
    struct Case {
        WString a;
        WString b;
        int exact;
        int ignoringCase;
    };
    // Exact order goes by unit value: "o" is above "O", but ÿ (U+00FF) is below Ÿ (U+0178).
    // Ignoring case maps single characters only, so ß does not equal SS.
    const Case cases[] = {
        {TZW("Roll"), TZW("Roll"), 0, 0},     {TZW("Roll"), TZW("ROLL"), 1, 0},
        {TZW("Roll"), TZW("Rolls"), -1, -1},  {TZW("abc"), TZW("abd"), -1, -1},
        {TZW(""), TZW("a"), -1, -1},          {TZW("Größe"), TZW("GRÖSSE"), 1, 1},
        {TZW("Größe"), TZW("GRÖßE"), 1, 0},   {TZW("ÿ"), TZW("Ÿ"), -1, 0},
        {TZW("Łódź"), TZW("ŁÓDŹ"), 1, 0},     {TZW("αβγ"), TZW("ΑΒΓ"), 1, 0},
        {TZW("печать"), TZW("ПЕЧАТЬ"), 1, 0}, {TZW("ａｂｃ"), TZW("ＡＢＣ"), 1, 0},
        {TZW("用紙"), TZW("用紙"), 0, 0},     {TZW("a_"), TZW("A["), 1, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(platformtest::Utf8(c.a) + " / " + platformtest::Utf8(c.b));
        EXPECT_EQ(Sign(lstrcmpW(c.a.c_str(), c.b.c_str())), c.exact);
        EXPECT_EQ(Sign(lstrcmpW(c.b.c_str(), c.a.c_str())), -c.exact);
        EXPECT_EQ(Sign(lstrcmpiW(c.a.c_str(), c.b.c_str())), c.ignoringCase);
    }
    // Null compares like an empty string.
    EXPECT_EQ(lstrcmpW(nullptr, TZW("")), 0);
    EXPECT_LT(lstrcmpiW(nullptr, TZW("a")), 0);
}

} // namespace
