/*
 * Tests string loading and resource lookup on the probe module, which the fixture loads before
 * each test and frees after it. Strings are read through LoadStringW and LoadStringA, and other
 * data goes from FindResourceW through LoadResource to LockResource. The expected texts, ids and
 * bytes mirror the resources built into the probe and, for one test, into the test executable, so
 * both sides have to change together.
 */
#include <windows.h>

#include <tzplatform/control.h>

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "platformtest.h"
#include "tzwide.h"

namespace {

using platformtest::WString;

constexpr WORD kUserType = 258;

class Resources : public ::testing::Test {
protected:
    void SetUp() override {
        TzControlReset();
        module_ = LoadLibraryW(platformtest::Wide(platformtest::ProbePath()).c_str());
        // A fatal failure in SetUp keeps the test body from running without a module.
        ASSERT_NE(module_, nullptr);
    }
    void TearDown() override {
        FreeLibrary(module_);
        TzControlReset();
    }
    HMODULE module_ = nullptr;
};

TEST_F(Resources, LoadsStringsFromEveryBlock) {
    struct Case {
        UINT id;
        WString text;
    };
    // Strings are stored in blocks of 16, block id / 16 + 1 and slot id % 16. So 15 is the last
    // slot of block 1, 16 the first of block 2, and 65535 the last slot of block 4096, the highest
    // one.
    const Case cases[] = {
        {0, TZW("zero")},     {15, TZW("end of the first block")},
        {16, TZW("sixteen")}, {100, TZW("Roll paper")},
        {200, TZW("用紙")},   {202, TZW("ｶﾀｶﾅ")},
        {65535, TZW("last")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        WCHAR text[64];
        EXPECT_EQ(LoadStringW(module_, c.id, text, 64), int(c.text.size()));
        EXPECT_EQ(WString(text), c.text);
    }
}

TEST_F(Resources, MissingStringsGiveAnEmptyBuffer) {
    struct Case {
        const char* label;
        UINT id;
    };
    // Id 17 shares block 2 with the existing string 16 but has no text of its own, while 5000
    // falls in block 313, which is absent. 0x10000 cut to 16 bits would be 0 and wrongly find
    // "zero".
    const Case cases[] = {
        {"empty slot of a block", 17},
        {"missing block", 5000},
        {"beyond the last block", 0x10000},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        // The marks show that a failed load still writes a terminator, so callers that ignore the
        // result see an empty string.
        WCHAR wide[8] = {'#', '#'};
        SetLastError(0);
        EXPECT_EQ(LoadStringW(module_, c.id, wide, 8), 0);
        EXPECT_EQ(wide[0], 0);
        EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_RESOURCE_NAME_NOT_FOUND));
        char ansi[8] = "##";
        EXPECT_EQ(LoadStringA(module_, c.id, ansi, 8), 0);
        EXPECT_EQ(ansi[0], 0);
    }
}

TEST_F(Resources, LoadStringWCutsToTheBuffer) {
    struct Case {
        int capacity;
        int result;
        WString text;
    };
    // The capacity counts the terminator: "sixteen" has 7 units and needs 8, and a capacity of 7
    // leaves room for 6.
    const Case cases[] = {
        {8, 7, TZW("sixteen")},
        {7, 6, TZW("sixtee")},
        {2, 1, TZW("s")},
        {1, 0, TZW("")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.capacity);
        WCHAR text[16];
        std::fill(std::begin(text), std::end(text), WCHAR('#'));
        EXPECT_EQ(LoadStringW(module_, 16, text, c.capacity), c.result);
        EXPECT_EQ(WString(text), c.text);
    }
}

TEST_F(Resources, LoadStringWWithoutCapacityGivesTheResourcesOwnText) {
    const WCHAR* text = nullptr;
    // With a capacity of 0 the buffer argument is taken as the address of a pointer, which is set
    // to the text inside the module. The returned length is needed to read it, as nothing here
    // promises a terminator.
    int length = LoadStringW(module_, 100, reinterpret_cast<LPWSTR>(&text), 0);
    ASSERT_EQ(length, 10);
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(WString(text, size_t(length)), TZW("Roll paper"));
    const WCHAR* again = nullptr;
    LoadStringW(module_, 100, reinterpret_cast<LPWSTR>(&again), 0);
    EXPECT_EQ(again, text) << "no copy";
}

