// The public part: each field from the input when declared and valid, else from the stored
// DEVMODE, else its default; and what counts of a foreign or damaged DEVMODE.
#include "fixture.h"

#include <cstring>
#include <functional>
#include <vector>

namespace devmodetest {
namespace {

// Compared for equality, so a field declared in addition fails the header test just as a missing
// one does. The paper's code, sides and form name are declared together.
constexpr DWORD kBuiltFields = DM_ORIENTATION | DM_PAPERSIZE | DM_PAPERLENGTH | DM_PAPERWIDTH |
                               DM_SCALE | DM_COPIES | DM_DEFAULTSOURCE | DM_COLOR | DM_TTOPTION |
                               DM_FORMNAME | DM_ICMMETHOD | DM_ICMINTENT | DM_MEDIATYPE;

// A plain public DEVMODE as an application hands it over.
DEVMODEW Application(DWORD fields) {
    // Zeroed, so dmDriverExtra is 0 and the record has no private part. A field left out of fields
    // may still be given a value, to show that it is ignored.
    DEVMODEW devmode{};
    devmode.dmSize = sizeof devmode;
    devmode.dmFields = fields;
    return devmode;
}

class PublicFields : public DevmodeTest {};

TEST_F(PublicFields, HeaderAndDeclaredFields) {
    const Devmode built = Defaults();
    EXPECT_EQ(built->dm.dmSpecVersion, 0x401);
    EXPECT_EQ(built->dm.dmDriverVersion, 0x300);
    EXPECT_EQ(built->dm.dmSize, 220);
    // The private part starts at 220, so the whole record is 220 + 22964 = 23184 bytes long. The
    // private tests use offsets counted from the start of the record, not of this part.
    EXPECT_EQ(built->dm.dmDriverExtra, 22964);
    EXPECT_EQ(built->dm.dmFields, kBuiltFields);
    EXPECT_EQ(built->dm.dmTTOption, 1);
    EXPECT_EQ(TextOf(built->dm.dmDeviceName), Wide("TZ-455Pro"));
}

// dmDeviceName has room for 32 characters including the terminator, which leaves 31 for the name.
TEST_F(PublicFields, LongDeviceNamesAreCutToStayTerminated) {
    auto out = std::make_unique<DriverDevmode>();
    PrinterInfoRec info = Info();
    tzaccess::FormsList forms{};
    const Text name = Wide("A printer name of more than thirty-two characters");
    tzaccess::BuildDevmodeFrom(out.get(), nullptr, nullptr, name.c_str(), &info, &forms);
    tzaccess::FreeForms(&forms);
    EXPECT_EQ(TextOf(out->dm.dmDeviceName), name.substr(0, 31));
}

// One value per case: set fills the input and get reads the result. The wide type of get leaves
// room for several fields packed into one number.
struct Case {
    const char* what;
    DWORD fields;
    std::function<void(DEVMODEW&)> set;
    std::function<LONGLONG(const DEVMODEW&)> get;
    LONGLONG expected;
};

// Invalid values are not all treated alike. 150 copies are cut to the maximum 99 and 0 or -5 give
// 1, while a scale of 401 is not cut to 400 but replaced by 100. Source 0x320 keeps its bit 0x200,
// and the unknown 0x130 gives 288, which is 0x120.
const Case kCases[] = {
    {"scale 0", DM_SCALE, [](DEVMODEW& d) { d.dmScale = 0; },
     [](const DEVMODEW& d) { return d.dmScale; }, 100},
    {"scale 1", DM_SCALE, [](DEVMODEW& d) { d.dmScale = 1; },
     [](const DEVMODEW& d) { return d.dmScale; }, 1},
    {"scale 400", DM_SCALE, [](DEVMODEW& d) { d.dmScale = 400; },
     [](const DEVMODEW& d) { return d.dmScale; }, 400},
    {"scale 401", DM_SCALE, [](DEVMODEW& d) { d.dmScale = 401; },
     [](const DEVMODEW& d) { return d.dmScale; }, 100},
    {"scale undeclared", 0, [](DEVMODEW& d) { d.dmScale = 50; },
     [](const DEVMODEW& d) { return d.dmScale; }, 100},
    {"copies 150 above the maximum", DM_COPIES, [](DEVMODEW& d) { d.dmCopies = 150; },
     [](const DEVMODEW& d) { return d.dmCopies; }, 99},
    {"copies 99", DM_COPIES, [](DEVMODEW& d) { d.dmCopies = 99; },
     [](const DEVMODEW& d) { return d.dmCopies; }, 99},
    {"copies 0", DM_COPIES, [](DEVMODEW& d) { d.dmCopies = 0; },
     [](const DEVMODEW& d) { return d.dmCopies; }, 1},
    {"copies -5", DM_COPIES, [](DEVMODEW& d) { d.dmCopies = -5; },
     [](const DEVMODEW& d) { return d.dmCopies; }, 1},
    {"orientation landscape", DM_ORIENTATION, [](DEVMODEW& d) { d.dmOrientation = 2; },
     [](const DEVMODEW& d) { return d.dmOrientation; }, 2},
    {"orientation 3", DM_ORIENTATION, [](DEVMODEW& d) { d.dmOrientation = 3; },
     [](const DEVMODEW& d) { return d.dmOrientation; }, 1},
    {"orientation undeclared", 0, [](DEVMODEW& d) { d.dmOrientation = 2; },
     [](const DEVMODEW& d) { return d.dmOrientation; }, 1},
    {"monochrome", DM_COLOR, [](DEVMODEW& d) { d.dmColor = 1; },
     [](const DEVMODEW& d) { return d.dmColor; }, 1},
    {"colour 3", DM_COLOR, [](DEVMODEW& d) { d.dmColor = 3; },
     [](const DEVMODEW& d) { return d.dmColor; }, 2},
    {"sheet", DM_DEFAULTSOURCE, [](DEVMODEW& d) { d.dmDefaultSource = 0x110; },
     [](const DEVMODEW& d) { return d.dmDefaultSource; }, 0x110},
    {"roll with bit 0x200", DM_DEFAULTSOURCE, [](DEVMODEW& d) { d.dmDefaultSource = 0x320; },
     [](const DEVMODEW& d) { return d.dmDefaultSource; }, 0x320},
    {"unknown source", DM_DEFAULTSOURCE, [](DEVMODEW& d) { d.dmDefaultSource = 0x130; },
     [](const DEVMODEW& d) { return d.dmDefaultSource; }, 288},
    {"colour matching by the system", DM_ICMMETHOD | DM_ICMINTENT | DM_MEDIATYPE,
     [](DEVMODEW& d) {
         d.dmICMMethod = 2;
         d.dmICMIntent = 4;
         d.dmMediaType = 300;
     },
     [](const DEVMODEW& d) {
         // Packs the three fields into one number so that they are compared as a group: method 2,
         // intent 4 and media type 300 make 2004300.
         return d.dmICMMethod * 1000000 + d.dmICMIntent * 1000 + d.dmMediaType;
     },
     2004300},
    {"colour matching by the driver", DM_ICMMETHOD | DM_ICMINTENT | DM_MEDIATYPE,
     [](DEVMODEW& d) {
         // Method 3 differs from the case above in this value alone, yet intent 4 and media type
         // 300 are not kept: 1002261 stands for method 1, intent 2 and media type 261.
         d.dmICMMethod = 3;
         d.dmICMIntent = 4;
         d.dmMediaType = 300;
     },
     [](const DEVMODEW& d) {
         return d.dmICMMethod * 1000000 + d.dmICMIntent * 1000 + d.dmMediaType;
     },
     1002261},
};

TEST_F(PublicFields, FromAnApplicationWithoutStoredDevmode) {
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.what);
        DEVMODEW in = Application(c.fields);
        // Runs after the record is zeroed and its fields declared; the other way round the value
        // would be lost.
        c.set(in);
        const Result result = BuildFrom(&in, nullptr);
        EXPECT_EQ(result.built, 1);
        EXPECT_EQ(c.get(result.devmode->dm), c.expected);
    }
}

