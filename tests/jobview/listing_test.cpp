/*
 * Runs hand-written jobs through WriteListing and checks the text it prints: a line per command or
 * item with its offset, then a summary for each page. Two tests compare the whole listing, so a
 * change to the wording or column spacing breaks them; the rest look for fragments and print the
 * full listing when one is absent.
 */
#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "job_bytes.h"
#include "listing.h"

namespace {

using namespace std::literals;

// Returns the listing of a whole job. A damaged job throws DecodeError out of here, which fails
// the calling test.
std::string Listing(std::string_view job) {
    std::ostringstream out;
    tzjobview::WriteListing(jobview_test::Bytes(job), out);
    return out.str();
}

// Relative pairs add up from the last position: (16,1), then (0,0) stays there and (-1,0) leads to
// (15,1). Closing semicolons are left out of the counts: PE takes 12 bytes and PG 2, hence vectors
// 14, and the page ends at 0x13 although the job has 20 bytes.
TEST(Listing, PolylinePairsAbsoluteAndRelative) {
    EXPECT_EQ(Listing("\x1b%0BPE7<=?`a__b_;PG;"sv),
              "0x00000000  ESC%0B          enter HP-GL/2\n"
              "0x00000004  PE              polyline, 3 items\n"
              "0x00000007    <=?`a         up abs (16,1)\n"
              "0x0000000c    __            down rel (0,0) -> (16,1)\n"
              "0x0000000e    b_            down rel (-1,0) -> (15,1)\n"
              "0x00000011  PG              page advance\n"
              "page 1: 0x00000000 to 0x00000013, 19 bytes\n"
              "  commands: sentence 0, title 0, escapes 1, raster transfers 0, HP-GL/2 2, "
              "labels 0, text 0\n"
              "  bytes: vectors 14, raster 0, pictures 0\n"
              "  page size: none given (no PS, no scaling frames): the preview shows the extent "
              "of what the page draws\n");
}

// The name counts as a sentence command beside ID and SC, hence 3, and the title is counted apart.
// A job without a page advance still gets a summary, running to its end at 0x2f.
TEST(Listing, SentenceAndTitle) {
    const std::string listing = Listing("\aKesto_PM;*ID105;*SC2,,,,720,1;*CT5,P\0\0;*FF0;\x1b"
                                        "E"sv);
    EXPECT_EQ(listing, "0x00000000  sentence        Kesto_PM\n"
                       "0x0000000a  *ID             105  model identifier\n"
                       "0x00000011  *SC             2,,,,720,1  coordinate unit, resolution\n"
                       "0x0000001f  *CT             printer \"P\", document \"\"\n"
                       "0x0000002d  ESCE            reset\n"
                       "page 1: 0x00000000 to 0x0000002f, 47 bytes, no page advance\n"
                       "  commands: sentence 3, title 1, escapes 1, raster transfers 0, HP-GL/2 0, "
                       "labels 0, text 0\n"
                       "  bytes: vectors 0, raster 0, pictures 0\n"
                       "  page size: none given (no PS, no scaling frames): the preview shows "
                       "the extent of what the page draws\n");
}

struct PageSizeCase {
    const char* name;
    std::string_view job;
    const char* said;
};

// At 1016 units per inch there are 40 to the millimetre, so 11640 x 8160 is 291 x 204 mm. The
// joined frames run from 0 to 25400 and from 25000 to 50400, so together they span 50400, not the
// sum of their widths; at 2540 units per inch, 100 to the millimetre, that is 504 mm.
TEST(Listing, SaysWhichPageSizeThePreviewTakes) {
    // PS gives the extent across the feed first; joined pages without PS are framed by IP.
    const PageSizeCase cases[] = {
        {"page size", "\x1b%0BPS8160,11640;IP;SC;IW;PG;"sv,
         "page size: 11640 x 8160 plotter units along and across the feed (291.0 x 204.0 mm at "
         "1016 units per inch), from PS"},
        {"joined pages in finer units",
         "\aKesto_PM;*SC2,1,,0,720,1;*CT5,P\0\0;*FF0;\x1b%0BIP0,0,25400,12700;DF;"
         "IP25000,0,50400,12700;PG;"sv,
         "page size: 50400 x 12700 plotter units along and across the feed (504.0 x 127.0 mm "
         "at 2540 units per inch), assumed from the scaling frames (IP) of the joined pages: no "
         "PS"},
    };
    for (const PageSizeCase& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string listing = Listing(c.job);
        EXPECT_NE(listing.find(c.said), std::string::npos) << listing;
    }
}

// The parameters of an unknown instruction need not be numbers: all is skipped up to the semicolon
// at 11, and SP is read at 0x0c.
TEST(Listing, UnknownInstructionIsListedAndSkipped) {
    const std::string listing = Listing("\x1b%0BZZ3,a b;SP1;"sv);
    EXPECT_NE(listing.find("0x00000004  ZZ              unknown instruction, skipped\n"
                           "0x0000000c  SP              1  select pen\n"),
              std::string::npos)
        << listing;
}

// A width of 32 one-bit pixels makes 4 bytes a row. In method 2, \xFE repeats A three times and
// \x00 copies B, so 4 bytes unpack to 4. In method 3, \x01 skips one byte and replaces one, so the
// row is listed as 2 bytes.
TEST(Listing, RasterRowsWithMethodAndLengths) {
    const std::string listing = Listing("\x1b*r32S\x1b*r1A\x1b*b2m4W\xFE"
                                        "A\x00"
                                        "B\x1b*b3M\x1b*b2W\x01"
                                        "C\x1b*rC"sv);
    EXPECT_NE(listing.find("ESC*b2m         compression method\n"), std::string::npos) << listing;
    EXPECT_NE(listing.find("   4W           row 1, plane 1 of 1: method 2, 4 -> 4 bytes\n"),
              std::string::npos)
        << listing;
    EXPECT_NE(listing.find("ESC*b2W         row 2, plane 1 of 1: method 3, 2 -> 2 bytes\n"),
              std::string::npos)
        << listing;
    // The rows count without the separate method commands: "4W" with 4 data bytes is 6, and
    // ESC*b2W with 2 is 7.
    EXPECT_NE(listing.find("bytes: vectors 0, raster 13, pictures 0"), std::string::npos)
        << listing;
}

TEST(Listing, PaletteEntriesAndPictureBytes) {
    const std::string listing =
        Listing("\x1b*p0P\x1b*v6W\0\1\1\x08\x08\x08\x1b*v10a20b30c0i40a50b60c1I\x1b*r1S\x1b*r3A"
                "\x1b*b1W\x80\x1b*rC\x1b*p1P"sv);
    EXPECT_NE(listing.find("configure image data: indexed by pixel, 1-bit indices"),
              std::string::npos)
        << listing;
    EXPECT_NE(listing.find("   0i           palette entry = 10,20,30\n"), std::string::npos)
        << listing;
    EXPECT_NE(listing.find("   1I           palette entry = 40,50,60\n"), std::string::npos)
        << listing;
    EXPECT_NE(listing.find("start raster, scaled"), std::string::npos) << listing;
    // The only row is counted with the pictures, not the raster: 5 bytes of ESC*b1W and 1 of data.
    EXPECT_NE(listing.find("raster 0, pictures 6"), std::string::npos) << listing;
}

// Quotes and control bytes inside a label are shown as \x escapes, so the quotes around the text
// stay unambiguous. The leading ";DF" comes before HP-GL/2 is entered and is listed as text.
TEST(Listing, LabelsAndTextQuoted) {
    const std::string listing =
        Listing(";DF\x1b%0BLBA\"\x01\x03;SA;LM1;LB\x30\x21\x30\x22\x00\x03"sv);
    EXPECT_NE(listing.find("text            \";DF\"  not printed\n"), std::string::npos) << listing;
    EXPECT_NE(listing.find("LB              \"A\\x22\\x01\"  label\n"), std::string::npos)
        << listing;
    // Two-byte labels show their JIS pairs decoded, U+4E9C and U+5516 here.
    EXPECT_NE(listing.find("two-byte \"0!0\\x22\" = \xE4\xBA\x9C\xE5\x94\x96  label"),
              std::string::npos)
        << listing;
}

// A page ends right after its PG, so the semicolon at 7 opens page 2. What follows the last PG
// becomes a page of its own up to the end of the job: 0x0e to 0x13, 5 bytes.
TEST(Listing, OneSummaryPerPageAdvance) {
    const std::string listing = Listing("\x1b%0B;PG;SP1;PG;SP2;"sv);
    EXPECT_NE(listing.find("page 1: 0x00000000 to 0x00000007"), std::string::npos) << listing;
    EXPECT_NE(listing.find("page 2: 0x00000007 to 0x0000000e"), std::string::npos) << listing;
    EXPECT_NE(listing.find("page 3: 0x0000000e to 0x00000013, 5 bytes, no page advance"),
              std::string::npos)
        << listing;
}

} // namespace
