// Every validated private setting at its limits and one past them: a valid value is kept, an
// invalid one falls back, with the rest of its group, to the stored DEVMODE or the default.
#include "fixture.h"

#include <vector>

namespace devmodetest {
namespace {

// A field that falls back with the tested one, with distinct values in the three sources.
struct Partner {
    const char* name;
    Field field;
    LONGLONG input;
    LONGLONG stored;
    // Expected when neither the input nor a stored DEVMODE supplies a valid group.
    LONGLONG fallback;
};

// The record offsets of one registered setting's gamma: list 2, slot 1.
const Field kListGamma = SettingField(2, 1, 102, 2);

// DryingOn is carried along and not checked itself: 5 and 6 come through unchanged, and the
// validity of DryingTime decides which of them is used.
const std::vector<Partner> kDrying = {
    {"DryingOn", {368, 4, false}, 5, 6, 0},
};
// A list must leave out the field it is used with. The tested value is written after the partners
// and would replace the partner's, and the partner check would then fail. So this list, which
// holds Saturation, serves Gamma, and the next one, which holds Gamma, serves Saturation and its
// neighbours.
const std::vector<Partner> kColourBlock = {
    {"GammaOn", {880, 4, false}, 7, 8, 0},        {"Saturation", {888, 2, true}, -7, 8, 0},
    {"DensityK", {900, 2, true}, 11, 22, 70},     {"DensityC", {902, 2, true}, 12, 23, 60},
    {"DensityY", {906, 2, true}, 13, 24, 60},     {"MonoDensity", {908, 2, true}, 1, -1, 0},
    {"Threshold", {910, 2, true}, 100, 200, 255}, {"AdjustMode", {912, 4, false}, 3, 4, 1},
};
const std::vector<Partner> kColourBlockWithGamma = {
    {"Gamma", {884, 2, true}, 12, 15, 10},
    {"DensityK", {900, 2, true}, 11, 22, 70},
    {"Threshold", {910, 2, true}, 100, 200, 255},
};
// The counts are two bytes each from offset 962, so index 7 lies at 962 + 14 = 976 and the tested
// index 3 at 968. One bad selection or count discards the counts, the selection and the registered
// settings together.
const std::vector<Partner> kRegistered = {
    {"SettingCounts[0]", {962, 2, true}, 3, 2, 4},
    {"SettingCounts[7]", {976, 2, true}, 1, 2, 2},
    {"a registered gamma", kListGamma, 13, 14, 10},
};
const std::vector<Partner> kRegisteredWithSelection = {
    {"SelectedSetting", {960, 2, true}, 2, 3, 0},
    {"a registered gamma", kListGamma, 13, 14, 10},
};

// Both limits are inclusive. The stored value must be valid and differ from the fallback, or the
// test could not tell a value taken from the stored DEVMODE from a default.
struct Limits {
    const char* name;
    Field field;
    LONGLONG low;
    LONGLONG high;
    LONGLONG fallback;
    LONGLONG stored; // a valid value of the stored DEVMODE
    std::vector<Partner> partners;
};

// A lower limit of 0 makes the test write -1, which a four-byte unsigned field can hold only as
// 0xFFFFFFFF, so the value is refused as far too high. SelectedSetting is signed and accepts -1
// itself, so its first refused value is -2.
const Limits kLimits[] = {
    {"DryingTime", {372, 2, false}, 1, 300, 30, 77, kDrying},
    {"DataResolutionStep", {674, 2, true}, 0, 8, 7, 3, {}},
    {"Gamma", {884, 2, true}, 1, 22, 10, 15, kColourBlock},
    {"Brightness", {886, 2, true}, -50, 50, 0, 9, kColourBlockWithGamma},
    {"Saturation", {888, 2, true}, -50, 50, 0, 9, kColourBlockWithGamma},
    {"Contrast", {890, 2, true}, -50, 50, 0, 9, kColourBlockWithGamma},
    {"BalanceR", {892, 2, true}, -50, 50, 0, 9, kColourBlockWithGamma},
    {"BalanceG", {894, 2, true}, -50, 50, 0, 9, kColourBlockWithGamma},
    {"BalanceB", {896, 2, true}, -50, 50, 0, 9, kColourBlockWithGamma},
    {"Rotate", {916, 4, false}, 0, 1, 0, 1, {}},
    {"AutoConnectGap", {924, 4, false}, 0, 100, 0, 50, {}},
    {"ScaleMode", {928, 4, false}, 0, 2, 0, 1, {}},
    {"ScaleRatio", {932, 4, false}, 25, 400, 100, 250, {}},
    {"FitPaper", {936, 2, true}, 256, 456, 258, 300, {}},
    {"EffectiveScale", {940, 4, false}, 25, 400, 100, 75, {}},
    {"PassIndex", {944, 4, false}, 0, 3, 0, 2, {}},
    {"UniDirectional", {948, 4, false}, 0, 1, 0, 1, {}},
    {"SelectedSetting", {960, 2, true}, -1, 21, 0, 5, kRegistered},
    {"SettingCounts[3]", {968, 2, true}, 0, 20, 10, 7, kRegisteredWithSelection},
    // Records: the key must be found in the data module's table.
    {"paper type", {228, 4, false}, 1281, 1288, 1286, 1283, {}},
    {"quality mode", {528, 4, true}, 0, 12, 4, 8, {}},
    {"recipe", {740, 4, false}, 3594, 3598, 3595, 3597, {}},
};

// Holds the pair of records that one round of the limits test feeds to the build.
class PrivateFields : public DevmodeTest {
protected:
    // The incoming and the stored DEVMODE: valid records with the partners' values.
    void Prepare(const Limits& limits, LONGLONG value) {
        // Both records are made anew for each value, because the test damages the stored one
        // halfway through a round.
        input_ = Defaults();
        stored_ = Defaults();
        for (const Partner& partner : limits.partners) {
            Put(*input_, partner.field, partner.input);
            Put(*stored_, partner.field, partner.stored);
        }
        // The tested field is written after the partners, so its value stands whatever the list
        // holds.
        Put(*input_, limits.field, value);
        Put(*stored_, limits.field, limits.stored);
    }

