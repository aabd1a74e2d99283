// A media type's list of registered settings: the name look-up, storing, removing and moving
// records at the list's limits.
#include <gtest/gtest.h>

#include "sheets/registered.h"

#include <cstring>
#include <memory>
#include <string>

namespace tzui {
namespace {

using Name = std::basic_string<WCHAR>;

// Widens character by character, which suits the plain ASCII names used here. Letters beyond ASCII
// are set by number in the tests instead.
Name W(const char* text) {
    return Name(text, text + std::char_traits<char>::length(text));
}

// Index of the one media type whose list the tests fill. It selects both the records and their
// count.
constexpr int kMedia = 2;

// A list of one factory colour record "Lines" and user records named as given, colour unless
// the name ends in "~g" (grayscale).
std::unique_ptr<DriverDevmode> ListOf(std::initializer_list<const char*> users) {
    auto devmode = std::make_unique<DriverDevmode>();
    RegSetting factory{};
    factory.factoryNumber = 1;
    factory.colourMode = kTzSettingColour;
    EXPECT_TRUE(StoreSetting(*devmode, kMedia, 0, factory, W("Lines").c_str()));
    // StoreSetting resets the factory number, as the test of stored user records shows with 7
    // becoming 0. The record therefore becomes a factory one only by writing the number into its
    // slot afterwards.
    devmode->RegisteredSettings[kMedia][0].factoryNumber = 1;
    for (const char* user : users) {
        Name name = W(user);
        RegSetting record{};
        record.colourMode = kTzSettingColour;
        // The mark is cut off before storing, so "Draft" and "Draft~g" end up as two records of
        // the same name that differ in colour mode. A name of just "~g" is too short to count as
        // marked.
        if (name.size() > 2 && name.substr(name.size() - 2) == W("~g")) {
            name.resize(name.size() - 2);
            record.colourMode = kTzSettingMono;
            record.grayscale = 1;
        }
        // The current count is the first free position, so storing there appends.
        EXPECT_TRUE(
            StoreSetting(*devmode, kMedia, devmode->SettingCounts[kMedia], record, name.c_str()));
    }
    return devmode;
}

// Joins the names in list order with a comma after each, the last included: a list of Lines, a and
// b reads "Lines,a,b,".
Name Names(const DriverDevmode& devmode) {
    Name names;
    for (int n = 0; n < devmode.SettingCounts[kMedia]; ++n) {
        names += devmode.RegisteredSettings[kMedia][n].name;
        names += L',';
    }
    return names;
}

TEST(RegisteredList, NamesMatchWithoutRegardToTheCaseOfLettersAndByColourMode) {
    auto devmode = ListOf({"Draft", "Draft~g", "Umlaut"});
    RegSetting colour{};
    colour.colourMode = kTzSettingColour;
    RegSetting gray{};
    gray.grayscale = 1;
    // Neither colour nor grayscale, so it must match neither of the two Draft records.
    RegSetting mono{};
    struct Case {
        const char* name;
        const RegSetting* setting;
        int found;
    };
    const Case cases[] = {
        {"draft", &colour, 1},   {"DRAFT", &gray, 2},  {"Draft", &mono, -1},
        {"lines", &colour, 0},   {"Lines", &gray, -1}, {"Draf", &colour, -1},
        {"Drafts", &colour, -1}, {"", &colour, -1},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(FindSetting(*devmode, kMedia, W(c.name).c_str(), *c.setting), c.found) << c.name;
    }
    // Only A to Z fold: another letter's case counts.
    Name upper = W("Umlaut");
    // 0xDC and 0xFC are the capital and small U with diaeresis. They lie 0x20 apart just like A
    // and a, so folding by that distance alone would wrongly make them equal.
    upper[0] = 0xDC;
    Name lower = upper;
    lower[0] = 0xFC;
    EXPECT_EQ(FindSetting(*devmode, kMedia, upper.c_str(), colour), -1);
    // With the same capital in the stored name the look-up succeeds at 3, which shows that the
    // letter itself is no obstacle and only its case is.
    devmode->RegisteredSettings[kMedia][3].name[0] = 0xDC;
    EXPECT_EQ(FindSetting(*devmode, kMedia, upper.c_str(), colour), 3);
    EXPECT_EQ(FindSetting(*devmode, kMedia, lower.c_str(), colour), -1);
    // kTzMediaTypes is used as a media index outside the lists: the look-up must answer -1 even
    // for a name that exists under another media type.
    EXPECT_EQ(FindSetting(*devmode, kTzMediaTypes, W("Lines").c_str(), colour), -1);
}

TEST(RegisteredList, StoresUserRecordsWithNamesCutTo23CharactersUpToTwenty) {
    auto devmode = ListOf({});
    RegSetting record{};
    // A number other than 0 going in, so that the 0 found in the stored record proves it was
    // reset. The resolution index 8 shows that other fields are carried over.
    record.factoryNumber = 7;
    record.resolutionIndex = 8;
    const Name long_name = W("abcdefghijklmnopqrstuvwxyz");
    // The name has 26 letters, so the stored one ends with "w" and loses x, y and z.
    ASSERT_TRUE(StoreSetting(*devmode, kMedia, 1, record, long_name.c_str()));
    const RegSetting& stored = devmode->RegisteredSettings[kMedia][1];
    EXPECT_EQ(Name(stored.name), long_name.substr(0, 23));
    EXPECT_EQ(stored.factoryNumber, 0);
    EXPECT_EQ(stored.resolutionIndex, 8);
    // The same 23 characters find it again, a longer entry is cut alike.
    EXPECT_EQ(FindSetting(*devmode, kMedia, long_name.c_str(), record), 1);

    // The list holds two records at this point, so each n equals the count and appends, up to
    // position 19. The repeated name "x" is no reason for refusal.
    for (int n = 2; n < kMostSettings; ++n) {
        ASSERT_TRUE(StoreSetting(*devmode, kMedia, n, record, W("x").c_str()));
    }
    EXPECT_EQ(devmode->SettingCounts[kMedia], 20);
    // The present setting lives in the same array as the list. It is copied before the refused
    // store to prove that a record too many does not spill into it.
    const RegSetting present = devmode->RegisteredSettings[kMedia][kPresentSlot];
    EXPECT_FALSE(StoreSetting(*devmode, kMedia, 20, record, W("full").c_str()));
    EXPECT_EQ(devmode->SettingCounts[kMedia], 20);
    EXPECT_EQ(
        std::memcmp(&devmode->RegisteredSettings[kMedia][kPresentSlot], &present, sizeof present),
        0);
    // Overwriting keeps the count; a gap past the end is refused.
    EXPECT_TRUE(StoreSetting(*devmode, kMedia, 19, record, W("last").c_str()));
    EXPECT_EQ(devmode->SettingCounts[kMedia], 20);
    auto short_list = ListOf({});
    // This list has one record, so position 1 would append, while 2 would leave an unset record
    // between.
    EXPECT_FALSE(StoreSetting(*short_list, kMedia, 2, record, W("gap").c_str()));
    EXPECT_FALSE(StoreSetting(*short_list, -1, 0, record, W("none").c_str()));
}

// RemoveSetting returns the position to select next. Removing b from Lines, a, b, c gives 2,
// because c has moved up into that place; removing c at 3 also gives 2, the new last record. A
// refused removal returns the position it was given.
TEST(RegisteredList, RemovesUserRecordsButKeepsFactoryRecordsAndTheLastOne) {
    struct Case {
        std::initializer_list<const char*> users;
        int position;
        const char* left;
        int next;
    };
    const Case cases[] = {
        {{"a", "b", "c"}, 2, "Lines,a,c,", 2},
        {{"a", "b", "c"}, 3, "Lines,a,b,", 2}, // the last goes: its predecessor follows
        {{"a", "b"}, 0, "Lines,a,b,", 0},      // a factory record stays
        {{"a", "b"}, -1, "Lines,a,b,", -1},    // the present setting is no record
        {{"a", "b"}, 3, "Lines,a,b,", 3},
    };
    for (const Case& c : cases) {
        auto devmode = ListOf(c.users);
        EXPECT_EQ(RemoveSetting(*devmode, kMedia, c.position), c.next) << c.position;
        EXPECT_EQ(Names(*devmode), W(c.left)) << c.position;
    }
    // A list of one user record keeps it.
    auto single = ListOf({});
    // Turns the factory record into a user record, so that the refusal can only come from its
    // being the last one left.
    single->RegisteredSettings[kMedia][0].factoryNumber = 0;
    EXPECT_EQ(RemoveSetting(*single, kMedia, 0), 0);
    EXPECT_EQ(single->SettingCounts[kMedia], 1);
    // The freed slot is cleared.
    auto devmode = ListOf({"a", "b"});
    // Removing a moves b from slot 2 to slot 1. Without clearing, slot 2 would keep a second copy
    // of b behind the end of the list.
    RemoveSetting(*devmode, kMedia, 1);
    EXPECT_EQ(devmode->RegisteredSettings[kMedia][2].name[0], 0);
}

// MoveSetting returns where the moved record now stands. Moving b at 2 to the top puts it at 0 and
// shifts Lines and a down by one. Moves beyond either end change nothing, and positions outside
// the list, such as -1 or 4 for four records, come back unchanged.
TEST(RegisteredList, MovesARecordKeepingTheOthersInOrder) {
    struct Case {
        int position;
        SettingMove move;
        const char* order;
        int now;
    };
    const Case cases[] = {
        {2, SettingMove::Top, "b,Lines,a,c,", 0},    {0, SettingMove::Up, "Lines,a,b,c,", 0},
        {2, SettingMove::Up, "Lines,b,a,c,", 1},     {1, SettingMove::Down, "Lines,b,a,c,", 2},
        {3, SettingMove::Down, "Lines,a,b,c,", 3},   {0, SettingMove::Bottom, "a,b,c,Lines,", 3},
        {3, SettingMove::Bottom, "Lines,a,b,c,", 3}, {-1, SettingMove::Top, "Lines,a,b,c,", -1},
        {4, SettingMove::Up, "Lines,a,b,c,", 4},
    };
    for (const Case& c : cases) {
        // Built anew for each case, since the expected orders all start from Lines, a, b, c.
        auto devmode = ListOf({"a", "b", "c"});
        EXPECT_EQ(MoveSetting(*devmode, kMedia, c.position, c.move), c.now) << c.position;
        EXPECT_EQ(Names(*devmode), W(c.order)) << c.position;
    }
}

} // namespace
} // namespace tzui
