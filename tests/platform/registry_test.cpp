/*
 * Exercises the registry reading functions against a store that the tests fill themselves through
 * the TzControl functions. The fixture empties the store, seeds three named values under one
 * HKEY_LOCAL_MACHINE key and a default value under HKEY_CLASSES_ROOT, and empties it again
 * afterwards. The tests open keys, query values through the handles and close them, comparing
 * error codes as well as data. Expected sizes and bytes follow from the seeded values, so a change
 * in SetUp has to be carried into the tests.
 */
#include <windows.h>

#include <tzplatform/control.h>

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "platformtest.h"
#include "tzwide.h"

namespace {

using platformtest::WString;

// The zero in the middle shows that binary data goes by its size and is not cut at a terminator.
constexpr BYTE kBinary[] = {1, 2, 0, 3};

class Registry : public ::testing::Test {
protected:
    void SetUp() override {
        TzControlReset();
        ASSERT_TRUE(TzControlRegistrySetString(HKEY_LOCAL_MACHINE, TZW("SOFTWARE\\Maker\\Tool"),
                                               TZW("InstDir"), TZW("C:\\Tools\\用紙")));
        ASSERT_TRUE(TzControlRegistrySetDword(HKEY_LOCAL_MACHINE, TZW("SOFTWARE\\Maker\\Tool"),
                                              TZW("Count"), 0x01020304));
        ASSERT_TRUE(TzControlRegistrySetValue(HKEY_LOCAL_MACHINE, TZW("SOFTWARE\\Maker\\Tool"),
                                              TZW("Blob"), REG_BINARY, kBinary, sizeof kBinary));
        // A null name stores the key's default value, which QueriesValuesOfEveryType reads back
        // with both a null and an empty name.
        ASSERT_TRUE(TzControlRegistrySetString(HKEY_CLASSES_ROOT, TZW("CLSID\\{1}\\Server"),
                                               nullptr, TZW("/opt/help.so")));
    }
    void TearDown() override { TzControlReset(); }

    HKEY OpenTool() {
        HKEY key = nullptr;
        // This has to be EXPECT_EQ: the ASSERT macros return without a value, which does not
        // compile in a function that returns a key.
        EXPECT_EQ(
            RegOpenKeyExW(HKEY_LOCAL_MACHINE, TZW("SOFTWARE\\Maker\\Tool"), 0, KEY_READ, &key),
            ERROR_SUCCESS);
        return key;
    }
};

TEST_F(Registry, OpensKeysAlongThePath) {
    struct Case {
        HKEY root;
        LPCWSTR path;
        LONG result;
    };
    // Only the full Tool path was seeded, so opening SOFTWARE\Maker shows that the keys along the
    // way exist too. An empty or null path opens the root itself, case does not matter, and "Mak"
    // must fail because a mere prefix of a key's name is no match. The same path under another
    // root is not found either.
    const Case cases[] = {
        {HKEY_LOCAL_MACHINE, TZW("SOFTWARE\\Maker\\Tool"), ERROR_SUCCESS},
        {HKEY_LOCAL_MACHINE, TZW("software\\MAKER\\tool"), ERROR_SUCCESS},
        {HKEY_LOCAL_MACHINE, TZW("SOFTWARE\\Maker"), ERROR_SUCCESS},
        {HKEY_LOCAL_MACHINE, TZW(""), ERROR_SUCCESS},
        {HKEY_LOCAL_MACHINE, nullptr, ERROR_SUCCESS},
        {HKEY_LOCAL_MACHINE, TZW("SOFTWARE\\Maker\\Tool\\More"), ERROR_FILE_NOT_FOUND},
        {HKEY_LOCAL_MACHINE, TZW("SOFTWARE\\Mak"), ERROR_FILE_NOT_FOUND},
        {HKEY_CURRENT_USER, TZW("SOFTWARE\\Maker\\Tool"), ERROR_FILE_NOT_FOUND},
        {reinterpret_cast<HKEY>(0x1234), TZW("SOFTWARE"), ERROR_INVALID_HANDLE},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path == nullptr ? "null" : platformtest::Utf8(c.path));
        // The key starts as a non-null value, so the null check after a failed open proves that
        // the call itself cleared it.
        HKEY key = reinterpret_cast<HKEY>(1);
        EXPECT_EQ(RegOpenKeyExW(c.root, c.path, 0, KEY_READ, &key), c.result);
        if (c.result == ERROR_SUCCESS) {
            EXPECT_NE(key, nullptr);
            EXPECT_EQ(RegCloseKey(key), ERROR_SUCCESS);
        } else {
            EXPECT_EQ(key, nullptr);
        }
    }
    EXPECT_EQ(RegOpenKeyExW(HKEY_LOCAL_MACHINE, TZW("SOFTWARE"), 0, KEY_READ, nullptr),
              ERROR_INVALID_PARAMETER);
}

