/*
 * Stores named, typed values on a printer and reads them back through two wrappers that take byte
 * vectors. Both wrappers return the spooler's error code directly, so the tests compare results
 * with ERROR_SUCCESS or 0 and do not ask GetLastError. The cases cover types, names, short
 * buffers, bad arguments and refused writes.
 */
#include "spooler_fixture.h"

#include <vector>

namespace {

using tzspool::Text;
using tzspooltest::SpoolerTest;

struct ValueCase {
    const char* what;
    const char16_t* name;
    DWORD type;
    std::vector<BYTE> data;
};

// Name and data are taken as local copies because the call wants mutable pointers to both.
DWORD Set(HANDLE printer, const char16_t* name, DWORD type, std::vector<BYTE> data) {
    Text text(name);
    return SetPrinterDataW(printer, text.data(), type, data.data(),
                           static_cast<DWORD>(data.size()));
}

// The size of data is the buffer size offered, so the caller picks it by sizing the vector
// beforehand. The type pointer may be null.
DWORD Get(HANDLE printer, const char16_t* name, DWORD* type, std::vector<BYTE>& data,
          DWORD* needed) {
    Text text(name);
    return GetPrinterDataW(printer, text.data(), type, data.data(), static_cast<DWORD>(data.size()),
                           needed);
}

TEST_F(SpoolerTest, ValuesRoundTripWithTheirType) {
    const ValueCase cases[] = {
        {"DWORD", u"TotalBMB", REG_DWORD, {20, 0, 0, 0}},
        {"string", u"Media", REG_SZ, {'R', 0, 'o', 0, 'l', 0, 'l', 0, 0, 0}},
        {"binary", u"Casette1", REG_BINARY, {0, 0xFF, 0x80, 7, 9}},
        {"empty binary", u"Margin", REG_BINARY, {}},
    };
    for (const ValueCase& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_EQ(Set(printer_, c.name, c.type, c.data), static_cast<DWORD>(ERROR_SUCCESS));
        // Three spare bytes make the buffer larger than the value, so needed has to report the
        // stored size and not the buffer's. For the string that is 10 of 13 bytes, and the resize
        // below trims the rest.
        std::vector<BYTE> read(c.data.size() + 3, 0xEE);
        DWORD type = 0xdeadbeef;
        DWORD needed = 0xdeadbeef;
        ASSERT_EQ(Get(printer_, c.name, &type, read, &needed), static_cast<DWORD>(ERROR_SUCCESS));
        EXPECT_EQ(type, c.type);
        EXPECT_EQ(needed, c.data.size());
        read.resize(needed);
        EXPECT_EQ(read, c.data);
    }
}

TEST_F(SpoolerTest, ValueNamesCompareWithoutCaseAndRewriteReplaces) {
    ASSERT_EQ(Set(printer_, u"TotalBMB", REG_DWORD, {20, 0, 0, 0}), 0u);
    // The second write differs in case, type and length, so the read shows that all of the old
    // value was replaced.
    ASSERT_EQ(Set(printer_, u"totalbmb", REG_BINARY, {1, 2}), 0u);
    std::vector<BYTE> read(8);
    DWORD type = 0;
    DWORD needed = 0;
    ASSERT_EQ(Get(printer_, u"TOTALBMB", &type, read, &needed), 0u);
    EXPECT_EQ(type, static_cast<DWORD>(REG_BINARY));
    EXPECT_EQ(needed, 2u);
}

TEST_F(SpoolerTest, MissingValueAndShortBufferFail) {
    std::vector<BYTE> read(4, 0xEE);
    DWORD needed = 0xdeadbeef;
    EXPECT_EQ(Get(printer_, u"TotalBMB", nullptr, read, &needed),
              static_cast<DWORD>(ERROR_FILE_NOT_FOUND));

    // Two letters and the terminator take 6 bytes, against the 4 offered.
    ASSERT_EQ(Set(printer_, u"Media", REG_SZ, {'R', 0, 'o', 0, 0, 0}), 0u);
    EXPECT_EQ(Get(printer_, u"Media", nullptr, read, &needed), static_cast<DWORD>(ERROR_MORE_DATA));
    EXPECT_EQ(needed, 6u);
    EXPECT_EQ(read, std::vector<BYTE>(4, 0xEE)) << "nothing is copied into a short buffer";

    Text name = TZW("Media");
    // The size pointer is required, unlike the type pointer, which is null in the accepted calls
    // too.
    EXPECT_EQ(GetPrinterDataW(printer_, name.data(), nullptr, read.data(), 4, nullptr),
              static_cast<DWORD>(ERROR_INVALID_PARAMETER));
    EXPECT_EQ(GetPrinterDataW(nullptr, name.data(), nullptr, read.data(), 4, &needed),
              static_cast<DWORD>(ERROR_INVALID_HANDLE));
}

TEST_F(SpoolerTest, RefusedWriteLeavesValueAsItWas) {
    ASSERT_TRUE(tzspool::SetDwordValue(name_, TZW("Permission"), 7));
    // From here writes through the printer handle fail while reads still work; the 7 was stored
    // beforehand.
    ASSERT_TRUE(tzspool::RefuseSetPrinterData(name_, true));
    EXPECT_EQ(Set(printer_, u"Permission", REG_DWORD, {1, 0, 0, 0}),
              static_cast<DWORD>(ERROR_ACCESS_DENIED));
    std::vector<BYTE> read(4);
    DWORD needed = 0;
    ASSERT_EQ(Get(printer_, u"Permission", nullptr, read, &needed), 0u);
    EXPECT_EQ(read, (std::vector<BYTE>{7, 0, 0, 0}));

    ASSERT_TRUE(tzspool::RefuseSetPrinterData(name_, false));
    // The same write goes through once the refusal is lifted.
    EXPECT_EQ(Set(printer_, u"Permission", REG_DWORD, {1, 0, 0, 0}), 0u);
}

} // namespace
