// Registered settings: the factory lists, how the builder copies the lists, and applying a
// record to the DEVMODE and capturing it back.
#include "fixture.h"

#include <cstring>

namespace devmodetest {
namespace {

using tzaccess::ApplySetting;
using tzaccess::CaptureSetting;
using tzaccess::ResetSettings;

// Tests the driver's registered print settings, eight lists of 21 slots held in the DEVMODE with
// their used lengths beside them. The tests start from a freshly built default DEVMODE, change it
// or a single record, then run the builder, apply, capture or reset and compare fields or raw
// bytes. Applying writes a record into the DEVMODE and capturing reads one out, so the round trip
// checks the two against each other. Separate tables pin down the concrete values, since two
// matching mistakes would cancel out in a round trip.
const SHORT kFactoryCounts[8] = {4, 6, 12, 10, 8, 11, 6, 2};

// The data module's strings 4097 to 4113.
const char* const kFactoryNames[] = {
    "Lines Check",        "Lines Speed-Mode", "Lines Quality-Mode", "Image Check",
    "Image Draft",        "Image Speed-Mode", "Image Standard",     "Image Standard(300)",
    "Image Quality-Mode", "Image Quality",    "Image Quality(300)", "Presentation",
    "Photo Quality-Mode", "Photo Quality",    "Photo Quality(300)", "Illustration",
    "Illustration",
};

class Registered : public DevmodeTest {};

TEST_F(Registered, FactoryListsWhenNoDevmodeHasThem) {
    const Devmode built = Defaults();
    EXPECT_EQ(built->SelectedSetting, 0);
    for (int m = 0; m < 8; ++m) {
        SCOPED_TRACE(testing::Message() << "list " << m);
        EXPECT_EQ(built->SettingCounts[m], kFactoryCounts[m]);
        // All 21 slots are visited, not only the used ones: a slot at or past the list's count
        // must be zero in every byte, reserved fields included.
        for (int i = 0; i < 21; ++i) {
            SCOPED_TRACE(testing::Message() << "slot " << i);
            const RegSetting& r = built->RegisteredSettings[m][i];
            if (i >= kFactoryCounts[m]) {
                const RegSetting empty{};
                EXPECT_EQ(std::memcmp(&r, &empty, sizeof r), 0);
                continue;
            }
            // These two are asserts because the number indexes kFactoryNames on the next line: a 0
            // would read before the array and an 18 past its 17 entries.
            ASSERT_GE(r.factoryNumber, 1);
            ASSERT_LE(r.factoryNumber, 17);
            // Factory numbers start at 1, so number 1 is "Lines Check". Numbers 16 and 17 share
            // the name "Illustration", so the name alone does not identify a record.
            EXPECT_EQ(TextOf(r.name), Wide(kFactoryNames[r.factoryNumber - 1]));
            // Each list belongs to one media code, in order: list 0 has 1281 and list 7 has 1288.
            EXPECT_EQ(r.mediaCode, 1281 + m);
            // The same in every factory record.
            EXPECT_EQ(r.registeredFlag, 0u);
            EXPECT_EQ(r.dryingOn, 0);
            EXPECT_EQ(r.dryingSeconds, 120);
            EXPECT_EQ(r.lineQuality, 1);
            EXPECT_EQ(r.adjustDensity, 0u);
            EXPECT_EQ(r.gamma, 10);
            EXPECT_EQ(r.gammaOn, 1u);
            EXPECT_EQ(r.threshold, 255);
            // The bitwise OR is 0 only if each of the eight fields is 0, negative values included.
            EXPECT_EQ(r.balanceR | r.balanceG | r.balanceB | r.brightness | r.saturation |
                          r.contrast | r.monoDensity | r.effect,
                      0);
        }
    }
}

// Spot checks of records from four lists, two of them in the last used slot: slot 11 of the 12 in
// list 2 and slot 1 of the 2 in list 7. A record stored in the wrong slot shows up here as a wrong
// number in field 0.
TEST_F(Registered, FactoryRecordsCarryTheirOwnSettings) {
    const struct {
        int m;
        int i;
        SHORT fields[15]; // number, colour, gray, resolution, step, bidi, pass, management,
                          // recipe, variable dot, dither, K, C, M, Y
    } cases[] = {
        {0, 0, {2, 0, 0, 4, 7, 1, 0, 1, 0, 0, 2, 70, 0, 0, 0}},
        {2, 11, {16, 0, 1, 4, 4, 0, 1, 0, 0, 1, 1, 100, 100, 100, 100}},
        {5, 5, {12, 1, 0, 8, 7, 1, 2, 0, 1, 0, 0, 100, 100, 100, 100}},
        {5, 10, {9, 0, 0, 8, 7, 1, 2, 0, 0, 0, 1, 100, 100, 100, 100}},
        {7, 1, {17, 1, 0, 8, 4, 1, 2, 0, 0, 0, 0, 100, 100, 100, 100}},
    };
    const Devmode built = Defaults();
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "list " << c.m << " slot " << c.i);
        const RegSetting& r = built->RegisteredSettings[c.m][c.i];
        // The order must match the comment on the fields array above, because the two are compared
        // by position. A failure names only the position, for example field 3 for the resolution.
        const SHORT actual[] = {r.factoryNumber,
                                r.colourMode,
                                r.grayscale,
                                r.resolutionIndex,
                                r.dataResolutionStep,
                                r.bidirectional,
                                r.passIndex,
                                r.colourManagement,
                                r.recipe,
                                r.variableDot,
                                r.dither,
                                r.densityK,
                                r.densityC,
                                r.densityM,
                                r.densityY};
        for (size_t k = 0; k < std::size(actual); ++k) {
            EXPECT_EQ(actual[k], c.fields[k]) << "field " << k;
        }
    }
}

