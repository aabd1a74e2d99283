// The printer-management sentence: which commands a job's settings give, in which order, and
// how the sentence is measured and stored.
#include <windows.h>

#include <gtest/gtest.h>

#include "jobdevmode.h"
#include "tz455dat.h"

#include <string>
#include <vector>

namespace {

using tztest::DefaultJob;
using tztest::kHostMemory;
using tztest::kPlotterMemory;

// The builder's defaults: the plotter rasterises a colour job with random dither.
const std::string kPlotterDefault =
    "\aKesto_PM;*ID105;*TM1;*RM1,1;*SF0;*PR4;*CM1;*SC2,0,,0,720,1;*CB2;*ST,,1;*DN2;*HM0,1;"
    "*MR2,0;*RO0;*MG0;*RP0,1;*IP11,1;*EF0;*PN-1,0,0;*TL1;*SL1000;*MP0,0,60,60,60,70;";

// The same job rasterised on the host.
const std::string kHostDefault =
    "\aKesto_PM;*ID105;*TM1;*RM1,1;*SF0;*PR4;*CM7;*SC2,,,,720,1;*NS-1,,0;*LY0,2,,;*CB1;*ST,,1;"
    "*DN2;*HM0,1;*MR2,0;*RO0;*MG0;*RP0,1;*IP11,1;*EF0;*PN-1,0,0;*TL1;*SL1000;"
    "*MP0,0,100,100,100,100;";

// Gets the sentence in two calls: a null buffer with capacity 0 asks for the size, then a buffer
// of exactly that size is filled. The size includes the terminator, which is checked and then
// removed so that the result compares directly with the base strings.
std::string Sentence(const DriverDevmode& job) {
    const INT size = xRtlMPMsentence(nullptr, 0, &job.dm);
    // Without a positive size there is nothing to allocate, and back() below needs at least one
    // character.
    if (size <= 0) {
        ADD_FAILURE() << "size " << size;
        return {};
    }
    // Filled with a byte that isn't zero, so a terminator that was never written shows up.
    std::string text(static_cast<std::size_t>(size), '\x7f');
    EXPECT_EQ(xRtlMPMsentence(text.data(), size, &job.dm), size);
    EXPECT_EQ(text.back(), '\0') << "no terminator";
    text.pop_back();
    return text;
}

// An edit of the base sentence: `from` (which must occur once) becomes `to`.
struct Edit {
    std::string from;
    std::string to;
};

// One job and the sentence it must give: setup changes a default job, and the edits turn the base
// sentence into the expected text. Setup is a plain function pointer, so its lambdas can't capture
// anything.
struct SentenceCase {
    const char* name;
    void (*setup)(DriverDevmode&);
    const std::string* base;
    std::vector<Edit> edits;
};

// Applies the edits in order, each to the result of the one before. An edit whose text is missing
// fails the test and is skipped, so a changed base string can't quietly turn an edit into no
// change.
std::string Apply(std::string text, const std::vector<Edit>& edits) {
    for (const Edit& edit : edits) {
        const std::size_t at = text.find(edit.from);
        EXPECT_NE(at, std::string::npos) << "test edit not in base: " << edit.from;
        // If the text wasn't found, at + 1 wraps round to 0 and this search finds nothing either,
        // so only the first expectation fails.
        EXPECT_EQ(text.find(edit.from, at + 1), std::string::npos) << "ambiguous: " << edit.from;
        if (at != std::string::npos) {
            text.replace(at, edit.from.size(), edit.to);
        }
    }
    return text;
}

void Host(DriverDevmode& j) {
    j.PrintMode = kHostMemory;
}
// Sets both the public colour field and the driver's own colour setting. In the sentence the first
// *RM value becomes 0 and the *CB command disappears.
void Mono(DriverDevmode& j) {
    j.dm.dmColor = 1;
    j.ColorSetting = 0x210;
}
// The field is inverted: 0 turns mirroring on. Which axes are mirrored still depends on Rotate, so
// the cases set that separately.
void MirrorOn(DriverDevmode& j) {
    j.MirrorOff = 0;
}

// The table is built on the first call and kept. An empty edit list is a check in its own right:
// the setting must leave the base sentence exactly as it is.
const std::vector<SentenceCase>& Cases() {
    static const std::vector<SentenceCase> cases = {
        {"defaults", [](DriverDevmode&) {}, &kPlotterDefault, {}},
        {"host defaults", Host, &kHostDefault, {}},

        // Colour and render method.
        {"pattern dither",
         [](DriverDevmode& j) { j.ColorSetting = 0x102; },
         &kPlotterDefault,
         {{"*RM1,1;", "*RM1,0;"}}},
        {"error diffusion (photo)",
         [](DriverDevmode& j) { j.ColorSetting = 0x1002; },
         &kPlotterDefault,
         {{"*RM1,1;", "*RM1,2;"}}},
        {"error diffusion (lines)",
         [](DriverDevmode& j) { j.ColorSetting = 0x2001; },
         &kPlotterDefault,
         {{"*RM1,1;", "*RM1,2;"}}},
        {"host ignores dither",
         [](DriverDevmode& j) {
             // The same colour setting gives *RM1,2 on the plotter; a host job stays at *RM1,1.
             Host(j);
             j.ColorSetting = 0x1002;
         },
         &kHostDefault,
         {}},
        {"monochrome", Mono, &kPlotterDefault, {{"*RM1,1;", "*RM0,1;"}, {"*CB2;", ""}}},
        {"monochrome on host",
         [](DriverDevmode& j) {
             // The two helpers set different fields, so their order doesn't matter. The host base
             // has *CB1 where the plotter's has *CB2, so that is the command to remove here.
             Mono(j);
             Host(j);
         },
         &kHostDefault,
         {{"*RM1,1;", "*RM0,1;"}, {"*CB1;", ""}}},

        // Top feed, on rolls only.
        {"top feed on roll",
         [](DriverDevmode& j) {
             // The length is written times 100: 25 gives *SF2500. The cases below leave the length
             // at its default and get *SF1000.
             j.TopFeedOn = 1;
             j.TopFeedLength = 25;
         },
         &kPlotterDefault,
         {{"*SF0;", "*SF2500;"}}},
        {"top feed on roll with bit 0x200",
         [](DriverDevmode& j) {
             // 0x320 is the roll code 0x120 with bit 0x200 added, and it still counts as a roll.
             j.dm.dmDefaultSource = 0x320;
             j.TopFeedOn = 1;
         },
         &kPlotterDefault,
         {{"*SF0;", "*SF1000;"}}},
        {"top feed on 0x40 media",
         [](DriverDevmode& j) {
             // The media table has no row with code 0x140, yet top feed still applies to it.
             j.dm.dmDefaultSource = 0x140;
             j.TopFeedOn = 1;
         },
         &kPlotterDefault,
         {{"*SF0;", "*SF1000;"}}},
        {"top feed on sheet",
         [](DriverDevmode& j) {
             // 0x110 is the sheet code. The flag is set but *SF stays 0.
             j.dm.dmDefaultSource = 0x110;
             j.TopFeedOn = 1;
         },
         &kPlotterDefault,
         {}},
        {"top feed flag not 1", [](DriverDevmode& j) { j.TopFeedOn = 2; }, &kPlotterDefault, {}},

        // Resolution index and resolution.
        {"index 0",
         [](DriverDevmode& j) { j.QltMode.resolutionIndex = 0; },
         &kPlotterDefault,
         {{"*PR4;", "*PR0;"}}},
        {"index 1",
         [](DriverDevmode& j) { j.QltMode.resolutionIndex = 1; },
         &kPlotterDefault,
         {{"*PR4;", "*PR1;"}}},
        {"index 12",
         [](DriverDevmode& j) { j.QltMode.resolutionIndex = 12; },
         &kPlotterDefault,
         {{"*PR4;", "*PR12;"}}},
        {"index 13",
         [](DriverDevmode& j) { j.QltMode.resolutionIndex = 13; },
         &kPlotterDefault,
         {{"*PR4;", "*PR0;"}}},
        {"index -1",
         [](DriverDevmode& j) { j.QltMode.resolutionIndex = -1; },
         &kPlotterDefault,
         {{"*PR4;", "*PR0;"}}},
        {"2540 units per inch",
         [](DriverDevmode& j) { j.CoordinateUnit = 0x1000000; },
         &kPlotterDefault,
         {{"*SC2,0,,0,720,1;", "*SC2,1,,0,720,1;"}}},
        {"2032 units per inch",
         [](DriverDevmode& j) { j.CoordinateUnit = 0x2000000; },
         &kPlotterDefault,
         {}},
        {"2540 units per inch on host",
         [](DriverDevmode& j) {
             // The unit is the second *SC2 value, 1 for 0x1000000 and 0 for 0x2000000 on the
             // plotter. The host sentence leaves that value empty, so the setting has no effect
             // there.
             Host(j);
             j.CoordinateUnit = 0x1000000;
         },
         &kHostDefault,
         {}},
        {"1440 dpi",
         [](DriverDevmode& j) { j.DeviceResolution = 1440; },
         &kPlotterDefault,
         {{"*SC2,0,,0,720,1;", "*SC2,0,,0,1440,1;"}}},
        {"360 dpi on host",
         [](DriverDevmode& j) {
             // Unlike the unit, the device resolution is written in both modes, as the fifth *SC2
             // value.
             Host(j);
             j.DeviceResolution = 360;
         },
         &kHostDefault,
         {{"*SC2,,,,720,1;", "*SC2,,,,360,1;"}}},

        // The external processing tool.
        {"QRT available",
         [](DriverDevmode& j) { j.QrtEnabled = 1; },
         &kPlotterDefault,
         {{"\aKesto_PM;", "QRT*\aKesto_PM;"}}},
        {"QRT tool, monochrome",
         [](DriverDevmode& j) {
             // QrtEnabled alone adds the QRT* prefix; together with QrtTool it also turns *CM1
             // into *CM6. The monochrome changes to *RM and *CB come on top and don't interfere.
             Mono(j);
             j.QrtEnabled = 1;
             j.QrtTool = 1;
         },
         &kPlotterDefault,
         {{"\aKesto_PM;", "QRT*\aKesto_PM;"},
          {"*RM1,1;", "*RM0,1;"},
          {"*CM1;", "*CM6;"},
          {"*CB2;", ""}}},
        {"QRT tool, 2540 units",
         [](DriverDevmode& j) {
             // One edit covers two neighbouring commands: *CM changes because of the tool and *SC2
             // because of the unit.
             j.QrtEnabled = 1;
             j.QrtTool = 1;
             j.CoordinateUnit = 0x1000000;
         },
         &kPlotterDefault,
         {{"\aKesto_PM;", "QRT*\aKesto_PM;"}, {"*CM1;*SC2,0,,0,720,1;", "*CM6;*SC2,1,,0,720,1;"}}},
        {"QRT tool not available", [](DriverDevmode& j) { j.QrtTool = 1; }, &kPlotterDefault, {}},
        {"QRT on host",
         [](DriverDevmode& j) {
             // A host job gets neither the prefix nor *CM6; it keeps its *CM7.
             Host(j);
             j.QrtEnabled = 1;
             j.QrtTool = 1;
         },
         &kHostDefault,
         {}},

        // Drying and direction.
        {"drying",
         [](DriverDevmode& j) { j.DryingOn = 1; },
         &kPlotterDefault,
         {{"*ST,,1;", "*ST,,1;*DT30;"}}},
        {"drying 300 s",
         [](DriverDevmode& j) {
             // The *DT command exists only when drying is on, directly after *ST, and carries the
             // time unscaled: 300 gives *DT300. The case above shows the default of 30, and the
             // one below that a flag of 2 doesn't count as on.
             j.DryingOn = 1;
             j.DryingTime = 300;
         },
         &kPlotterDefault,
         {{"*ST,,1;", "*ST,,1;*DT300;"}}},
        {"drying flag not 1", [](DriverDevmode& j) { j.DryingOn = 2; }, &kPlotterDefault, {}},
        {"uni-directional",
         [](DriverDevmode& j) { j.UniDirectional = 1; },
         &kPlotterDefault,
         {{"*DN2;", "*DN1;"}}},
        {"direction not 0",
         [](DriverDevmode& j) { j.UniDirectional = 7; },
         &kPlotterDefault,
         {{"*DN2;", "*DN1;"}}},

        // Margin types.
        {"margin Type1",
         [](DriverDevmode& j) { j.Margin.type = 2; },
         &kPlotterDefault,
         {{"*HM0,1;", "*HM2,1;"}}},
        {"margin Type2",
         [](DriverDevmode& j) { j.Margin.type = 3; },
         &kPlotterDefault,
         {{"*HM0,1;", "*HM1,1;"}}},
        {"margin minimised", [](DriverDevmode& j) { j.Margin.type = 4; }, &kPlotterDefault, {}},
        {"margin type 0", [](DriverDevmode& j) { j.Margin.type = 0; }, &kPlotterDefault, {}},

        // Mirror: bits 8 and 9 of Rotate are the two axes.
        {"mirror, orientation 16 or 32",
         [](DriverDevmode& j) {
             // Rotate 0x100 has bit 8 alone, so the axes differ and each gets its own command:
             // *MR0 with 1 and *MR1 with 0.
             MirrorOn(j);
             j.Rotate = 0x100;
         },
         &kPlotterDefault,
         {{"*MR2,0;", "*MR0,1;*MR1,0;"}}},
        {"mirror, orientation 1 or 2",
         [](DriverDevmode& j) {
             // 0x201 has bit 9, which swaps the two values. The low bit plays no part in the
             // result.
             MirrorOn(j);
             j.Rotate = 0x201;
         },
         &kPlotterDefault,
         {{"*MR2,0;", "*MR0,0;*MR1,1;"}}},
        {"mirror, both axes",
         [](DriverDevmode& j) {
             // With both bits set the axes agree, and a single *MR2,1 replaces the pair of
             // commands.
             MirrorOn(j);
             j.Rotate = 0x300;
         },
         &kPlotterDefault,
         {{"*MR2,0;", "*MR2,1;"}}},
        {"mirror, no axis",
         [](DriverDevmode& j) {
             // Mirroring is on, but neither axis bit is set, so the sentence keeps *MR2,0.
             MirrorOn(j);
             j.Rotate = 0x1;
         },
         &kPlotterDefault,
         {}},
        {"mirror off",
         [](DriverDevmode& j) {
             // Any nonzero value tried here, such as 5, means off, and the axis bit in Rotate is
             // then ignored.
             j.MirrorOff = 5;
             j.Rotate = 0x100;
         },
         &kPlotterDefault,
         {}},
        {"mirror on host",
         [](DriverDevmode& j) {
             // Bit 8 would give a pair of *MR commands on the plotter; the host sentence keeps
             // *MR2,0.
             Host(j);
             MirrorOn(j);
             j.Rotate = 0x100;
         },
         &kHostDefault,
         {}},

        // Copies.
        {"7 copies",
         [](DriverDevmode& j) { j.dm.dmCopies = 7; },
         &kPlotterDefault,
         {{"*RP0,1;", "*RP0,7;"}}},
        {"150 copies",
         [](DriverDevmode& j) { j.dm.dmCopies = 150; },
         &kPlotterDefault,
         {{"*RP0,1;", "*RP0,99;"}}},
        {"99 copies",
         [](DriverDevmode& j) { j.dm.dmCopies = 99; },
         &kPlotterDefault,
         {{"*RP0,1;", "*RP0,99;"}}},
        {"0 copies", [](DriverDevmode& j) { j.dm.dmCopies = 0; }, &kPlotterDefault, {}},
        {"-3 copies", [](DriverDevmode& j) { j.dm.dmCopies = -3; }, &kPlotterDefault, {}},
        {"copies with auto-connection",
         [](DriverDevmode& j) {
             // The plotter would otherwise be told *RP0,7. With this print mode the count stays 1,
             // as it does on the host below. The cases above show the range: 150 becomes 99, while
             // 0 and -3 become 1.
             j.dm.dmCopies = 7;
             j.PrintMode = 0x4242;
         },
         &kPlotterDefault,
         {}},
        {"copies on host",
         [](DriverDevmode& j) {
             Host(j);
             j.dm.dmCopies = 7;
         },
         &kHostDefault,
         {}},

        // Passes and variable dot.
        {"2 passes",
         [](DriverDevmode& j) { j.PassIndex = 1; },
         &kPlotterDefault,
         {{"*IP11,1;", "*IP12,1;"}}},
        {"4 passes",
         [](DriverDevmode& j) { j.PassIndex = 2; },
         &kPlotterDefault,
         {{"*IP11,1;", "*IP14,1;"}}},
        {"8 passes",
         [](DriverDevmode& j) { j.PassIndex = 3; },
         &kPlotterDefault,
         {{"*IP11,1;", "*IP18,1;"}}},
        {"pass index 4",
         [](DriverDevmode& j) { j.PassIndex = 4; },
         &kPlotterDefault,
         {{"*IP11,1;", "*IP1,1;"}}},
        {"variable dot",
         [](DriverDevmode& j) { j.VariableDot = 1; },
         &kPlotterDefault,
         {{"*IP11,1;", "*IP11,2;"}}},

        // Effect, line quality, scale.
        {"effect 11",
         [](DriverDevmode& j) { j.Effect = 11; },
         &kPlotterDefault,
         {{"*EF0;", "*EF11;"}}},
        {"fill lines",
         [](DriverDevmode& j) { j.LineQuality = 0; },
         &kPlotterDefault,
         {{"*TL1;", "*TL0;"}}},
        {"scale 25%",
         [](DriverDevmode& j) { j.EffectiveScale = 25; },
         &kPlotterDefault,
         {{"*SL1000;", "*SL250;"}}},
        {"scale 400%",
         [](DriverDevmode& j) { j.EffectiveScale = 400; },
         &kPlotterDefault,
         {{"*SL1000;", "*SL4000;"}}},

        // Ink densities.
        {"black only",
         [](DriverDevmode& j) {
             // When cyan, magenta and yellow are all 0, their three values are left empty and only
             // black is written: *MP0,0,,,,70.
             j.DensityC = 0;
             j.DensityM = 0;
             j.DensityY = 0;
         },
         &kPlotterDefault,
         {{"*MP0,0,60,60,60,70;", "*MP0,0,,,,70;"}}},
        {"no ink",
         [](DriverDevmode& j) {
             // Black is written even when it is 0; only the colour values go empty.
             j.DensityK = 0;
             j.DensityC = 0;
             j.DensityM = 0;
             j.DensityY = 0;
         },
         &kPlotterDefault,
         {{"*MP0,0,60,60,60,70;", "*MP0,0,,,,0;"}}},
        {"yellow only",
         [](DriverDevmode& j) {
             // One colour above 0 is enough for all three to be written, zeros included. The order
             // is C, M, Y, K, so yellow 40 and black 100 give 0,0,40,100 after the first two
             // values.
             j.DensityK = 100;
             j.DensityC = 0;
             j.DensityM = 0;
             j.DensityY = 40;
         },
         &kPlotterDefault,
         {{"*MP0,0,60,60,60,70;", "*MP0,0,0,0,40,100;"}}},
        {"densities on host",
         [](DriverDevmode& j) {
             // The host sentence has 100 for all four inks and ignores the job's densities, so
             // clearing the colours doesn't empty the values either.
             Host(j);
             j.DensityC = 0;
             j.DensityM = 0;
             j.DensityY = 0;
         },
         &kHostDefault,
         {}},
    };
    return cases;
}

TEST(Sentence, JobSettings) {
    for (const SentenceCase& c : Cases()) {
        SCOPED_TRACE(c.name);
        // A new default job for each case, so that no setting carries over to the next.
        DriverDevmode job = DefaultJob();
        c.setup(job);
        EXPECT_EQ(Sentence(job), Apply(*c.base, c.edits));
    }
}

// Whole commands only; the terminator only when it fits; the full size always.
TEST(Sentence, Measuring) {
    const std::string& full = kPlotterDefault;
    const INT length = static_cast<INT>(full.size());
    // With one byte too few for the text, the whole last command is dropped, not just its final
    // character.
    const INT lastCommand = static_cast<INT>(std::string("*MP0,0,60,60,60,70;").size());
    struct Case {
        INT capacity;
        INT written;
        bool terminated;
    };
    // The header, *ID105; and *TM1; are stored as one unit of 10 + 7 + 5 = 22 characters, so
    // capacity 21 stores nothing. The next command, *RM1,1;, takes 7 more: capacity 28 still holds
    // 22 characters and 29 holds both. At exactly the text length everything is stored but the
    // terminator.
    const Case cases[] = {
        {-5, 0, false},
        {0, 0, false},
        {10, 0, false},
        {21, 0, false},
        {22, 22, false},
        {28, 22, false},
        {29, 29, false},
        {length - 1, length - lastCommand, false},
        {length, length, false},
        {length + 1, length, true},
        {length + 50, length, true},
    };
    constexpr char kUntouched = '\x7f';
    DriverDevmode job = DefaultJob();
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "capacity " << c.capacity);
        // Ten bytes longer than the largest capacity tried, so a write past the stated capacity
        // lands in the buffer and is seen below.
        std::string buffer(static_cast<std::size_t>(length + 60), kUntouched);
        // The returned size doesn't depend on the capacity, not even on a negative one. A caller
        // must compare it with the capacity to know whether the text is complete.
        EXPECT_EQ(xRtlMPMsentence(buffer.data(), c.capacity, &job.dm), length + 1);
        std::string expected = full.substr(0, static_cast<std::size_t>(c.written));
        if (c.terminated) {
            expected.push_back('\0');
        }
        // The rest must still hold the fill byte, so comparing whole buffers checks both what was
        // written and what was left alone.
        expected.resize(buffer.size(), kUntouched);
        EXPECT_EQ(buffer, expected);
    }
    EXPECT_EQ(xRtlMPMsentence(nullptr, 0, &job.dm), length + 1);
    // A null buffer makes the call a pure measurement, whatever the capacity says.
    EXPECT_EQ(xRtlMPMsentence(nullptr, 1000, &job.dm), length + 1);
}

