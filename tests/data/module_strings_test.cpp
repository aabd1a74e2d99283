// The data module's string table: the name of every row the tables hold, and the texts the
// interface module reads by id.
#include <windows.h>

#include <gtest/gtest.h>

#include "loadedmodule.h"
#include "modules.h"
#include "tz455dat.h"
#include "tzwide.h"

#include <vector>

namespace {

// Reads texts from the loaded module by string id. RowNames walks a table through its exported
// functions and passes the id found in each row to Text, so a test can compare a whole table's
// names at once.
class DataModuleStrings : public tztest::LoadedDataModule {
protected:
    // Room for the longest text, the about lines.
    static constexpr int kTextCapacity = 256;

    tztest::WString Text(DWORD id) {
        WCHAR text[kTextCapacity] = {};
        // LoadStringW returns the length without the terminator and 0 for a missing id, so a
        // missing string becomes an empty text and fails the caller's comparison. A text that
        // doesn't fit is cut to 255 characters.
        const int length = LoadStringW(module_, id, text, kTextCapacity);
        return tztest::WString(text, length > 0 ? length : 0);
    }

    // The names of a table's rows in order, by the name id of each row.
    template <class Record>
    std::vector<tztest::WString> RowNames(const char* query, const char* enumerate,
                                          DWORD (*nameId)(const Record&)) {
        // Both functions are looked up by name at run time. The compiler can't compare the types
        // written here with the header, so a changed signature must be changed here as well.
        const auto count = Resolve<INT(WINAPI*)()>(query);
        const auto row = Resolve<INT(WINAPI*)(LONG, Record*)>(enumerate);
        std::vector<tztest::WString> names;
        // Stops before a call through a null pointer. The empty list then fails the caller's
        // comparison too.
        if (count == nullptr || row == nullptr) {
            ADD_FAILURE() << query << " or " << enumerate << " not found";
            return names;
        }
        // Rows count from 1 up to and including the count.
        for (LONG n = 1; n <= count(); ++n) {
            // Zeroed, so a row that fails to fill the record gives id 0 and not a leftover value.
            // The failed expectation doesn't end the loop.
            Record record{};
            EXPECT_EQ(row(n, &record), 1) << enumerate << " row " << n;
            names.push_back(Text(nameId(record)));
        }
        return names;
    }
};

using Names = std::vector<tztest::WString>;

// The lists follow row order, and comparing whole vectors also checks the row counts. Records
// differ in where the string id sits: some have a separate nameId, while others use their id for
// both purposes.
TEST_F(DataModuleStrings, EveryTableRowHasItsName) {
    EXPECT_EQ(RowNames<QltModeRec>("xRtlQltModeQuery", "xRtlQltModeEnum",
                                   [](const QltModeRec& r) { return r.nameId; }),
              (Names{TZW("360dpi"), TZW("720x360dpi"), TZW("360x720dpi"), TZW("Diagonal720"),
                     TZW("720dpi"), TZW("1440x720dpi"), TZW("720x1440dpi"), TZW("Diagonal1440"),
                     TZW("1440dpi"), TZW("2880x1440dpi"), TZW("1440x2880dpi"), TZW("Diagonal2880"),
                     TZW("HS360dpi")}));
    EXPECT_EQ(RowNames<MediaRec>("xRtlMediaQuery", "xRtlMediaEnum",
                                 [](const MediaRec& r) { return r.nameId; }),
              (Names{TZW("Sheet"), TZW("Roll")}));
    EXPECT_EQ(RowNames<PtypeRec>("xRtlPtypeQuery", "xRtlPtypeEnum",
                                 [](const PtypeRec& r) { return r.id; }),
              (Names{TZW("Mono. Tracing Paper"), TZW("Color Tracing Paper"), TZW("Plain Paper"),
                     TZW("Recycled Paper"), TZW("Mat Film"), TZW("Coated Media"),
                     TZW("Heavy Coated Paper"), TZW("Glossy Media")}));
    // The numbers in these texts run top, bottom, left, right in millimetres, while the record
    // starts with bottom and holds tenths: row 5 has bottom 250 and top 50, and reads
    // "Type1(5,25,5,5 mm)".
    EXPECT_EQ(
        RowNames<MarginRec>("xRtlMarginQuery", "xRtlMarginEnum",
                            [](const MarginRec& r) { return r.id; }),
        (Names{TZW("Normal(17,3,3,3 mm)"), TZW("Type1(25,5,5,5 mm)"), TZW("Type2(17,5,5,5 mm)"),
               TZW("Normal(3,3,3,3 mm)"), TZW("Type1(5,25,5,5 mm)"), TZW("Type2(5,5,5,5 mm)"),
               TZW("Minimizes Margin(0,0,0,0 mm)")}));
    EXPECT_EQ(RowNames<PaperRec>("xRtlPaperQuery", "xRtlPaperEnum",
                                 [](const PaperRec& r) { return r.nameId; }),
              (Names{TZW("A0 (841x1189mm)"),  TZW("A1 (594x841mm)"),   TZW("A2 (420x594mm)"),
                     TZW("A3 (297x420mm)"),   TZW("A4 (210x297mm)"),   TZW("B1 (728x1030mm)"),
                     TZW("B2 (515x728mm)"),   TZW("B3 (364x515mm)"),   TZW("B4 (257x364mm)"),
                     TZW("B5 (182x257mm)"),   TZW("Arch A (9x12in)"),  TZW("Arch B (12x18in)"),
                     TZW("Arch C (18x24in)"), TZW("Arch D (24x36in)"), TZW("Arch E (36x48in)"),
                     TZW("Arch E1(30x42in)"), TZW("Arch E2(26x38in)"), TZW("Arch E3(27x39in)"),
                     TZW("User Size 1"),      TZW("User Size 2"),      TZW("User Size 3"),
                     TZW("User Size 4"),      TZW("User Size 5"),      TZW("By Application")}));
    // The first two recipes share one text, so a recipe can't be told by its name, only by its id.
    EXPECT_EQ(
        RowNames<CCRmRec>("xRtlCCRmQuery", "xRtlCCRmEnum", [](const CCRmRec& r) { return r.id; }),
        (Names{TZW("TZ-455C Standard"), TZW("TZ-455C Standard"), TZW("Not Correct"),
               TZW("Presentation A"), TZW("Presentation B")}));
}

TEST_F(DataModuleStrings, TextsReadById) {
    struct Range {
        DWORD first;
        Names texts;
    };
    // Each range gives the first id and the texts at consecutive ids from there. The nine texts
    // from 2945 end at 2953 with "1440dpi", so inserting a string in the middle of a range shifts
    // the ids after it.
    const Range ranges[] = {
        {1035, {TZW("Roll")}},
        {2945,
         {TZW("90dpi"), TZW("150dpi"), TZW("180dpi"), TZW("270dpi"), TZW("300dpi"), TZW("360dpi"),
          TZW("540dpi"), TZW("720dpi"), TZW("1440dpi")}},
        {4097,
         {TZW("Lines Check"), TZW("Lines Speed-Mode"), TZW("Lines Quality-Mode"),
          TZW("Image Check"), TZW("Image Draft"), TZW("Image Speed-Mode"), TZW("Image Standard"),
          TZW("Image Standard(300)"), TZW("Image Quality-Mode"), TZW("Image Quality"),
          TZW("Image Quality(300)"), TZW("Presentation"), TZW("Photo Quality-Mode"),
          TZW("Photo Quality"), TZW("Photo Quality(300)"), TZW("Illustration"),
          TZW("Illustration")}},
    };
    for (const Range& range : ranges) {
        for (std::size_t i = 0; i < range.texts.size(); ++i) {
            const DWORD id = range.first + static_cast<DWORD>(i);
            EXPECT_EQ(Text(id), range.texts[i]) << "string " << id;
        }
    }
}

// The version dialog shows the three lines as they are: product and Windows versions on two
// lines, the maker with a line break after it, a legal notice.
TEST_F(DataModuleStrings, AboutText) {
    const tztest::WString product = Text(3073);
    const auto newline = product.find(WCHAR('\n'));
    // Fatal, because the position is the starting point of the searches below.
    ASSERT_NE(newline, tztest::WString::npos);
    for (const WCHAR* version : {TZW("2000"), TZW("XP"), TZW("Vista")}) {
        // The search starts at the line break, so a version named on the first line alone doesn't
        // count.
        EXPECT_NE(product.find(version, newline), tztest::WString::npos);
    }
    const tztest::WString maker = Text(3074);
    // Rules out a text that is nothing but the line break, and an empty one, on which back() would
    // be undefined.
    ASSERT_GT(maker.size(), 1u);
    EXPECT_EQ(maker.back(), WCHAR('\n'));
    EXPECT_NE(Text(3075).find(WCHAR(0x00A9)), tztest::WString::npos) << "copyright sign";
}

} // namespace
