// Damaged jobs end the listing with an error naming the offset of the damage.
#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "decode_error.h"
#include "job_bytes.h"
#include "listing.h"

namespace {

using namespace std::literals;

// One damaged job and the error it must raise. The job is a string_view built with the sv suffix,
// so zero bytes inside it count; a plain C string would end at the first.
struct DamageCase {
    const char* name;
    std::string_view job;
    std::size_t offset;
    const char* problem; // part of the message
};

TEST(Damage, ErrorNamesOffsetAndExpectation) {
    // Offsets are byte positions from the start of the job, and what they point at depends on the
    // damage. A row count past the end points at the first data byte, 6 after ESC*b10W, but bad
    // data inside a complete row points at the ESC of its transfer, 15 after three 5-byte
    // sequences. HP-GL/2 cases open with the four bytes of ESC%0B, so their first instruction is
    // at 4. Literals are split after \x1b where a hex digit such as E follows, since the escape
    // would otherwise swallow it.
    const DamageCase cases[] = {
        {"row count past the end",
         "\x1b*b10W"
         "12345"sv,
         6, "10 bytes announced, 5 left"},
        {"truncated run-length row",
         "\x1b*r8S\x1b*r1A\x1b*b2M\x1b*b3W\x05"
         "AB"sv,
         15, "damaged method-2 data"},
        {"truncated delta row", "\x1b*r8S\x1b*r1A\x1b*b3M\x1b*b1W\xE0"sv, 15,
         "damaged method-3 data"},
        {"unknown escape",
         "\x1b"
         "E\x1b*z5Q"sv,
         2, "unknown escape sequence ESC*zQ"},
        {"unknown two-character escape",
         "\x1b"
         "9"sv,
         0, "unknown escape sequence"},
        {"escape value out of range", "\x1b*r5A"sv, 3, "value out of range"},
        {"data transfer inside a sequence", "\x1b*b1w0M"sv, 0, "must end its escape sequence"},
        {"binary bytes in the raster context",
         "\x1b"
         "E\x01"sv,
         2, "expected an escape sequence"},
        {"instruction cut off by the end of the job", "\x1b%0BIP0,0,8160,815"sv, 4,
         "IP is cut off: the job ends before ';'"},
        {"polyline cut off by the end of the job", "\x1b%0BPE7<=__"sv, 4, "PE is cut off"},
        {"unknown instruction cut off by the end of the job", "\x1b%0BSP1;ZZ3"sv, 8,
         "ZZ is cut off"},
        {"wrong parameter count", "\x1b%0BIW1,2,3;"sv, 4, "IW does not take 3 parameters"},
        {"odd coordinate count", "\x1b%0BPA1,2,3;"sv, 4, "expects coordinate pairs"},
        {"number beyond 2^30", "\x1b%0BPA9999999999,0"sv, 6, "out of range"},
        {"comma without a number", "\x1b%0BPW1,;"sv, 8, "expected a number after ','"},
        {"PE ending inside a pair", "\x1b%0BPE7a;"sv, 8, "middle of a coordinate pair"},
        {"PE number cut short", "\x1b%0BPE7??"sv, 9, "rest of a PE number"},
        {"PE byte out of place", "\x1b%0BPE7a!"sv, 8, "unexpected '!' in PE"},
        {"label without ETX", "\x1b%0BLBabc"sv, 4, "expected ETX ending the label"},
        {"two-byte label without terminator", "\x1b%0BLM1;LB\x30\x21\x30"sv, 8,
         "two-byte terminator"},
        {"raster fill with too few pens", "\x1b%0BRF1,2,2,4,5,5;"sv, 4, "expects 4 pens, found 3"},
        {"raster fill too wide", "\x1b%0BRF1,256,1,4;"sv, 4, "width and a height of 1 to 255"},
        {"title count past the end", "*CT99,P\0\0;*FF0;"sv, 6, "97 bytes announced"},
        {"title without zero bytes", "*CT6,PQRS;*FF0;"sv, 3, "two zero bytes"},
        {"title without its end", "*CT5,P\0\0;*FF1;"sv, 8, "\";*FF0;\""},
        {"unknown sentence command", "\aKesto_PM;*ZZ1;"sv, 10, "unknown printer-management"},
        {"sentence parameter count", "\aKesto_PM;*RM1;"sv, 10, "*RM takes 2 parameters"},
        {"sentence name without end", "\aKesto_PM"sv, 1, "sentence name"},
        {"QRT without a sentence",
         "QRT*\x1b"
         "E"sv,
         4, "expected BEL"},
        {"plane beyond the description", "\x1b*r8S\x1b*r1A\x1b*b1V\x00\x1b*b1W\x00"sv, 16,
         "plane 2 of a row whose colour description has 1"},
        {"palette entry beyond the description", "\x1b*v6W\0\1\1\x08\x08\x08\x1b*v2I"sv, 11,
         "palette entry 2 beyond the 2 entries"},
        {"short colour description", "\x1b*v3W\0\1\1"sv, 0, "needs 6 bytes"},
        {"unsupported compression method", "\x1b*b5M\x1b*b1W\x00"sv, 5, "compression method 5"},
        {"raster too wide", "\x1b*r99999999S\x1b*r1A"sv, 12, "more than 1 MiB"},
        {"simple colour of no kind", "\x1b*r2U"sv, 0, "simple colour 2"},
    };
    for (const DamageCase& c : cases) {
        SCOPED_TRACE(c.name);
        std::ostringstream listing;
        try {
            tzjobview::WriteListing(jobview_test::Bytes(c.job), listing);
            // Reached only when WriteListing returns normally. The failure is non-fatal, so the
            // remaining cases still run; an exception of another type leaves the loop and fails
            // the test.
            ADD_FAILURE() << "no error";
        } catch (const tzjobview::DecodeError& error) {
            EXPECT_EQ(error.offset(), c.offset) << error.what();
            // The problem is searched for, not compared, because what() puts the offset in front
            // of the text.
            EXPECT_NE(std::string(error.what()).find(c.problem), std::string::npos) << error.what();
        }
    }
}

// ESC E takes bytes 0 and 1, then the row announces 10 bytes and has 2. The reset line is already
// in the stream when the exception arrives; the damaged row adds no line and no page summary
// follows.
TEST(Damage, ListingKeepsTheCommandsBeforeTheDamage) {
    std::ostringstream listing;
    EXPECT_THROW(tzjobview::WriteListing(jobview_test::Bytes("\x1b"
                                                             "E\x1b*b10W"
                                                             "12"sv),
                                         listing),
                 tzjobview::DecodeError);
    EXPECT_EQ(listing.str(), "0x00000000  ESCE            reset\n");
}

// 291 is 1 * 256 + 2 * 16 + 3, hence 0x123, padded to eight hex digits like the offsets in the
// listing.
TEST(Damage, MessageCarriesTheOffsetInBothBases) {
    const tzjobview::DecodeError error(291, "expected ETX");
    EXPECT_STREQ(error.what(), "offset 0x00000123 (291): expected ETX");
}

} // namespace