TEST(Sentence, QrtPrefixFitsAlone) {
    DriverDevmode job = DefaultJob();
    job.QrtEnabled = 1;
    std::string buffer(10, '\x7f');
    // The prefix is a unit of its own: its 4 characters fit into 10, but the 22-character unit
    // after it doesn't fit into the remaining 6. The full size grows by those 4 characters, plus 1
    // for the terminator.
    EXPECT_EQ(xRtlMPMsentence(buffer.data(), 10, &job.dm),
              static_cast<INT>(kPlotterDefault.size()) + 5);
    EXPECT_EQ(buffer, "QRT*\x7f\x7f\x7f\x7f\x7f\x7f");
}

TEST(Sentence, NoSentenceWithoutDriverDevmode) {
    struct Case {
        const char* name;
        WORD size;
        WORD driverExtra;
    };
    // Each row makes one of the two sizes too small: 156 public bytes where the other rows have
    // 220, or 22963 private bytes, one less than the 22964 of the first row.
    const Case cases[] = {
        {"short public part", 156, 22964},
        {"short private part", 220, 22963},
        {"no private part", 220, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        DriverDevmode job = DefaultJob();
        job.dm.dmSize = c.size;
        job.dm.dmDriverExtra = c.driverExtra;
        std::string buffer(16, '\x7f');
        // The result is 0 and not a size, both when measuring and when storing, and the buffer
        // stays untouched.
        EXPECT_EQ(xRtlMPMsentence(nullptr, 0, &job.dm), 0);
        EXPECT_EQ(xRtlMPMsentence(buffer.data(), 16, &job.dm), 0);
        EXPECT_EQ(buffer, std::string(16, '\x7f'));
    }
    EXPECT_EQ(xRtlMPMsentence(nullptr, 0, nullptr), 0);
}

} // namespace
