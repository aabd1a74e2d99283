// The User Size dialog, opened by the Basic page's "User Size" as a user would: the ranges it
// offers, the sides limited on leaving their boxes, the sides put in order before OK, Cancel
// restoring every size, and the paper the page takes from it.
#include "sheettest.h"

#include <tzplatform/dialog_control.h>
#include <tzplatform/user_control.h>

#include <climits>
#include <functional>

namespace {

using tzuitest::AsDriver;
using tzuitest::DevmodeBuffer;
using tzuitest::WString;

enum : int {
    kMediaSize = 5012,
    kUserSizeButton = 5013,
    kShort = 13000,
    kLong = 13001,
    kShortRange = 13002,
    kLongRange = 13003,
    kSizes = 13009,
    kOk = 1,
    kCancel = 2,
};

constexpr short kUserSize1 = 354;

class UserSizeTest : public tzuitest::SheetPageTest {
protected:
    // Runs the dialog from the Basic page with the media size chosen first (-1: as the DEVMODE
    // has it), then confirms the sheet; the DEVMODE returned.
    DevmodeBuffer Open(const DevmodeBuffer& in, const WString& media_size,
                       const std::function<void(HWND)>& script) {
        DevmodeBuffer out;
        RunPage(0, in, out, [&](HWND page) {
            if (!media_size.empty()) {
                ASSERT_TRUE(tzuser::ChooseText(page, kMediaSize, media_size));
            }
            tzuser::PushModalScript(script);
            ASSERT_TRUE(tzuser::Click(page, kUserSizeButton));
        });
        return out;
    }

    static void Leave(HWND dialog, int box, const WString& text) {
        ASSERT_TRUE(tzuser::Type(dialog, box, text));
        ASSERT_TRUE(tzuser::FocusOn(dialog, kSizes));
    }
};

TEST_F(UserSizeTest, OffersTheFiveUserSizesWithinThePrintersLimits) {
    tzuser::ControlRecord sizes;
    WString short_range;
    WString long_range;
    WString shown;
    Open(Defaults(), u"User Size 3(500.0x500.0mm)", [&](HWND dialog) {
        sizes = tzuser::Control(dialog, kSizes);
        short_range = tzuser::Control(dialog, kShortRange).text;
        long_range = tzuser::Control(dialog, kLongRange).text;
        shown = tzuser::Control(dialog, kShort).text + u"x" + tzuser::Control(dialog, kLong).text;
    });
    EXPECT_EQ(short_range, u"Short Side(150.0-1080.0 mm)");
    EXPECT_EQ(long_range, u"Long Side(150.0-18000.0 mm)");
    ASSERT_EQ(sizes.items.size(), 5u);
    EXPECT_EQ(sizes.items[0].text, u"User Size 1(500.0x500.0mm)");
    EXPECT_EQ(sizes.items[4].text, u"User Size 5(500.0x500.0mm)");
    EXPECT_EQ(sizes.selection, 2);
    EXPECT_EQ(shown, u"500.0x500.0");
}

TEST_F(UserSizeTest, EachSideIsLimitedOnLeavingItsBox) {
    struct Case {
        int box;
        const char16_t* typed;
        const char16_t* shown;
        const char16_t* name; // of User Size 1 in the list after it
    };
    const Case cases[] = {
        {kShort, u"841.04", u"841.0", u"User Size 1(841.0x500.0mm)"},
        {kShort, u"420.05", u"420.1", u"User Size 1(420.1x500.0mm)"},
        {kShort, u"10", u"150.0", u"User Size 1(150.0x500.0mm)"},
        {kShort, u"5000", u"1080.0", u"User Size 1(1080.0x500.0mm)"},
        {kShort, u"wide", u"150.0", u"User Size 1(150.0x500.0mm)"},
        {kLong, u"20000", u"18000.0", u"User Size 1(500.0x18000.0mm)"},
        {kLong, u"-3", u"150.0", u"User Size 1(500.0x150.0mm)"},
    };
    for (size_t n = 0; n < std::size(cases); ++n) {
        SCOPED_TRACE(n);
        const Case& c = cases[n];
        Open(Defaults(), u"", [&](HWND dialog) {
            Leave(dialog, c.box, c.typed);
            EXPECT_EQ(tzuser::Control(dialog, c.box).text, WString(c.shown));
            EXPECT_EQ(tzuser::Control(dialog, kSizes).items[0].text, WString(c.name));
        });
    }
}

// A short side of 500.0 mm and a long side of 300.0 mm are swapped after asking; the dialog
// stays open to show them, and the next OK confirms User Size 2 as the paper.
TEST_F(UserSizeTest, OkAsksToSwapReversedSides) {
    tzuser::ClearMessageBoxes();
    WString swapped;
    DevmodeBuffer out = Open(Defaults(), u"User Size 2(500.0x500.0mm)", [&](HWND dialog) {
        Leave(dialog, kLong, u"300");
        ASSERT_TRUE(tzuser::Click(dialog, kOk));
        swapped = tzuser::Control(dialog, kShort).text + u"x" + tzuser::Control(dialog, kLong).text;
        EXPECT_TRUE(tzuser::Click(dialog, kOk));
    });
    EXPECT_EQ(swapped, u"300.0x500.0");
    std::vector<tzuser::MessageBoxRecord> boxes = tzuser::MessageBoxes();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, u"Long side must be longer than short side in user size "
                             u"setting.\nWant to change setting value?");
    EXPECT_EQ(boxes[0].caption, u"Caution");
    EXPECT_EQ(boxes[0].type, UINT(MB_ICONWARNING | MB_YESNO));
    const DriverDevmode& devmode = AsDriver(out);
    EXPECT_EQ(devmode.UserSizes[1].width, 3000u);
    EXPECT_EQ(devmode.UserSizes[1].length, 5000u);
    EXPECT_EQ(devmode.dm.dmPaperSize, kUserSize1 + 1);
    EXPECT_EQ(devmode.dm.dmPaperWidth, 3000);
    EXPECT_EQ(devmode.dm.dmPaperLength, 5000);
}

