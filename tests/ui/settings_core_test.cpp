// The pages' shared operations on a context made here: the 16-bit cut of the user sizes, the
// margin records the settings call for, the resolution classes.
#include <gtest/gtest.h>

#include <tzplatform/user_control.h>

#include "sheets/settings.h"

#include <memory>

namespace tzui {
namespace {

TEST(SheetSettings, In16BitModeEachLongUserSizeIsCutWithAWarning) {
    auto context = std::make_unique<DocumentContext>();
    DriverDevmode& devmode = context->working;
    devmode.UserSizes[0] = {5000, 40000};
    devmode.UserSizes[1] = {40000, 6000};
    // Exactly at the limit: the size must stay as it is and raise no warning, which is why three
    // sizes lead to two boxes.
    devmode.UserSizes[2] = {3000, 32760};
    // The record of message boxes outlives a single test, so it is emptied before counting.
    tzuser::ClearMessageBoxes();
    ClampUserSizesFor16Bit(*context, nullptr);
    EXPECT_EQ(devmode.UserSizes[0].length, 40000u) << "only in 16-bit mode";
    // The first call ran without this flag and had to leave 40000 alone. The same data is now cut
    // to 32760, in length for the first size and in width for the second.
    devmode.PrintMode |= kTzMode16Bit;
    ClampUserSizesFor16Bit(*context, nullptr);
    EXPECT_EQ(devmode.UserSizes[0].width, 5000u);
    EXPECT_EQ(devmode.UserSizes[0].length, 32760u);
    EXPECT_EQ(devmode.UserSizes[1].width, 32760u);
    EXPECT_EQ(devmode.UserSizes[1].length, 6000u);
    EXPECT_EQ(devmode.UserSizes[2].length, 32760u);
    std::vector<tzuser::MessageBoxRecord> boxes = tzuser::MessageBoxes();
    // Stops the test if the count is wrong, so that the first element is not read from an empty
    // list.
    ASSERT_EQ(boxes.size(), 2u);
    EXPECT_EQ(boxes[0].type, UINT(MB_ICONWARNING));
}

TEST(SheetSettings, TheMarginRecordFollowsKindSourceAndMinimising) {
    struct Case {
        DWORD kind;
        SHORT source;
        DWORD minimised;
        DWORD margin;
    };
    // An unknown kind such as 9 is treated like the normal one, giving 268 for source 0x120. The
    // minimising flag outranks the kind: Type1 from 0x120 gives 269 without it and 270 with it.
    const Case cases[] = {
        {kTzMarginNormal, 0x110, 0, 266},    {kTzMarginNormal, 0x120, 0, 268},
        {kTzMarginType1, 0x110, 0, 267},     {kTzMarginType1, 0x120, 0, 269},
        {kTzMarginType2, 0x110, 0, 271},     {kTzMarginType2, 0x120, 0, 272},
        {kTzMarginMinimised, 0x110, 0, 270}, {9, 0x120, 0, 268},
        {kTzMarginType1, 0x120, 1, 270},
    };
    for (const Case& c : cases) {
        DriverDevmode devmode{};
        devmode.Margin.type = c.kind;
        devmode.dm.dmDefaultSource = c.source;
        devmode.MinimizeMargin = c.minimised;
        EXPECT_EQ(MarginFor(devmode), c.margin) << c.kind << " " << c.source;
    }
}

TEST(SheetSettings, ResolutionClassesAndTenths) {
    // The pairs take both ends of each class: 4 and 7 for 720, 8 and 11 for 1440. Indexes outside
    // these, -1 and 12 included, fall to 360.
    const std::pair<LONG, SHORT> classes[] = {{-1, 360}, {0, 360},  {3, 360},   {4, 720},
                                              {7, 720},  {8, 1440}, {11, 1440}, {12, 360}};
    for (auto [index, resolution] : classes) {
        EXPECT_EQ(ResolutionClass(index), resolution) << index;
    }
    EXPECT_EQ(Tenths(1234), Text(u"123.4"));
    EXPECT_EQ(Tenths(5), Text(u"0.5"));
    // In C++ both quotient and remainder of a negative number carry the sign, -1 and -5 here, yet
    // the text must show it once.
    EXPECT_EQ(Tenths(-15), Text(u"-1.5"));
}

} // namespace
} // namespace tzui