// The lists are copied field by field: reserved fields end up 0, names terminated.
TEST_F(Registered, CopiedFieldByField) {
    auto input = Defaults();
    // The value -1 must come through the build unchanged, unlike the default selection, which is
    // 0.
    input->SelectedSetting = -1;
    const Field adjust_density = SettingField(1, 2, 84, 4, false);
    // Each field gets its own pattern, so a value copied to the wrong place would be recognised.
    // Of these, the 2-byte fields at 58, 114 and 130 must come back as 0, while the 4-byte ones at
    // 120 and 124 must survive.
    Put(*input, SettingField(1, 2, 58, 2), 0x1111);
    Put(*input, adjust_density, 1);
    Put(*input, SettingField(1, 2, 114, 2), 0x2222);
    Put(*input, SettingField(1, 2, 120, 4), 0x33333333);
    Put(*input, SettingField(1, 2, 124, 4), 0x44444444);
    Put(*input, SettingField(1, 2, 130, 2), 0x5555);
    // Slot 20 is the last of its list and lies far past the list's 8 factory records, so this also
    // shows that the copy covers slots beyond the count.
    RegSetting& unterminated = input->RegisteredSettings[4][20];
    for (WCHAR& c : unterminated.name) {
        c = static_cast<WCHAR>('N');
    }
    RegSetting& short_name = input->RegisteredSettings[6][3];
    short_name.name[0] = static_cast<WCHAR>('A');
    short_name.name[1] = 0;
    // This character lies behind the terminator. The copy must stop at the 0 and leave the rest of
    // the name zeroed, so the Z may not reach the built DEVMODE.
    short_name.name[2] = static_cast<WCHAR>('Z');

    const Devmode built = Build(input.get(), nullptr);
    EXPECT_EQ(built->SelectedSetting, -1);
    EXPECT_EQ(Get(*built, SettingField(1, 2, 58, 2)), 0);
    EXPECT_EQ(Get(*built, SettingField(1, 2, 114, 2)), 0);
    EXPECT_EQ(Get(*built, SettingField(1, 2, 130, 2)), 0);
    EXPECT_EQ(Get(*built, SettingField(1, 2, 120, 4)), 0x33333333);
    EXPECT_EQ(Get(*built, SettingField(1, 2, 124, 4)), 0x44444444);
    EXPECT_EQ(Get(*built, adjust_density), 1) << "a user's density adjustment survives";
    // The name was filled to its end with no terminator. The build keeps 23 characters and ends
    // the name there.
    EXPECT_EQ(TextOf(built->RegisteredSettings[4][20].name), Text(23, static_cast<WCHAR>('N')));
    EXPECT_EQ(built->RegisteredSettings[6][3].name[0], static_cast<WCHAR>('A'));
    EXPECT_EQ(built->RegisteredSettings[6][3].name[2], 0);
}