// Orientation 5, colour 0 and source 0x400 are declared but invalid, and the 3 copies are valid
// but undeclared; both kinds give way to the stored value. The invalid method 7 brings the stored
// intent and media type along with the stored method.
TEST_F(PublicFields, UndeclaredOrInvalidFieldsComeFromTheStoredDevmode) {
    auto stored = Defaults();
    stored->dm.dmOrientation = 2;
    stored->dm.dmColor = 1;
    stored->dm.dmCopies = 7;
    stored->dm.dmScale = 50;
    stored->dm.dmDefaultSource = 0x110;
    stored->dm.dmICMMethod = 2;
    stored->dm.dmICMIntent = 3;
    stored->dm.dmMediaType = 258;

    DEVMODEW in = Application(DM_ORIENTATION | DM_COLOR | DM_DEFAULTSOURCE | DM_ICMMETHOD);
    in.dmOrientation = 5;
    in.dmColor = 0;
    in.dmCopies = 3; // not declared
    in.dmDefaultSource = 0x400;
    in.dmICMMethod = 7;
    const Result result = BuildFrom(&in, &stored->dm);
    // Refers into result, which has to stay alive for the checks below.
    const DEVMODEW& dm = result.devmode->dm;
    EXPECT_EQ(dm.dmOrientation, 2);
    EXPECT_EQ(dm.dmColor, 1);
    EXPECT_EQ(dm.dmCopies, 7);
    EXPECT_EQ(dm.dmScale, 100); // never from the stored DEVMODE
    EXPECT_EQ(dm.dmDefaultSource, 0x110);
    EXPECT_EQ(dm.dmICMMethod, 2u);
    EXPECT_EQ(dm.dmICMIntent, 3u);
    EXPECT_EQ(dm.dmMediaType, 258u);
}

