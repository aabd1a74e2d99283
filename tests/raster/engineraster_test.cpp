/*
 * Checks byte for byte the printer commands that open a raster page, carry a single row and close
 * the page. Each table case lays an RtlBlock over local memory, makes one call and compares the
 * used part with the expected string. Row cases also pass the compression method in by reference
 * and check what it is afterwards, since the next row depends on it. Separate tests give each
 * function too little room and expect a failure that leaves the block as it was.
 */
#include "render/raster/engineraster.h"

#include "render/raster/rowcodec.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using namespace std::string_literals;
using tzraster::RasterFrame;
using tzraster::RtlBlock;
using Bytes = std::vector<uint8_t>;

// Built from pointer and length, because the commands contain zero bytes that would end a C string
// early.
std::string Text(const RtlBlock& block) {
    return std::string(reinterpret_cast<const char*>(block.data()), block.used());
}

std::string Text(const Bytes& bytes) {
    return std::string(bytes.begin(), bytes.end());
}

// A page of 50 rows, each 100 dots wide, with nothing to skip at the top. Rectangle element 0 is
// the first row and element 2 the end row, which gives the 50 in the length command.
RasterFrame Frame(int planeKind) {
    RasterFrame frame{};
    frame.pageRect[2] = frame.printRect[2] = 50;
    frame.pageRect[3] = frame.printRect[3] = 100;
    frame.rowDots = 100;
    frame.resolution = 720;
    frame.planeKind = planeKind;
    frame.pageEndKind = tzraster::kPageEndRaster;
    return frame;
}

struct StartCase {
    const char* name;
    RasterFrame frame;
    bool ok;
    std::string bytes;
};

// Works on a copy of the frame, so a case can state just what differs. The parameter is a plain
// function pointer, so the lambdas cannot capture anything.
RasterFrame With(RasterFrame frame, void (*change)(RasterFrame&)) {
    change(frame);
    return frame;
}

TEST(EngineRasterStart, WritesTheStartSequence) {
    const std::string kcmy = "\x1b*r-4U";
    // The s suffix covers both joined literals and keeps the two zero bytes inside the string.
    const std::string black = "\x1b*v6W\0\0\x03\x08\x08\x08"s
                              "\x1b*v255a255b255c0I\x1b*v0a0b0c1I";
    // Widths are rounded up to a multiple of 32: 100 dots give 128, two bits per dot make 200 and
    // give 224, and 96 stays. A picture succeeds with no output, while an unsupported plane kind
    // fails with none.
    const StartCase cases[] = {
        {"four planes", Frame(3), true, "\x1b%0A\x1b&a1N\x1b*r128S\x1b*r50T" + kcmy + "\x1b*r1A"},
        {"black only", Frame(1), true,
         "\x1b%0A\x1b&a1N\x1b*t720R\x1b*r128S\x1b*r50T" + black + "\x1b*r1A"},
        {"two bits per dot double the width",
         With(Frame(3), [](RasterFrame& f) { f.twoBitsPerDot = true; }), true,
         "\x1b%0A\x1b&a1N\x1b*r224S\x1b*r50T" + kcmy + "\x1b*r1A"},
        {"width already a multiple of 32", With(Frame(3), [](RasterFrame& f) { f.rowDots = 96; }),
         true, "\x1b%0A\x1b&a1N\x1b*r96S\x1b*r50T" + kcmy + "\x1b*r1A"},
        {"joined pages leave the length open",
         With(Frame(3), [](RasterFrame& f) { f.openLength = true; }), true,
         "\x1b%0A\x1b&a1N\x1b*r128S" + kcmy + "\x1b*r1A"},
        {"rows passed before the first output",
         With(Frame(3), [](RasterFrame& f) { f.printRect[0] = 7; }), true,
         "\x1b%0A\x1b&a1N\x1b*r128S\x1b*r50T" + kcmy + "\x1b*r1A\x1b*b7Y"},
        {"a picture frames itself",
         With(Frame(3), [](RasterFrame& f) { f.pageEndKind = tzraster::kPageEndPicture; }), true,
         ""},
        {"unknown plane kind", Frame(2), false, ""},
        {"six inks", Frame(4), false, ""},
    };
    for (const StartCase& c : cases) {
        SCOPED_TRACE(c.name);
        Bytes memory(256, 0xEE);
        RtlBlock out(memory.data(), memory.size());
        EXPECT_EQ(tzraster::EngineRasterStart(out, c.frame), c.ok);
        EXPECT_EQ(Text(out), c.bytes);
    }
}

TEST(EngineRasterStart, WritesNothingWhenTheBlockIsTooSmall) {
    Bytes memory(20, 0xEE);
    // Two of the 20 bytes count as used already, leaving 18. The four-plane sequence needs 33, and
    // used() must still be 2 afterwards, with no partial command.
    RtlBlock out(memory.data(), memory.size(), 2);
    EXPECT_FALSE(tzraster::EngineRasterStart(out, Frame(3)));
    EXPECT_EQ(out.used(), 2u);
}

// Rows whose run-length form is a chosen number of bytes longer or shorter than the row.
Bytes LoneBytesBetweenPairs(int groups) { // n = 3g, packed = 4g
    // Each group is a lone byte and a pair, such as 1 2 2 and then 3 4 4. Packing spends two bytes
    // on the lone one and two on the pair, so 3 bytes become 4 and each group adds exactly one
    // byte.
    Bytes row;
    for (int g = 0; g < groups; ++g) {
        row.insert(row.end(), {static_cast<uint8_t>(2 * g + 1), static_cast<uint8_t>(2 * g + 2),
                               static_cast<uint8_t>(2 * g + 2)});
    }
    return row;
}

