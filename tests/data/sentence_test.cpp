// The printer-management sentence: which commands a job's settings give, in which order, and
// how the sentence is measured and stored.
#include <windows.h>

#include <gtest/gtest.h>

#include "jobdevmode.h"
#include "tz455dat.h"

#include <string>
#include <vector>

namespace {

using tztest::JobDevmode;
namespace dm = tztest::dm;

// The builder's defaults: the plotter rasterises a colour job with random dither.
const std::string kPlotterDefault =
    "\aKesto_PM;*ID105;*TM1;*RM1,1;*SF0;*PR4;*CM1;*SC2,0,,0,720,1;*CB2;*ST,,1;*DN2;*HM0,1;"
    "*MR2,0;*RO0;*MG0;*RP0,1;*IP11,1;*EF0;*PN-1,0,0;*TL1;*SL1000;*MP0,0,60,60,60,70;";

// The same job rasterised on the host.
const std::string kHostDefault =
    "\aKesto_PM;*ID105;*TM1;*RM1,1;*SF0;*PR4;*CM7;*SC2,,,,720,1;*NS-1,,0;*LY0,2,,;*CB1;*ST,,1;"
    "*DN2;*HM0,1;*MR2,0;*RO0;*MG0;*RP0,1;*IP11,1;*EF0;*PN-1,0,0;*TL1;*SL1000;"
    "*MP0,0,100,100,100,100;";

std::string Sentence(const JobDevmode& job) {
    const INT size = xRtlMPMsentence(nullptr, 0, job.get());
    if (size <= 0) {
        ADD_FAILURE() << "size " << size;
        return {};
    }
    std::string text(static_cast<std::size_t>(size), '\x7f');
    EXPECT_EQ(xRtlMPMsentence(text.data(), size, job.get()), size);
    EXPECT_EQ(text.back(), '\0') << "no terminator";
    text.pop_back();
    return text;
}

// An edit of the base sentence: `from` (which must occur once) becomes `to`.
struct Edit {
    std::string from;
    std::string to;
};

struct SentenceCase {
    const char* name;
    void (*setup)(JobDevmode&);
    const std::string* base;
    std::vector<Edit> edits;
};

std::string Apply(std::string text, const std::vector<Edit>& edits) {
    for (const Edit& edit : edits) {
        const std::size_t at = text.find(edit.from);
        EXPECT_NE(at, std::string::npos) << "test edit not in base: " << edit.from;
        EXPECT_EQ(text.find(edit.from, at + 1), std::string::npos) << "ambiguous: " << edit.from;
        if (at != std::string::npos) {
            text.replace(at, edit.from.size(), edit.to);
        }
    }
    return text;
}

void Host(JobDevmode& j) {
    j.Set(dm::kPrintMode, dm::kHostMemory);
}
void Mono(JobDevmode& j) {
    j.Set(dm::kColor, SHORT{1});
    j.Set(dm::kColorSetting, DWORD{0x210});
}
void MirrorOn(JobDevmode& j) {
    j.Set(dm::kMirrorOff, DWORD{0});
}

const std::vector<SentenceCase>& Cases() {
    static const std::vector<SentenceCase> cases = {
        {"defaults", [](JobDevmode&) {}, &kPlotterDefault, {}},
        {"host defaults", Host, &kHostDefault, {}},

        // Colour and render method.
        {"pattern dither",
         [](JobDevmode& j) { j.Set(dm::kColorSetting, DWORD{0x102}); },
         &kPlotterDefault,
         {{"*RM1,1;", "*RM1,0;"}}},
        {"error diffusion (photo)",
         [](JobDevmode& j) { j.Set(dm::kColorSetting, DWORD{0x1002}); },
         &kPlotterDefault,
         {{"*RM1,1;", "*RM1,2;"}}},
        {"error diffusion (lines)",
         [](JobDevmode& j) { j.Set(dm::kColorSetting, DWORD{0x2001}); },
         &kPlotterDefault,
         {{"*RM1,1;", "*RM1,2;"}}},
        {"host ignores dither",
         [](JobDevmode& j) {
             Host(j);
             j.Set(dm::kColorSetting, DWORD{0x1002});
         },
         &kHostDefault,
         {}},
        {"monochrome", Mono, &kPlotterDefault, {{"*RM1,1;", "*RM0,1;"}, {"*CB2;", ""}}},
        {"monochrome on host",
         [](JobDevmode& j) {
             Mono(j);
             Host(j);
         },
         &kHostDefault,
         {{"*RM1,1;", "*RM0,1;"}, {"*CB1;", ""}}},

        // Top feed, on rolls only.
        {"top feed on roll",
         [](JobDevmode& j) {
             j.Set(dm::kTopFeedOn, DWORD{1});
             j.Set(dm::kTopFeedLength, DWORD{25});
         },
         &kPlotterDefault,
         {{"*SF0;", "*SF2500;"}}},
        {"top feed on roll with bit 0x200",
         [](JobDevmode& j) {
             j.Set(dm::kDefaultSource, SHORT{0x320});
             j.Set(dm::kTopFeedOn, DWORD{1});
         },
         &kPlotterDefault,
         {{"*SF0;", "*SF1000;"}}},
        {"top feed on 0x40 media",
         [](JobDevmode& j) {
             j.Set(dm::kDefaultSource, SHORT{0x140});
             j.Set(dm::kTopFeedOn, DWORD{1});
         },
         &kPlotterDefault,
         {{"*SF0;", "*SF1000;"}}},
        {"top feed on sheet",
         [](JobDevmode& j) {
             j.Set(dm::kDefaultSource, SHORT{0x110});
             j.Set(dm::kTopFeedOn, DWORD{1});
         },
         &kPlotterDefault,
         {}},
        {"top feed flag not 1",
         [](JobDevmode& j) { j.Set(dm::kTopFeedOn, DWORD{2}); },
         &kPlotterDefault,
         {}},

        // Resolution index and resolution.
        {"index 0",
         [](JobDevmode& j) { j.Set(dm::kResolutionIndex, LONG{0}); },
         &kPlotterDefault,
         {{"*PR4;", "*PR0;"}}},
        {"index 1",
         [](JobDevmode& j) { j.Set(dm::kResolutionIndex, LONG{1}); },
         &kPlotterDefault,
         {{"*PR4;", "*PR1;"}}},
        {"index 12",
         [](JobDevmode& j) { j.Set(dm::kResolutionIndex, LONG{12}); },
         &kPlotterDefault,
         {{"*PR4;", "*PR12;"}}},
        {"index 13",
         [](JobDevmode& j) { j.Set(dm::kResolutionIndex, LONG{13}); },
         &kPlotterDefault,
         {{"*PR4;", "*PR0;"}}},
        {"index -1",
         [](JobDevmode& j) { j.Set(dm::kResolutionIndex, LONG{-1}); },
         &kPlotterDefault,
         {{"*PR4;", "*PR0;"}}},
        {"2540 units per inch",
         [](JobDevmode& j) { j.Set(dm::kCoordinateUnit, DWORD{0x1000000}); },
         &kPlotterDefault,
         {{"*SC2,0,,0,720,1;", "*SC2,1,,0,720,1;"}}},
        {"2032 units per inch",
         [](JobDevmode& j) { j.Set(dm::kCoordinateUnit, DWORD{0x2000000}); },
         &kPlotterDefault,
         {}},
        {"2540 units per inch on host",
         [](JobDevmode& j) {
             Host(j);
             j.Set(dm::kCoordinateUnit, DWORD{0x1000000});
         },
         &kHostDefault,
         {}},
        {"1440 dpi",
         [](JobDevmode& j) { j.Set(dm::kDeviceResolution, SHORT{1440}); },
         &kPlotterDefault,
         {{"*SC2,0,,0,720,1;", "*SC2,0,,0,1440,1;"}}},
        {"360 dpi on host",
         [](JobDevmode& j) {
             Host(j);
             j.Set(dm::kDeviceResolution, SHORT{360});
         },
         &kHostDefault,
         {{"*SC2,,,,720,1;", "*SC2,,,,360,1;"}}},

        // The external processing tool.
        {"QRT available",
         [](JobDevmode& j) { j.Set(dm::kQrtEnabled, DWORD{1}); },
         &kPlotterDefault,
         {{"\aKesto_PM;", "QRT*\aKesto_PM;"}}},
        {"QRT tool, monochrome",
         [](JobDevmode& j) {
             Mono(j);
             j.Set(dm::kQrtEnabled, DWORD{1});
             j.Set(dm::kQrtTool, DWORD{1});
         },
         &kPlotterDefault,
         {{"\aKesto_PM;", "QRT*\aKesto_PM;"},
          {"*RM1,1;", "*RM0,1;"},
          {"*CM1;", "*CM6;"},
          {"*CB2;", ""}}},
        {"QRT tool, 2540 units",
         [](JobDevmode& j) {
             j.Set(dm::kQrtEnabled, DWORD{1});
             j.Set(dm::kQrtTool, DWORD{1});
             j.Set(dm::kCoordinateUnit, DWORD{0x1000000});
         },
         &kPlotterDefault,
         {{"\aKesto_PM;", "QRT*\aKesto_PM;"}, {"*CM1;*SC2,0,,0,720,1;", "*CM6;*SC2,1,,0,720,1;"}}},
        {"QRT tool not available",
         [](JobDevmode& j) { j.Set(dm::kQrtTool, DWORD{1}); },
         &kPlotterDefault,
         {}},
        {"QRT on host",
         [](JobDevmode& j) {
             Host(j);
             j.Set(dm::kQrtEnabled, DWORD{1});
             j.Set(dm::kQrtTool, DWORD{1});
         },
         &kHostDefault,
         {}},

        // Drying and direction.
        {"drying",
         [](JobDevmode& j) { j.Set(dm::kDryingOn, DWORD{1}); },
         &kPlotterDefault,
         {{"*ST,,1;", "*ST,,1;*DT30;"}}},
        {"drying 300 s",
         [](JobDevmode& j) {
             j.Set(dm::kDryingOn, DWORD{1});
             j.Set(dm::kDryingTime, WORD{300});
         },
         &kPlotterDefault,
         {{"*ST,,1;", "*ST,,1;*DT300;"}}},
        {"drying flag not 1",
         [](JobDevmode& j) { j.Set(dm::kDryingOn, DWORD{2}); },
         &kPlotterDefault,
         {}},
        {"uni-directional",
         [](JobDevmode& j) { j.Set(dm::kUniDirectional, DWORD{1}); },
         &kPlotterDefault,
         {{"*DN2;", "*DN1;"}}},
        {"direction not 0",
         [](JobDevmode& j) { j.Set(dm::kUniDirectional, DWORD{7}); },
         &kPlotterDefault,
         {{"*DN2;", "*DN1;"}}},

        // Margin types.
        {"margin Type1",
         [](JobDevmode& j) { j.Set(dm::kMarginType, DWORD{2}); },
         &kPlotterDefault,
         {{"*HM0,1;", "*HM2,1;"}}},
        {"margin Type2",
         [](JobDevmode& j) { j.Set(dm::kMarginType, DWORD{3}); },
         &kPlotterDefault,
         {{"*HM0,1;", "*HM1,1;"}}},
        {"margin minimised",
         [](JobDevmode& j) { j.Set(dm::kMarginType, DWORD{4}); },
         &kPlotterDefault,
         {}},
        {"margin type 0",
         [](JobDevmode& j) { j.Set(dm::kMarginType, DWORD{0}); },
         &kPlotterDefault,
         {}},

        // Mirror: bits 8 and 9 of Rotate are the two axes.
        {"mirror, orientation 16 or 32",
         [](JobDevmode& j) {
             MirrorOn(j);
             j.Set(dm::kRotate, DWORD{0x100});
         },
         &kPlotterDefault,
         {{"*MR2,0;", "*MR0,1;*MR1,0;"}}},
        {"mirror, orientation 1 or 2",
         [](JobDevmode& j) {
             MirrorOn(j);
             j.Set(dm::kRotate, DWORD{0x201});
         },
         &kPlotterDefault,
         {{"*MR2,0;", "*MR0,0;*MR1,1;"}}},
        {"mirror, both axes",
         [](JobDevmode& j) {
             MirrorOn(j);
             j.Set(dm::kRotate, DWORD{0x300});
         },
         &kPlotterDefault,
         {{"*MR2,0;", "*MR2,1;"}}},
        {"mirror, no axis",
         [](JobDevmode& j) {
             MirrorOn(j);
             j.Set(dm::kRotate, DWORD{0x1});
         },
         &kPlotterDefault,
         {}},
        {"mirror off",
         [](JobDevmode& j) {
             j.Set(dm::kMirrorOff, DWORD{5});
             j.Set(dm::kRotate, DWORD{0x100});
         },
         &kPlotterDefault,
         {}},
        {"mirror on host",
         [](JobDevmode& j) {
             Host(j);
             MirrorOn(j);
             j.Set(dm::kRotate, DWORD{0x100});
         },
         &kHostDefault,
         {}},

        // Copies.
        {"7 copies",
         [](JobDevmode& j) { j.Set(dm::kCopies, SHORT{7}); },
         &kPlotterDefault,
         {{"*RP0,1;", "*RP0,7;"}}},
        {"150 copies",
         [](JobDevmode& j) { j.Set(dm::kCopies, SHORT{150}); },
         &kPlotterDefault,
         {{"*RP0,1;", "*RP0,99;"}}},
        {"99 copies",
         [](JobDevmode& j) { j.Set(dm::kCopies, SHORT{99}); },
         &kPlotterDefault,
         {{"*RP0,1;", "*RP0,99;"}}},
        {"0 copies", [](JobDevmode& j) { j.Set(dm::kCopies, SHORT{0}); }, &kPlotterDefault, {}},
        {"-3 copies", [](JobDevmode& j) { j.Set(dm::kCopies, SHORT{-3}); }, &kPlotterDefault, {}},
        {"copies with auto-connection",
         [](JobDevmode& j) {
             j.Set(dm::kCopies, SHORT{7});
             j.Set(dm::kPrintMode, DWORD{0x4242});
         },
         &kPlotterDefault,
         {}},
        {"copies on host",
         [](JobDevmode& j) {
             Host(j);
             j.Set(dm::kCopies, SHORT{7});
         },
         &kHostDefault,
         {}},

        // Passes and variable dot.
        {"2 passes",
         [](JobDevmode& j) { j.Set(dm::kPassIndex, DWORD{1}); },
         &kPlotterDefault,
         {{"*IP11,1;", "*IP12,1;"}}},
        {"4 passes",
         [](JobDevmode& j) { j.Set(dm::kPassIndex, DWORD{2}); },
         &kPlotterDefault,
         {{"*IP11,1;", "*IP14,1;"}}},
        {"8 passes",
         [](JobDevmode& j) { j.Set(dm::kPassIndex, DWORD{3}); },
         &kPlotterDefault,
         {{"*IP11,1;", "*IP18,1;"}}},
        {"pass index 4",
         [](JobDevmode& j) { j.Set(dm::kPassIndex, DWORD{4}); },
         &kPlotterDefault,
         {{"*IP11,1;", "*IP1,1;"}}},
        {"variable dot",
         [](JobDevmode& j) { j.Set(dm::kVariableDot, SHORT{1}); },
         &kPlotterDefault,
         {{"*IP11,1;", "*IP11,2;"}}},

        // Effect, line quality, scale.
        {"effect 11",
         [](JobDevmode& j) { j.Set(dm::kEffect, SHORT{11}); },
         &kPlotterDefault,
         {{"*EF0;", "*EF11;"}}},
        {"fill lines",
         [](JobDevmode& j) { j.Set(dm::kLineQuality, SHORT{0}); },
         &kPlotterDefault,
         {{"*TL1;", "*TL0;"}}},
        {"scale 25%",
         [](JobDevmode& j) { j.Set(dm::kEffectiveScale, DWORD{25}); },
         &kPlotterDefault,
         {{"*SL1000;", "*SL250;"}}},
        {"scale 400%",
         [](JobDevmode& j) { j.Set(dm::kEffectiveScale, DWORD{400}); },
         &kPlotterDefault,
         {{"*SL1000;", "*SL4000;"}}},

        // Ink densities.
        {"black only",
         [](JobDevmode& j) {
             j.Set(dm::kDensityC, SHORT{0});
             j.Set(dm::kDensityM, SHORT{0});
             j.Set(dm::kDensityY, SHORT{0});
         },
         &kPlotterDefault,
         {{"*MP0,0,60,60,60,70;", "*MP0,0,,,,70;"}}},
        {"no ink",
         [](JobDevmode& j) {
             j.Set(dm::kDensityK, SHORT{0});
             j.Set(dm::kDensityC, SHORT{0});
             j.Set(dm::kDensityM, SHORT{0});
             j.Set(dm::kDensityY, SHORT{0});
         },
         &kPlotterDefault,
         {{"*MP0,0,60,60,60,70;", "*MP0,0,,,,0;"}}},
        {"yellow only",
         [](JobDevmode& j) {
             j.Set(dm::kDensityK, SHORT{100});
             j.Set(dm::kDensityC, SHORT{0});
             j.Set(dm::kDensityM, SHORT{0});
             j.Set(dm::kDensityY, SHORT{40});
         },
         &kPlotterDefault,
         {{"*MP0,0,60,60,60,70;", "*MP0,0,0,0,40,100;"}}},
        {"densities on host",
         [](JobDevmode& j) {
             Host(j);
             j.Set(dm::kDensityC, SHORT{0});
             j.Set(dm::kDensityM, SHORT{0});
             j.Set(dm::kDensityY, SHORT{0});
         },
         &kHostDefault,
         {}},
    };
    return cases;
}

TEST(Sentence, JobSettings) {
    for (const SentenceCase& c : Cases()) {
        SCOPED_TRACE(c.name);
        JobDevmode job;
        c.setup(job);
        EXPECT_EQ(Sentence(job), Apply(*c.base, c.edits));
    }
}

// Whole commands only; the terminator only when it fits; the full size always.
TEST(Sentence, Measuring) {
    const std::string& full = kPlotterDefault;
    const INT length = static_cast<INT>(full.size());
    const INT lastCommand = static_cast<INT>(std::string("*MP0,0,60,60,60,70;").size());
    struct Case {
        INT capacity;
        INT written;
        bool terminated;
    };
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
    JobDevmode job;
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "capacity " << c.capacity);
        std::string buffer(static_cast<std::size_t>(length + 60), kUntouched);
        EXPECT_EQ(xRtlMPMsentence(buffer.data(), c.capacity, job.get()), length + 1);
        std::string expected = full.substr(0, static_cast<std::size_t>(c.written));
        if (c.terminated) {
            expected.push_back('\0');
        }
        expected.resize(buffer.size(), kUntouched);
        EXPECT_EQ(buffer, expected);
    }
    EXPECT_EQ(xRtlMPMsentence(nullptr, 0, job.get()), length + 1);
    EXPECT_EQ(xRtlMPMsentence(nullptr, 1000, job.get()), length + 1);
}

