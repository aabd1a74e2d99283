/*
 * Checks the conversions between bytes and UTF-16, MultiByteToWideChar and WideCharToMultiByte,
 * for code pages 932 and 1252 and for UTF-8. Many tests go through ToWide and ToBytes, which make
 * the size query and then the conversion and compare the two counts. Tests of flags, errors and
 * buffer limits call the functions directly and set the last error to 0 first, so that an old
 * value cannot satisfy the check. The ANSI code page is a setting that outlasts a single call, so
 * the fixture resets it before and after each test.
 */
#include <windows.h>

#include <tzplatform/control.h>

#include <gtest/gtest.h>

#include <string>

#include "platformtest.h"
#include "tzwide.h"

namespace {

using platformtest::WString;

// Both calls, the size query and the conversion, must agree.
WString ToWide(UINT codePage, const std::string& bytes) {
    // With no buffer and capacity 0 the call only counts the UTF-16 units. The length is passed
    // explicitly, so no terminator is counted or written.
    int needed = MultiByteToWideChar(codePage, 0, bytes.data(), int(bytes.size()), nullptr, 0);
    WString out(static_cast<size_t>(needed), 0);
    int written =
        MultiByteToWideChar(codePage, 0, bytes.data(), int(bytes.size()), out.data(), needed);
    EXPECT_EQ(written, needed);
    return out;
}

// usedDefault and defaultChar go to both calls. They stay null unless a test asks for them,
// because UTF-8 conversion refuses a usedDefault pointer.
std::string ToBytes(UINT codePage, const WString& text, BOOL* usedDefault = nullptr,
                    LPCSTR defaultChar = nullptr) {
    int needed = WideCharToMultiByte(codePage, 0, text.data(), int(text.size()), nullptr, 0,
                                     defaultChar, usedDefault);
    std::string out(static_cast<size_t>(needed), '\0');
    int written = WideCharToMultiByte(codePage, 0, text.data(), int(text.size()), out.data(),
                                      needed, defaultChar, usedDefault);
    EXPECT_EQ(written, needed);
    return out;
}

class CodePages : public ::testing::Test {
protected:
    void SetUp() override { TzControlReset(); }
    void TearDown() override { TzControlReset(); }
};

TEST_F(CodePages, RoundTrips) {
    struct Case {
        const char* label;
        UINT codePage;
        WString text;
        std::string bytes;
    };
    // These texts have one encoding each, so both directions can be compared exactly. A 932 trail
    // byte may lie in the ASCII range: the first kanji is 97 70, and 70 alone is the letter p. The
    // 1252 specials leave out 81, 8d, 8f, 90 and 9d, which the case after them covers.
    const Case cases[] = {
        {"kanji", 932, TZW("用紙"), "\x97\x70\x8e\x86"},
        {"ASCII and kanji", 932, TZW("A4 用紙"), "A4 \x97\x70\x8e\x86"},
        {"half-width katakana", 932, TZW("ｶﾀｶﾅ"), "\xb6\xc0\xb6\xc5"},
        {"ASCII backslash stays", 932, TZW("C:\\"), "C:\\"},
        {"full-width backslash", 932, TZW("＼"), "\x81\x5f"},
        {"wave dash of the code page", 932, TZW("～"), "\x81\x60"},
        {"NEC row 13", 932, TZW("①㍾"), "\x87\x40\x87\x8d"},
        {"IBM extension", 932, TZW("髙ⅰ"), "\xfb\xfc\xfa\x40"},
        {"user-defined area", 932, WString(1, WCHAR(0xe000)), "\xf0\x40"},
        {"euro", 1252, TZW("€"), "\x80"},
        {"specials", 1252,
         TZW("\u201a\u0192\u201e\u2026\u2020\u2021\u02c6\u2030\u0160\u2039\u0152\u017d"
             "\u2018\u2019\u201c\u201d\u2022\u2013\u2014\u02dc\u2122\u0161\u203a\u0153"
             "\u017e\u0178"),
         "\x82\x83\x84\x85\x86\x87\x88\x89\x8a\x8b\x8c\x8e\x91\x92\x93\x94\x95\x96\x97\x98\x99"
         "\x9a\x9b\x9c\x9e\x9f"},
        {"unassigned bytes pass as controls", 1252, WString{0x81, 0x8d, 0x8f, 0x90, 0x9d},
         "\x81\x8d\x8f\x90\x9d"},
        {"Latin-1", 1252, TZW("Größe ÿ"),
         "Gr\xf6\xdf"
         "e \xff"},
        {"UTF-8", CP_UTF8, TZW("用紙 é"), "\xe7\x94\xa8\xe7\xb4\x99 \xc3\xa9"},
        {"UTF-8 beyond the BMP", CP_UTF8, TZW("\U0001F5A8"), "\xf0\x9f\x96\xa8"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        EXPECT_EQ(ToBytes(c.codePage, c.text), c.bytes);
        EXPECT_EQ(ToWide(c.codePage, c.bytes), c.text);
    }
}

TEST_F(CodePages, DuplicateCodesEncodeToTheSystemsChoice) {
    struct Case {
        const char* label;
        std::string bytes;
        WCHAR unit;
        std::string encoded;
    };
    // Several 932 codes can decode to the same unit, but the unit encodes to just one of them. 87
    // 90 and 81 e0 both mean U+2252, and encoding gives 81 e0, so these pairs cannot be tested as
    // round trips.
    const Case cases[] = {
        {"NEC row 13 approximately equal", "\x87\x90", 0x2252, "\x81\xe0"},
        {"NEC-selected IBM kanji", "\xed\x40", 0x7e8a, "\xfa\x5c"},
        {"NEC-selected IBM small roman", "\xee\xef", 0x2170, "\xfa\x40"},
        {"not sign", "\xee\xf9", 0xffe2, "\x81\xca"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        EXPECT_EQ(ToWide(932, c.bytes), WString(1, c.unit));
        EXPECT_EQ(ToBytes(932, WString(1, c.unit)), c.encoded);
    }
}

// Every double-byte code of the table decodes to a unit that encodes back to a code of
// that same unit.
TEST_F(CodePages, Table932IsConsistent) {
    int defined = 0;
    for (int lead = 0x81; lead <= 0xfc; ++lead) {
        for (int trail = 0x40; trail <= 0xfc; ++trail) {
            const char pair[2] = {char(lead), char(trail)};
            WCHAR unit = 0;
            // Room for a single unit makes this a filter. If the first byte is a character by
            // itself, as b6 is in half-width katakana, the pair needs two units and the call
            // fails, just as it does for an undefined pair.
            if (MultiByteToWideChar(932, MB_ERR_INVALID_CHARS, pair, 2, &unit, 1) != 1) {
                continue;
            }
            ++defined;
            char back[2] = {};
            BOOL usedDefault = FALSE;
            // A result of 2 also rules out the one-byte question mark that stands for a missing
            // character.
            ASSERT_EQ(WideCharToMultiByte(932, 0, &unit, 1, back, 2, nullptr, &usedDefault), 2)
                << std::hex << lead << trail;
            WCHAR again = 0;
            ASSERT_EQ(MultiByteToWideChar(932, 0, back, 2, &again, 1), 1);
            // The units are compared and not the bytes, because a duplicate code such as 87 90
            // comes back as 81 e0.
            ASSERT_EQ(again, unit) << std::hex << lead << " " << trail;
        }
    }
    // Without a lower bound the test would pass with an empty table, since every pair would be
    // skipped above.
    EXPECT_GT(defined, 7000) << "JIS X 0208 with the extensions";
}

TEST_F(CodePages, BrokenBytesBecomeReplacements) {
    struct Case {
        const char* label;
        UINT codePage;
        std::string bytes;
        WString text;
    };
    // The replacement depends on the code page: the katakana middle dot for 932, U+FFFD for UTF-8.
    const WCHAR dot = 0x30fb;
    const WCHAR fffd = 0xfffd;
    // The number of replacements shows how many bytes each error consumes. In 932 a lead byte
    // before a space takes only itself, while the undefined pair 85 40 goes as a whole. In UTF-8
    // the cut e7 94 is a valid beginning and gives one replacement, but a0 cannot follow ed, so ed
    // a0 80 gives three.
    const Case cases[] = {
        {"lead byte at the end", 932, "A\x81", WString{'A', dot}},
        {"lead byte before ASCII", 932, "\x81 ", WString{dot, ' '}},
        {"undefined pair", 932, "\x85\x40", WString{dot}},
        {"byte without a character", 932, "\x80\xa0\xfd", WString{dot, dot, dot}},
        {"overlong", CP_UTF8, "\xc0\xaf", WString{fffd, fffd}},
        {"cut sequence", CP_UTF8, "\xe7\x94", WString{fffd}},
        {"cut sequence before ASCII", CP_UTF8, "\xe7\x94z", WString{fffd, 'z'}},
        {"encoded surrogate", CP_UTF8, "\xed\xa0\x80", WString{fffd, fffd, fffd}},
        {"beyond U+10FFFF", CP_UTF8, "\xf4\x90\x80\x80", WString{fffd, fffd, fffd, fffd}},
        {"stray continuation", CP_UTF8, "\x80", WString{fffd}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        EXPECT_EQ(ToWide(c.codePage, c.bytes), c.text);
        SetLastError(0);
        // Eight units are more than any case needs, so the failure below comes from the flag and
        // not from the size.
        WCHAR out[8];
        EXPECT_EQ(MultiByteToWideChar(c.codePage, MB_ERR_INVALID_CHARS, c.bytes.data(),
                                      int(c.bytes.size()), out, 8),
                  0);
        EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_NO_UNICODE_TRANSLATION));
    }
}

TEST_F(CodePages, MissingCharactersBecomeTheDefault) {
    struct Case {
        const char* label;
        UINT codePage;
        WString text;
        LPCSTR defaultChar;
        std::string bytes;
    };
    // A surrogate pair is one character and gives one default, not two. A lone surrogate is
    // replaced by itself, and the x after it survives.
    const Case cases[] = {
        {"accent in 932", 932, TZW("é!"), nullptr, "?!"},
        {"kanji in 1252", 1252, TZW("用紙"), nullptr, "??"},
        {"one default for a surrogate pair", 1252, TZW("\U0001F5A8"), nullptr, "?"},
        {"lone surrogate", 932, WString{0xd800, 'x'}, nullptr, "?x"},
        {"caller's default", 1252, TZW("a用"), "*", "a*"},
        {"double-byte default", 932, TZW("é"), "\x81\x48", "\x81\x48"},
        {"empty default", 1252, TZW("用"), "", "?"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        BOOL usedDefault = FALSE;
        EXPECT_EQ(ToBytes(c.codePage, c.text, &usedDefault, c.defaultChar), c.bytes);
        EXPECT_TRUE(usedDefault);
    }
    // Starts as TRUE so that the FALSE expected below has to be written by the call.
    BOOL usedDefault = TRUE;
    EXPECT_EQ(ToBytes(932, TZW("用紙"), &usedDefault), "\x97\x70\x8e\x86");
    EXPECT_FALSE(usedDefault) << "cleared when every character exists";
}

TEST_F(CodePages, Utf8ReplacesBrokenUtf16UnlessAskedToFail) {
    // A low surrogate without a high one before it. It becomes ef bf bd, the UTF-8 form of U+FFFD,
    // or fails the whole call when the flag is given.
    const WString broken{'a', 0xdc00, 'b'};
    EXPECT_EQ(ToBytes(CP_UTF8, broken), "a\xef\xbf\xbd"
                                        "b");
    char out[8];
    SetLastError(0);
    EXPECT_EQ(WideCharToMultiByte(CP_UTF8, WC_ERR_INVALID_CHARS, broken.data(), 3, out, 8, nullptr,
                                  nullptr),
              0);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_NO_UNICODE_TRANSLATION));
    BOOL usedDefault = FALSE;
    SetLastError(0);
    // The result would need 5 bytes and 8 are there, so it is the usedDefault pointer that is
    // refused.
    EXPECT_EQ(WideCharToMultiByte(CP_UTF8, 0, broken.data(), 3, out, 8, nullptr, &usedDefault), 0);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_PARAMETER))
        << "UTF-8 has no default";
}

