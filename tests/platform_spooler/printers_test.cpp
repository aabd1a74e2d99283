/*
 * Checks opening and closing printers and the buffers in which printer and driver details come
 * back. A shared query helper makes the size call, a call one byte short and a call with the exact
 * size, and returns the filled buffer. The tests then read the structure at its start and follow
 * the pointers in it, so that buffer has to stay alive while they do. Other tests cover names,
 * closed handles, and levels and environments that are refused.
 */
#include "spooler_fixture.h"

#include <cstring>
#include <vector>

namespace {

using tzspool::Text;
using tzspooltest::SpoolerTest;

// A DEVMODE with a private part, every byte after the sizes telling its offset.
std::vector<BYTE> Devmode(WORD public_size, WORD extra) {
    std::vector<BYTE> bytes(public_size + extra);
    for (size_t i = 0; i < bytes.size(); ++i) {
        // The product wraps at 256, and since 7 is odd the values repeat only every 256 bytes, so
        // a copy shifted by less than that does not compare equal. The two size fields are written
        // over the pattern afterwards.
        bytes[i] = static_cast<BYTE>(i * 7);
    }
    auto* devmode = reinterpret_cast<DEVMODEW*>(bytes.data());
    devmode->dmSize = public_size;
    devmode->dmDriverExtra = extra;
    return bytes;
}

// The size query, then the call with exactly that size; both must agree.
template <typename Call>
std::vector<BYTE> Query(Call call) {
    DWORD needed = 0;
    SetLastError(0xdeadbeef);
    EXPECT_FALSE(call(nullptr, 0, &needed));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INSUFFICIENT_BUFFER));
    EXPECT_GT(needed, 0u);
    // One byte too few must fail with the same needed size as the null query, and the 0xAA fill
    // shows whether anything was written before the refusal.
    std::vector<BYTE> one_short(needed - 1, 0xAA);
    DWORD again = 0;
    EXPECT_FALSE(call(one_short.data(), needed - 1, &again));
    EXPECT_EQ(again, needed);
    EXPECT_EQ(one_short, std::vector<BYTE>(needed - 1, 0xAA)) << "a short buffer is left alone";
    std::vector<BYTE> buffer(needed);
    EXPECT_TRUE(call(buffer.data(), needed, &again));
    EXPECT_EQ(again, needed);
    return buffer;
}

TEST_F(SpoolerTest, OpensByNameWithoutCaseAndRefusesUnknownNames) {
    Text upper = TZW("PLOTTER ON TEST");
    HANDLE other = nullptr;
    EXPECT_TRUE(OpenPrinterW(upper.data(), &other, nullptr));
    // Opening the same printer again gives a handle of its own, which can be closed without
    // touching the fixture's.
    EXPECT_NE(other, printer_);
    EXPECT_TRUE(ClosePrinter(other));

    // One letter short of the real name, so a match on a prefix would be caught.
    Text unknown = TZW("Plotter on tes");
    // Starts as something other than null to show that a failed open clears the handle.
    other = reinterpret_cast<HANDLE>(1);
    SetLastError(0xdeadbeef);
    EXPECT_FALSE(OpenPrinterW(unknown.data(), &other, nullptr));
    EXPECT_EQ(other, nullptr);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_PRINTER_NAME));
}

TEST_F(SpoolerTest, ClosedHandleIsInvalid) {
    ASSERT_TRUE(ClosePrinter(printer_));
    // The old value is kept for the calls below, while printer_ is cleared so that TearDown does
    // not close it again.
    HANDLE closed = printer_;
    printer_ = nullptr;
    DWORD needed = 0;
    SetLastError(0xdeadbeef);
    EXPECT_FALSE(GetPrinterW(closed, 2, nullptr, 0, &needed));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_HANDLE));
    EXPECT_FALSE(ClosePrinter(closed));
    EXPECT_FALSE(ClosePrinter(nullptr));
}

TEST_F(SpoolerTest, PrinterInfoCarriesStoredDevmodeOrNone) {
    auto printer_info = [&](LPBYTE buffer, DWORD size, LPDWORD needed) {
        return GetPrinterW(printer_, 2, buffer, size, needed);
    };
    {
        SCOPED_TRACE("no stored DEVMODE");
        std::vector<BYTE> buffer = Query(printer_info);
        const auto* info = reinterpret_cast<const PRINTER_INFO_2W*>(buffer.data());
        EXPECT_EQ(Text(info->pPrinterName), name_);
        EXPECT_EQ(Text(info->pDriverName), TZW("TZ-455Pro"));
        EXPECT_EQ(info->pDevMode, nullptr);
    }
    // 220 public and 22964 private bytes make 23184 in total, and the comparison below covers both
    // parts.
    const std::vector<BYTE> devmode = Devmode(220, 22964);
    ASSERT_TRUE(
        tzspool::SetStoredDevmode(name_, reinterpret_cast<const DEVMODEW*>(devmode.data())));
    {
        SCOPED_TRACE("stored DEVMODE");
        std::vector<BYTE> buffer = Query(printer_info);
        const auto* info = reinterpret_cast<const PRINTER_INFO_2W*>(buffer.data());
        ASSERT_NE(info->pDevMode, nullptr);
        const auto* at = reinterpret_cast<const BYTE*>(info->pDevMode);
        ASSERT_GE(at, buffer.data());
        // The whole block must lie inside the caller's buffer; this is asserted before the
        // comparison reads that many bytes from it.
        ASSERT_LE(at + devmode.size(), buffer.data() + buffer.size());
        EXPECT_EQ(reinterpret_cast<uintptr_t>(at) % 4, 0u);
        EXPECT_EQ(std::vector<BYTE>(at, at + devmode.size()), devmode);
    }
    // A null pointer removes the stored DEVMODE, and the printer reports none again.
    ASSERT_TRUE(tzspool::SetStoredDevmode(name_, nullptr));
    EXPECT_EQ(reinterpret_cast<const PRINTER_INFO_2W*>(Query(printer_info).data())->pDevMode,
              nullptr);
}