// Apply then capture gives the record back, but for what capture cannot know.
TEST_F(Registered, EveryFactoryRecordRoundTrips) {
    const Devmode factory = Defaults();
    int records = 0;
    for (int m = 0; m < 8; ++m) {
        for (int i = 0; i < factory->SettingCounts[m]; ++i) {
            SCOPED_TRACE(testing::Message() << "list " << m << " slot " << i);
            const RegSetting& record = factory->RegisteredSettings[m][i];
            auto devmode = Defaults();
            // The DEVMODE starts on the paper the record is meant for, so that the captured media
            // code can be compared with the record's.
            devmode->PaperType.id = static_cast<DWORD>(record.mediaCode);
            ASSERT_EQ(ApplySetting(devmode.get(), &record), 1);
            RegSetting captured;
            // The fill pattern exposes bytes that capture fails to write. With a zeroed record, a
            // forgotten field whose expected value is 0 would pass unnoticed.
            std::memset(&captured, 0x5A, sizeof captured);
            ASSERT_EQ(CaptureSetting(devmode.get(), &captured), 1);

            RegSetting expected = record;
            // Capture leaves the factory number at 0 and the name blank. All other bytes must
            // equal the source record, so the whole structure can be compared at once.
            expected.factoryNumber = 0;
            std::memset(expected.name, 0, sizeof expected.name);
            EXPECT_EQ(std::memcmp(&captured, &expected, sizeof expected), 0);
            // The applied DEVMODE is a valid one: building it keeps every applied setting.
            auto rebuilt = Build(devmode.get(), nullptr);
            RegSetting recaptured{};
            CaptureSetting(rebuilt.get(), &recaptured);
            EXPECT_EQ(std::memcmp(&recaptured, &expected, sizeof expected), 0);
            ++records;
        }
    }
    // The sum of the factory counts, 4 + 6 + 12 + 10 + 8 + 11 + 6 + 2. Without it the test would
    // pass with empty lists, since the loops would never run.
    EXPECT_EQ(records, 59);
}