TEST_F(PublicFields, ColourDefaultsByThePrintersCapability) {
    auto out = std::make_unique<DriverDevmode>();
    tzaccess::FormsList forms{};
    // The two values differ in the top bit alone, so that bit decides between colour (2) and
    // monochrome (1).
    for (DWORD capabilities : {0xC4000000u, 0x44000000u}) {
        PrinterInfoRec info = Info();
        info.capabilities = capabilities;
        tzaccess::BuildDevmodeFrom(out.get(), nullptr, nullptr, nullptr, &info, &forms);
        EXPECT_EQ(out->dm.dmColor, (capabilities & 0x80000000u) != 0 ? 2 : 1);
    }
    tzaccess::FreeForms(&forms);
}

// The flags are tried in a fixed order: 0x04000000 wins over the others, then 0x01000000, and
// 0x2000000 is the result when neither is set. So 0x05000000 gives 0x4000000 and 0x03000000 gives
// 0x1000000.
TEST_F(PublicFields, CoordinateUnitFollowsTheCapabilityFlags) {
    const struct {
        DWORD capabilities;
        DWORD unit;
    } cases[] = {
        {0x07000000, 0x4000000}, {0x03000000, 0x1000000}, {0x02000000, 0x2000000},
        {0x00000000, 0x2000000}, {0x05000000, 0x4000000},
    };
    auto out = std::make_unique<DriverDevmode>();
    tzaccess::FormsList forms{};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.capabilities);
        PrinterInfoRec info = Info();
        info.capabilities = c.capabilities;
        auto input = Defaults();
        // A unit that most rows do not expect, put in to show that the printer's flags decide and
        // not the input.
        input->CoordinateUnit = 0x1000000;
        tzaccess::BuildDevmodeFrom(out.get(), &input->dm, nullptr, nullptr, &info, &forms);
        EXPECT_EQ(Get(*out, {684, 4, false}), c.unit);
    }
    tzaccess::FreeForms(&forms);
}

