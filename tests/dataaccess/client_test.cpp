/*
 * Runs the client's wrappers against the built data module and compares the results with known
 * values, or with what the platform's own loader and resource calls return. LoadModule stores the
 * path and loads the module first; without it the wrappers answer zero or null. Several tests also
 * look at what a failed call leaves in the caller's buffers. Release undoes both steps of
 * LoadModule at once.
 */
#include "client_fixture.h"

#include "tzwide.h"

#include <cstring>
#include <string>

namespace {

using namespace tzaccess;
using tzaccesstest::ClientTest;
using WText = std::basic_string<WCHAR>;

// The entry points by the string ids that name them.
struct Named {
    UINT id;
    const char* name;
};
// The ids have gaps, 10 to 16 and 19 to 20, so the id is written beside each name and is not the
// index.
constexpr Named kEntries[] = {
    {0, "xRtlPrinterInfo"},  {1, "xRtlMediaQuery"},     {2, "xRtlMediaEnum"},
    {3, "xRtlMediaSearch"},  {4, "xRtlPtypeQuery"},     {5, "xRtlPtypeEnum"},
    {6, "xRtlPtypeSearch"},  {7, "xRtlMarginQuery"},    {8, "xRtlMarginEnum"},
    {9, "xRtlMarginSearch"}, {17, "xRtlPaperQuery"},    {18, "xRtlPaperEnum"},
    {21, "xRtlGdiDPIEnum"},  {22, "xRtlMPMsentence"},   {23, "xRtlQltModeQuery"},
    {24, "xRtlQltModeEnum"}, {25, "xRtlQltModeSearch"}, {26, "xRtlLookUpTblSearch"},
    {27, "xRtlCCRmQuery"},   {28, "xRtlCCRmEnum"},      {29, "xRtlCCRmSearch"},
    {30, "xRtlDevDPIEnum"},
};

TEST_F(ClientTest, ResolvesEveryEntryByItsStringName) {
    LoadModule();
    // Loading the same file again gives the handle of the module the client already holds, so the
    // addresses can be compared. The FreeLibrary at the end balances this load.
    HMODULE data = LoadLibraryW(tztest::ModulePath("TZ455DAT").c_str());
    ASSERT_NE(data, nullptr);
    for (const Named& entry : kEntries) {
        SCOPED_TRACE(entry.name);
        const FARPROC resolved = Resolve(entry.id);
        EXPECT_NE(resolved, nullptr);
        EXPECT_EQ(resolved, GetProcAddress(data, entry.name));
    }
    // These ids lie at the edges of the gaps in the table, just past its last id 30, and far
    // beyond it.
    for (UINT unnamed : {10u, 16u, 19u, 20u, 31u, 1792u}) {
        EXPECT_EQ(Resolve(unnamed), nullptr) << "id " << unnamed;
    }
    FreeLibrary(data);
}

TEST_F(ClientTest, NothingLoadedGivesZero) {
    EXPECT_EQ(Load(), 0) << "no path stored";
    EXPECT_EQ(Resolve(0), nullptr);
    EXPECT_EQ(MediaQuery(), 0);
    PrinterInfoRec info{};
    EXPECT_EQ(PrinterInfo(&info), 0);
    WCHAR text[8] = {};
    EXPECT_EQ(DataString(1035, text, 8), 0);
    // Starts at a value other than 0, so the zero checked below must have been written by the
    // failed call.
    DWORD size = 77;
    EXPECT_EQ(ColourBlock(3328, &size), nullptr);
    EXPECT_EQ(size, 0u);

    const WText missing = TZW("no-such-folder/TZ455DAT.module");
    // SetPath succeeds for a file that does not exist; the failure appears when Load tries to open
    // it.
    ASSERT_EQ(SetPath(nullptr, missing.c_str()), 1);
    EXPECT_EQ(Load(), 0);
    EXPECT_EQ(MediaQuery(), 0);
}

TEST_F(ClientTest, QueriesAndListsPassThrough) {
    LoadModule();
    EXPECT_EQ(QltModeQuery(), 13);
    EXPECT_EQ(MediaQuery(), 2);
    EXPECT_EQ(PtypeQuery(), 8);
    EXPECT_EQ(MarginQuery(), 7);
    EXPECT_EQ(PaperQuery(), 24);
    EXPECT_EQ(CCRmQuery(), 5);
    WORD dpi[9] = {};
    // A null buffer asks for the count, 9. With room for 8, one too few, the call returns 0 and
    // not a shortened count.
    EXPECT_EQ(GdiDpiEnum(nullptr, 0), 9);
    EXPECT_EQ(GdiDpiEnum(dpi, 8), 0);
    EXPECT_EQ(GdiDpiEnum(dpi, 9), 9);
    EXPECT_EQ(dpi[8], 1440);
    EXPECT_EQ(DevDpiEnum(dpi, 9), 3);
    EXPECT_EQ(dpi[0], 360);
    PrinterInfoRec info{};
    ASSERT_EQ(PrinterInfo(&info), 1);
    EXPECT_EQ(info.version, 0x300u);
    EXPECT_EQ(info.maxPaperWidth, 10800);
}

TEST_F(ClientTest, EnumAndSearchFillTheName) {
    LoadModule();
    struct Case {
        const char* what;
        INT result;
        const WCHAR* name;
        const WCHAR* expected;
    };
    QltModeRec quality[2] = {};
    MediaRec media[2] = {};
    PtypeRec ptype[2] = {};
    MarginRec margin[2] = {};
    CCRmRec recipe[2] = {};
    // The calls run while this table is being built, and the name pointers lead into the records
    // they fill. Each call has its own record, so no name is overwritten before the loop reads it.
    const Case cases[] = {
        {"quality row 1", QltModeEnum(1, &quality[0]), quality[0].name, TZW("360dpi")},
        {"quality index 4", QltModeSearch(4, &quality[1]), quality[1].name, TZW("720dpi")},
        {"media row 2", MediaEnum(2, &media[0]), media[0].name, TZW("Roll")},
        {"media 0x320", MediaSearch(0x320, &media[1]), media[1].name, TZW("Roll")},
        {"paper type default", PtypeEnum(-1, &ptype[0]), ptype[0].name, TZW("Coated Media")},
        {"paper type 1281", PtypeSearch(1281, &ptype[1]), ptype[1].name,
         TZW("Mono. Tracing Paper")},
        {"margin default", MarginEnum(-1, &margin[0]), margin[0].name, TZW("Normal(3,3,3,3 mm)")},
        {"margin 266", MarginSearch(266, &margin[1]), margin[1].name, TZW("Normal(17,3,3,3 mm)")},
        {"recipe default", CCRmEnum(-1, &recipe[0]), recipe[0].name, TZW("TZ-455C Standard")},
        {"recipe 3598", CCRmSearch(3598, &recipe[1]), recipe[1].name, TZW("Presentation B")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(c.result, 1);
        EXPECT_EQ(WText(c.name), WText(c.expected));
    }
    // The search for 0x320 returned a record coded 0x120, so it does not demand equal codes; 0x130
    // below finds nothing.
    EXPECT_EQ(media[1].code, 0x120);
    EXPECT_EQ(recipe[0].id, 3595u);

    MediaRec failed{};
    failed.name[0] = u'x';
    // Rows count from 1, so 0 is refused, whereas -1 asked for the default in the calls above.
    EXPECT_EQ(MediaEnum(0, &failed), 0);
    EXPECT_EQ(MediaSearch(0x130, &failed), 0);
    EXPECT_EQ(failed.name[0], u'x') << "a failed call fills no name";
    EXPECT_EQ(failed.name[1], 0);
}

TEST_F(ClientTest, PaperBecomesAFormRecord) {
    LoadModule();
    FormRec form;
    // The fill makes sure that the zeros checked below, such as the margins and reserved, were
    // written by PaperEnum.
    std::memset(&form, 0xEE, sizeof form);
    ASSERT_EQ(PaperEnum(-1, &form), 1);
    EXPECT_EQ(WText(form.name), WText(TZW("A4 (210x297mm)")));
    EXPECT_EQ(form.placement, 0x5811);
    EXPECT_EQ(form.width, 2100);
    EXPECT_EQ(form.length, 2970);
    EXPECT_EQ(form.marginTop, 0);
    EXPECT_EQ(form.marginRight, 0);
    EXPECT_EQ(form.kind, 2u);
    EXPECT_EQ(form.paperCode, 261);
    EXPECT_EQ(form.reserved, 0);

    // Row 24 is the last one, matching the count PaperQuery gives; row 25 below is the first past
    // the end.
    ASSERT_EQ(PaperEnum(24, &form), 1);
    EXPECT_EQ(WText(form.name), WText(TZW("By Application")));
    EXPECT_EQ(form.kind, kUserSizeKind);

    FormRec untouched = form;
    EXPECT_EQ(PaperEnum(25, &form), 0);
    EXPECT_EQ(std::memcmp(&form, &untouched, sizeof form), 0);
    EXPECT_EQ(PaperEnum(1, nullptr), 0);
}

TEST_F(ClientTest, ReadsColourBlocksAndStrings) {
    LoadModule();
    HMODULE data = LoadLibraryW(tztest::ModulePath("TZ455DAT").c_str());
    ASSERT_NE(data, nullptr);
    HRSRC found = FindResourceW(data, MAKEINTRESOURCEW(3328), MAKEINTRESOURCEW(258));
    ASSERT_NE(found, nullptr);
    DWORD size = 0;
    const void* block = ColourBlock(3328, &size);
    // Equal addresses show that ColourBlock returns the module's own memory and no copy, so the
    // block is good only while the module stays loaded.
    EXPECT_EQ(block, LockResource(LoadResource(data, found)));
    EXPECT_EQ(size, SizeofResource(data, found));
    EXPECT_GT(size, 0u);
    // Drops this test's reference alone; the client's own load keeps the module there for the
    // calls below.
    FreeLibrary(data);
    EXPECT_EQ(ColourBlock(3327, &size), nullptr);
    EXPECT_EQ(size, 0u);

    WCHAR text[16] = {};
    // The result counts the characters of "Roll" without the terminator.
    EXPECT_EQ(DataString(1035, text, 16), 4);
    EXPECT_EQ(WText(text), WText(TZW("Roll")));
    EXPECT_EQ(DataString(1035, text, 0), 0);
}

TEST_F(ClientTest, ReleaseUnloadsAndForgetsThePath) {
    LoadModule();
    ASSERT_EQ(MediaQuery(), 2);
    Release();
    EXPECT_EQ(MediaQuery(), 0);
    // The same file loaded at the start of the test, so the 0 here means that the path is gone.
    EXPECT_EQ(Load(), 0);
}

} // namespace
