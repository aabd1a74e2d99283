/*
 * Loads the string and data modules once per test suite and builds driver DEVMODEs through them.
 * SetUpTestSuite starts the client, sets the data module's path, loads it and keeps the printer
 * information in g_info, in that order. Each BuildFrom call then works on a copy of that
 * information, so one build can't affect the next.
 */
#include "fixture.h"

#include "modules.h"
#include "tzdataaccess/client.h"
#include "tzdataaccess/forms.h"

#include <cstring>

namespace devmodetest {
namespace {

// The interface module carries the string table that names the data module's entry points.
HMODULE g_strings = nullptr;
PrinterInfoRec g_info{};

} // namespace

LONGLONG Get(const DriverDevmode& devmode, Field field) {
    const BYTE* at = reinterpret_cast<const BYTE*>(&devmode) + field.offset;
    ULONGLONG value = 0;
    std::memcpy(&value, at, field.size);
    // Moves the field's top bit to bit 63 and back, which extends the sign: a two-byte 0xFFFF
    // shifted by 48 returns as -1.
    const int unused = 64 - 8 * field.size;
    if (field.isSigned) {
        return static_cast<LONGLONG>(value << unused) >> unused;
    }
    return static_cast<LONGLONG>(value);
}

void Put(DriverDevmode& devmode, Field field, LONGLONG value) {
    BYTE* at = reinterpret_cast<BYTE*>(&devmode) + field.offset;
    std::memcpy(at, &value, field.size);
}

Field SettingField(int m, int i, size_t offset, int size, bool is_signed) {
    // Lists are 2772 bytes apart, room for 21 settings of 132 bytes: list 1, slot 2 begins at 988
    // + 2772 + 264 = 4024.
    return {988 + static_cast<size_t>(m) * 2772 + static_cast<size_t>(i) * 132 + offset, size,
            is_signed};
}

Text Wide(const char* text) {
    Text wide;
    for (const char* p = text; *p != '\0'; ++p) {
        // The step through unsigned char keeps bytes from 0x80 up from turning into 0xFF80 and
        // higher.
        wide.push_back(static_cast<WCHAR>(static_cast<unsigned char>(*p)));
    }
    return wide;
}

Text TextOf(const WCHAR* text) {
    return Text(text);
}

void DevmodeTest::SetUpTestSuite() {
    g_strings = LoadLibraryW(tztest::ModulePath("TZ455UI").c_str());
    ASSERT_NE(g_strings, nullptr);
    tzaccess::Start(g_strings);
    ASSERT_EQ(tzaccess::SetPath(nullptr, tztest::ModulePath("TZ455DAT").c_str()), 1);
    ASSERT_EQ(tzaccess::Load(), 1);
    ASSERT_EQ(tzaccess::PrinterInfo(&g_info), 1);
}

void DevmodeTest::TearDownTestSuite() {
    // The client was started with g_strings, so it stops before that module is released.
    tzaccess::Stop();
    FreeLibrary(g_strings);
    g_strings = nullptr;
}

const PrinterInfoRec& DevmodeTest::Info() {
    return g_info;
}

DevmodeTest::Result DevmodeTest::BuildFrom(const DEVMODEW* in, const DEVMODEW* stored) {
    Result result{std::make_unique<DriverDevmode>(), 0, g_info};
    tzaccess::FormsList forms{};
    result.built = tzaccess::BuildDevmodeFrom(result.devmode.get(), in, stored,
                                              Wide("TZ-455Pro").c_str(), &result.info, &forms);
    tzaccess::FreeForms(&forms);
    return result;
}

Devmode DevmodeTest::Build(const DriverDevmode* in, const DriverDevmode* stored) {
    Result result =
        BuildFrom(in != nullptr ? &in->dm : nullptr, stored != nullptr ? &stored->dm : nullptr);
    EXPECT_EQ(result.built, 1);
    return std::move(result.devmode);
}

Devmode DevmodeTest::Defaults() {
    return Build(nullptr, nullptr);
}

Devmode DevmodeTest::Copy(const DriverDevmode& devmode) {
    return std::make_unique<DriverDevmode>(devmode);
}

} // namespace devmodetest
