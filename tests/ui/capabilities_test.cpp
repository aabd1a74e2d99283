// DrvDeviceCapabilities: fixed answers, and the papers, extents and copies of the printer as
// a DEVMODE built from the caller's makes them.
#include "uimodule.h"

#include "tzwide.h"

#include <string>
#include <vector>

namespace {

using tzuitest::AsDriver;
using tzuitest::DevmodeBuffer;
using tzuitest::WString;

// Papers of the shipped data module, in its order.
constexpr DWORD kPaperCount = 24;
// DC_PAPERNAMES fills fixed slots of 64 characters, so name i starts at i * 64, however short the
// names before it are.
constexpr int kNameSlot = 64;

// Calls the driver's entry point directly, with no sheet involved, and gives each test a printer
// tied to the data module it asks for.
class CapabilitiesTest : public tzuitest::UiModuleTest {
protected:
    // The name is a local copy because the entry point takes a writable pointer. Leaving output
    // null asks for a count or value only; leaving devmode null asks without any wishes from the
    // caller.
    DWORD Ask(tztest::TestPrinter& printer, WORD index, void* output = nullptr,
              DEVMODEW* devmode = nullptr) {
        WString name = printer.name();
        return ui_.DrvDeviceCapabilities(printer.handle(), name.data(), index, output, devmode);
    }

    // Reads all paper names in one call. The buffer is one character longer than the 24 * 64 =
    // 1536 needed, and that last '#' must survive, or the driver wrote too far.
    std::vector<WString> Names(tztest::TestPrinter& printer, DEVMODEW* devmode = nullptr) {
        std::vector<WCHAR> slots(kPaperCount * kNameSlot + 1, WCHAR('#'));
        EXPECT_EQ(Ask(printer, DC_PAPERNAMES, slots.data(), devmode), kPaperCount);
        EXPECT_EQ(slots.back(), WCHAR('#')) << "written past the last slot";
        std::vector<WString> names;
        for (DWORD i = 0; i < kPaperCount; ++i) {
            names.emplace_back(slots.data() + i * kNameSlot);
        }
        return names;
    }
};

// The printer's data module gives no information, so any answer other than 0 here has to come from
// the driver alone. DC_SIZE and DC_EXTRA are the two parts of one DEVMODE, 220 + 22964 = 23184
// bytes, and must change together with its layout.
TEST_F(CapabilitiesTest, AnswersFixedFeaturesWithoutTheDataModule) {
    struct Case {
        WORD index;
        DWORD answer;
    };
    const Case cases[] = {
        {DC_DUPLEX, 0},
        {DC_SIZE, 220},
        {DC_EXTRA, 22964},
        {DC_VERSION, 0x401},
        {DC_DRIVER, 0x300},
        {DC_FILEDEPENDENCIES, 0},
        {DC_TRUETYPE, DCTT_BITMAP | DCTT_SUBDEV},
        {DC_ORIENTATION, 90},
    };
    tztest::TestPrinter& printer = Printer("TZ455DAT_NOINFO");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.index);
        EXPECT_EQ(Ask(printer, c.index), c.answer);
    }
    // With a buffer, an empty list is still written as an empty string: one null, and nothing
    // after it.
    WCHAR files[4] = {'#', '#', '#', '#'};
    EXPECT_EQ(Ask(printer, DC_FILEDEPENDENCIES, files), 0u);
    EXPECT_EQ(files[0], WCHAR(0));
    EXPECT_EQ(files[1], WCHAR('#'));
}

// The answer has to be 0, not the -1 that DeviceCapabilities uses for failure.
TEST_F(CapabilitiesTest, AnswersZeroForWhatNeedsAMissingDataModule) {
    tztest::TestPrinter& printer = Printer("TZ455DAT_NOINFO");
    for (int index : {DC_FIELDS, DC_PAPERS, DC_PAPERSIZE, DC_MINEXTENT, DC_MAXEXTENT, DC_PAPERNAMES,
                      DC_COPIES}) {
        SCOPED_TRACE(index);
        EXPECT_EQ(Ask(printer, static_cast<WORD>(index)), 0u);
    }
}

TEST_F(CapabilitiesTest, CountsPapersWithoutABuffer) {
    tztest::TestPrinter& printer = Printer();
    EXPECT_EQ(Ask(printer, DC_PAPERS), kPaperCount);
    EXPECT_EQ(Ask(printer, DC_PAPERSIZE), kPaperCount);
    EXPECT_EQ(Ask(printer, DC_PAPERNAMES), kPaperCount);
}

