// Attaching printers of this lane's spooler: their driver's data file is a data module the
// build produced, or a variant of it made from the same sources.
#include "client_fixture.h"

#include <winspool.h>

#include "printers.h"
#include "tzwide.h"

#ifndef _WIN32
#include "tzplatform/control.h"
#endif

#include <atomic>
#include <memory>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace {

using namespace tzaccess;
using tzaccesstest::ClientTest;
using WText = std::basic_string<WCHAR>;

// Holds the printers opened through PrinterOf until TearDown, so a test can switch between several
// of their handles.
class AttachTest : public ClientTest {
protected:
    void TearDown() override {
        // The printers go first, while the client is still started; the base class then stops it
        // and frees the string module.
        printers_.clear();
        ClientTest::TearDown();
    }

    // An opened printer whose driver's data file is the named module.
    HANDLE PrinterOf(const char* module) {
        printers_.push_back(std::make_unique<tztest::TestPrinter>(module));
        // An ASSERT cannot be used in a function that returns a value, so a printer that did not
        // open is reported here and its null handle still goes to the caller.
        EXPECT_NE(printers_.back()->handle(), nullptr) << printers_.back()->error();
        return printers_.back()->handle();
    }

    // AttachAndCheck's result and last error.
    std::pair<INT, DWORD> Check(HANDLE printer, PrinterInfoRec* info) {
        // A known value goes in first, so that an error left by an earlier call cannot pass for
        // one set by AttachAndCheck.
        SetLastError(0xdeadbeef);
        const INT result = AttachAndCheck(printer, info);
        return {result, GetLastError()};
    }

    std::vector<std::unique_ptr<tztest::TestPrinter>> printers_;
};

// The match is narrower than the high byte: 0x300 and 0x30F are accepted, but 0x310 is refused
// although its high byte is 3 as well. The accepted pair differs in the low four bits alone.
TEST_F(AttachTest, AcceptsMajorVersionThreeOnly) {
    struct Case {
        const char* module;
        INT result;
        DWORD error; // the last error of a refusal
        DWORD version;
    };
    const Case cases[] = {
        {"TZ455DAT", 1, 0, 0x300},
        {"TZ455DAT_V30F", 1, 0, 0x30F},
        {"TZ455DAT_V310", 0, kErrorOtherVersion, 0x310},
        {"TZ455DAT_V400", 0, kErrorOtherVersion, 0x400},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.module);
        PrinterInfoRec info{};
        const auto [result, error] = Check(PrinterOf(c.module), &info);
        EXPECT_EQ(result, c.result);
        // The last error counts for refusals alone, so the 0 in the accepted rows is a filler.
        if (c.result == 0) {
            EXPECT_EQ(error, c.error);
        }
        // The version is expected after a refusal too, so the record has to be filled before the
        // version is judged.
        EXPECT_EQ(info.version, c.version);
    }
}

// The check is refused for want of the printer info entry, yet the module stays attached: the
// media calls still answer from it, while PrinterInfo and Resolve(0) come back empty.
TEST_F(AttachTest, MissingExportFailsOnlyItsWrapper) {
    HANDLE printer = PrinterOf("TZ455DAT_NOINFO");
    PrinterInfoRec info{};
    EXPECT_EQ(Check(printer, &info), std::make_pair(0, kErrorNoPrinterInfo));
    EXPECT_EQ(PrinterInfo(&info), 0);
    EXPECT_EQ(PrinterInfo(&info), 0) << "every time";
    EXPECT_EQ(Resolve(0), nullptr);
    EXPECT_EQ(MediaQuery(), 2);
    MediaRec media{};
    EXPECT_EQ(MediaEnum(2, &media), 1);
    EXPECT_EQ(WText(media.name), WText(TZW("Roll")));
}

TEST_F(AttachTest, PrintersOfTwoDriversInTurn) {
    HANDLE shipped = PrinterOf("TZ455DAT");
    HANDLE other = PrinterOf("TZ455DAT_V30F");
    // The second round goes from 0x30F back to 0x300, so the switch is tried in both directions.
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        PrinterInfoRec info{};
        ASSERT_EQ(Attach(shipped), 1);
        // This address is kept for comparison and not called, because the next Attach replaces the
        // module it points into.
        const FARPROC first = Resolve(0);
        ASSERT_EQ(PrinterInfo(&info), 1);
        EXPECT_EQ(info.version, 0x300u);

        ASSERT_EQ(Attach(other), 1);
        EXPECT_NE(Resolve(0), first) << "resolved again in the other module";
        ASSERT_EQ(PrinterInfo(&info), 1);
        EXPECT_EQ(info.version, 0x30Fu) << "the cached entry point was reset";
    }
}

TEST_F(AttachTest, SetPathToAnotherModuleReplacesTheLoadedOne) {
    HANDLE shipped = PrinterOf("TZ455DAT");
    ASSERT_EQ(Attach(shipped), 1);
    // Storing the path of another module drops the loaded one but loads nothing, so PrinterInfo
    // gives 0 until Load is called.
    ASSERT_EQ(SetPath(nullptr, tztest::ModulePath("TZ455DAT_V30F").c_str()), 1);
    PrinterInfoRec info{};
    EXPECT_EQ(PrinterInfo(&info), 0) << "the old module is gone";
    ASSERT_EQ(Load(), 1);
    ASSERT_EQ(PrinterInfo(&info), 1);
    EXPECT_EQ(info.version, 0x30Fu);
}