// Too short a private part counts as none; the public settings stay.
TEST_F(PublicFields, ShortPrivatePartIsIgnoredAsAWhole) {
    auto input = Defaults();
    input->dm.dmOrientation = 2;
    Put(*input, {220, 4, false}, 0x241);
    Put(*input, {944, 4, false}, 3);
    // One byte less than the full 22964. PrintMode 0x241 and PassIndex 3 are valid in themselves,
    // so their return to the defaults comes from the length alone.
    input->dm.dmDriverExtra = 22963;
    const Devmode built = Build(input.get(), nullptr);
    EXPECT_EQ(built->dm.dmOrientation, 2);
    EXPECT_EQ(Get(*built, {220, 4, false}), 0x242);
    EXPECT_EQ(Get(*built, {944, 4, false}), 0);
}

TEST_F(PublicFields, ShortPublicPartIsIgnoredAsAWhole) {
    auto input = Defaults();
    input->dm.dmOrientation = 2;
    // One byte less than 220. The orientation is declared and valid, yet it falls back to 1
    // because no public field is read from such a record.
    input->dm.dmSize = 219;
    const Devmode built = Build(input.get(), nullptr);
    EXPECT_EQ(built->dm.dmOrientation, 1);
}

// A longer public part of a later system: the private part follows it.
TEST_F(PublicFields, PrivatePartFollowsALongerPublicPart) {
    const Devmode defaults = Defaults();
    constexpr size_t kLonger = 224;
    // Holds 224 public bytes followed by the private part. Only 220 public bytes are copied in, so
    // the four between stay zero.
    std::vector<BYTE> bytes(kLonger + 22964);
    DEVMODEW in = defaults->dm;
    in.dmSize = kLonger;
    std::memcpy(bytes.data(), &in, sizeof in);
    std::memcpy(bytes.data() + kLonger, reinterpret_cast<const BYTE*>(defaults.get()) + 220, 22964);
    const LONGLONG pass_index = 2;
    // Offset 944 of the usual layout is 944 - 220 = 724 bytes into the private part, which puts it
    // at 948 here. The low four bytes of the 64-bit value come first on Windows, so copying four
    // is enough.
    std::memcpy(bytes.data() + kLonger + (944 - 220), &pass_index, 4);
    const Result result = BuildFrom(reinterpret_cast<const DEVMODEW*>(bytes.data()), nullptr);
    EXPECT_EQ(result.built, 1);
    // Read at 944 again, because the output has the usual 220-byte public part whatever the
    // input's length.
    EXPECT_EQ(Get(*result.devmode, {944, 4, false}), 2);
}

TEST_F(PublicFields, OutputMayBeTheInput) {
    auto devmode = Defaults();
    devmode->dm.dmOrientation = 2;
    devmode->PassIndex = 3;
    PrinterInfoRec info = Info();
    tzaccess::FormsList forms{};
    // One record is output, input and stored DEVMODE at once. The build must take what it needs
    // before it overwrites the output; clearing the output first would turn orientation 2 into 1
    // and PassIndex 3 into 0.
    EXPECT_EQ(tzaccess::BuildDevmodeFrom(devmode.get(), &devmode->dm, &devmode->dm, nullptr, &info,
                                         &forms),
              1);
    tzaccess::FreeForms(&forms);
    EXPECT_EQ(devmode->dm.dmOrientation, 2);
    EXPECT_EQ(devmode->PassIndex, 3u);
}

// A forms list is passed in each call, since its absence alone would also give 0. The last call
// checks the same for BuildDevmode with a null output.
TEST_F(PublicFields, NullOutputOrPrinterInformationFails) {
    PrinterInfoRec info = Info();
    tzaccess::FormsList forms{};
    EXPECT_EQ(tzaccess::BuildDevmodeFrom(nullptr, nullptr, nullptr, nullptr, &info, &forms), 0);
    auto out = std::make_unique<DriverDevmode>();
    EXPECT_EQ(tzaccess::BuildDevmodeFrom(out.get(), nullptr, nullptr, nullptr, nullptr, &forms), 0);
    EXPECT_EQ(tzaccess::BuildDevmode(nullptr, nullptr, nullptr, nullptr, &info, &forms, TRUE), 0);
}

} // namespace
} // namespace devmodetest