TEST_F(Registry, OpensBelowAnOpenKey) {
    HKEY maker = nullptr;
    ASSERT_EQ(RegOpenKeyExW(HKEY_LOCAL_MACHINE, TZW("SOFTWARE\\Maker"), 0, KEY_READ, &maker),
              ERROR_SUCCESS);
    HKEY tool = nullptr;
    // The path is taken relative to the handle, so "Tool" below the open Maker key reaches the
    // same values as the full path from the root.
    ASSERT_EQ(RegOpenKeyExW(maker, TZW("Tool"), 0, KEY_READ, &tool), ERROR_SUCCESS);
    DWORD count = 0;
    DWORD size = sizeof count;
    EXPECT_EQ(RegQueryValueExW(tool, TZW("Count"), nullptr, nullptr,
                               reinterpret_cast<BYTE*>(&count), &size),
              ERROR_SUCCESS);
    EXPECT_EQ(count, 0x01020304u);
    RegCloseKey(tool);
    RegCloseKey(maker);
}

TEST_F(Registry, QueriesValuesOfEveryType) {
    const WString path = TZW("C:\\Tools\\用紙");
    // String sizes are in bytes and include the terminator: the path has 11 units, so 12 units of
    // 2 bytes give 24.
    const DWORD pathSize = DWORD((path.size() + 1) * sizeof(WCHAR));
    const DWORD count = 0x01020304;
    struct Case {
        HKEY root;
        LPCWSTR key;
        LPCWSTR name;
        DWORD type;
        std::vector<BYTE> bytes;
    };
    const BYTE* pathBytes = reinterpret_cast<const BYTE*>(path.c_str());
    const BYTE* countBytes = reinterpret_cast<const BYTE*>(&count);
    const WString help = TZW("/opt/help.so");
    const BYTE* helpBytes = reinterpret_cast<const BYTE*>(help.c_str());
    // The rows cover a string, a number and raw bytes. "instdir" repeats the first row in another
    // case, and the last two rows show that a null name and an empty name mean the same default
    // value.
    const Case cases[] = {
        {HKEY_LOCAL_MACHINE,
         TZW("SOFTWARE\\Maker\\Tool"),
         TZW("InstDir"),
         REG_SZ,
         {pathBytes, pathBytes + pathSize}},
        {HKEY_LOCAL_MACHINE,
         TZW("SOFTWARE\\Maker\\Tool"),
         TZW("instdir"),
         REG_SZ,
         {pathBytes, pathBytes + pathSize}},
        {HKEY_LOCAL_MACHINE,
         TZW("SOFTWARE\\Maker\\Tool"),
         TZW("Count"),
         REG_DWORD,
         {countBytes, countBytes + 4}},
        {HKEY_LOCAL_MACHINE,
         TZW("SOFTWARE\\Maker\\Tool"),
         TZW("Blob"),
         REG_BINARY,
         {std::begin(kBinary), std::end(kBinary)}},
        {HKEY_CLASSES_ROOT,
         TZW("CLSID\\{1}\\Server"),
         nullptr,
         REG_SZ,
         {helpBytes, helpBytes + (help.size() + 1) * 2}},
        {HKEY_CLASSES_ROOT,
         TZW("CLSID\\{1}\\Server"),
         TZW(""),
         REG_SZ,
         {helpBytes, helpBytes + (help.size() + 1) * 2}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name == nullptr ? "default" : platformtest::Utf8(c.name));
        HKEY key = nullptr;
        ASSERT_EQ(RegOpenKeyExW(c.root, c.key, 0, KEY_READ, &key), ERROR_SUCCESS);
        DWORD type = 0;
        DWORD size = 0;
        // Null data with a size pointer asks only for the type and the size; the buffer for the
        // second call is then allocated from that answer.
        EXPECT_EQ(RegQueryValueExW(key, c.name, nullptr, &type, nullptr, &size), ERROR_SUCCESS);
        EXPECT_EQ(type, c.type);
        EXPECT_EQ(size, c.bytes.size()) << "size query";
        std::vector<BYTE> data(size);
        EXPECT_EQ(RegQueryValueExW(key, c.name, nullptr, nullptr, data.data(), &size),
                  ERROR_SUCCESS);
        EXPECT_EQ(data, c.bytes);
        RegCloseKey(key);
    }
}

