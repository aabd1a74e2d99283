// Transfers decoded into plane rows by the raster state, with the shared row decoder.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "job_bytes.h"
#include "raster.h"
#include "render/raster/rowcodec.h"

namespace {

using namespace std::literals;
using tzjobview::Command;
using tzjobview::PlaneRow;
using tzjobview::RasterState;

// Applies every escape of the job: the rows it decoded and the planes of the last one.
struct Result {
    std::vector<PlaneRow> rows;
    std::vector<std::string> planes;
};

// The raster belongs to the caller, so a test can follow several jobs with one state. The planes
// are read after the last command and therefore show the final row alone.
Result Follow(std::string_view job, RasterState& raster) {
    Result result;
    for (const Command& command : jobview_test::DecodeAll(job)) {
        // A command for which Apply returns null adds nothing, so rows has one entry for each
        // transfer that gave a plane row.
        if (const PlaneRow* row = raster.Apply(command)) {
            result.rows.push_back(*row);
        }
    }
    for (int p = 0; p < raster.planesPerRow(); ++p) {
        const auto plane = raster.Plane(p);
        result.planes.emplace_back(plane.begin(), plane.end());
    }
    return result;
}

struct RowCase {
    const char* name;
    std::string_view job;
    std::string lastPlane0;
    int decoded;
};

TEST(Raster, RowsOfEachMethod) {
    // Command byte 0x1F asks for one new byte at offset 31, and the bytes 255 and 0 extend that to
    // 31 + 255 + 0 = 286, where z lands. The 13 zeros after it fill the row to 300 bytes, which is
    // 2400 pixels.
    const std::string offsetRow = std::string(286, '\0') + "z" + std::string(13, '\0');
    // In run-length data 0xFE repeats the next byte 3 times and 0x00 copies 1 literal, giving
    // AAAB. 0xFD repeats 4 times, so a 2-byte row keeps AA while decoded stays 4. Delta byte 0x01
    // skips 1 byte and replaces 1, so ABCD becomes AXCD with decoded 2. Literals are split where a
    // following A or B would be read as part of the hex escape.
    const RowCase cases[] = {
        {"unencoded, shorter than the row", "\x1b*r32S\x1b*r1A\x1b*b0M\x1b*b2WAB"sv, "AB\0\0"s, 2},
        {"run-length repeat and literal",
         "\x1b*r32S\x1b*r1A\x1b*b2M\x1b*b4W\xFE"
         "A\x00"
         "B"sv,
         "AAAB", 4},
        {"run-length longer than the row",
         "\x1b*r16S\x1b*r1A\x1b*b2M\x1b*b2W\xFD"
         "A"sv,
         "AA", 4},
        {"delta on its seed", "\x1b*r32S\x1b*r1A\x1b*b0M\x1b*b4WABCD\x1b*b3M\x1b*b2W\x01X"sv,
         "AXCD", 2},
        {"delta offset bytes 255 and 0", "\x1b*r2400S\x1b*r1A\x1b*b3M\x1b*b4W\x1F\xFF\x00z"sv,
         offsetRow, 287},
        {"delta of an equal row", "\x1b*r32S\x1b*r1A\x1b*b0M\x1b*b4WABCD\x1b*b3M\x1b*b0W"sv, "ABCD",
         0},
        {"seed cleared by a raster start",
         "\x1b*r16S\x1b*r1A\x1b*b0M\x1b*b2WAB\x1b*rC\x1b*r1A\x1b*b3M\x1b*b2W\x01X"sv, "\0X"s, 2},
        {"width taken from the first row", "\x1b*r1A\x1b*b0M\x1b*b3WABC"sv, "ABC", 3},
    };
    for (const RowCase& c : cases) {
        SCOPED_TRACE(c.name);
        RasterState raster;
        const Result result = Follow(c.job, raster);
        ASSERT_FALSE(result.rows.empty());
        EXPECT_EQ(result.planes[0], c.lastPlane0);
        EXPECT_EQ(result.rows.back().decoded, c.decoded);
    }
}

// V sends a plane and stays on the row, W sends one and ends it. Row 0 gets four planes and row 1
// only two, so planes 2 and 3 must read as zero, not as 3 and 4 left over from row 0.
TEST(Raster, PlanesOfKcmyRowsAndMissingPlanes) {
    RasterState raster;
    const Result result =
        Follow("\x1b*r-4U\x1b*r8S\x1b*r1A\x1b*b0M\x1b*b1V\x01\x1b*b1V\x02\x1b*b1V\x03\x1b*b1W\x04"
               "\x1b*b1V\x05\x1b*b1W\x06"sv,
               raster);
    ASSERT_EQ(result.rows.size(), 6u);
    EXPECT_EQ(result.rows[3].planes, 4);
    EXPECT_TRUE(result.rows[3].endsRow);
    EXPECT_EQ(result.rows[4].row, 1u);
    EXPECT_EQ(result.rows[5].plane, 1);
    EXPECT_EQ(result.planes, (std::vector<std::string>{"\x05", "\x06", "\0"s, "\0"s}));
}

TEST(Raster, SkippedRowsCountAndClearTheSeed) {
    RasterState raster;
    // Row 0 holds A, 5Y passes rows 1 to 5, and the next transfer is row 6. An empty delta repeats
    // its seed, so a zero byte instead of A shows that the skip cleared it.
    const Result result =
        Follow("\x1b*r8S\x1b*r1A\x1b*b0M\x1b*b1WA\x1b*b5Y\x1b*b3M\x1b*b0W"sv, raster);
    EXPECT_EQ(result.rows.back().row, 6u);
    EXPECT_EQ(result.planes[0], "\0"s);
}

TEST(Raster, PaletteAndDescriptionPushedAndPopped) {
    RasterState raster;
    // The palette is pushed first, then replaced by one with 2-bit indices, hence 4 entries. The
    // pop below must bring back the two-entry palette that was there before.
    Follow("\x1b*p0P\x1b*v6W\0\1\2\x08\x08\x08\x1b*v1a2b3c3I"sv, raster);
    ASSERT_EQ(raster.palette().size(), 4u);
    EXPECT_EQ(raster.palette()[3], (tzjobview::Rgb{1, 2, 3}));
    Follow("\x1b*p1P"sv, raster);
    ASSERT_EQ(raster.palette().size(), 2u);
    EXPECT_EQ(raster.palette()[0], (tzjobview::Rgb{255, 255, 255}));
    EXPECT_EQ(raster.palette()[1], (tzjobview::Rgb{0, 0, 0}));
}

TEST(Raster, NewColourDescriptionEndsTheRaster) {
    // The rows were laid out for three direct-colour bytes a pixel; one-bit indices follow.
    RasterState raster;
    Follow("\x1b*v6W\0\3\0\x08\x08\x08\x1b*r4S\x1b*r1A\x1b*b0M\x1b*b1W\x01"sv, raster);
    EXPECT_TRUE(raster.active());
    // 4 pixels of 3 bytes each; with one-bit indices the same 4 pixels need a single byte.
    EXPECT_EQ(raster.planeBytes(), 12u);
    Follow("\x1b*v6W\0\1\1\x08\x08\x08"sv, raster);
    EXPECT_FALSE(raster.active());
    const Result result = Follow("\x1b*b1W\x80"sv, raster);
    EXPECT_EQ(raster.planeBytes(), 1u);
    EXPECT_EQ(result.rows.back().row, 0u);
}

// Rows written by the driver's encoders come back unchanged, whatever method each row takes.
TEST(Raster, EncodedRowsRoundTrip) {
    constexpr std::size_t kRowBytes = 300;
    uint32_t seed = 12345;
    auto next = [&seed] { return seed = seed * 1103515245 + 12345; };
    std::vector<std::string> rows;
    // Kinds repeat every 4 rows and methods every 3, so 24 rows cover each of the 12 pairs twice.
    // Kind 3 and the delta method both need a previous row; they first occur at rows 3 and 2.
    for (int r = 0; r < 24; ++r) {
        std::string row(kRowBytes, '\0');
        const int kind = r % 4; // sparse, dense, runs, a few changes to the previous row
        for (std::size_t i = 0; i < kRowBytes; ++i) {
            const uint32_t v = next() >> 16;
            row[i] = kind == 0   ? static_cast<char>(v % 7 == 0 ? v : 0)
                     : kind == 1 ? static_cast<char>(v)
                     : kind == 2 ? static_cast<char>(i / 40 * 17)
                                 : rows.back()[i];
        }
        if (kind == 3) {
            row[next() % kRowBytes] ^= 0x5A;
            // A change at bytes 280 to 287 lies far enough out that the delta encoder can need
            // offset bytes beyond the command byte.
            row[(next() % 8) + 280] = '\x7E';
        }
        rows.push_back(row);
    }
    std::string job = "\x1b*r" + std::to_string(kRowBytes * 8) + "S\x1b*r1A";
    std::vector<uint8_t> encoded(2 * kRowBytes + 64);
    for (std::size_t r = 0; r < rows.size(); ++r) {
        const auto* row = reinterpret_cast<const uint8_t*>(rows[r].data());
        const int method = static_cast<int>(r % 3 == 0 ? 0 : r % 3 == 1 ? 2 : 3);
        std::size_t size = kRowBytes;
        if (method == 2) {
            size = tzraster::PackRow(encoded.data(), row, kRowBytes);
        } else if (method == 3) {
            const auto* previous = reinterpret_cast<const uint8_t*>(rows[r - 1].data());
            const int delta = tzraster::DeltaRow(encoded.data(), encoded.size(), previous, row,
                                                 kRowBytes, kRowBytes);
            // A negative result would turn into a huge size in the cast below.
            ASSERT_GE(delta, 0);
            size = static_cast<std::size_t>(delta);
        } else {
            std::copy(row, row + kRowBytes, encoded.begin());
        }
        job += "\x1b*b" + std::to_string(method) + "m" + std::to_string(size) + "W" +
               std::string(encoded.begin(), encoded.begin() + static_cast<std::ptrdiff_t>(size));
        // Follow reports only the last row's planes, so the growing job is replayed from its start
        // with a fresh state after each added row.
        RasterState raster;
        const Result result = Follow(job, raster);
        SCOPED_TRACE(r);
        ASSERT_EQ(result.rows.size(), r + 1);
        EXPECT_EQ(result.planes[0], rows[r]);
    }
}

TEST(Raster, ScaledPictureGeometry) {
    RasterState raster;
    Follow("\x1b*t720R\x1b*r10S\x1b*r20T\x1b*t101H\x1b*t201V\x1b*r3A\x1b*v0N"sv, raster);
    EXPECT_TRUE(raster.active());
    EXPECT_TRUE(raster.scaled());
    EXPECT_TRUE(raster.transparent());
    EXPECT_EQ(raster.width(), 10u);
    EXPECT_EQ(raster.height(), 20u);
    EXPECT_EQ(raster.destinationWidth(), 101);
    EXPECT_EQ(raster.destinationHeight(), 201);
    EXPECT_EQ(raster.resolution(), 720);
}

} // namespace