TEST_F(SpoolerTest, DriverInfoLevelsTwoAndThree) {
    std::vector<BYTE> two = Query([&](LPBYTE buffer, DWORD size, LPDWORD needed) {
        return GetPrinterDriverW(printer_, nullptr, 2, buffer, size, needed);
    });
    const auto* info2 = reinterpret_cast<const DRIVER_INFO_2W*>(two.data());
    EXPECT_EQ(info2->cVersion, 3u);
    EXPECT_EQ(Text(info2->pName), TZW("TZ-455Pro"));
    EXPECT_EQ(Text(info2->pDriverPath), TZW("/drivers/TZ455GFX.so"));
    EXPECT_EQ(Text(info2->pDataFile), TZW("/drivers/TZ455DAT.so"));
    EXPECT_EQ(Text(info2->pConfigFile), TZW("/drivers/TZ455UI.so"));

    std::vector<BYTE> three = Query([&](LPBYTE buffer, DWORD size, LPDWORD needed) {
        return GetPrinterDriverW(printer_, nullptr, 3, buffer, size, needed);
    });
    const auto* info3 = reinterpret_cast<const DRIVER_INFO_3W*>(three.data());
    EXPECT_EQ(Text(info3->pDataFile), TZW("/drivers/TZ455DAT.so"));
    EXPECT_EQ(Text(info3->pHelpFile), TZW("/drivers/TZ455.chm"));

    // The printer is added again under the same name with no help file and opened through a new
    // handle, so the query reads the changed driver files.
    tzspool::DriverFiles without_help = tzspooltest::TestDriver();
    without_help.help.clear();
    ASSERT_TRUE(tzspool::AddPrinter(name_, without_help));
    HANDLE reopened = nullptr;
    ASSERT_TRUE(OpenPrinterW(name_.data(), &reopened, nullptr));
    std::vector<BYTE> none = Query([&](LPBYTE buffer, DWORD size, LPDWORD needed) {
        return GetPrinterDriverW(reopened, nullptr, 3, buffer, size, needed);
    });
    // An empty path comes back as a null pointer, not as a pointer to an empty string.
    EXPECT_EQ(reinterpret_cast<const DRIVER_INFO_3W*>(none.data())->pHelpFile, nullptr);
    ClosePrinter(reopened);
}

TEST_F(SpoolerTest, RefusesOtherLevelsAndEnvironments) {
    Text foreign = TZW("Windows 4.0");
    // A printer_level of 0 selects the driver call; otherwise the printer call is made and
    // driver_level and environment go unused.
    struct Case {
        const char* what;
        DWORD printer_level;
        DWORD driver_level;
        LPWSTR environment;
        DWORD error;
    };
    const Case cases[] = {
        {"printer level 1", 1, 0, nullptr, ERROR_INVALID_LEVEL},
        {"printer level 3", 3, 0, nullptr, ERROR_INVALID_LEVEL},
        {"driver level 1", 0, 1, nullptr, ERROR_INVALID_LEVEL},
        {"driver level 4", 0, 4, nullptr, ERROR_INVALID_LEVEL},
        {"another environment", 0, 2, foreign.data(), ERROR_UNKNOWN_PRINTER_DRIVER},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The accepted call at the end succeeds with a buffer of this size.
        BYTE buffer[1024];
        DWORD needed = 0;
        SetLastError(0xdeadbeef);
        const BOOL result =
            c.printer_level != 0
                ? GetPrinterW(printer_, c.printer_level, buffer, sizeof buffer, &needed)
                : GetPrinterDriverW(printer_, c.environment, c.driver_level, buffer, sizeof buffer,
                                    &needed);
        EXPECT_FALSE(result);
        EXPECT_EQ(GetLastError(), c.error);
    }
    // The environment name is matched without regard to case, as printer names are.
    Text own = TZW("windows nt X86");
    BYTE buffer[1024];
    DWORD needed = 0;
    EXPECT_TRUE(GetPrinterDriverW(printer_, own.data(), 2, buffer, sizeof buffer, &needed));
}

} // namespace