// Each case changes one thing in a copy of the base record, applies it to a default DEVMODE and
// checks the fields this should affect. The base is a colour record with gamma 14 in force, so the
// cases that change nothing test the base itself.
TEST_F(Registered, ApplySetsTheDevmodeFields) {
    RegSetting base{};
    base.mediaCode = 1286;
    base.colourMode = 1;
    base.resolutionIndex = 8;
    base.dataResolutionStep = 7;
    base.bidirectional = 1;
    base.gamma = 14;
    base.gammaOn = 1;
    const struct {
        const char* what;
        void (*change)(RegSetting&);
        void (*check)(const DriverDevmode&);
    } cases[] = {
        {"colour, by the plotter", [](RegSetting& s) { s.colourManagement = 1; },
         [](const DriverDevmode& d) {
             EXPECT_EQ(d.dm.dmColor, 2);
             EXPECT_EQ(d.ColorSetting & 0xFF, 0x02u);
             EXPECT_EQ(d.PrintMode & 0xF, 2u);
             EXPECT_EQ(d.Recipe.id, 3595u);
             EXPECT_EQ(TextOf(d.Recipe.name), Wide("TZ-455C Standard"));
             EXPECT_EQ(d.QltMode.resolutionIndex, 8);
             EXPECT_EQ(TextOf(d.QltMode.name), Wide("1440dpi"));
             // The device resolution follows the quality mode, index 8, and not the data
             // resolution step. The base has step 7, which would give 720 for this index.
             EXPECT_EQ(d.DeviceResolution, 1440);
             // Media code 1286 becomes 261, while the cases below turn 1283 into 259 and 1288 into
             // 262. The differences are 1025, 1024 and 1026, so no fixed offset converts one into
             // the other.
             EXPECT_EQ(d.dm.dmMediaType, 261u);
         }},
        {"not corrected", [](RegSetting& s) { s.colourManagement = 2; },
         [](const DriverDevmode& d) {
             EXPECT_EQ(d.Recipe.id, 3596u);
             EXPECT_EQ(d.PrintMode & 0xF, 1u);
         }},
        {"presentation A", [](RegSetting& s) { s.recipe = 1; },
         [](const DriverDevmode& d) {
             EXPECT_EQ(d.Recipe.id, 3597u);
             // In the Windows DEVMODE, method 1 turns colour management off and method 2, which
             // presentation B expects, leaves it to the system.
             EXPECT_EQ(d.dm.dmICMMethod, 1u);
             EXPECT_EQ(d.dm.dmICMIntent, 2u);
         }},
        {"presentation B", [](RegSetting& s) { s.recipe = 2; },
         [](const DriverDevmode& d) {
             EXPECT_EQ(d.Recipe.id, 3598u);
             EXPECT_EQ(d.dm.dmICMMethod, 2u);
         }},
        {"grayscale",
         [](RegSetting& s) {
             // Grayscale needs colour mode 0 as well. With both fields at 0 the next case gets
             // plain monochrome, 0x10 instead of 0x20, while dmColor is 1 here because Windows has
             // no separate value for gray.
             s.colourMode = 0;
             s.grayscale = 1;
         },
         [](const DriverDevmode& d) {
             EXPECT_EQ(d.dm.dmColor, 1);
             EXPECT_EQ(d.ColorSetting & 0xFF, 0x20u);
         }},
        {"monochrome", [](RegSetting& s) { s.colourMode = 0; },
         [](const DriverDevmode& d) { EXPECT_EQ(d.ColorSetting & 0xFF, 0x10u); }},
        {"dithers", [](RegSetting& s) { s.dither = 3; },
         [](const DriverDevmode& d) { EXPECT_EQ(d.ColorSetting & 0xFF00, 0x100u); }},
        {"uni-directional", [](RegSetting& s) { s.bidirectional = 2; },
         [](const DriverDevmode& d) { EXPECT_EQ(d.UniDirectional, 1u); }},
        {"unknown pass", [](RegSetting& s) { s.passIndex = 4; },
         [](const DriverDevmode& d) { EXPECT_EQ(d.PassIndex, 1u); }},
        {"gamma not in force", [](RegSetting& s) { s.gammaOn = 0; },
         [](const DriverDevmode& d) {
             EXPECT_EQ(d.GammaOn, 0u);
             // The record still holds gamma 14, but with gammaOn at 0 apply stores 10, the value
             // the factory records carry.
             EXPECT_EQ(d.Gamma, 10);
         }},
        {"gamma in force", [](RegSetting&) {},
         [](const DriverDevmode& d) {
             EXPECT_EQ(d.GammaOn, 1u);
             EXPECT_EQ(d.Gamma, 14);
         }},
        {"registered flag", [](RegSetting& s) { s.registeredFlag = 1; },
         [](const DriverDevmode& d) { EXPECT_EQ(d.PrintMode & 0x1000, 0x1000u); }},
        {"no registered flag", [](RegSetting&) {},
         [](const DriverDevmode& d) { EXPECT_EQ(d.PrintMode & 0x1000, 0u); }},
        {"plain paper", [](RegSetting& s) { s.mediaCode = 1283; },
         [](const DriverDevmode& d) { EXPECT_EQ(d.dm.dmMediaType, 259u); }},
        {"glossy", [](RegSetting& s) { s.mediaCode = 1288; },
         [](const DriverDevmode& d) { EXPECT_EQ(d.dm.dmMediaType, 262u); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        RegSetting setting = base;
        c.change(setting);
        auto devmode = Defaults();
        // The flag is set beforehand, so the case without a registered flag proves that apply
        // clears the bit and does not merely leave it alone.
        devmode->PrintMode |= 0x1000;
        ASSERT_EQ(ApplySetting(devmode.get(), &setting), 1);
        c.check(*devmode);
    }
}

// The reverse of the recipe choice made by apply. Recipes 3594 to 3596 stand for management 0 to 2
// with no presentation choice, and 3597 and 3598 for choices 1 and 2 with management 0. An unknown
// recipe such as 1234 is captured like 3595.
TEST_F(Registered, CaptureMapsRecipesBack) {
    const struct {
        DWORD recipe;
        SHORT management;
        SHORT choice;
    } cases[] = {
        {3594, 0, 0}, {3595, 1, 0}, {3596, 2, 0}, {3597, 0, 1}, {3598, 0, 2}, {1234, 1, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.recipe);
        auto devmode = Defaults();
        devmode->Recipe.id = c.recipe;
        RegSetting captured{};
        CaptureSetting(devmode.get(), &captured);
        EXPECT_EQ(captured.colourManagement, c.management);
        EXPECT_EQ(captured.recipe, c.choice);
    }
}

TEST_F(Registered, ResetRestoresTheFactoryLists) {
    const Devmode factory = Defaults();
    auto devmode = Defaults();
    devmode->SelectedSetting = 4;
    devmode->SettingCounts[2] = 13;
    // List 2 has 12 factory records, so slot 12 is the first free one. With the count raised to 13
    // it looks like a record added by the user.
    devmode->RegisteredSettings[2][12].factoryNumber = 0;
    devmode->RegisteredSettings[2][12].gamma = 4;
    // This slot is outside its list's count of 2. Reset must therefore rewrite all slots, not just
    // the counted ones.
    devmode->RegisteredSettings[7][20].gamma = 4;
    ASSERT_EQ(ResetSettings(devmode.get()), 1);
    // Comparing the whole structure also shows that reset puts the selection back to 0 and changes
    // nothing outside the lists.
    EXPECT_EQ(std::memcmp(devmode.get(), factory.get(), sizeof *devmode), 0);
}

// In the two-argument calls only one pointer is null at a time, so each check of a return value of
// 0 tests one argument by itself.
TEST_F(Registered, NullRecordsFail) {
    auto devmode = Defaults();
    RegSetting setting{};
    EXPECT_EQ(ApplySetting(nullptr, &setting), 0);
    EXPECT_EQ(ApplySetting(devmode.get(), nullptr), 0);
    EXPECT_EQ(CaptureSetting(nullptr, &setting), 0);
    EXPECT_EQ(CaptureSetting(devmode.get(), nullptr), 0);
    EXPECT_EQ(ResetSettings(nullptr), 0);
}

} // namespace
} // namespace devmodetest