TEST_F(Resources, LoadStringAConvertsToTheAnsiCodePage) {
    struct Case {
        UINT codePage;
        UINT id;
        int capacity;
        std::string bytes;
    };
    // Capacities are in bytes. In code page 932 string 200 is two characters of 2 bytes: 5 bytes
    // hold both and the terminator, 4 leave room for only one, and 2 for none, since half a
    // character is never written. The kana of string 202 take one byte each, so 3 bytes hold two.
    // Code page 1252 has neither character of string 200 and gives a question mark for each.
    const Case cases[] = {
        {1252, 201, 16, "\x80uro"},
        {1252, 200, 16, "??"},
        {932, 200, 16, "\x97\x70\x8e\x86"},
        {932, 202, 16, "\xb6\xc0\xb6\xc5"},
        {932, 200, 5, "\x97\x70\x8e\x86"},
        {932, 200, 4, "\x97\x70"},
        {932, 200, 2, ""},
        {932, 202, 3, "\xb6\xc0"},
        {1252, 16, 4, "six"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.codePage << " id " << c.id << " in " << c.capacity);
        ASSERT_TRUE(TzControlSetAnsiCodePage(c.codePage));
        char text[16];
        std::memset(text, '#', sizeof text);
        EXPECT_EQ(LoadStringA(module_, c.id, text, c.capacity), int(c.bytes.size()));
        EXPECT_EQ(std::string(text), c.bytes) << "whole characters, terminated";
    }
}

TEST_F(Resources, LoadStringRejectsMissingBuffers) {
    char text[4];
    SetLastError(0);
    // Unlike LoadStringW, the ANSI function has no stored text it could point to, so a capacity of
    // 0 is an error here.
    EXPECT_EQ(LoadStringA(module_, 16, text, 0), 0);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_PARAMETER));
    EXPECT_EQ(LoadStringW(module_, 16, nullptr, 8), 0);
    EXPECT_EQ(LoadStringA(module_, 16, nullptr, 8), 0);
}

