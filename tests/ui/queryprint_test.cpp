// DevQueryPrintEx judging a job's DEVMODE: a valid one prints; one broken in any setting is
// refused with the message of the first check it fails.
#include "uimodule.h"

#include "tzwide.h"

#include <cstring>
#include <functional>
#include <string>

namespace {

using tzuitest::AsDriver;
using tzuitest::DevmodeBuffer;
using tzuitest::WString;

// Put into cchNeeded before each call Judge makes. If it is still there afterwards, the driver
// wrote no length, and that is what the tests expect of an accepted job.
constexpr DWORD kNoMessage = 0xFFFFFFFF;

// Holds the buffer uncut at the terminator, with the filler behind it, so a test can check where
// the terminator landed.
struct Verdict {
    BOOL accepted;
    DWORD needed;
    WString text;
};

class QueryPrintTest : public tzuitest::UiModuleTest {
protected:
    // Runs one query and returns the answer with the buffer as the driver left it. The capacity
    // goes to the driver as given while the buffer has 128 characters, so a caller must not pass
    // more than 128.
    Verdict Judge(HANDLE printer, DEVMODEW* devmode, DWORD capacity = 128) {
        WCHAR text[128];
        // Without a filler the buffer would hold indeterminate values, and a cell the driver left
        // alone could not be told from one it wrote.
        std::fill(std::begin(text), std::end(text), WCHAR('#'));
        DEVQUERYPRINT_INFO query{sizeof query, 1, printer, devmode, text, capacity, kNoMessage};
        const BOOL accepted = ui_.DevQueryPrintEx(&query);
        // Bounds only the copy into the verdict. With a capacity of 5 the text is the first 5
        // cells, terminator included.
        const size_t length = std::min<size_t>(capacity, 128);
        return {accepted, query.cchNeeded, WString(text, length)};
    }