TEST(Sentence, QrtPrefixFitsAlone) {
    JobDevmode job;
    job.Set(dm::kQrtEnabled, DWORD{1});
    std::string buffer(10, '\x7f');
    EXPECT_EQ(xRtlMPMsentence(buffer.data(), 10, job.get()),
              static_cast<INT>(kPlotterDefault.size()) + 5);
    EXPECT_EQ(buffer, "QRT*\x7f\x7f\x7f\x7f\x7f\x7f");
}

TEST(Sentence, NoSentenceWithoutDriverDevmode) {
    struct Case {
        const char* name;
        WORD size;
        WORD driverExtra;
    };
    const Case cases[] = {
        {"short public part", 156, 22964},
        {"short private part", 220, 22963},
        {"no private part", 220, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        JobDevmode job;
        job.Set(dm::kSize, c.size);
        job.Set(dm::kDriverExtra, c.driverExtra);
        std::string buffer(16, '\x7f');
        EXPECT_EQ(xRtlMPMsentence(nullptr, 0, job.get()), 0);
        EXPECT_EQ(xRtlMPMsentence(buffer.data(), 16, job.get()), 0);
        EXPECT_EQ(buffer, std::string(16, '\x7f'));
    }
    EXPECT_EQ(xRtlMPMsentence(nullptr, 0, nullptr), 0);
}

} // namespace