TEST_F(Resources, FindsResourcesByNumberAndName) {
    struct Case {
        const char* label;
        LPCWSTR name;
        LPCWSTR type;
        std::string data;
    };
    // The literals are split after \x04 because the letters a and b are hex digits and would
    // otherwise join the escape. The RT_RCDATA bytes contain zeros, so that string needs its
    // explicit length of 4.
    const Case cases[] = {
        {"user type by number", MAKEINTRESOURCEW(300), MAKEINTRESOURCEW(kUserType),
         std::string("\x01\x02\x03\x04"
                     "ab",
                     6)},
        {"numbers written with #", TZW("#300"), TZW("#258"),
         std::string("\x01\x02\x03\x04"
                     "ab",
                     6)},
        {"names and types by string", TZW("PROBE"), TZW("BLOB"), "xyz"},
        {"strings compare without case", TZW("probe"), TZW("Blob"), "xyz"},
        {"standard type", MAKEINTRESOURCEW(500), RT_RCDATA, std::string("\x01\x00\x02\x00", 4)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        HRSRC found = FindResourceW(module_, c.name, c.type);
        ASSERT_NE(found, nullptr);
        HGLOBAL loaded = LoadResource(module_, found);
        ASSERT_NE(loaded, nullptr);
        const char* data = static_cast<const char*>(LockResource(loaded));
        // This has to be a fatal check, since the next line reads as many bytes as the expected
        // data has.
        ASSERT_EQ(SizeofResource(module_, found), c.data.size());
        EXPECT_EQ(std::string(data, c.data.size()), c.data);
    }
}

TEST_F(Resources, ServesDialogTemplates) {
    HRSRC found = FindResourceW(module_, MAKEINTRESOURCEW(400), RT_DIALOG);
    ASSERT_NE(found, nullptr);
    const BYTE* data = static_cast<const BYTE*>(LockResource(LoadResource(module_, found)));
    // The fixed part of an extended template takes 26 bytes: 16 up to the item count, 2 for the
    // count and 8 for position and size. The fields are put together from single bytes, low byte
    // first.
    ASSERT_GE(SizeofResource(module_, found), 26u);
    WORD version = WORD(data[0] | data[1] << 8);
    WORD signature = WORD(data[2] | data[3] << 8);
    EXPECT_EQ(version, 1);
    EXPECT_EQ(signature, 0xffff) << "an extended dialog template";
    WORD items = WORD(data[16] | data[17] << 8);
    EXPECT_EQ(items, 1);
}

TEST_F(Resources, ReportsWhatIsMissing) {
    struct Case {
        const char* label;
        LPCWSTR name;
        LPCWSTR type;
        DWORD error;
    };
    // The type is judged before the name. Name 300 exists under type 258 and PROBE under BLOB, yet
    // asking for them under an unknown type reports the type as missing. "#3x0" must not be read
    // as 3 or 300; it is simply a name that is not there.
    const Case cases[] = {
        {"name of a known type", MAKEINTRESOURCEW(301), MAKEINTRESOURCEW(kUserType),
         ERROR_RESOURCE_NAME_NOT_FOUND},
        {"string name of a known type", TZW("PROBE"), MAKEINTRESOURCEW(kUserType),
         ERROR_RESOURCE_NAME_NOT_FOUND},
        {"number name of a string type", MAKEINTRESOURCEW(1), TZW("BLOB"),
         ERROR_RESOURCE_NAME_NOT_FOUND},
        {"unknown type", MAKEINTRESOURCEW(300), MAKEINTRESOURCEW(259),
         ERROR_RESOURCE_TYPE_NOT_FOUND},
        {"unknown string type", TZW("PROBE"), TZW("BLOBS"), ERROR_RESOURCE_TYPE_NOT_FOUND},
        {"not a number", TZW("#3x0"), MAKEINTRESOURCEW(kUserType), ERROR_RESOURCE_NAME_NOT_FOUND},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        SetLastError(0);
        EXPECT_EQ(FindResourceW(module_, c.name, c.type), nullptr);
        EXPECT_EQ(GetLastError(), c.error);
    }
}

TEST_F(Resources, RefusesForeignResourceHandles) {
    HRSRC found = FindResourceW(module_, MAKEINTRESOURCEW(300), MAKEINTRESOURCEW(kUserType));
    ASSERT_NE(found, nullptr);
    int local = 0;
    // The address of a local variable is readable memory but no resource, so the handle has to be
    // checked against known ones before use.
    HRSRC bogus = reinterpret_cast<HRSRC>(&local);
    SetLastError(0);
    EXPECT_EQ(LoadResource(module_, bogus), nullptr);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_HANDLE));
    EXPECT_EQ(SizeofResource(module_, bogus), 0u);
    // A null module means the executable, which does not own the resource found in the probe.
    EXPECT_EQ(LoadResource(nullptr, found), nullptr) << "the resource is the probe's";
    EXPECT_EQ(LoadResource(module_, nullptr), nullptr);
}

TEST_F(Resources, UnloadedModulesHaveNoResources) {
    HMODULE gone = LoadLibraryW(platformtest::Wide(platformtest::ProbePath()).c_str());
    // The fixture already holds the module, so this only gives back the second reference. The next
    // call gives back the fixture's own, and only then is the module unloaded.
    FreeLibrary(gone);
    FreeLibrary(module_);
    SetLastError(0);
    EXPECT_EQ(FindResourceW(gone, MAKEINTRESOURCEW(300), MAKEINTRESOURCEW(kUserType)), nullptr);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_MOD_NOT_FOUND));
    WCHAR text[8];
    EXPECT_EQ(LoadStringW(gone, 16, text, 8), 0);
    // The fixture's TearDown frees module_, so it needs a live module again.
    module_ = LoadLibraryW(platformtest::Wide(platformtest::ProbePath()).c_str());
}

TEST_F(Resources, NullMeansTheExecutablesResources) {
    WCHAR text[16];
    EXPECT_EQ(LoadStringW(nullptr, 7, text, 16), 10);
    EXPECT_EQ(WString(text), TZW("executable"));
    EXPECT_EQ(LoadStringW(GetModuleHandleW(nullptr), 7, text, 16), 10);
    // String 16 exists in the probe, which is still loaded; a null handle must not search other
    // modules.
    EXPECT_EQ(LoadStringW(nullptr, 16, text, 16), 0) << "the probe's strings are its own";
}

} // namespace