    Devmode input_;
    Devmode stored_;
};

// For DryingTime the values are 0, 1, 300 and 301. With 300 the input's 300 and its DryingOn 5 are
// kept. With 301 the stored 77 and 6 are expected; once the stored time is damaged too, or there
// is no stored record, the defaults 30 and 0.
TEST_F(PrivateFields, ValidValuesAreKeptAndInvalidOnesFallBackWithTheirGroup) {
    for (const Limits& limits : kLimits) {
        const LONGLONG values[] = {limits.low - 1, limits.low, limits.high, limits.high + 1};
        for (LONGLONG value : values) {
            const bool valid = value >= limits.low && value <= limits.high;
            SCOPED_TRACE(testing::Message() << limits.name << " = " << value);
            Prepare(limits, value);

            // This build must come before the stored record is damaged below.
            const Devmode with_stored = Build(input_.get(), stored_.get());
            EXPECT_EQ(Get(*with_stored, limits.field), valid ? value : limits.stored);
            for (const Partner& partner : limits.partners) {
                SCOPED_TRACE(partner.name);
                EXPECT_EQ(Get(*with_stored, partner.field), valid ? partner.input : partner.stored);
            }

            // A damaged stored DEVMODE is no better than none.
            Put(*stored_, limits.field, limits.high + 1);
            // Here the tested field is bad in the stored record while its partners still hold good
            // values. They must be given up as well, so the result has to equal that of a build
            // without a stored DEVMODE.
            const Devmode stored_damaged = Build(input_.get(), stored_.get());
            const Devmode alone = Build(input_.get(), nullptr);
            // Plain pointers to the two records above, which own the memory and outlive the loop.
            for (const DriverDevmode* built : {stored_damaged.get(), alone.get()}) {
                EXPECT_EQ(Get(*built, limits.field), valid ? value : limits.fallback);
                for (const Partner& partner : limits.partners) {
                    SCOPED_TRACE(partner.name);
                    EXPECT_EQ(Get(*built, partner.field), valid ? partner.input : partner.fallback);
                }
            }
        }
    }
}

// Records hold the data module's record for the key, with its name.
TEST_F(PrivateFields, RecordsComeFromTheDataModule) {
    auto input = Defaults();
    // The first four bytes of the record are the key, and its name starts right behind them at
    // 232. With the key 1285 the result must read "Mat Film", so the 'X' put there is not carried
    // over.
    Put(*input, {228, 4, false}, 1285);
    Put(*input, {232, 2, false}, 'X'); // a name the data module does not give
    Put(*input, {528, 4, true}, 8);
    Put(*input, {740, 4, false}, 3598);
    const Devmode built = Build(input.get(), nullptr);
    EXPECT_EQ(TextOf(built->PaperType.name), Wide("Mat Film"));
    EXPECT_EQ(TextOf(built->QltMode.name), Wide("1440dpi"));
    EXPECT_EQ(TextOf(built->Recipe.name), Wide("Presentation B"));

    // The names that belong to the default keys: 1286 for the paper type and 4 for the quality
    // mode.
    const Devmode defaults = Defaults();
    EXPECT_EQ(TextOf(defaults->PaperType.name), Wide("Coated Media"));
    EXPECT_EQ(TextOf(defaults->QltMode.name), Wide("720dpi"));
    EXPECT_EQ(Get(*defaults, {740, 4, false}), 3595);
}

// Settings whose validity is a set of values rather than a range.
struct Value {
    LONGLONG value;
    bool valid;
};

// The stored value has to be valid although it need not appear among the values, and it differs
// from the fallback so that the two sources can be told apart.
struct ValueSet {
    const char* name;
    Field field;
    std::vector<Value> values;
    LONGLONG fallback;
    LONGLONG stored;
};

// In the PrintMode rows each of the three low hex digits must hold exactly one of two choices:
// 0x241 and 0x242 pass, 0x240 with neither and 0x243 with both do not. ColorSetting is less
// regular: 0x203 is refused, but 0x213 passes.
const ValueSet kValueSets[] = {
    {"PrintMode",
     {220, 4, false},
     {
         {0x242, true},
         {0x241, true},
         {0x212, true},
         {0x142, true},
         {0x7242, true},
         {0x8242, false},
         {0x10242, false},
         {0x243, false},
         {0x240, false},
         {0x222, false},
         {0x202, false},
         {0x342, false},
         {0x042, false},
     },
     0x242,
     0x1141},
    {"ColorSetting",
     {224, 4, false},
     {
         {0x202, true},
         {0x201, true},
         {0x210, true},
         {0x220, true},
         {0x1002, true},
         {0x2002, true},
         {0x102, true},
         {0x213, true},
         {0x10202, false},
         {0x200, false},
         {0x230, false},
         {0x203, false},
         {0x002, false},
         {0x302, false},
         {0x4002, false},
         {0x3002, false},
     },
     0x202,
     0x1020},
    {"DeviceResolution",
     {672, 2, true},
     {
         {360, true},
         {720, true},
         {1440, true},
         {359, false},
         {361, false},
         {719, false},
         {1441, false},
         {0, false},
     },
     720, // quality mode 4 ("720dpi")
     1440},
};

TEST_F(PrivateFields, SettingsWithASetOfValidValues) {
    for (const ValueSet& set : kValueSets) {
        for (const Value& value : set.values) {
            // The hex format applies to DeviceResolution as well, so a failure at 360 is reported
            // as 168.
            SCOPED_TRACE(testing::Message() << set.name << " = " << std::hex << value.value);
            auto input = Defaults();
            auto stored = Defaults();
            Put(*input, set.field, value.value);
            Put(*stored, set.field, set.stored);
            // The temporary record lives until the end of the whole expression, so Get still reads
            // valid memory.
            EXPECT_EQ(Get(*Build(input.get(), stored.get()), set.field),
                      value.valid ? value.value : set.stored);
            EXPECT_EQ(Get(*Build(input.get(), nullptr), set.field),
                      value.valid ? value.value : set.fallback);
        }
    }
}

// Without a valid DeviceResolution anywhere, the quality mode gives the class.
TEST_F(PrivateFields, DeviceResolutionDefaultsToTheClassOfTheQualityMode) {
    // Modes 0 to 3 give 360, 4 to 7 give 720 and 8 to 11 give 1440, tested at both ends of each
    // run. Mode 12 does not continue the series and gives 360 again.
    const struct {
        LONGLONG index;
        LONGLONG resolution;
    } cases[] = {{0, 360}, {3, 360}, {4, 720}, {7, 720}, {8, 1440}, {11, 1440}, {12, 360}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.index);
        auto input = Defaults();
        Put(*input, {528, 4, true}, c.index);
        // Zero is no valid resolution, and there is no stored record to supply one, so the value
        // has to be derived from the quality mode.
        Put(*input, {672, 2, true}, 0);
        EXPECT_EQ(Get(*Build(input.get(), nullptr), {672, 2, true}), c.resolution);
    }
}

// Settings without a validity rule come from the input whenever its private part counts.
TEST_F(PrivateFields, AnyValueOfAFreeSettingIsKept) {
    // The values differ from the defaults where those are known, such as 999 against 10 for
    // TopFeedLength, so a setting that was not taken from the input would show.
    const struct {
        const char* name;
        Field field;
        LONGLONG value;
    } cases[] = {
        {"MinimizeMargin", {524, 4, false}, 0x12345678},
        {"MirrorOff", {736, 4, false}, 0},
        {"TopFeedOn", {952, 4, false}, 9},
        {"TopFeedLength", {956, 4, false}, 999},
        {"AdjustDensity", {984, 4, false}, 77},
        {"UiFlags", {23164, 1, false}, 0xFF},
        {"VariableDot", {23166, 2, true}, -3},
        {"LineQuality", {23168, 2, true}, 0},
        {"QrtEnabled", {23172, 4, false}, 1},
        {"QrtTool", {23176, 4, false}, 2},
        {"Effect", {23180, 2, true}, 11},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto input = Defaults();
        Put(*input, c.field, c.value);
        // A stored DEVMODE with default values is passed as a rival source; the input must win
        // over it.
        EXPECT_EQ(Get(*Build(input.get(), Defaults().get()), c.field), c.value);
    }
}

// The defaults of the settings, from a build without input or stored DEVMODE.
TEST_F(PrivateFields, Defaults) {
    // Some of these follow from other values: the resolution 720 from quality mode 4, and
    // CoordinateUnit from the printer's capability flags. A change to either shows up here too.
    const struct {
        const char* name;
        Field field;
        LONGLONG value;
    } cases[] = {
        {"PrintMode", {220, 4, false}, 0x242},
        {"ColorSetting", {224, 4, false}, 0x202},
        {"DryingOn", {368, 4, false}, 0},
        {"DryingTime", {372, 2, false}, 30},
        {"MinimizeMargin", {524, 4, false}, 0},
        {"DeviceResolution", {672, 2, true}, 720},
        {"DataResolutionStep", {674, 2, true}, 7},
        {"CoordinateUnit", {684, 4, false}, 0x4000000},
        {"MirrorOff", {736, 4, false}, 1},
        {"GammaOn", {880, 4, false}, 0},
        {"Gamma", {884, 2, true}, 10},
        {"DensityK", {900, 2, true}, 70},
        {"DensityC", {902, 2, true}, 60},
        {"DensityM", {904, 2, true}, 60},
        {"DensityY", {906, 2, true}, 60},
        {"Threshold", {910, 2, true}, 255},
        {"AdjustMode", {912, 4, false}, 1},
        {"ScaleRatio", {932, 4, false}, 100},
        {"FitPaper", {936, 2, true}, 258},
        {"EffectiveScale", {940, 4, false}, 100},
        {"TopFeedLength", {956, 4, false}, 10},
        {"SelectedSetting", {960, 2, true}, 0},
        {"LineQuality", {23168, 2, true}, 1},
        {"margin", {380, 4, false}, 268},
    };
    const Devmode defaults = Defaults();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Get(*defaults, c.field), c.value);
    }
}

} // namespace
} // namespace devmodetest