TEST_F(AttachTest, FailedLoadLeavesNoPath) {
    auto lost = std::make_unique<tztest::TestPrinter>("TZ455DAT_V400");
    ASSERT_TRUE(lost->LoseDataFile());
    PrinterInfoRec info{};
    // The named module has version 0x400, but the error is not kErrorOtherVersion: the attach
    // fails before there is a version to judge.
    EXPECT_EQ(Check(lost->handle(), &info), std::make_pair(0, kErrorNotAttached));
    EXPECT_EQ(Load(), 0) << "the path went with the failed load";
    lost.reset();

    ASSERT_EQ(Attach(PrinterOf("TZ455DAT")), 1) << "the next attach reads the driver again";
    EXPECT_EQ(MediaQuery(), 2);
}

#ifndef _WIN32
// The client's allocations (the stored path, the driver record) failed one at a time: the call
// fails, nothing leaks, and what the client held before stays usable.
TEST_F(AttachTest, FailedAllocationsKeepWhatWasThere) {
    HANDLE shipped = PrinterOf("TZ455DAT");
    ASSERT_EQ(Attach(shipped), 1);

    TzControlFailAllocation(1);
    EXPECT_EQ(SetPath(nullptr, tztest::ModulePath("TZ455DAT_V30F").c_str()), 0);
    TzControlResetAllocationFailures();
    EXPECT_EQ(MediaQuery(), 2) << "the loaded module stays after a failed SetPath";

    HANDLE other = PrinterOf("TZ455DAT_V30F");
    // Counted with the shipped module attached and both printers open. A failed attach must come
    // back to exactly this number, so a block freed by mistake shows as well as a leaked one.
    const SIZE_T blocks = TzControlLiveBlocks();
    DWORD nth = 1;
    // Each round fails a later allocation, until nth lies past the last one Attach makes and the
    // attach succeeds. With two allocations, rounds 1 and 2 fail and the loop leaves at 3.
    for (;; ++nth) {
        SCOPED_TRACE(nth);
        TzControlFailAllocation(nth);
        const INT attached = Attach(other);
        TzControlResetAllocationFailures();
        if (attached == 1) {
            break;
        }
        EXPECT_EQ(TzControlLiveBlocks(), blocks) << "nothing leaks";
        // This also restores the state in which blocks was counted, so the next round starts from
        // the same place.
        ASSERT_EQ(Attach(shipped), 1) << "the client attaches again after the failure";
        EXPECT_EQ(MediaQuery(), 2);
    }
    EXPECT_GE(nth, 3u) << "the driver record and the path were both failed";
    PrinterInfoRec info{};
    ASSERT_EQ(PrinterInfo(&info), 1);
    EXPECT_EQ(info.version, 0x30Fu);
}
#endif

TEST_F(AttachTest, UnreadablePrintersFail) {
    EXPECT_EQ(Attach(nullptr), 0);
    PrinterInfoRec info{};
    EXPECT_EQ(Check(nullptr, &info), std::make_pair(0, kErrorNotAttached));

    auto printer = std::make_unique<tztest::TestPrinter>("TZ455DAT");
    ASSERT_NE(printer->handle(), nullptr) << printer->error();
    ASSERT_EQ(Attach(printer->handle()), 1);
    // The value is copied out because reset destroys the printer. The attach that succeeded a
    // moment ago must not let the dead handle through.
    const HANDLE closed = printer->handle();
    printer.reset();
    EXPECT_EQ(Check(closed, &info), std::make_pair(0, kErrorNotAttached))
        << "a printer that is gone";
}

TEST_F(AttachTest, CallsNeverMeetAnUnloadedModule) {
    // Wrappers on other threads while the data module is swapped under them: each call sees
    // one module or the other, fully loaded.
    HANDLE shipped = PrinterOf("TZ455DAT");
    HANDLE other = PrinterOf("TZ455DAT_V30F");
    ASSERT_EQ(Attach(shipped), 1);
    std::atomic<bool> done{false};
    std::atomic<int> failures{0};
    std::vector<std::thread> callers;
    for (int t = 0; t < 4; ++t) {
        callers.emplace_back([&] {
            while (!done.load()) {
                PrinterInfoRec info{};
                MediaRec media{};
                // Both versions are right, since a call may land before or after a swap. The two
                // calls may also be answered by different modules, so their results are not
                // compared with each other.
                if (PrinterInfo(&info) != 1 || (info.version != 0x300 && info.version != 0x30F) ||
                    MediaEnum(2, &media) != 1 || media.name[0] != u'R') {
                    ++failures;
                }
            }
        });
    }
    // Even swaps attach the other printer and odd ones the shipped one. As the shipped one is
    // attached beforehand, each of the 200 attaches changes the module.
    for (int swap = 0; swap < 200; ++swap) {
        ASSERT_EQ(Attach(swap % 2 == 0 ? other : shipped), 1);
    }
    // The callers loop until they see this flag, so it must be set before the joins or they would
    // never return.
    done = true;
    for (std::thread& caller : callers) {
        caller.join();
    }
    EXPECT_EQ(failures.load(), 0);
}

} // namespace
