// The device tables through the table functions: the Query/Enum/Search rules on every table,
// and the rows as the plotter's tables list them.
#include <windows.h>

#include <gtest/gtest.h>

#include "modules.h"
#include "tz455dat.h"
#include "tzwide.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <functional>
#include <optional>
#include <vector>

namespace {

// Records are filled with this byte before a call, so a field that the function should set but
// doesn't, or a write after a failure, can be seen.
constexpr BYTE kSentinel = 0xA5;

template <class Record>
Record Sentinel() {
    Record record;
    // Works on raw bytes, padding included, so the record types must stay trivially copyable.
    std::memset(&record, kSentinel, sizeof record);
    return record;
}

template <class Record>
bool IsSentinel(const Record& record) {
    const Record untouched = Sentinel<Record>();
    return std::memcmp(&record, &untouched, sizeof record) == 0;
}

// What the Enum and Search rules need of one table, whatever its record type: each call
// gives the key of the record it filled, or nothing when it failed (and then the record must
// be untouched).
struct TableCase {
    const char* name;
    INT count;
    std::function<INT()> query;
    std::function<std::optional<DWORD>(LONG row)> enumRow;
    std::function<INT(LONG row)> enumNull;
    std::function<std::optional<DWORD>(DWORD key)> search; // empty: the table has no Search
    std::function<INT(DWORD key)> searchNull;
    // The keys of the first and last row, not the smallest and largest: the margins end with 270
    // although 271 and 272 are also in the table.
    DWORD firstKey;
    DWORD lastKey;
    // The key of the row that a negative row number gives.
    DWORD defaultKey;
    DWORD unknownKey;
};

template <class Record, class Key>
TableCase MakeCase(const char* name, INT count, INT(WINAPI* query)(),
                   INT(WINAPI* enumRow)(LONG, Record*), INT(WINAPI* search)(Key, Record*),
                   DWORD (*keyOf)(const Record&), DWORD firstKey, DWORD lastKey, DWORD defaultKey,
                   DWORD unknownKey) {
    // Shared by Enum and Search so that both are held to the same rule: 0 means failure with the
    // record untouched, and success is exactly 1.
    const auto filled = [keyOf](INT result, const Record& record) -> std::optional<DWORD> {
        if (result == 0) {
            EXPECT_TRUE(IsSentinel(record)) << "a failed call wrote into the record";
            return std::nullopt;
        }
        EXPECT_EQ(result, 1);
        return keyOf(record);
    };
    // The values go by position: the four empty ones are enumRow, enumNull, search and searchNull.
    // A new field in TableCase must be given its place here too.
    TableCase c{name, count, query, {}, {}, {}, {}, firstKey, lastKey, defaultKey, unknownKey};
    // Captures the function pointer and the helper by value, because the case is used long after
    // this function has returned.
    c.enumRow = [enumRow, filled](LONG row) {
        Record record = Sentinel<Record>();
        return filled(enumRow(row, &record), record);
    };
    c.enumNull = [enumRow](LONG row) { return enumRow(row, nullptr); };
    // Without a search function both members stay empty, and the search tests skip the table.
    if (search != nullptr) {
        c.search = [search, filled](DWORD key) {
            Record record = Sentinel<Record>();
            // The key type differs between tables (LONG, WORD or DWORD), so the common DWORD key
            // is converted back to what the function takes.
            return filled(search(static_cast<Key>(key), &record), record);
        };
        c.searchNull = [search](DWORD key) { return search(static_cast<Key>(key), nullptr); };
    }
    return c;
}

// The last four numbers are the first, last, default and unknown key. The quality modes have 13
// rows with keys 0 to 12, default 4, and 13 as the first value outside.
std::vector<TableCase> AllTables() {
    return {
        MakeCase<QltModeRec, LONG>(
            "quality modes", 13, xRtlQltModeQuery, xRtlQltModeEnum, xRtlQltModeSearch,
            [](const QltModeRec& r) { return static_cast<DWORD>(r.resolutionIndex); }, 0, 12, 4,
            13),
        // The media table's default is the roll, the DEVMODE's default source.
        MakeCase<MediaRec, WORD>(
            "media", 2, xRtlMediaQuery, xRtlMediaEnum, xRtlMediaSearch,
            [](const MediaRec& r) { return DWORD{r.code}; }, 0x110, 0x120, 0x120, 0x130),
        MakeCase<PtypeRec, DWORD>(
            "paper types", 8, xRtlPtypeQuery, xRtlPtypeEnum, xRtlPtypeSearch,
            [](const PtypeRec& r) { return r.id; }, 1281, 1288, 1286, 1289),
        MakeCase<MarginRec, DWORD>(
            "margins", 7, xRtlMarginQuery, xRtlMarginEnum, xRtlMarginSearch,
            [](const MarginRec& r) { return r.id; }, 266, 270, 268, 273),
        MakeCase<PaperRec, DWORD>(
            "papers", 24, xRtlPaperQuery, xRtlPaperEnum, nullptr,
            [](const PaperRec& r) { return r.nameId; }, 522, 552, 526, 0),
        MakeCase<CCRmRec, DWORD>(
            "recipes", 5, xRtlCCRmQuery, xRtlCCRmEnum, xRtlCCRmSearch,
            [](const CCRmRec& r) { return r.id; }, 3594, 3598, 3595, 3599),
    };
}

// Row numbers start at 1. A negative number asks for the default row, while 0 and numbers past the
// end fail; the extreme values check that no index calculation overflows into a valid row. A null
// record gives 0 even for a row that exists.
TEST(Tables, EnumRules) {
    for (const TableCase& table : AllTables()) {
        SCOPED_TRACE(table.name);
        EXPECT_EQ(table.query(), table.count);
        EXPECT_EQ(table.enumRow(1), table.firstKey);
        EXPECT_EQ(table.enumRow(table.count), table.lastKey);
        EXPECT_EQ(table.enumRow(-1), table.defaultKey);
        EXPECT_EQ(table.enumRow(INT32_MIN), table.defaultKey);
        EXPECT_EQ(table.enumRow(0), std::nullopt);
        EXPECT_EQ(table.enumRow(table.count + 1), std::nullopt);
        EXPECT_EQ(table.enumRow(INT32_MAX), std::nullopt);
        EXPECT_EQ(table.enumNull(1), 0);
        EXPECT_EQ(table.enumNull(-1), 0);
    }
}

TEST(Tables, SearchRules) {
    for (const TableCase& table : AllTables()) {
        if (!table.search) {
            continue;
        }
        SCOPED_TRACE(table.name);
        EXPECT_EQ(table.search(table.firstKey), table.firstKey);
        EXPECT_EQ(table.search(table.lastKey), table.lastKey);
        EXPECT_EQ(table.search(table.defaultKey), table.defaultKey);
        EXPECT_EQ(table.search(table.unknownKey), std::nullopt);
        EXPECT_EQ(table.searchNull(table.firstKey), 0);
    }
}

// Reads each row and searches for the key it gave, so the two functions must agree on the whole
// table and not just on the keys listed in the cases.
TEST(Tables, EveryRowFoundByItsKey) {
    for (const TableCase& table : AllTables()) {
        if (!table.search) {
            continue;
        }
        SCOPED_TRACE(table.name);
        for (LONG row = 1; row <= table.count; ++row) {
            const std::optional<DWORD> key = table.enumRow(row);
            // Fatal, because the key is dereferenced on the next line.
            ASSERT_TRUE(key.has_value()) << "row " << row;
            EXPECT_EQ(table.search(*key), key) << "row " << row;
        }
    }
}

TEST(PrinterInfo, Model) {
    PrinterInfoRec info = Sentinel<PrinterInfoRec>();
    ASSERT_EQ(xRtlPrinterInfo(&info), 1);
    EXPECT_EQ(info.version, 0x300u);
    EXPECT_EQ(tztest::WString(info.modelName), tztest::WString(TZW("TZ-455Pro")));
    // The name has 9 characters and its terminator at index 9. The string comparison stops there,
    // so the loop checks the rest of the field from 10 on.
    for (int i = 10; i < kTzNameLength; ++i) {
        EXPECT_EQ(info.modelName[i], 0) << "model name not zero-filled at " << i;
    }
    EXPECT_EQ(info.capabilities, 0xC4000000u);
    EXPECT_EQ(info.maxCopies, 99);
    EXPECT_EQ(info.reserved0, 0);
    EXPECT_EQ(info.maxPaperWidth, 10800);
    EXPECT_EQ(info.maxPaperLength, 180000);
    EXPECT_EQ(info.minPaperWidth, 1500);
    EXPECT_EQ(info.minPaperLength, 1500);
    // The string ids of the texts for the version dialog.
    EXPECT_EQ(info.aboutTextIds[0], 3073u);
    EXPECT_EQ(info.aboutTextIds[1], 3074u);
    EXPECT_EQ(info.aboutTextIds[2], 3075u);
    EXPECT_EQ(xRtlPrinterInfo(nullptr), 0);
}

struct ResolutionCase {
    const char* name;
    INT(WINAPI* enumerate)(WORD*, INT);
    std::vector<WORD> entries;
};

// The list is copied whole or not at all. A null buffer or capacity 0 asks for the count, and a
// capacity that is negative or too small gives 0.
TEST(Resolutions, CapacityRules) {
    const ResolutionCase cases[] = {
        {"drawing", xRtlGdiDPIEnum, {90, 150, 180, 270, 300, 360, 540, 720, 1440}},
        {"device", xRtlDevDPIEnum, {360, 720, 1440}},
    };
    constexpr WORD kUntouched = 0xBEEF;
    for (const ResolutionCase& c : cases) {
        SCOPED_TRACE(c.name);
        const INT count = static_cast<INT>(c.entries.size());
        // Two entries more than the list, to show that a larger capacity doesn't lead to writes
        // past the last resolution.
        std::vector<WORD> buffer(c.entries.size() + 2, kUntouched);
        EXPECT_EQ(c.enumerate(nullptr, 0), count);
        EXPECT_EQ(c.enumerate(nullptr, 100), count);
        EXPECT_EQ(c.enumerate(buffer.data(), 0), count);
        for (INT capacity : {count - 1, 1, -1}) {
            EXPECT_EQ(c.enumerate(buffer.data(), capacity), 0) << "capacity " << capacity;
        }
        // Checked before the successful call below, which fills the buffer.
        EXPECT_EQ(buffer, std::vector<WORD>(buffer.size(), kUntouched)) << "copied too early";
        ASSERT_EQ(c.enumerate(buffer.data(), count + 2), count);
        std::vector<WORD> expected = c.entries;
        expected.resize(buffer.size(), kUntouched);
        EXPECT_EQ(buffer, expected);
    }
}

// Index and name id follow from the row: row 5 has index 4 and name id 2821, the text "720dpi".
// The record's own name stays empty, and the dpi values are 360 in every row, whatever the name
// says.
TEST(QualityModes, Rows) {
    for (LONG row = 1; row <= 13; ++row) {
        SCOPED_TRACE(row);
        QltModeRec mode = Sentinel<QltModeRec>();
        ASSERT_EQ(xRtlQltModeEnum(row, &mode), 1);
        EXPECT_EQ(mode.resolutionIndex, row - 1);
        EXPECT_EQ(mode.nameId, static_cast<DWORD>(2816 + row));
        EXPECT_EQ(mode.name[0], 0);
        for (WORD dpi : mode.dpi) {
            EXPECT_EQ(dpi, 360);
        }
    }
    QltModeRec mode{};
    // Search looks for -1 as an ordinary key and fails, whereas Enum would return the default row.
    EXPECT_EQ(xRtlQltModeSearch(-1, &mode), 0);
}

TEST(Media, Rows) {
    struct Expected {
        LONG row;
        WORD code;
        DWORD nameId;
    };
    for (const Expected& e : {Expected{1, 0x110, 1024}, Expected{2, 0x120, 1034}}) {
        SCOPED_TRACE(e.row);
        MediaRec media = Sentinel<MediaRec>();
        ASSERT_EQ(xRtlMediaEnum(e.row, &media), 1);
        EXPECT_EQ(media.code, e.code);
        // The record started out full of sentinel bytes, so a 0 here was written by the call.
        EXPECT_EQ(media.reserved0, 0);
        EXPECT_EQ(media.nameId, e.nameId);
        EXPECT_EQ(media.name[0], 0);
        EXPECT_EQ(media.maxWidth, 10800);
        EXPECT_EQ(media.maxLength, 70000);
        EXPECT_EQ(media.minWidth, 1500);
        EXPECT_EQ(media.minLength, 1500);
        EXPECT_EQ(media.placementUpright, kTzPlaceUpright);
        EXPECT_EQ(media.placementTurned, kTzPlaceTurned);
        EXPECT_EQ(media.extra, 0u);
    }
}

TEST(Media, SearchIgnoresBit9Only) {
    struct Case {
        WORD key;
        std::optional<WORD> found;
    };
    // 0x320 without bit 0x200 is 0x120 and is found. 0x520 and 0x1120 have other extra bits, 0x020
    // lacks 0x100 and 0x121 differs in the lowest bit, so they fail.
    const Case cases[] = {
        {0x320, 0x120},        {0x310, 0x110},        {0x120, 0x120},         {0x121, std::nullopt},
        {0x020, std::nullopt}, {0x520, std::nullopt}, {0x1120, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        MediaRec media = Sentinel<MediaRec>();
        const INT result = xRtlMediaSearch(c.key, &media);
        EXPECT_EQ(result, c.found ? 1 : 0);
        if (c.found) {
            EXPECT_EQ(media.code, *c.found);
        }
    }
}

TEST(PaperTypes, RowsCarryOnlyTheirId) {
    for (LONG row = 1; row <= 8; ++row) {
        SCOPED_TRACE(row);
        PtypeRec type = Sentinel<PtypeRec>();
        ASSERT_EQ(xRtlPtypeEnum(row, &type), 1);
        // All zero except the id. The comparison covers the whole record, so a field that gets a
        // value later will fail here.
        PtypeRec expected{};
        expected.id = static_cast<DWORD>(1280 + row);
        EXPECT_EQ(std::memcmp(&type, &expected, sizeof type), 0);
    }
}

TEST(Margins, Rows) {
    struct Expected {
        LONG row;
        WORD mask;
        DWORD id;
        SHORT bottom, top, left, right;
        DWORD type;
    };
    // Ids don't follow row order: row 3 has 271 and row 4 has 268. Distances are tenths of a
    // millimetre, bottom before top, so 170 is the 17 mm in the name of row 1. The last line asks
    // for the default, which is row 4.
    const Expected rows[] = {
        {1, 0x10, 266, 30, 170, 30, 30, 1}, {2, 0x10, 267, 50, 250, 50, 50, 2},
        {3, 0x10, 271, 50, 170, 50, 50, 3}, {4, 0x60, 268, 30, 30, 30, 30, 1},
        {5, 0x60, 269, 250, 50, 50, 50, 2}, {6, 0x60, 272, 50, 50, 50, 50, 3},
        {7, 0xFF, 270, 0, 0, 0, 0, 4},      {-1, 0x60, 268, 30, 30, 30, 30, 1},
    };
    for (const Expected& e : rows) {
        SCOPED_TRACE(e.row);
        MarginRec margin = Sentinel<MarginRec>();
        ASSERT_EQ(xRtlMarginEnum(e.row, &margin), 1);
        EXPECT_EQ(margin.mediaMask, e.mask);
        EXPECT_EQ(margin.reserved0, 0);
        EXPECT_EQ(margin.id, e.id);
        EXPECT_EQ(margin.name[0], 0);
        EXPECT_EQ(margin.bottom, e.bottom);
        EXPECT_EQ(margin.top, e.top);
        EXPECT_EQ(margin.left, e.left);
        EXPECT_EQ(margin.right, e.right);
        EXPECT_EQ(margin.type, e.type);
    }
}

// Sheets allow the first three margin sets and the minimised one, rolls the last four.
TEST(Margins, AllowedPerMedia) {
    struct Case {
        WORD media;
        std::vector<DWORD> allowed;
    };
    const Case cases[] = {{0x110, {266, 267, 271, 270}}, {0x120, {268, 269, 272, 270}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.media);
        std::vector<DWORD> allowed;
        for (LONG row = 1; row <= xRtlMarginQuery(); ++row) {
            MarginRec margin{};
            ASSERT_EQ(xRtlMarginEnum(row, &margin), 1);
            // One shared bit is enough. Sheet 0x110 meets mask 0x10 but not 0x60, roll 0x120 meets
            // 0x60 in bit 0x20, and 0xFF meets both. Bit 0x100 is in none of the masks, so it
            // never decides.
            if ((margin.mediaMask & c.media) != 0) {
                allowed.push_back(margin.id);
            }
        }
        EXPECT_EQ(allowed, c.allowed);
    }
}

TEST(Papers, Rows) {
    struct Expected {
        LONG row;
        DWORD nameId;
        LONG width, length;
        DWORD kind;
        WORD code;
    };
    // Sizes are tenths of a millimetre, inch formats too: Arch A is 9x12 in, or 228.6 x 304.8 mm,
    // stored as 2286 and 3048. Name ids jump from 539 in row 18 to 547 in row 19, so they can't be
    // computed from the row number.
    const Expected rows[] = {
        {1, 522, 8410, 11890, 2, 257},          {5, 526, 2100, 2970, 2, 261},
        {6, 527, 7280, 10300, 4, 270},          {10, 531, 1820, 2570, 4, 274},
        {11, 532, 2286, 3048, 64, 318},         {18, 539, 6858, 9906, 64, 325},
        {19, 547, 5000, 5000, 0x80000000, 354}, {23, 551, 5000, 5000, 0x80000000, 358},
        {24, 552, 5000, 5000, 0x80000000, 256}, {-1, 526, 2100, 2970, 2, 261},
    };
    for (const Expected& e : rows) {
        SCOPED_TRACE(e.row);
        PaperRec paper = Sentinel<PaperRec>();
        ASSERT_EQ(xRtlPaperEnum(e.row, &paper), 1);
        EXPECT_EQ(paper.placement, kTzPlaceUpright);
        EXPECT_EQ(paper.nameId, e.nameId);
        EXPECT_EQ(paper.width, e.width);
        EXPECT_EQ(paper.length, e.length);
        for (WORD margin : paper.margins) {
            EXPECT_EQ(margin, 0);
        }
        EXPECT_EQ(paper.kind, e.kind);
        EXPECT_EQ(paper.paperCode, e.code);
    }
}

TEST(Papers, CodesAreUniqueAndAboveTheSystemsSizes) {
    std::vector<WORD> codes;
    for (LONG row = 1; row <= xRtlPaperQuery(); ++row) {
        PaperRec paper{};
        ASSERT_EQ(xRtlPaperEnum(row, &paper), 1);
        // Windows leaves paper codes from 256 (DMPAPER_USER) upwards to drivers; a lower one could
        // be taken for a standard size.
        EXPECT_GE(paper.paperCode, 256) << "row " << row;
        // Compares with the rows read so far, so a repeated code is reported at its second row.
        EXPECT_EQ(std::count(codes.begin(), codes.end(), paper.paperCode), 0) << "row " << row;
        codes.push_back(paper.paperCode);
    }
}

TEST(Recipes, Rows) {
    struct Expected {
        LONG row;
        DWORD id;
        DWORD isDefault;
    };
    // The flag and the default row must agree: only row 2 is marked, and it is also the row that
    // -1 returns. Moving the default means changing both.
    const Expected rows[] = {{1, 3594, 0}, {2, 3595, 1}, {3, 3596, 0},
                             {4, 3597, 0}, {5, 3598, 0}, {-1, 3595, 1}};
    for (const Expected& e : rows) {
        SCOPED_TRACE(e.row);
        CCRmRec recipe = Sentinel<CCRmRec>();
        ASSERT_EQ(xRtlCCRmEnum(e.row, &recipe), 1);
        EXPECT_EQ(recipe.id, e.id);
        EXPECT_EQ(recipe.name[0], 0);
        EXPECT_EQ(recipe.correction, 1u);
        EXPECT_EQ(recipe.isDefault, e.isDefault);
    }
}

} // namespace
