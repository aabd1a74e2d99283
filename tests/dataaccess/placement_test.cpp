/*
 * Checks how a form is placed on sheet or roll media: upright or turned, with which offsets and
 * printable area, and when it keeps its own placement code. PlacePage is driven from tables of
 * sizes, margins, scales and orientations, and its answer is read from both a result record and
 * the form's placement field. PlaceOnMedia is tested by itself as the choice between the media's
 * upright and turned codes. Forms, media and margin sets come from the builders in records.h, so
 * the limits are theirs: 1500 to 10800 wide and 1500 to 70000 long.
 */
#include "tzdataaccess/placement.h"

#include <gtest/gtest.h>

#include <cstring>

#include "records.h"

namespace {

using namespace tzaccess;
using namespace tzaccesstest;

struct PlaceCase {
    const char* what;
    LONG width, length;
    WORD media;
    MarginRec margin;
    INT rotate, scale, orientation;
    WORD code;
    PlacementResult expected;
};

// On the sheet both orientation and pageKind are expected to hold this value, where A4 portrait on
// roll holds plain 1.
constexpr DWORD kSheetPortrait = 0xFF000001u;

TEST(PlacePage, Cases) {
    // Printable sizes are the page less its margins: on the sheet 8410 - 170 - 30 leaves 8210,
    // starting at offset 170. Landscape swaps extents and printable sizes but not the placement
    // code. A scale of 200 can force a turn: 6000 across becomes 12000, past the 10800 limit,
    // while 8000 still fits.
    const PlaceCase cases[] = {
        {"A4 on roll, portrait",
         2100,
         2970,
         kRoll,
         Margin268(),
         0,
         100,
         1,
         0x5811,
         {1, 1, 2040, 2910, 2100, 2970, 30, 30, 2040, 2910, {0, 0, 0}}},
        {"A4 on roll, landscape",
         2100,
         2970,
         kRoll,
         Margin268(),
         0,
         100,
         2,
         0x5811,
         {2, 2, 2040, 2910, 2970, 2100, 30, 30, 2910, 2040, {0, 0, 0}}},
        {"Arch E1 preferring turned",
         7620,
         10668,
         kRoll,
         Margin268(),
         1,
         100,
         1,
         0xA812,
         {32, 2, 10608, 7560, 7620, 10668, 30, 30, 7560, 10608, {0, 0, 0}}},
        {"12000 x 80000, too large both ways",
         12000,
         80000,
         kRoll,
         Margin268(),
         0,
         100,
         1,
         0x5811,
         {1, 1, 11940, 79940, 12000, 80000, 30, 30, 11940, 79940, {0, 0, 0}}},
        {"A1 on sheet, margin set 266",
         5940,
         8410,
         kSheet,
         Margin266(),
         0,
         100,
         1,
         0x5811,
         {kSheetPortrait, kSheetPortrait, 5880, 8210, 5940, 8410, 30, 170, 5880, 8210, {0, 0, 0}}},
        // Placed turned on the enlarged copy (11940 x 7940); the page itself stays 6000 x 4000,
        // longer across than along, so it takes the upright shape nibble.
        {"6000 x 4000 at 200 %",
         6000,
         4000,
         kRoll,
         Margin268(),
         0,
         200,
         1,
         0xA811,
         {2, 2, 3940, 5940, 6000, 4000, 30, 30, 5940, 3940, {0, 0, 0}}},
        {"6000 x 4000 unscaled: upright, wider than long",
         6000,
         4000,
         kRoll,
         Margin268(),
         0,
         0,
         1,
         0x5812,
         {16, 1, 5940, 3940, 6000, 4000, 30, 30, 5940, 3940, {0, 0, 0}}},
    };
    for (const PlaceCase& c : cases) {
        SCOPED_TRACE(c.what);
        FormRec form = Form(u"paper", c.width, c.length, 300);
        const MediaRec media = Media(c.media);
        PlacementResult result;
        // Filling the result with 0xAB makes a field that PlacePage leaves unwritten fail its
        // comparison, the zero extra margins included.
        std::memset(&result, 0xAB, sizeof result);
        PlacePage(&form, &c.margin, &media, c.rotate, c.scale, c.orientation, &result);
        EXPECT_EQ(form.placement, c.code);
        EXPECT_EQ(form.width, c.width) << "the form keeps its own size";
        EXPECT_EQ(form.length, c.length);
        const PlacementResult& e = c.expected;
        EXPECT_EQ(result.orientation, e.orientation);
        EXPECT_EQ(result.pageKind, e.pageKind);
        EXPECT_EQ(result.psLength, e.psLength);
        EXPECT_EQ(result.psWidth, e.psWidth);
        EXPECT_EQ(result.extentX, e.extentX);
        EXPECT_EQ(result.extentY, e.extentY);
        EXPECT_EQ(result.offsetX, e.offsetX);
        EXPECT_EQ(result.offsetY, e.offsetY);
        EXPECT_EQ(result.printableX, e.printableX);
        EXPECT_EQ(result.printableY, e.printableY);
        for (int i = 0; i < 3; ++i) {
            EXPECT_EQ(result.extraMargins[i], e.extraMargins[i]) << "extra margin " << i;
        }
    }
}

TEST(PlacePage, FormMarginsNarrowThePrintableArea) {
    // Form margins wider than the margin set win; which side is which depends on the media.
    struct Case {
        const char* what;
        WORD media;
        LONG offset_x, offset_y, printable_x, printable_y;
        LONG extra[3];
    };
    // The wider margin counts on each side, so both media print 2100 - 50 - 60 = 1990 across and
    // 2720 along. The extras are what the form adds to the set's 30: on roll top 100, left 20,
    // right 30; on a sheet bottom 90, right 30, left 20.
    const Case cases[] = {
        {"roll", kRoll, 50, 130, 1990, 2720, {100, 20, 30}},
        {"sheet", kSheet, 50, 130, 1990, 2720, {90, 30, 20}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        FormRec form = Form(u"margins", 2100, 2970, 300);
        form.marginTop = 130;
        form.marginBottom = 120;
        form.marginLeft = 50;
        form.marginRight = 60;
        const MediaRec media = Media(c.media);
        const MarginRec margin = Margin268();
        PlacementResult result;
        PlacePage(&form, &margin, &media, kPreferUpright, 100, 1, &result);
        EXPECT_EQ(result.offsetX, c.offset_x);
        EXPECT_EQ(result.offsetY, c.offset_y);
        EXPECT_EQ(result.printableX, c.printable_x);
        EXPECT_EQ(result.printableY, c.printable_y);
        for (int i = 0; i < 3; ++i) {
            EXPECT_EQ(result.extraMargins[i], c.extra[i]) << "extra margin " << i;
        }
    }
}

// The preferred direction is taken if it fits, else the other one: 20000 x 3000 is too wide
// upright but turned lies 3000 across, giving 0xA812. When neither fits, the upright code still
// comes back if both sides reach the minimum, as 12000 x 80000 does and 1000 x 80000 doesn't.
TEST(PlaceOnMedia, Cases) {
    struct Case {
        const char* what;
        LONG width, length;
        INT rotate;
        DWORD extra;
        WORD code;
    };
    // Differs from both media codes, so getting it back proves that the form's own placement was
    // kept.
    constexpr WORD kOwn = 0x1234;
    const Case cases[] = {
        {"A4 fits upright", 2100, 2970, kPreferUpright, 0, 0x5811},
        {"A4 preferring turned", 2100, 2970, kPreferTurned, 0, 0xA812},
        {"wide paper fits turned only", 20000, 3000, kPreferUpright, 0, 0xA812},
        {"long paper fits upright only", 3000, 20000, kPreferTurned, 0, 0x5811},
        {"too large, above both minimums", 12000, 80000, kPreferUpright, 0, 0x5811},
        {"too large, too narrow", 1000, 80000, kPreferUpright, 0, kOwn},
        {"too small", 1000, 1200, kPreferTurned, 0, kOwn},
        {"minimum exactly fits", 1500, 1500, kPreferUpright, 0, 0x5811},
        {"maximum width exactly fits", 10800, 70000, kPreferUpright, 0, 0x5811},
        {"other rotate value", 2100, 2970, 2, 0, kOwn},
        {"media with an extra value", 2100, 2970, kPreferUpright, 1, kOwn},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        MediaRec media = Media(kRoll);
        media.extra = c.extra;
        FormRec form = Form(u"paper", c.width, c.length, 300);
        form.placement = kOwn;
        EXPECT_EQ(PlaceOnMedia(&media, &form, c.rotate), c.code);
    }
}

} // namespace