// A roll paper longer than the public 16-bit fields keeps its length in the user size.
TEST_F(UserSizeTest, APaperLongerThanThePublicFieldsKeepsItsLength) {
    DevmodeBuffer out = Open(Defaults(), u"", [](HWND dialog) {
        Leave(dialog, kLong, u"15000");
        EXPECT_TRUE(tzuser::Click(dialog, kOk));
    });
    const DriverDevmode& devmode = AsDriver(out);
    EXPECT_EQ(devmode.UserSizes[0].length, 150000u);
    EXPECT_EQ(devmode.dm.dmPaperSize, kUserSize1);
    EXPECT_EQ(devmode.dm.dmPaperWidth, 5000);
    EXPECT_EQ(devmode.dm.dmPaperLength, SHRT_MAX);
}

TEST_F(UserSizeTest, CancelRestoresEverySizeAndThePaper) {
    DevmodeBuffer in = Defaults();
    const DriverDevmode before = AsDriver(in);
    DevmodeBuffer out = Open(in, u"", [](HWND dialog) {
        Leave(dialog, kShort, u"700");
        ASSERT_TRUE(tzuser::Choose(dialog, kSizes, 3));
        Leave(dialog, kLong, u"900");
        EXPECT_EQ(tzuser::Control(dialog, kSizes).items[3].text, u"User Size 4(500.0x900.0mm)");
        EXPECT_TRUE(tzuser::Click(dialog, kCancel));
    });
    const DriverDevmode& after = AsDriver(out);
    for (int n = 0; n < kTzUserSizes; ++n) {
        EXPECT_EQ(after.UserSizes[n].width, before.UserSizes[n].width) << n;
        EXPECT_EQ(after.UserSizes[n].length, before.UserSizes[n].length) << n;
    }
    EXPECT_EQ(after.dm.dmPaperSize, before.dm.dmPaperSize);
    EXPECT_EQ(after.dm.dmPaperWidth, before.dm.dmPaperWidth);
    EXPECT_EQ(after.dm.dmPaperLength, before.dm.dmPaperLength);
}

TEST_F(UserSizeTest, SixteenBitModeOffersNoLongerPaperThanItTakes) {
    DevmodeBuffer in = Defaults();
    AsDriver(in).PrintMode |= kTzMode16Bit;
    WString long_range;
    WString longest;
    Open(in, u"", [&](HWND dialog) {
        long_range = tzuser::Control(dialog, kLongRange).text;
        Leave(dialog, kLong, u"4000");
        longest = tzuser::Control(dialog, kLong).text;
    });
    EXPECT_EQ(long_range, u"Long Side(150.0-3276.0 mm)");
    EXPECT_EQ(longest, u"3276.0");
}

} // namespace
