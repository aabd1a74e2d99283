/*
 * Decodes small hand-written jobs into a list of commands and compares codes, parameters, data
 * bytes and end offsets with what the bytes should give. DecodeAll drains a fresh decoder for each
 * job, so no state passes from one test or case to the next. Commands are looked up by position: a
 * job opening with ESC%0B has that escape at index 0 and its first HP-GL/2 instruction at 1.
 * Adding a command to a job therefore shifts the indices checked after it.
 */
#include <gtest/gtest.h>

#include <string>

#include "job_bytes.h"

namespace {

using namespace std::literals;
using jobview_test::DecodeAll;
using tzjobview::Command;
using tzjobview::EscCode;
using tzjobview::HpglCode;
using tzjobview::Kind;
using tzjobview::SentenceCode;

// One expected coordinate pair. The values are doubles because fraction bits allow quarters and
// the like, which binary holds exactly, so plain equality works.
struct Pair {
    double x, y;
    bool up, absolute;
};

struct PolylineCase {
    const char* name;
    std::string_view body; // after "PE"
    std::vector<Pair> pairs;
};

// A PE number is sent low group first, doubled, with the lowest bit as its sign. In 7-bit mode a
// group holds 5 bits: codes from 63 continue the number and codes from 95 end it. So "?`" is 0 + 1
// * 32 = 32, giving 16, and "b" is 3, giving -1. Without the 7 a group holds 6 bits and ends from
// 191: \x40\xC0 is 1 + 1 * 64 = 65, odd, giving -32. After ">c" there are 2 fraction bits, so "e"
// is 3 / 4.
TEST(Decoder, PolylinePairs) {
    const PolylineCase cases[] = {
        {"zero relative pair", "7__", {{0, 0, false, false}}},
        {"minus one and one", "7ba", {{-1, 1, false, false}}},
        {"sixteen takes two groups", "7?`_", {{16, 0, false, false}}},
        {"pen-up absolute origin", "7<=__", {{0, 0, true, true}}},
        {"flags apply to one pair", "7<=O^`_ab", {{1016, 0, true, true}, {1, -1, false, false}}},
        {"fraction bits", "7>ceb", {{0.75, -0.25, false, false}}},
        {"eight-bit groups", "\xDF\xBF", {{16, 0, false, false}}},
        {"eight-bit two groups", "\x40\xC0\xBF", {{-32, 0, false, false}}},
    };
    for (const PolylineCase& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string job = "\x1b%0BPE"s + std::string(c.body) + ";";
        const auto commands = DecodeAll(job);
        // The escape that enters HP-GL/2 and the PE itself; the loop below relies on the second
        // being there.
        ASSERT_EQ(commands.size(), 2u);
        const Command& pe = commands[1];
        EXPECT_EQ(pe.code, HpglCode("PE"));
        ASSERT_EQ(pe.polyline.size(), c.pairs.size());
        for (std::size_t i = 0; i < c.pairs.size(); ++i) {
            EXPECT_EQ(pe.polyline[i].x, c.pairs[i].x) << i;
            EXPECT_EQ(pe.polyline[i].y, c.pairs[i].y) << i;
            EXPECT_EQ(pe.polyline[i].penUp, c.pairs[i].up) << i;
            EXPECT_EQ(pe.polyline[i].absolute, c.pairs[i].absolute) << i;
        }
    }
}

// A pen selection is an item of its own in the polyline and carries the pen number in x: "c" is 4,
// halved to 2.
TEST(Decoder, PolylinePenSelection) {
    const auto commands = DecodeAll("\x1b%0BPE7:c__;"sv);
    ASSERT_EQ(commands[1].polyline.size(), 2u);
    EXPECT_TRUE(commands[1].polyline[0].selectsPen);
    EXPECT_EQ(commands[1].polyline[0].x, 2);
    EXPECT_FALSE(commands[1].polyline[1].selectsPen);
}

TEST(Decoder, PolylineFlagsAheadOfAPenKeepTheirPair) {
    // "=" before the pen selection still makes the pair after it absolute; the items follow
    // each other in the job.
    const auto commands = DecodeAll("\x1b%0BPE=7>c:c<a_;"sv);
    const auto& items = commands[1].polyline;
    ASSERT_EQ(items.size(), 2u);
    EXPECT_TRUE(items[0].selectsPen);
    EXPECT_TRUE(items[1].absolute);
    EXPECT_TRUE(items[1].penUp);
    EXPECT_EQ(items[1].x, 0.25);
    EXPECT_LT(items[0].offset, items[1].offset);
    // The "=" stands at 6, before the pen selection at 10, yet the pair's offset is that of its
    // "<" at 12. Pointing back to 6 would break the job order of the items.
    EXPECT_EQ(items[1].offset, 12u);
}

// The sentence of a host-rasterised colour job at 720 dpi, as the data module builds it.
constexpr std::string_view kRasterSentence =
    "\aKesto_PM;*ID105;*TM1;*RM1,1;*SF0;*PR4;*CM7;*SC2,,,,720,1;*NS-1,,0;*LY0,2,,;*CB1;"
    "*ST,,1;*DN2;*HM0,1;*MR2,0;*RO0;*MG0;*RP0,1;*IP11,1;*EF0;*PN-1,0,0;*TL1;*SL1000;"
    "*MP0,0,100,100,100,100;";

// Command 0 is the sentence name, and the 23 star commands follow it, so SC, the seventh of them,
// is at index 7.
TEST(Decoder, SentenceCommandsWithEmptyParameters) {
    const auto commands = DecodeAll(kRasterSentence);
    ASSERT_EQ(commands.size(), 24u);
    EXPECT_EQ(commands[0].kind, Kind::Sentence);
    EXPECT_EQ(std::string(commands[0].data.begin(), commands[0].data.end()), "Kesto_PM");
    const Command& sc = commands[7];
    EXPECT_EQ(sc.code, SentenceCode("SC"));
    ASSERT_EQ(sc.params.size(), 6u);
    // Omitted parameters keep their places: in 2,,,,720,1 the 720 is still parameter 4.
    const bool present[] = {true, false, false, false, true, true};
    for (std::size_t i = 0; i < 6; ++i) {
        EXPECT_EQ(sc.params[i].present, present[i]) << i;
    }
    EXPECT_EQ(sc.Param(4), 720);
    EXPECT_EQ(commands[8].Param(0), -1);
    EXPECT_EQ(commands[23].code, SentenceCode("MP"));
    // The end offset is one past the command's closing semicolon.
    EXPECT_EQ(commands[23].end, kRasterSentence.size());
}

struct TitleCase {
    const char* name;
    std::string_view job;
    std::string printer, document;
};

// The count after *CT is two more than the bytes between the comma and the end text: P, two zeros
// and a 7-byte document make 10, written as 12. The last case shows why the count must decide
// where the title ends: a search for ";*FF0;" would stop inside the document name.
TEST(Decoder, TitleBlock) {
    const TitleCase cases[] = {
        {"empty document name", "*CT5,P\0\0;*FF0;"sv, "P", ""},
        {"both names", "*CT15,Plot\0\0Doc.plt;*FF0;"sv, "Plot", "Doc.plt"},
        {"document holding the end text", "*CT12,P\0\0;*FF0;X;*FF0;"sv, "P", ";*FF0;X"},
    };
    for (const TitleCase& c : cases) {
        SCOPED_TRACE(c.name);
        const auto commands = DecodeAll(c.job);
        ASSERT_EQ(commands.size(), 1u);
        EXPECT_EQ(commands[0].kind, Kind::Title);
        EXPECT_EQ(std::string(commands[0].data.begin(), commands[0].data.end()), c.printer);
        EXPECT_EQ(std::string(commands[0].document.begin(), commands[0].document.end()),
                  c.document);
        // The closing ";*FF0;" belongs to the title command.
        EXPECT_EQ(commands[0].end, c.job.size());
    }
}

// The title takes in its own *FF0, so no FF command is listed, and the next escape is read as one
// although nothing separates them.
TEST(Decoder, SentenceEndsWhereTheTitleEnds) {
    const auto commands = DecodeAll("\aKesto_PM;*ID105;*CT5,P\0\0;*FF0;\x1b"
                                    "E"sv);
    ASSERT_EQ(commands.size(), 4u);
    EXPECT_EQ(commands[2].kind, Kind::Title);
    EXPECT_EQ(commands[3].code, tzjobview::kResetCode);
}

// With no title ahead of it, *FF1 is a command of its own, unlike the *FF0 that closes a title.
TEST(Decoder, MaintenanceJobs) {
    for (std::string_view job : {"\aKesto_PM;*HU0;*FF1;"sv, "\aKesto_PM;*DG5;*FF1;"sv}) {
        SCOPED_TRACE(std::string(job));
        const auto commands = DecodeAll(job);
        ASSERT_EQ(commands.size(), 3u);
        EXPECT_EQ(commands[2].code, SentenceCode("FF"));
        EXPECT_EQ(commands[2].Param(0), 1);
    }
}

TEST(Decoder, QrtAheadOfTheSentence) {
    const auto commands = DecodeAll("QRT*\aKesto_PM;*ID105;"sv);
    ASSERT_EQ(commands.size(), 3u);
    EXPECT_EQ(commands[0].kind, Kind::Qrt);
    EXPECT_EQ(commands[1].kind, Kind::Sentence);
}

// What one part of an escape sequence must decode to. An omitted value reads as 0, so present is
// what tells ESC*rC from ESC*r0C.
struct EscapePart {
    uint32_t code;
    double value;
    bool present;
    std::size_t dataSize;
};

struct EscapeCase {
    const char* name;
    std::string_view job;
    std::vector<EscapePart> parts;
};

// A lower-case letter ends one part and keeps the prefix for the next, and an upper-case letter
// ends the sequence. Each part becomes a command with its letter in upper case, so ESC*b2m3W gives
// M with 2 and W with 3, the latter followed by 3 data bytes.
TEST(Decoder, EscapeSequences) {
    const EscapeCase cases[] = {
        {"reset",
         "\x1b"
         "E"sv,
         {{tzjobview::kResetCode, 0, false, 0}}},
        {"enter HP-GL/2", "\x1b%-1B"sv, {{EscCode('%', 0, 'B'), -1, true, 0}}},
        {"end raster without value", "\x1b*rC"sv, {{EscCode('*', 'r', 'C'), 0, false, 0}}},
        {"palette entry, combined",
         "\x1b*v255a128b0c3I"sv,
         {{EscCode('*', 'v', 'A'), 255, true, 0},
          {EscCode('*', 'v', 'B'), 128, true, 0},
          {EscCode('*', 'v', 'C'), 0, true, 0},
          {EscCode('*', 'v', 'I'), 3, true, 0}}},
        {"method then row, combined",
         "\x1b*b2m3W\xFE"
         "AB"sv,
         {{EscCode('*', 'b', 'M'), 2, true, 0}, {EscCode('*', 'b', 'W'), 3, true, 3}}},
        {"colour description block",
         "\x1b*v6W\0\0\3\x08\x08\x08"sv,
         {{EscCode('*', 'v', 'W'), 6, true, 6}}},
        {"empty row", "\x1b*b0W"sv, {{EscCode('*', 'b', 'W'), 0, true, 0}}},
    };
    for (const EscapeCase& c : cases) {
        SCOPED_TRACE(c.name);
        const auto commands = DecodeAll(c.job);
        ASSERT_EQ(commands.size(), c.parts.size());
        for (std::size_t i = 0; i < c.parts.size(); ++i) {
            EXPECT_EQ(commands[i].kind, Kind::Escape);
            EXPECT_EQ(commands[i].code, c.parts[i].code) << i;
            EXPECT_EQ(commands[i].Has(0), c.parts[i].present) << i;
            EXPECT_EQ(commands[i].Param(0), c.parts[i].value) << i;
            EXPECT_EQ(commands[i].data.size(), c.parts[i].dataSize) << i;
            // Each job is a single sequence starting at 0, and its later parts still refer to that
            // start.
            EXPECT_EQ(commands[i].sequence, 0u) << i;
        }
        EXPECT_EQ(commands.back().end, c.job.size());
    }
}

// Leaves HP-GL/2 with ESC%0A for one raster command and enters it again. The lone semicolon after
// the second ESC%0B yields no command.
TEST(Decoder, HpglInstructionsAndContexts) {
    const auto commands = DecodeAll(
        "\x1b%-1BBP;DF;PS16800,11880;IP;SC;IW;PW0.036;SP2;\x1b%0A\x1b*t720R\x1b%0B;PG;"sv);
    const uint32_t expected[] = {EscCode('%', 0, 'B'), HpglCode("BP"),         HpglCode("DF"),
                                 HpglCode("PS"),       HpglCode("IP"),         HpglCode("SC"),
                                 HpglCode("IW"),       HpglCode("PW"),         HpglCode("SP"),
                                 EscCode('%', 0, 'A'), EscCode('*', 't', 'R'), EscCode('%', 0, 'B'),
                                 HpglCode("PG")};
    ASSERT_EQ(commands.size(), std::size(expected));
    for (std::size_t i = 0; i < commands.size(); ++i) {
        EXPECT_EQ(commands[i].code, expected[i]) << i;
    }
    EXPECT_EQ(commands[3].Param(1), 11880);
    // 0.036 has no exact double, so the decoder must arrive at the same rounding as the compiler's
    // literal.
    EXPECT_EQ(commands[7].Param(0), 0.036);
}

// The letters of the next instruction end the one before, and a space separates parameters as a
// comma does.
TEST(Decoder, InstructionsWithoutSemicolons) {
    const auto commands = DecodeAll("\x1b%0BSP1PA10,-20 30 40PD;"sv);
    ASSERT_EQ(commands.size(), 4u);
    EXPECT_EQ(commands[2].code, HpglCode("PA"));
    ASSERT_EQ(commands[2].params.size(), 4u);
    EXPECT_EQ(commands[2].Param(1), -20);
    EXPECT_EQ(commands[2].Param(3), 40);
}

// LM1 switches labels to two-byte characters, ended by \x00\x03 instead of \x03, and LM without a
// parameter switches back. A semicolon right after LB is label text, so command 8 holds ";", while
// BL followed by a semicolon is empty.
TEST(Decoder, LabelsInBothLabelModes) {
    const auto commands = DecodeAll(
        "\x1b%0B;CP0,-0.03;LBA\x03;CP-1,0.03;SA;LM1;LB\x30\x21\x00\x03;LM;LB;\x03;BLBezier\x03;BL;"sv);
    ASSERT_EQ(commands.size(), 11u);
    EXPECT_EQ(commands[2].code, HpglCode("LB"));
    EXPECT_EQ(std::string(commands[2].data.begin(), commands[2].data.end()), "A");
    EXPECT_FALSE(commands[2].twoByteLabel);
    EXPECT_TRUE(commands[6].twoByteLabel);
    EXPECT_EQ(std::string(commands[6].data.begin(), commands[6].data.end()), "\x30\x21");
    EXPECT_EQ(std::string(commands[8].data.begin(), commands[8].data.end()), ";");
    EXPECT_EQ(commands[9].code, HpglCode("BL"));
    EXPECT_EQ(commands[9].data.size(), 6u);
    EXPECT_TRUE(commands[10].data.empty());
}

// Index, width and height, then 2 x 2 = 4 pens, make 7 parameters.
TEST(Decoder, RasterFillCells) {
    const auto commands = DecodeAll("\x1b%0B;RF1,2,2,4,5,5,4;FT11,1;"sv);
    ASSERT_EQ(commands.size(), 3u);
    EXPECT_EQ(commands[1].params.size(), 7u);
    EXPECT_EQ(commands[2].Param(0), 11);
}

// Before HP-GL/2 is entered, ";DF" is not an instruction but one run of text, up to the next
// escape.
TEST(Decoder, TextInTheRasterContext) {
    const auto commands = DecodeAll(";DF\x1b%0A"sv);
    ASSERT_EQ(commands.size(), 2u);
    EXPECT_EQ(commands[0].kind, Kind::Text);
    EXPECT_EQ(commands[0].data.size(), 3u);
}

} // namespace
