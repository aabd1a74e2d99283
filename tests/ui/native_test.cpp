// What only the native platform can arrange: failing memory, a printer's stored DEVMODE set
// by hand, and a count of the memory blocks left behind.
#include "uimodule.h"

#include "tzplatform/control.h"
#include "tzplatform/spooler_control.h"

#include <functional>

namespace {

using tzuitest::AsDriver;
using tzuitest::DevmodeBuffer;
using tzuitest::WString;

// Calls the interface module's entry points under conditions set from outside: a ceiling on the
// size of a memory block, a counter of live blocks, and a DEVMODE stored for the printer. The
// fixture wraps the two entries that take a filled structure, the sheet without UI and the print
// query, and lifts the ceiling after each test. Where a failed call must leave its output alone,
// the buffer is filled with a byte pattern first and compared as a whole afterwards.
constexpr BYTE kUntouched = 0xCD;

class NativeTest : public tzuitest::UiModuleTest {
protected:
    void TearDown() override {
        // Lifted before the base class cleans up, so that its work does not run under the limit.
        // TearDown also runs after a failed assertion, so the limit cannot leak into the next
        // test.
        TzControlResetAllocationFailures();
        UiModuleTest::TearDown();
    }

    // The null sheet info selects the path without UI, which finds its header in the second
    // argument. DM_COPY asks for the result in out, which must have room for kTzDevmodeSize bytes,
    // since cbOut is passed as 0.
    LONG NoUi(tztest::TestPrinter& printer, BYTE* out) {
        WString name = printer.name();
        DOCUMENTPROPERTYHEADER header{sizeof header,
                                      0,
                                      printer.handle(),
                                      name.data(),
                                      nullptr,
                                      reinterpret_cast<PDEVMODEW>(out),
                                      0,
                                      DM_COPY};
        return ui_.DrvDocumentPropertySheets(nullptr, reinterpret_cast<LPARAM>(&header));
    }