Bytes Packed(const Bytes& row) {
    Bytes out(tzraster::PackRowBound(row.size()));
    // The buffer is first made large enough for the worst case, then cut to the length PackRow
    // returns.
    out.resize(tzraster::PackRow(out.data(), row.data(), row.size()));
    return out;
}

struct RowCase {
    const char* name;
    int16_t modeIn;
    Bytes row;
    bool compress;
    bool last;
    int16_t modeOut;
    std::string bytes;
};

TEST(EngineWriteRow, ChoosesTheMethodWithItsSwitchCost) {
    const Bytes plus3 = LoneBytesBetweenPairs(3); // 9 raw, 12 packed
    const Bytes plus4 = LoneBytesBetweenPairs(4); // 12 raw, 16 packed
    const Bytes plus5 = LoneBytesBetweenPairs(5); // 15 raw, 20 packed
    const Bytes minus5(7, 0xFF);                  // 7 raw, 2 packed
    const Bytes minus6(8, 0xFF);                  // 8 raw, 2 packed
    const Bytes distinct = {1, 2, 3};             // 3 raw, 4 packed
    const std::string sw0 = "\x1b*b0M", sw2 = "\x1b*b2M";
    // A method command takes 5 bytes and is charged to the side that needs it. From method 2, raw
    // 15 + 5 equals packed 20, and the tie goes raw. From method 0, packed 2 + 5 equals raw 7 and
    // stays raw, while 8 raw bytes lose to 7. Method -1 means none is set yet: a command is due
    // either way, so the bare lengths are compared and a tie goes raw. The transfer ends in W for
    // the last plane and V otherwise.
    const RowCase cases[] = {
        {"method 2, packed +3 stays packed", 2, plus3, true, false, 2,
         "\x1b*b12V" + Text(Packed(plus3))},
        {"method 2, packed +4 stays packed", 2, plus4, true, false, 2,
         "\x1b*b16V" + Text(Packed(plus4))},
        {"method 2, packed +5 goes raw (tie)", 2, plus5, true, true, 0,
         sw0 + "\x1b*b15W" + Text(plus5)},
        {"method 0, packed -5 stays raw (tie)", 0, minus5, true, false, 0,
         "\x1b*b7V" + Text(minus5)},
        {"method 0, packed -6 switches", 0, minus6, true, false, 2, sw2 + "\x1b*b2V\xf9\xff"},
        {"first row packed when shorter", -1, minus6, true, false, 2, sw2 + "\x1b*b2V\xf9\xff"},
        {"first row raw otherwise", -1, distinct, true, true, 0, sw0 + "\x1b*b3W\x01\x02\x03"},
        {"first row raw at a tie", -1, Bytes{5, 5}, true, false, 0, sw0 + "\x1b*b2V\x05\x05"},
        {"compression off", 2, minus6, false, false, 0, sw0 + "\x1b*b8V" + Text(minus6)},
        {"empty row in method 2", 2, {}, true, false, 0, sw0 + "\x1b*b0V"},
        {"empty last plane in method 0", 0, {}, true, true, 0, "\x1b*b0W"},
    };
    for (const RowCase& c : cases) {
        SCOPED_TRACE(c.name);
        Bytes memory(128);
        Bytes packed(tzraster::PackRowBound(c.row.size()));
        RtlBlock out(memory.data(), memory.size());
        int16_t mode = c.modeIn;
        const int n = tzraster::EngineWriteRow(out, c.row.data(), c.row.size(), c.compress, c.last,
                                               mode, packed.data());
        EXPECT_EQ(Text(out), c.bytes);
        // The returned count includes the method command and the transfer header, not just the row
        // data.
        EXPECT_EQ(n, static_cast<int>(c.bytes.size()));
        EXPECT_EQ(mode, c.modeOut);
    }
}

TEST(EngineWriteRow, WritesNothingWhenTheTransferDoesNotFit) {
    const Bytes row(10, 0xAB);
    // One byte less than the shortest form needs. The mode must stay 0 as well, since the printer
    // never received the switch.
    Bytes memory(11);
    Bytes packed(tzraster::PackRowBound(row.size()));
    RtlBlock out(memory.data(), memory.size());
    int16_t mode = 0;
    // "\e*b2M" + "\e*b2W" + 2 bytes = 12
    EXPECT_EQ(
        tzraster::EngineWriteRow(out, row.data(), row.size(), true, true, mode, packed.data()), -1);
    EXPECT_EQ(out.used(), 0u);
    EXPECT_EQ(mode, 0);
}

TEST(EngineRasterEnd, SkipsTheUnsentRowsAndEnds) {
    struct {
        const char* name;
        int kind;
        int32_t rowsLeft;
        bool ok;
        std::string bytes;
    } const cases[] = {
        {"all rows sent", 2, 0, true, "\x1b*rC"},
        {"rows left", 2, 40, true, "\x1b*b40Y\x1b*rC"},
        {"negative count", 2, -3, true, "\x1b*rC"},
        {"a picture", 0, 40, true, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Bytes memory(32);
        RtlBlock out(memory.data(), memory.size());
        EXPECT_EQ(tzraster::EngineRasterEnd(out, c.kind, c.rowsLeft), c.ok);
        EXPECT_EQ(Text(out), c.bytes);
    }
    // The skip command alone takes 6 bytes and would fit in 8, but with the 4 of the end command
    // it does not. Neither may be written.
    Bytes memory(8);
    RtlBlock small(memory.data(), memory.size());
    EXPECT_FALSE(tzraster::EngineRasterEnd(small, 2, 40));
    EXPECT_EQ(small.used(), 0u);
}

} // namespace