// The three lists are asked for separately but share one order, so entry i has to describe the
// same paper in each of them.
TEST_F(CapabilitiesTest, ListsPaperCodesAndSizesInTheDataModulesOrder) {
    tztest::TestPrinter& printer = Printer();
    // One element more than the driver should fill; the filler in it shows a write past the end.
    std::vector<WORD> codes(kPaperCount + 1, 0xEEEE);
    ASSERT_EQ(Ask(printer, DC_PAPERS, codes.data()), kPaperCount);
    EXPECT_EQ(codes.back(), 0xEEEE) << "written past the last paper";
    std::vector<POINT> sizes(kPaperCount + 1, POINT{-1, -1});
    ASSERT_EQ(Ask(printer, DC_PAPERSIZE, sizes.data()), kPaperCount);
    EXPECT_EQ(sizes.back().x, -1) << "written past the last paper";
    const std::vector<WString> names = Names(printer);
    struct Paper {
        DWORD index;
        WORD code;
        LONG width;
        LONG length;
        const WCHAR* name;
    };
    // Sizes are in tenths of a millimetre: A4 is 2100 by 2970, and 27 inches are 27 * 25.4 = 685.8
    // mm, or 6858. The rows include the first and the last paper, where a shift in the order would
    // show.
    const Paper papers[] = {
        {0, 257, 8410, 11890, TZW("A0 (841x1189mm)")},
        {4, 261, 2100, 2970, TZW("A4 (210x297mm)")},
        {17, 325, 6858, 9906, TZW("Arch E3(27x39in)")},
        {23, 256, 5000, 5000, TZW("By Application")},
    };
    for (const Paper& p : papers) {
        SCOPED_TRACE(p.index);
        EXPECT_EQ(codes[p.index], p.code);
        EXPECT_EQ(sizes[p.index].x, p.width);
        EXPECT_EQ(sizes[p.index].y, p.length);
        EXPECT_EQ(names[p.index], WString(p.name));
    }
}

TEST_F(CapabilitiesTest, NamesUserSizesWithTheirSize) {
    tztest::TestPrinter& printer = Printer();
    DevmodeBuffer devmode = Devmode(printer);
    // User size n of the DEVMODE is named in entry 18 + n, so index 4 is entry 22, User Size 5.
    // Its length of 179999 tenths is printed as 17999.9 mm. Size 2 is left alone and shows its
    // default.
    AsDriver(devmode).UserSizes[0] = {6000, 12000};
    AsDriver(devmode).UserSizes[4] = {1500, 180000 - 1};
    const std::vector<WString> names = Names(printer, &AsDriver(devmode).dm);
    EXPECT_EQ(names[18], WString(TZW("User Size 1(600.0x1200.0mm)")));
    EXPECT_EQ(names[19], WString(TZW("User Size 2(500.0x500.0mm)")));
    EXPECT_EQ(names[22], WString(TZW("User Size 5(150.0x17999.9mm)")));
    EXPECT_EQ(names[23], WString(TZW("By Application")));
}

TEST_F(CapabilitiesTest, AnswersFromThePrinterInformationAndTheBuiltDevmode) {
    tztest::TestPrinter& printer = Printer();
    // The fields of the DEVMODE the driver builds. Duplex and collate are missing, in line with
    // the 0 answered for DC_DUPLEX and DC_COLLATE.
    const DWORD built_fields = DM_ORIENTATION | DM_PAPERSIZE | DM_PAPERLENGTH | DM_PAPERWIDTH |
                               DM_SCALE | DM_COPIES | DM_DEFAULTSOURCE | DM_COLOR | DM_TTOPTION |
                               DM_FORMNAME | DM_ICMMETHOD | DM_ICMINTENT | DM_MEDIATYPE;
    EXPECT_EQ(Ask(printer, DC_FIELDS), built_fields);
    EXPECT_EQ(Ask(printer, DC_COPIES), 99u);
    for (int index : {DC_BINS, DC_BINNAMES, DC_ENUMRESOLUTIONS, DC_COLLATE, 40}) {
        SCOPED_TRACE(index);
        EXPECT_EQ(Ask(printer, static_cast<WORD>(index)), 0u);
    }
}

// Extents are the sizes a DEVMODE may ask for, capped where a 16-bit answer ends.
TEST_F(CapabilitiesTest, ReportsTheSizesADevmodeMayAskFor) {
    tztest::TestPrinter& printer = Printer();
    // The width is in the low word and the length in the high word, in tenths of a millimetre, so
    // 1500 is 150 mm. The length stops at 0x7FFF, 3276.7 mm, though a user size may be longer.
    EXPECT_EQ(Ask(printer, DC_MINEXTENT), DWORD(MAKELONG(1500, 1500)));
    EXPECT_EQ(Ask(printer, DC_MAXEXTENT), DWORD(MAKELONG(10800, 0x7FFF)));
    // 16-bit compatible mode limits the length to 32760.
    DevmodeBuffer devmode = Devmode(printer);
    // Adds the flag and keeps the other mode bits. Only the longest length changes with it; the
    // width and the smallest size stay as they were.
    AsDriver(devmode).PrintMode |= kTzMode16Bit;
    EXPECT_EQ(Ask(printer, DC_MAXEXTENT, nullptr, &AsDriver(devmode).dm),
              DWORD(MAKELONG(10800, 32760)));
    EXPECT_EQ(Ask(printer, DC_MINEXTENT, nullptr, &AsDriver(devmode).dm),
              DWORD(MAKELONG(1500, 1500)));
}

} // namespace