    // The message a refusal of the job reports.
    WString Refusal(tztest::TestPrinter& printer, DEVMODEW* job) {
        // The 80 in the query counts characters, not bytes. The zeroed text makes a refusal
        // without a message come back as an empty string.
        WCHAR text[80] = {};
        DEVQUERYPRINT_INFO query{sizeof query, 1, printer.handle(), job, text, 80, 0};
        EXPECT_FALSE(ui_.DevQueryPrintEx(&query));
        return text;
    }
};

TEST_F(NativeTest, FailsCleanlyWhenMemoryRunsOut) {
    tztest::TestPrinter& printer = Printer();
    DevmodeBuffer job = Devmode(printer);
    // The document context is the largest block; the built DEVMODE of a query the next.
    TzControlFailAllocationsAbove(sizeof(DriverDevmode) * 2);
    DevmodeBuffer out(kTzDevmodeSize, kUntouched);
    EXPECT_EQ(NoUi(printer, out.data()), -1);
    EXPECT_EQ(out, DevmodeBuffer(kTzDevmodeSize, kUntouched));
    // One byte less than a DriverDevmode, so a block of exactly that size now fails too while
    // smaller ones are still granted.
    TzControlFailAllocationsAbove(sizeof(DriverDevmode) - 1);
    EXPECT_EQ(Refusal(printer, &AsDriver(job).dm), Message(2573));
    WString name = printer.name();
    EXPECT_EQ(ui_.DrvDeviceCapabilities(printer.handle(), name.data(), DC_PAPERS, nullptr, nullptr),
              0u);
    // The size is still answered under the same limit, so this query must not depend on building a
    // DEVMODE.
    EXPECT_EQ(ui_.DrvDeviceCapabilities(printer.handle(), name.data(), DC_SIZE, nullptr, nullptr),
              DWORD(kTzPublicSize));
}

TEST_F(NativeTest, LeavesNoMemoryBehind) {
    tztest::TestPrinter& printer = Printer();
    DevmodeBuffer job = Devmode(printer);
    WString name = printer.name();
    // Buffers a call needs for itself live inside its lambda and are gone when the blocks are
    // counted; what the calls share is made before the first count.
    const std::function<void()> calls[] = {
        [&] {
            DevmodeBuffer out(kTzDevmodeSize);
            NoUi(printer, out.data());
        },
        [&] {
            DevmodeBuffer broken = job;
            // One more than the 99 copies the driver allows, so the query is refused and goes
            // through the code that produces a message.
            AsDriver(broken).dm.dmCopies = 100;
            Refusal(printer, &AsDriver(broken).dm);
        },
        [&] {
            // DC_PAPERNAMES writes a fixed slot of 64 characters for each paper, so this holds 24
            // names. A longer paper list needs a larger buffer here.
            std::vector<WCHAR> names(64 * 24);
            ui_.DrvDeviceCapabilities(printer.handle(), name.data(), DC_PAPERNAMES, names.data(),
                                      nullptr);
        },
        [&] {
            DevmodeBuffer out(kTzDevmodeSize);
            LONG needed = kTzDevmodeSize;
            ui_.DrvConvertDevMode(name.data(), nullptr, reinterpret_cast<PDEVMODEW>(out.data()),
                                  &needed, CDM_DRIVER_DEFAULT);
        },
        [&] {
            DOCUMENTPROPERTYHEADER header{
                sizeof header, 0, printer.handle(),   name.data(), nullptr,
                nullptr,       0, DM_COPY | DM_PROMPT};
            PROPSHEETUI_INFO sheet{};
            sheet.Reason = PROPSHEETUI_REASON_INIT;
            sheet.lParamInit = reinterpret_cast<LPARAM>(&header);
            ui_.DrvDocumentPropertySheets(&sheet, 0);
        },
        [&] { ui_.DrvPrinterEvent(name.data(), PRINTER_EVENT_INITIALIZE, 0, 0); },
    };
    int n = 0;
    for (const auto& call : calls) {
        SCOPED_TRACE(n++);
        // Counted anew for each call, so a leftover block is charged to the call whose index, from
        // 0, is in the trace.
        const SIZE_T before = TzControlLiveBlocks();
        call();
        EXPECT_EQ(TzControlLiveBlocks(), before);
    }
}

// No property sheet library natively unless a test loads its stand-in.
TEST_F(NativeTest, ReportsASheetThatCannotBeShown) {
    tztest::TestPrinter& printer = Printer();
    DevmodeBuffer out(kTzDevmodeSize, 0xCD);
    WString name = printer.name();
    EXPECT_LT(ui_.DrvDocumentProperties(nullptr, printer.handle(), name.data(),
                                        reinterpret_cast<PDEVMODEW>(out.data()), nullptr,
                                        DM_COPY | DM_PROMPT),
              0);
    EXPECT_EQ(ui_.DrvAdvancedDocumentProperties(nullptr, printer.handle(), name.data(),
                                                reinterpret_cast<PDEVMODEW>(out.data()), nullptr),
              0);
    EXPECT_EQ(out, DevmodeBuffer(kTzDevmodeSize, 0xCD));
    // Without an output buffer the call only asks for the size, and that needs no sheet.
    EXPECT_EQ(
        ui_.DrvAdvancedDocumentProperties(nullptr, printer.handle(), name.data(), nullptr, nullptr),
        LONG(kTzDevmodeSize));
}

// The merged DEVMODE starts from the printer's stored DEVMODE; the driver's default does not.
TEST_F(NativeTest, MergesOverTheStoredDevmodeButDefaultsWithoutIt) {
    tztest::TestPrinter& printer = Printer();
    DevmodeBuffer stored = Devmode(printer);
    // Both values differ from the portrait and single copy expected of the defaults below, so each
    // result shows which DEVMODE it came from.
    AsDriver(stored).dm.dmOrientation = DMORIENT_LANDSCAPE;
    AsDriver(stored).dm.dmCopies = 5;
    ASSERT_TRUE(tzspool::SetStoredDevmode(printer.name(), &AsDriver(stored).dm));

    // Fetched again, because the buffer above was built before the stored DEVMODE was changed.
    DevmodeBuffer merged = Devmode(printer);
    EXPECT_EQ(AsDriver(merged).dm.dmOrientation, DMORIENT_LANDSCAPE);
    EXPECT_EQ(AsDriver(merged).dm.dmCopies, 5);

    WString name = printer.name();
    DevmodeBuffer defaults(kTzDevmodeSize);
    LONG needed = kTzDevmodeSize;
    ASSERT_TRUE(ui_.DrvConvertDevMode(name.data(), nullptr,
                                      reinterpret_cast<PDEVMODEW>(defaults.data()), &needed,
                                      CDM_DRIVER_DEFAULT));
    EXPECT_EQ(AsDriver(defaults).dm.dmOrientation, DMORIENT_PORTRAIT);
    EXPECT_EQ(AsDriver(defaults).dm.dmCopies, 1);
}

} // namespace