TEST_F(CodePages, SizesAndBuffers) {
    const char* kanji = "\x97\x70\x8e\x86";
    // Length -1 means the source ends at its NUL, which is converted and counted too: 2 kanji + 1
    // = 3 units.
    EXPECT_EQ(MultiByteToWideChar(932, 0, kanji, -1, nullptr, 0), 3) << "with the terminator";
    WCHAR wide[3];
    EXPECT_EQ(MultiByteToWideChar(932, 0, kanji, -1, wide, 3), 3);
    EXPECT_EQ(wide[2], 0);
    SetLastError(0);
    // Two units would hold both kanji but not the terminator, and that already counts as too
    // small.
    EXPECT_EQ(MultiByteToWideChar(932, 0, kanji, -1, wide, 2), 0);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INSUFFICIENT_BUFFER));

    const WCHAR* text = TZW("用紙");
    EXPECT_EQ(WideCharToMultiByte(932, 0, text, -1, nullptr, 0, nullptr, nullptr), 5);
    char bytes[8] = {};
    EXPECT_EQ(WideCharToMultiByte(932, 0, text, -1, bytes, 5, nullptr, nullptr), 5);
    EXPECT_EQ(std::string(bytes), kanji);
    SetLastError(0);
    // With length 2 there is no terminator and 4 bytes are needed; 3 hold one kanji and half of
    // the next.
    EXPECT_EQ(WideCharToMultiByte(932, 0, text, 2, bytes, 3, nullptr, nullptr), 0)
        << "the second character does not fit whole";
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INSUFFICIENT_BUFFER));
}

