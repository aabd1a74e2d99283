// The paper step: user sizes, the forms list and the chosen paper.
#include "fixture.h"

#include "modules.h"
#include "tzdataaccess/client.h"

#include <algorithm>

namespace devmodetest {
namespace {

// Index into UserSizes, counted from zero. The paper code 256 takes its size from this entry.
constexpr int kApplicationEntry = 5; // "By Application"

// Sizes are in tenths of a millimetre. A value counts by its bit in fields, so a test can fill in
// a size and leave it undeclared. dmDriverExtra stays 0, so the record brings no private part.
DEVMODEW Application(DWORD fields, short code, short width, short length) {
    DEVMODEW devmode{};
    devmode.dmSize = sizeof devmode;
    devmode.dmFields = fields;
    devmode.dmPaperSize = code;
    devmode.dmPaperWidth = width;
    devmode.dmPaperLength = length;
    return devmode;
}

struct Paper {
    short code;
    short width;
    short length;
    const char* name;
};

// Code, both sides and name are checked together because a paper found by one of them must bring
// the other three along.
void ExpectPaper(const DriverDevmode& built, const Paper& paper) {
    EXPECT_EQ(built.dm.dmPaperSize, paper.code);
    EXPECT_EQ(built.dm.dmPaperWidth, paper.width);
    EXPECT_EQ(built.dm.dmPaperLength, paper.length);
    EXPECT_EQ(TextOf(built.dm.dmFormName), Wide(paper.name));
}

// Each entry takes eight bytes, the width before the length: entry 5 has its width at 688 + 40 =
// 728 and its length at 732.
void ExpectUserSize(const DriverDevmode& built, int entry, DWORD width, DWORD length) {
    SCOPED_TRACE(entry);
    EXPECT_EQ(Get(built, {688 + 8 * static_cast<size_t>(entry), 4, false}), width);
    EXPECT_EQ(Get(built, {692 + 8 * static_cast<size_t>(entry), 4, false}), length);
}

const Paper kA1 = {258, 5940, 8410, "A1 (594x841mm)"};
const Paper kA3 = {260, 2970, 4200, "A3 (297x420mm)"};
const Paper kA4 = {261, 2100, 2970, "A4 (210x297mm)"};

class Papers : public DevmodeTest {
protected:
    // A stored DEVMODE on A1.
    static Devmode StoredOnA1() {
        DEVMODEW a1 = Application(DM_PAPERSIZE, 258, 0, 0);
        // The Result is a temporary that ends with this statement, so the record is copied out of
        // it first.
        Devmode stored = Copy(*BuildFrom(&a1, nullptr).devmode);
        // Checked here so that a broken setup shows as such, and not as a wrong fallback in the
        // tests that build on it.
        ExpectPaper(*stored, kA1);
        return stored;
    }
};

TEST_F(Papers, NothingGivenGivesA4AndTheDataModulesUserSizes) {
    const Devmode built = Defaults();
    ExpectPaper(*built, kA4);
    for (int entry = 0; entry < 6; ++entry) {
        ExpectUserSize(*built, entry, 5000, 5000);
    }
}

// The paper found supplies the size in its own orientation: 4200 x 2970 gives A3 as 2970 x 4200.
// Code 261 with the sides of A1 gives A4 with 2100 x 2970, so the declared size is dropped and not
// mixed with the code.
TEST_F(Papers, FoundByCodeSizeOrName) {
    const struct {
        const char* what;
        DEVMODEW in;
        Paper paper;
    } cases[] = {
        {"code", Application(DM_PAPERSIZE, 260, 0, 0), kA3},
        {"size", Application(DM_PAPERWIDTH | DM_PAPERLENGTH, 0, 2970, 4200), kA3},
        {"size with the sides swapped", Application(DM_PAPERWIDTH | DM_PAPERLENGTH, 0, 4200, 2970),
         kA3},
        {"unknown code, known size",
         Application(DM_PAPERSIZE | DM_PAPERWIDTH | DM_PAPERLENGTH, 999, 5940, 8410), kA1},
        {"code wins over the size",
         Application(DM_PAPERSIZE | DM_PAPERWIDTH | DM_PAPERLENGTH, 261, 5940, 8410), kA4},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const Result result = BuildFrom(&c.in, nullptr);
        EXPECT_EQ(result.built, 1);
        ExpectPaper(*result.devmode, c.paper);
    }
}

TEST_F(Papers, FoundByFormName) {
    DEVMODEW in = Application(DM_FORMNAME, 0, 0, 0);
    const Text name = Wide("A3 (297x420mm)");
    // The copy leaves out the terminator; the zeroed dmFormName supplies it after the 14
    // characters.
    std::copy(name.begin(), name.end(), in.dmFormName);
    ExpectPaper(*BuildFrom(&in, nullptr).devmode, kA3);
}

TEST_F(Papers, NothingFoundGivesTheStoredPaperElseA4) {
    const DEVMODEW unknown = Application(DM_PAPERSIZE, 999, 0, 0);
    ExpectPaper(*BuildFrom(&unknown, nullptr).devmode, kA4);
    const Devmode stored = StoredOnA1();
    ExpectPaper(*BuildFrom(&unknown, &stored->dm).devmode, kA1);
    // An input that does not count at all.
    DEVMODEW short_record = Application(DM_PAPERSIZE, 260, 0, 0);
    // 200 is less than the 220 bytes of the public part. Code 260 would give A3 if the record
    // counted, so A1 shows that the stored paper was used.
    short_record.dmSize = 200;
    ExpectPaper(*BuildFrom(&short_record, &stored->dm).devmode, kA1);
}

TEST_F(Papers, ApplicationSizeAsByApplication) {
    const DEVMODEW in =
        Application(DM_PAPERSIZE | DM_PAPERWIDTH | DM_PAPERLENGTH, 256, 6000, 12000);
    const Devmode stored = StoredOnA1();
    // The cast gives both list elements one pointer type, without which the loop's list could not
    // be deduced. A null entry means a build without a stored DEVMODE.
    for (const DriverDevmode* from : {stored.get(), static_cast<DriverDevmode*>(nullptr)}) {
        SCOPED_TRACE(from != nullptr ? "with a stored DEVMODE" : "without");
        const Result result = BuildFrom(&in, from != nullptr ? &from->dm : nullptr);
        ExpectPaper(*result.devmode, {256, 6000, 12000, "By Application"});
        ExpectUserSize(*result.devmode, kApplicationEntry, 6000, 12000);
        // With code 256 declared, the size goes to the application entry alone; "User Size 1"
        // keeps its 5000 x 5000, unlike a size given without a code.
        ExpectUserSize(*result.devmode, 0, 5000, 5000);
    }
}

TEST_F(Papers, ApplicationSizeOutsideTheLimitsGivesTheFallback) {
    const Devmode stored = StoredOnA1();
    const struct {
        const char* what;
        short width;
        short length;
    } cases[] = {
        {"too narrow", 1000, 5000},
        {"too wide", 10801, 12000},
        {"too short", 5000, 1499},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const DEVMODEW in =
            Application(DM_PAPERSIZE | DM_PAPERWIDTH | DM_PAPERLENGTH, 256, c.width, c.length);
        ExpectPaper(*BuildFrom(&in, nullptr).devmode, kA4);
        const Devmode built = Copy(*BuildFrom(&in, &stored->dm).devmode);
        ExpectPaper(*built, kA1);
        // A refused size must not linger in the private part either: after 1000 x 5000 the
        // application entry still reads 5000 x 5000.
        ExpectUserSize(*built, kApplicationEntry, 5000, 5000);
    }
}

// A size that is no standard paper becomes "By Application" and also "User Size 1".
TEST_F(Papers, UnknownSizeWithoutCode) {
    // The shorter side becomes the width, so 5000 x 3000 is stored as 3000 x 5000 in the public
    // fields and in both entries.
    const DEVMODEW in = Application(DM_PAPERWIDTH | DM_PAPERLENGTH, 0, 5000, 3000);
    const Devmode built = Copy(*BuildFrom(&in, nullptr).devmode);
    ExpectPaper(*built, {256, 3000, 5000, "By Application"});
    ExpectUserSize(*built, 0, 3000, 5000);
    ExpectUserSize(*built, kApplicationEntry, 3000, 5000);
}

// The maximum length is 32760 in 16-bit compatible mode.
TEST_F(Papers, SixteenBitModeLimitsTheLength) {
    auto input = Defaults();
    input->dm.dmPaperSize = 256;
    input->dm.dmPaperWidth = 6000;
    // One past the 16-bit limit, yet still within the 32767 that the signed 16-bit field can hold,
    // so the same input serves both builds.
    input->dm.dmPaperLength = 32761;
    const Result normal = BuildFrom(&input->dm, nullptr);
    EXPECT_EQ(normal.info.maxPaperLength, 180000);
    EXPECT_EQ(normal.devmode->dm.dmPaperLength, 32761);

    // Bit 0x2000 turns the default 0x242 into 0x2242, which is still a valid PrintMode; were it
    // not, the mode would fall back and the limit would not change.
    input->PrintMode |= 0x2000;
    const Result compatible = BuildFrom(&input->dm, nullptr);
    EXPECT_EQ(compatible.info.maxPaperLength, 32760);
    ExpectPaper(*compatible.devmode, kA4);
}

// Each entry is judged by itself. Entry 0 takes the input's 3000 x 3000, and entry 1 the input's
// 5000 x 5000 over the stored 4000 x 6000. Entry 3 has a side of 1499, below the minimum, and
// falls back to the stored 5000 x 5000.
TEST_F(Papers, IncomingUserSizesWithinTheLimitsReplaceTheOthers) {
    const Devmode stored = Defaults();
    stored->UserSizes[1] = {4000, 6000};
    stored->UserSizes[2] = {20000, 6000}; // damaged: the data module's size instead
    auto input = Defaults();
    input->dm.dmPaperSize = 355; // "User Size 2"
    input->UserSizes[0] = {3000, 3000};
    input->UserSizes[3] = {1499, 3000};
    const Devmode built = Build(input.get(), stored.get());
    ExpectUserSize(*built, 0, 3000, 3000);
    ExpectUserSize(*built, 1, 5000, 5000);
    ExpectUserSize(*built, 2, 5000, 5000);
    ExpectUserSize(*built, 3, 5000, 5000);
    ExpectPaper(*built, {355, 5000, 5000, "User Size 2"});

    // Zero lies below the limits, so entry 1 now comes from the stored record. The chosen paper
    // 355 refers to that entry and must follow it to 4000 x 6000.
    input->UserSizes[1] = {0, 0};
    const Devmode from_stored = Build(input.get(), stored.get());
    ExpectUserSize(*from_stored, 1, 4000, 6000);
    ExpectPaper(*from_stored, {355, 4000, 6000, "User Size 2"});
}

// The forms list stays with the caller, built with the chosen sizes.
TEST_F(Papers, FormsListHoldsTheUserSizes) {
    const DEVMODEW in =
        Application(DM_PAPERSIZE | DM_PAPERWIDTH | DM_PAPERLENGTH, 256, 6000, 12000);
    auto out = std::make_unique<DriverDevmode>();
    PrinterInfoRec info = Info();
    tzaccess::FormsList forms{};
    ASSERT_EQ(tzaccess::BuildDevmodeFrom(out.get(), &in, nullptr, nullptr, &info, &forms), 1);
    // An assertion rather than an expectation, because forms[23] below may be read only if the
    // list has 24 entries.
    ASSERT_EQ(forms.count, 24u);
    EXPECT_EQ(forms.valid, 1u);
    EXPECT_EQ(forms.forms[23].paperCode, 256);
    EXPECT_EQ(forms.forms[23].width, 6000);
    EXPECT_EQ(forms.forms[23].length, 12000);
    tzaccess::FreeForms(&forms);
}

// A result of 0 does not mean an untouched output: the header, PrintMode and user sizes are
// written all the same.
TEST_F(Papers, WithoutFormsListTheBuildFails) {
    auto out = std::make_unique<DriverDevmode>();
    PrinterInfoRec info = Info();
    EXPECT_EQ(tzaccess::BuildDevmodeFrom(out.get(), nullptr, nullptr, nullptr, &info, nullptr), 0);
    // Everything else is filled.
    EXPECT_EQ(out->dm.dmSize, 220);
    EXPECT_EQ(out->PrintMode, 0x242u);
    ExpectUserSize(*out, 0, 5000, 5000);
}

} // namespace
// A test build of the data module whose papers ask in turn for no source and sources 1 to 3
// through bits 8 and 9 of their placement: the chosen paper's bits replace the source.
TEST_F(Papers, APlacementThatAsksForASourceReplacesIt) {
    // The path must be set before Load. An ASSERT inside the lambda leaves the lambda alone, which
    // also has to return void for it to compile.
    const auto use = [](const char* module) {
        ASSERT_EQ(tzaccess::SetPath(nullptr, tztest::ModulePath(module).c_str()), 1);
        ASSERT_EQ(tzaccess::Load(), 1);
    };
    // Read while the usual data module is still loaded, as the value expected for paper 257, which
    // asks for no source. The others expect 272 plus the number asked for: 258 asks for 1 and
    // gives 273.
    const short roll = Defaults()->dm.dmDefaultSource;
    use("TZ455DAT_SOURCES");
    const struct {
        short paper;
        short source;
    } cases[] = {{257, roll}, {258, 273}, {259, 274}, {260, 275}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.paper);
        const DEVMODEW in = Application(DM_PAPERSIZE, c.paper, 0, 0);
        const Result built = BuildFrom(&in, nullptr);
        ASSERT_EQ(built.built, 1);
        EXPECT_EQ(built.devmode->dm.dmPaperSize, c.paper);
        EXPECT_EQ(built.devmode->dm.dmDefaultSource, c.source);
    }
    // Path and loaded module are set through free functions and not held by this test, so the
    // usual module is put back for whatever runs next.
    use("TZ455DAT");
}

} // namespace devmodetest
