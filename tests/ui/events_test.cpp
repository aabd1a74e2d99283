// Printer events: a new printer gets its band memory budget; nothing else is touched.
#include "uimodule.h"

#include "tzwide.h"

#include <optional>

namespace {

using tzuitest::WString;

// Drives DrvPrinterEvent by printer name and checks the result in the printer's own data, reading
// and writing the DWORD "TotalBMB" through the spooler by handle. The module and the tests
// therefore meet only in what the spooler stores, and a test fixes the starting state (missing or
// seeded) before it fires an event. The last two tests cover calls that must report success
// without having anything to do.
class EventsTest : public tzuitest::UiModuleTest {
protected:
    // "TotalBMB" of the printer: its value, or nothing when it is missing.
    std::optional<DWORD> Budget(tztest::TestPrinter& printer) {
        WCHAR name[] = TZW("TotalBMB");
        DWORD type = 0;
        DWORD value = 0;
        DWORD needed = 0;
        // Any error reads as missing, including ERROR_MORE_DATA for a value longer than four
        // bytes.
        if (GetPrinterDataW(printer.handle(), name, &type, reinterpret_cast<LPBYTE>(&value),
                            sizeof value, &needed) != ERROR_SUCCESS) {
            return std::nullopt;
        }
        EXPECT_EQ(type, DWORD(REG_DWORD));
        return value;
    }

    void SetBudget(tztest::TestPrinter& printer, DWORD value) {
        WCHAR name[] = TZW("TotalBMB");
        ASSERT_EQ(SetPrinterDataW(printer.handle(), name, REG_DWORD,
                                  reinterpret_cast<LPBYTE>(&value), sizeof value),
                  DWORD(ERROR_SUCCESS));
    }

    BOOL Event(tztest::TestPrinter& printer, INT event) {
        WString name = printer.name();
        return ui_.DrvPrinterEvent(name.data(), event, 0, 0);
    }
};

TEST_F(EventsTest, InitialisationCreatesTheBudgetWhenItIsMissing) {
    tztest::TestPrinter& printer = Printer();
    ASSERT_FALSE(Budget(printer).has_value());
    EXPECT_TRUE(Event(printer, PRINTER_EVENT_INITIALIZE));
    EXPECT_EQ(Budget(printer), std::optional<DWORD>(20));
}

TEST_F(EventsTest, InitialisationKeepsABudgetThatIsThere) {
    tztest::TestPrinter& printer = Printer();
    // Zero counts as a budget that is there, so the module must ask whether the value exists and
    // not whether it is non-zero.
    for (DWORD value : {64u, 0u}) {
        SetBudget(printer, value);
        EXPECT_TRUE(Event(printer, PRINTER_EVENT_INITIALIZE));
        EXPECT_EQ(Budget(printer), std::optional<DWORD>(value));
    }
}

TEST_F(EventsTest, OtherEventsTouchNothing) {
    tztest::TestPrinter& printer = Printer();
    // All rounds share one printer, so a value created by one event would also fail the rounds
    // after it.
    for (INT event : {PRINTER_EVENT_ADD_CONNECTION, PRINTER_EVENT_DELETE_CONNECTION,
                      PRINTER_EVENT_DELETE, PRINTER_EVENT_CACHE_REFRESH, 99}) {
        SCOPED_TRACE(event);
        EXPECT_TRUE(Event(printer, event));
        EXPECT_FALSE(Budget(printer).has_value());
    }
}

TEST_F(EventsTest, AnUnknownPrinterIsNoFailure) {
    WCHAR name[] = TZW("No such printer");
    EXPECT_TRUE(ui_.DrvPrinterEvent(name, PRINTER_EVENT_INITIALIZE, 0, 0));
}

TEST_F(EventsTest, NoColourProfileIsOffered) {
    // Arbitrary start values, so that any write to either output shows.
    ULONG size = 123;
    ULONG flags = 456;
    EXPECT_TRUE(ui_.DrvQueryColorProfile(nullptr, nullptr, 1, nullptr, &size, &flags));
    EXPECT_EQ(size, 123u);
    EXPECT_EQ(flags, 456u);
}

} // namespace