TEST_F(CodePages, RefusesBadArguments) {
    struct Case {
        const char* label;
        UINT codePage;
        DWORD flags;
        const char* bytes;
        int length;
        int capacity;
        bool withBuffer;
        DWORD error;
    };
    // Each case departs from a valid call, one ASCII byte into four units, in a single argument,
    // so the error can be put down to that argument.
    const Case cases[] = {
        {"unknown code page", 437, 0, "a", 1, 4, true, ERROR_INVALID_PARAMETER},
        {"no source", 1252, 0, nullptr, 1, 4, true, ERROR_INVALID_PARAMETER},
        {"empty source", 1252, 0, "a", 0, 4, true, ERROR_INVALID_PARAMETER},
        {"negative length", 1252, 0, "a", -2, 4, true, ERROR_INVALID_PARAMETER},
        {"negative capacity", 1252, 0, "a", 1, -1, true, ERROR_INVALID_PARAMETER},
        {"capacity without buffer", 1252, 0, "a", 1, 4, false, ERROR_INVALID_PARAMETER},
        {"unknown flag", 1252, 0x100, "a", 1, 4, true, ERROR_INVALID_FLAGS},
        {"UTF-8 takes no precomposed flag", CP_UTF8, MB_PRECOMPOSED, "a", 1, 4, true,
         ERROR_INVALID_FLAGS},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        WCHAR wide[4];
        SetLastError(0);
        EXPECT_EQ(MultiByteToWideChar(c.codePage, c.flags, c.bytes, c.length,
                                      c.withBuffer ? wide : nullptr, c.capacity),
                  0);
        EXPECT_EQ(GetLastError(), c.error);
    }
    char bytes[4];
    SetLastError(0);
    // The same flag is accepted for UTF-8 in the test of broken UTF-16 above.
    EXPECT_EQ(
        WideCharToMultiByte(1252, WC_ERR_INVALID_CHARS, TZW("a"), 1, bytes, 4, nullptr, nullptr),
        0);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_FLAGS)) << "UTF-8 only";
    SetLastError(0);
    EXPECT_EQ(WideCharToMultiByte(437, 0, TZW("a"), 1, bytes, 4, nullptr, nullptr), 0);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_PARAMETER));
}

TEST_F(CodePages, AnsiCodePageIsAPlatformSetting) {
    EXPECT_EQ(GetACP(), 1252u);
    EXPECT_EQ(ToBytes(CP_ACP, TZW("€")), "\x80");
    // CP_ACP is looked up at the time of the call, so the conversions that follow use 932 at once.
    ASSERT_TRUE(TzControlSetAnsiCodePage(932));
    EXPECT_EQ(GetACP(), 932u);
    EXPECT_EQ(ToBytes(CP_ACP, TZW("用紙")), "\x97\x70\x8e\x86");
    EXPECT_EQ(ToWide(CP_ACP, "\xb6\xc0"), TZW("ｶﾀ"));
    EXPECT_FALSE(TzControlSetAnsiCodePage(437));
    // UTF-8 is refused as the ANSI code page although conversions accept it when it is named
    // directly.
    EXPECT_FALSE(TzControlSetAnsiCodePage(CP_UTF8));
    EXPECT_EQ(GetACP(), 932u) << "refused settings change nothing";
}

} // namespace