TEST_F(Registry, SmallBuffersGetNothingButTheSize) {
    HKEY key = OpenTool();
    // Eight bytes are too few for the 24 bytes of InstDir. The call must then report the needed
    // size and the type but copy no partial text, which the 0xee fill would reveal.
    BYTE data[8];
    std::memset(data, 0xee, sizeof data);
    DWORD size = sizeof data;
    DWORD type = 0;
    EXPECT_EQ(RegQueryValueExW(key, TZW("InstDir"), nullptr, &type, data, &size), ERROR_MORE_DATA);
    EXPECT_EQ(size, 24u);
    EXPECT_EQ(type, static_cast<DWORD>(REG_SZ));
    EXPECT_EQ(data[0], 0xee) << "buffer untouched";
    RegCloseKey(key);
}

TEST_F(Registry, RefusesWhatItCannotAnswer) {
    HKEY key = OpenTool();
    DWORD size = 4;
    BYTE data[4];
    DWORD reserved = 0;
    struct Case {
        const char* label;
        HKEY key;
        LPCWSTR name;
        LPDWORD reserved;
        LPBYTE data;
        LPDWORD size;
        LONG result;
    };
    // Each row breaks one rule: the name must exist, data needs a size to bound it, and the
    // reserved pointer must be null. The last row passes the address of a local variable, a
    // readable address that no open call returned, so a handle has to be recognised as an open key
    // and not just be non-null.
    const Case cases[] = {
        {"missing value", key, TZW("Nothing"), nullptr, data, &size, ERROR_FILE_NOT_FOUND},
        {"default value not set", key, nullptr, nullptr, data, &size, ERROR_FILE_NOT_FOUND},
        {"data without size", key, TZW("Count"), nullptr, data, nullptr, ERROR_INVALID_PARAMETER},
        {"reserved given", key, TZW("Count"), &reserved, data, &size, ERROR_INVALID_PARAMETER},
        {"not a key", reinterpret_cast<HKEY>(&size), TZW("Count"), nullptr, data, &size,
         ERROR_INVALID_HANDLE},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        EXPECT_EQ(RegQueryValueExW(c.key, c.name, c.reserved, nullptr, c.data, c.size), c.result);
    }
    RegCloseKey(key);
}

TEST_F(Registry, ClosedKeysAreInvalid) {
    HKEY key = OpenTool();
    EXPECT_EQ(RegCloseKey(key), ERROR_SUCCESS);
    // The first close ends the handle's life, so a second close and a later query both report it
    // as invalid.
    EXPECT_EQ(RegCloseKey(key), ERROR_INVALID_HANDLE);
    DWORD size = 0;
    EXPECT_EQ(RegQueryValueExW(key, TZW("Count"), nullptr, nullptr, nullptr, &size),
              ERROR_INVALID_HANDLE);
    // The predefined roots are not opened by anyone; closing one succeeds.
    EXPECT_EQ(RegCloseKey(HKEY_LOCAL_MACHINE), ERROR_SUCCESS) << "roots stay";
}

TEST_F(Registry, OpenKeysSeeTheStoreAsItIs) {
    HKEY key = OpenTool();
    // The write spells key and value in a different case from SetUp. It must replace the seeded
    // number, and the handle opened before the write must see the new one, so an open key cannot
    // hold a snapshot of its values.
    ASSERT_TRUE(TzControlRegistrySetDword(HKEY_LOCAL_MACHINE, TZW("software\\maker\\tool"),
                                          TZW("COUNT"), 7));
    DWORD count = 0;
    DWORD size = sizeof count;
    EXPECT_EQ(RegQueryValueExW(key, TZW("Count"), nullptr, nullptr, reinterpret_cast<BYTE*>(&count),
                               &size),
              ERROR_SUCCESS);
    EXPECT_EQ(count, 7u) << "replaced, not added";
    TzControlRegistryClear();
    // Clearing the store removes the value but not the handle: the query reports a missing value,
    // ERROR_FILE_NOT_FOUND, rather than ERROR_INVALID_HANDLE, and the key still has to be closed.
    EXPECT_EQ(RegQueryValueExW(key, TZW("Count"), nullptr, nullptr, nullptr, &size),
              ERROR_FILE_NOT_FOUND);
    RegCloseKey(key);
}

TEST_F(Registry, ControlRefusesUnknownRoots) {
    // The control functions report bad arguments by returning false: first a root they do not
    // accept, then a null key path, and last null data together with a size of 4.
    EXPECT_FALSE(
        TzControlRegistrySetDword(reinterpret_cast<HKEY>(0x80000005UL), TZW("A"), TZW("B"), 1));
    EXPECT_FALSE(TzControlRegistrySetDword(HKEY_CURRENT_USER, nullptr, TZW("B"), 1));
    EXPECT_FALSE(
        TzControlRegistrySetValue(HKEY_CURRENT_USER, TZW("A"), TZW("B"), REG_BINARY, nullptr, 4));
}

} // namespace
