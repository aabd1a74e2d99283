// Query, Enum and Search, one implementation for every table. A table is described by a
// traits struct: its rows, the record it fills, the key of a row and the default key.
#pragma once

#include <windows.h>

#include "devicetables.h"
#include "tz455dat.h"

#include <algorithm>
#include <cstddef>
#include <iterator>

namespace tz455dat {

// Gives the zero-based index of the first match, or -1. With duplicate keys the later rows can be
// reached only by row number.
template <class Table>
constexpr int FindRow(typename Table::Key key) {
    for (std::size_t i = 0; i < std::size(Table::kRows); ++i) {
        if (Table::Matches(Table::kRows[i], key)) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

template <class Table>
constexpr INT QueryRows() {
    return static_cast<INT>(std::size(Table::kRows));
}

// Declared ahead because EnumRow and SearchRow call each other.
template <class Table>
INT SearchRow(typename Table::Key key, typename Table::Record* record);

// Callers count rows from 1, which leaves negative numbers free to mean the default row. That case
// goes through SearchRow, which comes back here with a positive row, so the recursion ends after
// one round.
template <class Table>
INT EnumRow(LONG row, typename Table::Record* record) {
    if (record == nullptr) {
        return 0;
    }
    if (row < 0) {
        return SearchRow<Table>(Table::kDefaultKey, record);
    }
    // The row equal to the count is the last valid one: in a table of five, 5 fills from kRows[4],
    // while 0 and 6 are refused. The record is left untouched then.
    if (row == 0 || row > QueryRows<Table>()) {
        return 0;
    }
    Table::Fill(Table::kRows[row - 1], *record);
    return 1;
}

template <class Table>
INT SearchRow(typename Table::Key key, typename Table::Record* record) {
    if (record == nullptr) {
        return 0;
    }
    const int found = FindRow<Table>(key);
    // FindRow counts from 0 and EnumRow from 1, so index 0 becomes row 1. Adding one also keeps
    // the row positive, which EnumRow needs in order not to search again.
    return found < 0 ? 0 : EnumRow<Table>(found + 1, record);
}

// The key of a table's default row must be unique, so that the first row with it is also the
// only one, and must exist.
template <class Table>
constexpr bool HasUniqueDefault() {
    const auto matches = [](const auto& row) { return Table::Matches(row, Table::kDefaultKey); };
    // Uses the table's own Matches, so the check applies the same comparison as a search at run
    // time.
    return std::count_if(std::begin(Table::kRows), std::end(Table::kRows), matches) == 1;
}

struct QualityModes {
    using Row = QualityModeRow;
    using Record = QltModeRec;
    using Key = LONG;
    // A reference to the array rather than a pointer, so that std::size and std::begin still know
    // its length.
    static constexpr auto& kRows = kQualityModes;
    static constexpr Key kDefaultKey = kDefaultResolutionIndex;
    static constexpr WORD kDpi = 360;
    static constexpr bool Matches(const Row& row, Key key) { return row.resolutionIndex == key; }
    static void Fill(const Row& row, Record& record) {
        // Clearing leaves the name empty; the client fills it afterwards from the string that
        // nameId selects.
        record = {};
        record.resolutionIndex = row.resolutionIndex;
        record.nameId = row.nameId;
        // Each dpi entry gets the same 360, whatever the row's resolution index.
        std::fill(std::begin(record.dpi), std::end(record.dpi), kDpi);
    }
};

struct Media {
    using Row = MediaRow;
    using Record = MediaRec;
    using Key = WORD;
    static constexpr auto& kRows = kMedia;
    static constexpr Key kDefaultKey = kDefaultMediaCode;
    // The mask is taken off the key only. A row whose code had one of the ignored bits set could
    // therefore never be found by a search.
    static constexpr bool Matches(const Row& row, Key key) {
        return row.code == (key & ~kMediaSearchIgnored);
    }
    // Looks at the class bits of the code alone, so codes that differ only in other bits get the
    // same answer.
    static constexpr bool IsPlaced(WORD code) {
        const WORD mediaClass = code & kMediaClassMask;
        return std::find(std::begin(kPlacedMediaClasses), std::end(kPlacedMediaClasses),
                         mediaClass) != std::end(kPlacedMediaClasses);
    }
    static void Fill(const Row& row, Record& record) {
        record = {};
        record.code = row.code;
        record.nameId = row.nameId;
        record.maxWidth = row.maxWidth;
        // For roll media the common roll limit replaces the length in the row, so changing
        // maxLength in such a row has no effect.
        record.maxLength = (row.code & kRollMediaBits) != 0 ? kRollMaxLength : row.maxLength;
        // Other media keep zero minimum sizes and placements from the clearing above.
        if (IsPlaced(row.code)) {
            record.minWidth = kMediaMinWidth;
            record.minLength = kMediaMinLength;
            record.placementUpright = kTzPlaceUpright;
            record.placementTurned = kTzPlaceTurned;
        }
        record.extra = row.extra;
    }
};

struct PaperTypes {
    using Row = PaperTypeRow;
    using Record = PtypeRec;
    using Key = DWORD;
    static constexpr auto& kRows = kPaperTypes;
    static constexpr Key kDefaultKey = kDefaultPaperType;
    static constexpr bool Matches(const Row& row, Key key) { return row.id == key; }
    static void Fill(const Row& row, Record& record) {
        // The id doubles as the string id of the name, which the client looks up; a new row needs
        // a matching string in the data module.
        record = {};
        record.id = row.id;
    }
};

struct Margins {
    using Row = MarginRow;
    using Record = MarginRec;
    using Key = DWORD;
    static constexpr auto& kRows = kMargins;
    static constexpr Key kDefaultKey = kDefaultMargin;
    static constexpr bool Matches(const Row& row, Key key) { return row.id == key; }
    static void Fill(const Row& row, Record& record) {
        record = {};
        record.mediaMask = row.mediaMask;
        record.id = row.id;
        record.bottom = row.bottom;
        record.top = row.top;
        record.left = row.left;
        record.right = row.right;
        record.type = row.type;
    }
};

// The paper record is written field by field and not cleared first: the placement code stays
// as the caller left it for rows without a known placement.
struct Papers {
    using Row = PaperRow;
    using Record = PaperRec;
    using Key = DWORD;
    static constexpr auto& kRows = kPapers;
    static constexpr Key kDefaultKey = kDefaultPaperName;
    static constexpr bool Matches(const Row& row, Key key) { return row.nameId == key; }
    static void Fill(const Row& row, Record& record) {
        if (row.flags == kPaperFlagUpright) {
            record.placement = kTzPlaceUpright;
        } else if (row.flags == kPaperFlagTurned) {
            record.placement = kTzPlaceTurned;
        }
        if constexpr (kPlacementSources) {
            constexpr int kSourceShift = 8;
            // The row must be an element of kRows itself, not a copy, because its index comes from
            // its address. The remainder is taken before the shift: index 6 gives 6 % 4 = 2, so
            // 0x200 is added. For a row with neither flag it is combined with the placement the
            // caller passed in.
            record.placement |= static_cast<WORD>((&row - std::begin(kRows)) % 4 << kSourceShift);
        }
        // The name id is also the search key, so two papers sharing a name string could not be
        // told apart by key.
        record.nameId = row.nameId;
        record.width = row.width;
        record.length = row.length;
        // The table has no margins for papers; zeros are written because the record was not
        // cleared.
        std::fill(std::begin(record.margins), std::end(record.margins), WORD{0});
        record.kind = row.kind;
        record.paperCode = row.code;
    }
};

struct Recipes {
    using Row = RecipeRow;
    using Record = CCRmRec;
    using Key = DWORD;
    static constexpr auto& kRows = kRecipes;
    static constexpr Key kDefaultKey = kDefaultRecipe;
    static constexpr bool Matches(const Row& row, Key key) { return row.id == key; }
    static void Fill(const Row& row, Record& record) {
        record = {};
        record.id = row.id;
        record.correction = row.correction;
        record.isDefault = row.isDefault;
    }
};

// These checks let a negative row rely on finding its default, so EnumRow then fails only for a
// null record. For Media they also prove that the default code has none of the ignored bits.
static_assert(HasUniqueDefault<QualityModes>());
static_assert(HasUniqueDefault<Media>());
static_assert(HasUniqueDefault<PaperTypes>());
static_assert(HasUniqueDefault<Margins>());
static_assert(HasUniqueDefault<Papers>());
static_assert(HasUniqueDefault<Recipes>());

} // namespace tz455dat