    // The module's message as a refusal reports it in a large enough buffer.
    WString Expected(UINT id) {
        WString text = Message(id);
        // An empty text would make the prefix comparisons pass for whatever the driver wrote, so a
        // message that fails to load has to fail the test here.
        EXPECT_FALSE(text.empty()) << id;
        return text;
    }
};

// One way to spoil a job: apply changes a copy of a valid DEVMODE in place, and message is the
// string id whose text the refusal must carry.
struct Breakage {
    const char* what;
    std::function<void(DriverDevmode&)> apply;
    UINT message;
};

// Each row breaks one setting of a valid DEVMODE: one that validation would change.
const Breakage kBreakages[] = {
    {"dmSpecVersion", [](DriverDevmode& d) { d.dm.dmSpecVersion = 0x0400; }, 2560},
    {"driver version", [](DriverDevmode& d) { d.dm.dmDriverVersion = 0x0200; }, 2561},
    {"public size", [](DriverDevmode& d) { d.dm.dmSize = 156; }, 2562},
    {"private size", [](DriverDevmode& d) { d.dm.dmDriverExtra = kTzDriverExtra - 1; }, 2568},
    {"orientation", [](DriverDevmode& d) { d.dm.dmOrientation = 3; }, 2563},
    {"scale above 400", [](DriverDevmode& d) { d.dm.dmScale = 401; }, 2564},
    {"copies above the maximum", [](DriverDevmode& d) { d.dm.dmCopies = 100; }, 2565},
    {"no copies", [](DriverDevmode& d) { d.dm.dmCopies = 0; }, 2565},
    {"unknown media", [](DriverDevmode& d) { d.dm.dmDefaultSource = 0x130; }, 2572},
    {"colour", [](DriverDevmode& d) { d.dm.dmColor = 3; }, 2567},
    {"x resolution",
     [](DriverDevmode& d) {
         // The field is declared along with its broken value. The keeper "declared resolution as
         // built" sets the same flag with the value untouched and is accepted, so the refusal
         // comes from 123 and not from the flag.
         d.dm.dmFields |= DM_PRINTQUALITY;
         d.dm.dmPrintQuality = 123;
     },
     2566},
    {"y resolution",
     [](DriverDevmode& d) {
         d.dm.dmFields |= DM_YRESOLUTION;
         d.dm.dmYResolution = 123;
     },
     2571},
    {"paper of no form",
     [](DriverDevmode& d) {
         // Number, measures and name are all spoilt together, so that none of them can still lead
         // to a known paper.
         d.dm.dmPaperSize = 999;
         d.dm.dmPaperWidth = 12345; // wider than the printer takes
         d.dm.dmPaperLength = 20000;
         // sizeof counts bytes and takes in the terminator, so the new name ends properly whatever
         // longer name stood there before.
         std::memcpy(d.dm.dmFormName, TZW("No such paper"), sizeof TZW("No such paper"));
     },
     2569},
    {"ICM method", [](DriverDevmode& d) { d.dm.dmICMMethod = DMICMMETHOD_DRIVER; }, 2575},
    // Without a declared method the job's intent and media type are not taken.
    {"ICM intent",
     [](DriverDevmode& d) {
         d.dm.dmFields &= ~DM_ICMMETHOD;
         d.dm.dmICMIntent = DMICM_ABS_COLORIMETRIC;
     },
     2576},
    {"media type",
     [](DriverDevmode& d) {
         d.dm.dmFields &= ~DM_ICMMETHOD;
         d.dm.dmMediaType = 262;
     },
     2577},
    {"print mode", [](DriverDevmode& d) { d.PrintMode = 0x8242; }, 2574},
    {"gamma", [](DriverDevmode& d) { d.Gamma = 23; }, 2574},
    // The earliest failing check names the refusal.
    {"size before copies",
     [](DriverDevmode& d) {
         // Alone, this size gives 2562 and 100 copies give 2565. With both broken the answer is
         // 2562, which fixes the size check ahead of the copies check.
         d.dm.dmSize = 156;
         d.dm.dmCopies = 100;
     },
     2562},
    {"copies before paper",
     [](DriverDevmode& d) {
         d.dm.dmCopies = 100;
         d.dm.dmPaperSize = 999;
         // With measures and form name undeclared, the unknown number 999 is what remains to
         // describe the paper. The copies message must still win over a paper message.
         d.dm.dmFields &= ~(DM_PAPERLENGTH | DM_PAPERWIDTH | DM_FORMNAME);
     },
     2565},
};

// One printer serves all rows, and each row is judged on its own against the text its id loads.
TEST_F(QueryPrintTest, RefusesEachBrokenSettingWithItsMessage) {
    tztest::TestPrinter& printer = Printer();
    const DevmodeBuffer valid = Devmode(printer);
    for (const Breakage& row : kBreakages) {
        SCOPED_TRACE(row.what);
        // A fresh copy for each row, since a breakage left over from an earlier row could fail an
        // earlier check and bring up the wrong message.
        DevmodeBuffer job = valid;
        row.apply(AsDriver(job));
        const Verdict verdict = Judge(printer.handle(), &AsDriver(job).dm);
        const WString expected = Expected(row.message);
        EXPECT_FALSE(verdict.accepted);
        // The length reported counts the terminator: a message of 40 characters needs 41.
        EXPECT_EQ(verdict.needed, expected.size() + 1);
        // One character more than the message is compared, which proves the terminator stands
        // directly behind it.
        EXPECT_EQ(verdict.text.substr(0, expected.size() + 1), expected + WCHAR(0));
    }
}

// Counterpart of Breakage for jobs that must pass, hence without a message id.
struct Keeper {
    const char* what;
    std::function<void(DriverDevmode&)> apply;
};

// Settings validation keeps as they are.
const Keeper kKeepers[] = {
    {"as built", [](DriverDevmode&) {}},
    {"landscape", [](DriverDevmode& d) { d.dm.dmOrientation = DMORIENT_LANDSCAPE; }},
    {"scale 400", [](DriverDevmode& d) { d.dm.dmScale = 400; }},
    {"maximum copies", [](DriverDevmode& d) { d.dm.dmCopies = 99; }},
    {"monochrome", [](DriverDevmode& d) { d.dm.dmColor = DMCOLOR_MONOCHROME; }},
    {"driver minor version", [](DriverDevmode& d) { d.dm.dmDriverVersion = 0x03FF; }},
    {"declared resolution as built", [](DriverDevmode& d) { d.dm.dmFields |= DM_PRINTQUALITY; }},
    {"undeclared broken copies",
     [](DriverDevmode& d) {
         // 100 copies are refused with 2565 in the table of breakages. With DM_COPIES cleared the
         // same value must not count.
         d.dm.dmFields &= ~DM_COPIES;
         d.dm.dmCopies = 100;
     }},
    {"paper by size only",
     [](DriverDevmode& d) {
         // The number 999 and the form name are undeclared here, so the paper rests on the width
         // and length the valid DEVMODE came with.
         d.dm.dmFields &= ~(DM_PAPERSIZE | DM_FORMNAME);
         d.dm.dmPaperSize = 999;
     }},
};

// Several rows sit right beside a refused one and so mark the limit: scale 400 against 401, 99
// copies against 100. The driver version 0x03FF passes where 0x0200 is refused, so a differing low
// byte is tolerated.
TEST_F(QueryPrintTest, AcceptsWhatValidationKeeps) {
    tztest::TestPrinter& printer = Printer();
    const DevmodeBuffer valid = Devmode(printer);
    for (const Keeper& row : kKeepers) {
        SCOPED_TRACE(row.what);
        DevmodeBuffer job = valid;
        row.apply(AsDriver(job));
        const Verdict verdict = Judge(printer.handle(), &AsDriver(job).dm);
        // If a job is refused by mistake, the first characters of the message are printed. Filler
        // signs there mean that the driver wrote no text.
        EXPECT_TRUE(verdict.accepted) << tztest::Narrow(verdict.text.substr(0, 8));
        EXPECT_EQ(verdict.needed, kNoMessage);
    }
}

// A null DEVMODE breaks no setting, so the job is accepted rather than refused.
TEST_F(QueryPrintTest, AcceptsAJobWithoutDevmode) {
    tztest::TestPrinter& printer = Printer();
    EXPECT_TRUE(Judge(printer.handle(), nullptr).accepted);
}

// Nothing past the public part is read: the DEVMODE ends there.
TEST_F(QueryPrintTest, RefusesAPublicPartAloneBeforeAnyTableIsConsulted) {
    tztest::TestPrinter& printer = Printer();
    DevmodeBuffer valid = Devmode(printer);
    // The copy ends exactly after the public part, so a driver reading private fields would run
    // past the vector's storage.
    DevmodeBuffer job(valid.begin(), valid.begin() + kTzPublicSize);
    // The header has to agree with the shortened buffer; the size copied from the valid job would
    // promise private data that is no longer there. The refusal is then the private size message,
    // 2568.
    reinterpret_cast<DEVMODEW*>(job.data())->dmDriverExtra = 0;
    const Verdict verdict = Judge(printer.handle(), reinterpret_cast<DEVMODEW*>(job.data()));
    EXPECT_FALSE(verdict.accepted);
    EXPECT_EQ(verdict.text.substr(0, Expected(2568).size()), Expected(2568));
}

// The job is built for a working printer and stays the same for both modules, so the refusal with
// 2570 is due to the printer it is judged for and not to its settings.
TEST_F(QueryPrintTest, RefusesEveryJobWhenTheDataModuleCannotServeIt) {
    tztest::TestPrinter& good = Printer();
    DevmodeBuffer job = Devmode(good);
    const WString expected = Expected(2570);
    for (const char* module : {"TZ455DAT_V400", "TZ455DAT_NOINFO"}) {
        SCOPED_TRACE(module);
        const Verdict verdict = Judge(Printer(module).handle(), &AsDriver(job).dm);
        EXPECT_FALSE(verdict.accepted);
        EXPECT_EQ(verdict.text.substr(0, expected.size()), expected);
    }
}

// Judges one broken job with growing buffers. The length needed must stay the full one whatever
// the capacity, so that a caller can allocate and ask again.
TEST_F(QueryPrintTest, CutsTheMessageToTheBufferAndTerminatesIt) {
    tztest::TestPrinter& printer = Printer();
    DevmodeBuffer job = Devmode(printer);
    AsDriver(job).dm.dmCopies = 100;
    const WString message = Expected(2565);
    struct Case {
        DWORD capacity;
        size_t kept; // characters of the message before the terminator
    };
    // One cell is always spent on the terminator: capacity 1 leaves an empty text, 5 keeps 4
    // characters, a capacity equal to the message loses its last character, and one more holds it
    // whole. The last case fits Judge's buffer for messages of up to 127 characters.
    const Case cases[] = {{1, 0},
                          {5, 4},
                          {static_cast<DWORD>(message.size()), message.size() - 1},
                          {static_cast<DWORD>(message.size() + 1), message.size()}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.capacity);
        const Verdict verdict = Judge(printer.handle(), &AsDriver(job).dm, c.capacity);
        EXPECT_FALSE(verdict.accepted);
        EXPECT_EQ(verdict.needed, message.size() + 1);
        EXPECT_EQ(verdict.text.substr(0, c.kept + 1), message.substr(0, c.kept) + WCHAR(0));
    }
    // No buffer to write to: only the length needed is told.
    WCHAR untouched[4] = {'#', '#', '#', '#'};
    // The pointer is valid but the capacity is 0, so nothing may be written through it. cchNeeded
    // starts at 0 here, so the length found afterwards must come from the call.
    DEVQUERYPRINT_INFO query{sizeof query, 1, printer.handle(), &AsDriver(job).dm, untouched, 0, 0};
    EXPECT_FALSE(ui_.DevQueryPrintEx(&query));
    EXPECT_EQ(query.cchNeeded, message.size() + 1);
    EXPECT_EQ(untouched[0], WCHAR('#'));
    // The reverse case: a capacity is stated but there is no buffer, so the driver must look at
    // the pointer as well as at the count.
    query.pszErrorStr = nullptr;
    query.cchErrorStr = 16;
    EXPECT_FALSE(ui_.DevQueryPrintEx(&query));
    EXPECT_EQ(query.cchNeeded, message.size() + 1);
}

} // namespace
