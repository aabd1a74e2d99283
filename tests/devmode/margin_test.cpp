// The margin set: the input's (or "Minimizes Margin") when it suits the source, else the
// stored DEVMODE's on the same terms, else the default set or one of its type that suits.
#include "fixture.h"

namespace devmodetest {
namespace {

// The braces give a byte offset in the driver's DEVMODE, a width in bytes and whether the value is
// read as signed. An offset that no longer matches the record's layout still compiles, but makes a
// test touch another setting.
constexpr Field kMarginId = {380, 4, false};
constexpr Field kMarginType = {520, 4, false};
constexpr Field kMinimize = {524, 4, false};
constexpr short kSheet = 0x110;
constexpr short kRoll = 0x120;

class Margins : public DevmodeTest {};

// On roll, id 266 is refused in the input and 267 in the stored record, which leaves the default
// 268. On sheet 268 itself is refused, which leads to 266.
TEST_F(Margins, ChosenByTheRuleOfTheSource) {
    const struct {
        const char* what;
        short source;
        LONGLONG input_margin;
        LONGLONG input_minimize;
        LONGLONG stored_margin; // 0: no stored DEVMODE
        LONGLONG stored_minimize;
        LONGLONG margin;
    } cases[] = {
        {"roll margin on roll", kRoll, 269, 0, 0, 0, 269},
        {"sheet margin on sheet", kSheet, 267, 0, 0, 0, 267},
        {"minimised whatever the id", kSheet, 267, 1, 0, 0, 270},
        {"minimised suits both", kRoll, 0, 1, 0, 0, 270},
        {"sheet margin on roll: the stored one", kRoll, 266, 0, 272, 0, 272},
        {"stored minimised", kRoll, 266, 0, 272, 1, 270},
        {"unknown id: the stored one", kSheet, 999, 0, 271, 0, 271},
        {"neither suits: the default", kRoll, 266, 0, 267, 0, 268},
        {"default does not suit sheets: first sheet set of its type", kSheet, 268, 0, 0, 0, 266},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        auto input = Defaults();
        input->dm.dmDefaultSource = c.source;
        Put(*input, kMarginId, c.input_margin);
        Put(*input, kMinimize, c.input_minimize);
        auto stored = Defaults();
        Put(*stored, kMarginId, c.stored_margin);
        Put(*stored, kMinimize, c.stored_minimize);
        // A stored margin of 0 passes null, so the zeros put into the stored record above do not
        // reach the build.
        const Devmode built = Build(input.get(), c.stored_margin != 0 ? stored.get() : nullptr);
        EXPECT_EQ(built->dm.dmDefaultSource, c.source);
        EXPECT_EQ(Get(*built, kMarginId), c.margin);
    }
}

TEST_F(Margins, TheWholeRecordComesFromTheDataModule) {
    auto input = Defaults();
    input->dm.dmDefaultSource = kSheet;
    Put(*input, kMarginId, 267);
    // Type 9 is there to be overruled: id 267 serves as the lookup key, and the type 2, name and
    // top margin must be the ones that belong to it. The 25 mm of the name stand as 250, in tenths
    // of a millimetre.
    Put(*input, kMarginType, 9);
    const Devmode built = Build(input.get(), nullptr);
    EXPECT_EQ(TextOf(built->Margin.name), Wide("Type1(25,5,5,5 mm)"));
    EXPECT_EQ(Get(*built, kMarginType), 2);
    EXPECT_EQ(built->Margin.top, 250);
}

} // namespace
} // namespace devmodetest
