/*
 * Checks the row compressors PackRow and DeltaRow, and DecodeRow, which undoes them. Tables fix
 * the exact bytes expected for short rows, and separate cases cover output limits and damaged
 * input. Seeded random rows then pass through both compressors: the packed form is compared with a
 * plain byte-at-a-time encoder and decoded again, and the delta is applied to the row before it.
 * DecodeRow is told the coding by number: 0 for raw bytes, 2 for packed runs, 3 for a delta.
 */
#include "render/raster/rowcodec.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <string>
#include <vector>

namespace {

using Bytes = std::vector<uint8_t>;
using tzraster::DecodeRow;
using tzraster::DeltaRow;
using tzraster::PackRow;
using tzraster::PackRowBound;

Bytes Repeat(size_t count, uint8_t value) {
    return Bytes(count, value);
}

Bytes Counting(size_t count, uint8_t first = 0) {
    Bytes row(count);
    for (size_t i = 0; i < count; ++i) {
        row[i] = static_cast<uint8_t>(first + i);
    }
    return row;
}

Bytes Join(std::initializer_list<Bytes> parts) {
    Bytes all;
    for (const Bytes& part : parts) {
        all.insert(all.end(), part.begin(), part.end());
    }
    return all;
}

// PackRow takes no capacity, so the buffer must have PackRowBound bytes before the call. The
// vector is then cut to the returned length, so comparisons see only what was written.
Bytes Pack(const Bytes& row) {
    Bytes out(PackRowBound(row.size()));
    out.resize(PackRow(out.data(), row.data(), row.size()));
    return out;
}

struct PackCase {
    const char* name;
    Bytes row;
    Bytes packed;
};

// A control byte from 0x00 to 0x7F announces that many plus one literal bytes; from 0x81 to 0xFF
// it repeats the next byte 257 minus control times, so 0xFE 0x41 is 257 - 254 = 3 times 0x41.
// Pieces end at 128 bytes. A single byte left over from a run becomes a one-byte literal: 129
// sevens give 0x81 7 0x00 7.
TEST(PackRow, EncodesRunsAndLiterals) {
    const PackCase cases[] = {
        {"empty", {}, {}},
        {"one byte", {0x41}, {0x00, 0x41}},
        {"two equal", {0x41, 0x41}, {0xFF, 0x41}},
        {"two distinct", {0x41, 0x42}, {0x01, 0x41, 0x42}},
        {"A A A B", {0x41, 0x41, 0x41, 0x42}, {0xFE, 0x41, 0x00, 0x42}},
        {"A B C C", {0x41, 0x42, 0x43, 0x43}, {0x01, 0x41, 0x42, 0xFF, 0x43}},
        {"128 equal", Repeat(128, 7), {0x81, 7}},
        {"129 equal", Repeat(129, 7), {0x81, 7, 0x00, 7}},
        {"130 equal", Repeat(130, 7), {0x81, 7, 0xFF, 7}},
        {"257 equal", Repeat(257, 0), {0x81, 0, 0x81, 0, 0x00, 0}},
        {"130 distinct", Counting(130), Join({{0x7F}, Counting(128), {0x01, 128, 129}})},
        {"literal up to a pair",
         Join({Counting(3, 1), Repeat(2, 9), {5}}),
         {0x02, 1, 2, 3, 0xFF, 9, 0x00, 5}},
        {"pair after 128 literals", Join({Counting(128, 1), Repeat(2, 0)}),
         Join({{0x7F}, Counting(128, 1), {0xFF, 0}})},
        // The equal pair is found across the 8-byte scan steps.
        {"pair at scan boundary", Join({Counting(8, 1), Repeat(3, 0xAA)}),
         Join({{0x07}, Counting(8, 1), {0xFE, 0xAA}})},
        {"run end at scan boundary", Join({Repeat(10, 0xFF), {0}}), {0xF7, 0xFF, 0x00, 0}},
    };
    for (const PackCase& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Pack(c.row), c.packed);
    }
}

// Holds PackRowBound to a row that really needs all of it. A lone byte followed by a pair, such as
// 0 1 1, packs to 00 00 FF 01, four bytes for three. The 90 groups make 270 bytes in and 360 out;
// values differ between groups, so no run joins them.
TEST(PackRow, LoneBytesBetweenPairsReachTheBound) {
    Bytes row;
    for (uint8_t k = 0; k < 90; ++k) {
        row.insert(row.end(), {static_cast<uint8_t>(2 * k), static_cast<uint8_t>(2 * k + 1),
                               static_cast<uint8_t>(2 * k + 1)});
    }
    EXPECT_EQ(Pack(row).size(), PackRowBound(row.size()));
    // Packs to 00 01 FF 02 00 03: six bytes for four, with a lone byte on both sides of the pair.
    EXPECT_EQ(Pack(Bytes{1, 2, 2, 3}).size(), PackRowBound(4));
}

struct DeltaCase {
    const char* name;
    Bytes seed;
    Bytes current;
    Bytes delta;
};

// Takes the row by value, so the caller's copy stays as it was and calls can be nested to change
// several bytes.
Bytes WithByte(Bytes row, size_t at, uint8_t value) {
    row[at] = value;
    return row;
}

// The low five bits of a command are the number of unchanged bytes to skip, the high three bits
// the count of replacement bytes less one: 0xE2 skips 2 and replaces 7 + 1 = 8. A skip field of 31
// adds the bytes that follow, up to and including the first one that is not 255, so 1F FF 00 skips
// 31 + 255 + 0 = 286. Bytes beyond the seed's end count as changed even when they are zero.
TEST(DeltaRow, EncodesChangedRuns) {
    const Bytes zeros = Repeat(400, 0);
    const DeltaCase cases[] = {
        {"identical", zeros, zeros, {}},
        {"both empty", {}, {}, {}},
        {"first byte", zeros, WithByte(zeros, 0, 5), {0x00, 5}},
        {"offset 30 in the command", zeros, WithByte(zeros, 30, 5), {0x1E, 5}},
        {"offset 31 escapes with 0", zeros, WithByte(zeros, 31, 5), {0x1F, 0x00, 5}},
        {"position 40", zeros, WithByte(zeros, 40, 5), {0x1F, 9, 5}},
        {"offset 285", zeros, WithByte(zeros, 285, 5), {0x1F, 0xFE, 5}},
        {"offset 286", zeros, WithByte(zeros, 286, 5), {0x1F, 0xFF, 0x00, 5}},
        {"eight bytes in one command", zeros, Join({Repeat(2, 0), Counting(8, 1), Repeat(390, 0)}),
         Join({{0xE2}, Counting(8, 1)})},
        {"nine bytes continue at offset 0", zeros,
         Join({Repeat(2, 0), Counting(9, 1), Repeat(389, 0)}),
         Join({{0xE2}, Counting(8, 1), {0x00, 9}})},
        {"offset counts from the previous run",
         zeros,
         WithByte(WithByte(zeros, 3, 1), 291, 2),
         {0x03, 1, 0x1F, 0xFF, 0x01, 2}},
        {"longer current row: extra bytes changed",
         Repeat(4, 0),
         Join({Repeat(4, 0), {7, 0}}),
         {0x24, 7, 0}},
        {"run reaching the seed end continues", Repeat(4, 0), {0, 0, 0, 3, 0, 0}, {0x43, 3, 0, 0}},
        {"shorter current row compares its own length", Repeat(6, 1), {1, 1, 2}, {0x02, 2}},
        {"empty seed", {}, {4, 5}, {0x20, 4, 5}},
    };
    for (const DeltaCase& c : cases) {
        SCOPED_TRACE(c.name);
        // The 16 spare bytes let an encoding that is too long show up as a mismatch in the
        // comparison instead of as -1.
        Bytes out(c.delta.size() + 16);
        const int n = DeltaRow(out.data(), out.size(), c.seed.data(), c.current.data(),
                               c.seed.size(), c.current.size());
        ASSERT_GE(n, 0);
        out.resize(static_cast<size_t>(n));
        EXPECT_EQ(out, c.delta);
    }
}

TEST(DeltaRow, ReportsAnOverflowOfTheCapacity) {
    const Bytes seed = Repeat(300, 0);
    // The first change takes 00 01. The second lies 290 - 1 = 289 bytes further on, 31 + 255 + 3,
    // and takes 1F FF 03 02.
    const Bytes current = WithByte(WithByte(seed, 0, 1), 290, 2); // needs 2 + 4 bytes
    Bytes out(8, 0xEE);
    EXPECT_EQ(DeltaRow(out.data(), 6, seed.data(), current.data(), 300, 300), 6);
    EXPECT_EQ(DeltaRow(out.data(), 5, seed.data(), current.data(), 300, 300), -1);
    EXPECT_EQ(out[6], 0xEE); // nothing written past the capacity
    // Identical rows need no output, so even a capacity of 0 is enough.
    EXPECT_EQ(DeltaRow(out.data(), 0, seed.data(), seed.data(), 300, 300), 0);
}

struct DamageCase {
    const char* name;
    int method;
    Bytes data;
};

// A count or offset that runs out of data must give -1, not a partial result. For example 0x41
// asks for 2 + 1 = 3 replacement bytes, but one follows.
TEST(DecodeRow, RejectsCountsPastTheData) {
    const DamageCase cases[] = {
        {"literal short of its count", 2, {0x02, 1, 2}},
        {"repeat without its byte", 2, {0x00, 1, 0xFE}},
        {"replacement short of its count", 3, {0x41, 1}},
        {"offset byte missing", 3, {0x1F}},
        {"offset ends inside 255 bytes", 3, {0x1F, 0xFF}},
        {"offset without replacement", 3, {0x1F, 0x05}},
        {"unknown method", 1, {0x00}},
    };
    for (const DamageCase& c : cases) {
        SCOPED_TRACE(c.name);
        Bytes row(16, 0xCC);
        EXPECT_EQ(DecodeRow(c.method, c.data.data(), c.data.size(), row.data(), row.size()), -1);
    }
}

// The result is the length the data describes, not the number of bytes stored, so a caller can
// tell that a row was too long. The fifth byte of the row lies past every length passed here and
// must keep its 0xCC.
TEST(DecodeRow, CountsBytesPastTheRowWithoutWritingThem) {
    Bytes row(5, 0xCC);
    const Bytes runs = {0x81, 9, 0x02, 1, 2, 3}; // 128 + 3 bytes
    EXPECT_EQ(DecodeRow(2, runs.data(), runs.size(), row.data(), 4), 131);
    EXPECT_EQ(row, (Bytes{9, 9, 9, 9, 0xCC}));

    const Bytes raw = {1, 2, 3, 4, 5, 6};
    EXPECT_EQ(DecodeRow(0, raw.data(), raw.size(), row.data(), 3), 6);
    EXPECT_EQ(row, (Bytes{1, 2, 3, 9, 0xCC}));

    const Bytes delta = {0x42, 7, 8, 9}; // offset 2, three bytes
    // The three bytes belong at positions 2, 3 and 4, so the result is 5, while 9 falls outside
    // the four-byte row and is dropped. Positions 0 and 1 keep what the raw row left there.
    EXPECT_EQ(DecodeRow(3, delta.data(), delta.size(), row.data(), 4), 5);
    EXPECT_EQ(row, (Bytes{1, 2, 7, 8, 0xCC}));

    // The control byte 0x80 stands for neither a literal nor a repeat: it is skipped and adds
    // nothing to the count.
    const Bytes noop = {0x80};
    EXPECT_EQ(DecodeRow(2, noop.data(), noop.size(), row.data(), 4), 0);
}

// Rows like halftoned output: zero stretches, full-ink stretches, sparse dots, noise.
Bytes HalftoneLikeRow(std::mt19937& rng, size_t length) {
    Bytes row(length);
    size_t i = 0;
    while (i < length) {
        // Stretches of 1 to 300 bytes, cut at the row's end, can exceed the 128-byte limit of a
        // packed piece.
        const size_t span = std::min<size_t>(length - i, 1 + rng() % 300);
        const unsigned kind = rng() % 5;
        for (size_t k = 0; k < span; ++k, ++i) {
            switch (kind) {
            case 0:
                row[i] = 0;
                break;
            case 1:
                row[i] = 0xFF;
                break;
            case 2:
                row[i] = rng() % 8 == 0 ? static_cast<uint8_t>(1u << (rng() % 8)) : 0;
                break;
            case 3:
                row[i] = static_cast<uint8_t>(i); // a long literal run
                break;
            default:
                row[i] = static_cast<uint8_t>(rng());
                break;
            }
        }
    }
    return row;
}

// The scan of the rules, one byte at a time: repeats of two or more, literals up to the next
// equal pair, both in pieces of at most 128.
Bytes ScannedPack(const Bytes& row) {
    Bytes out;
    const size_t n = row.size();
    size_t i = 0;
    while (i < n) {
        size_t end = i + 1;
        // A run needs two equal bytes, so the last byte of a row can only start a literal.
        const bool repeat = end < n && row[end] == row[i];
        if (repeat) {
            while (end < n && row[end] == row[i]) {
                ++end;
            }
        } else {
            // The literal ends in front of the next equal pair, not inside it: A B C C gives the
            // literal A B and leaves both Cs for a repeat. With no byte after it, the last one
            // cannot start a pair and is taken in.
            while (end < n && !(end + 1 < n && row[end] == row[end + 1])) {
                ++end;
            }
        }
        for (size_t at = i; at < end;) {
            const size_t piece = std::min<size_t>(end - at, 128);
            if (repeat) {
                // A piece of 128 gives 1 - 128 = -127, stored as 0x81. A leftover piece of 1 gives
                // 0, which is also the control byte of a one-byte literal.
                out.push_back(static_cast<uint8_t>(1 - static_cast<int>(piece)));
                out.push_back(row[i]);
            } else {
                out.push_back(static_cast<uint8_t>(piece - 1));
                out.insert(out.end(), row.begin() + static_cast<long>(at),
                           row.begin() + static_cast<long>(at + piece));
            }
            at += piece;
        }
        i = end;
    }
    return out;
}

// The fixed seed gives the same rows in each run, so the row number in a failure message is enough
// to find the row again.
TEST(PackRow, MatchesTheScanOverLongRows) {
    std::mt19937 rng(5580);
    for (int n = 0; n < 2000; ++n) {
        // Lengths around the 64-byte steps of the encoder and its 16-byte copies.
        const size_t length = n % 4 == 0 ? 60 + rng() % 40 : rng() % 2000;
        const Bytes row = HalftoneLikeRow(rng, length);
        SCOPED_TRACE("row " + std::to_string(n) + ", length " + std::to_string(length));
        ASSERT_EQ(Pack(row), ScannedPack(row));
    }
}

TEST(RowCodecs, RoundTripThroughTheDecoders) {
    std::mt19937 rng(455);
    Bytes seed;
    for (int n = 0; n < 3000; ++n) {
        // Every fiftieth row is empty. Most others have up to 40 bytes, and every seventh may
        // reach 5000, so a long row often meets a short seed and the other way round.
        const size_t length = n % 50 == 0 ? 0 : 1 + rng() % (n % 7 == 0 ? 5000 : 40);
        Bytes row;
        if (n % 11 == 0) {
            row = Repeat(length, 0);
        } else if (n % 13 == 0) {
            row = Repeat(length, 0xFF);
        } else {
            row = HalftoneLikeRow(rng, length);
        }
        SCOPED_TRACE("row " + std::to_string(n) + ", length " + std::to_string(length));

        const Bytes packed = Pack(row);
        ASSERT_LE(packed.size(), PackRowBound(length));
        Bytes decoded(length + 1, 0xCC);
        ASSERT_EQ(DecodeRow(2, packed.data(), packed.size(), decoded.data(), length),
                  static_cast<int>(length));
        decoded.resize(length);
        ASSERT_EQ(decoded, row);

        // Delta against the previous row, resized as the transfer would see it.
        Bytes deltaSeed = seed;
        // A delta decodes in place over the old row, so the seed must first have the new length:
        // cut when the row is shorter, filled with zeros when it is longer.
        deltaSeed.resize(length, 0);
        Bytes delta(length * 2 + 16);
        const int n3 =
            DeltaRow(delta.data(), delta.size(), seed.data(), row.data(), seed.size(), row.size());
        ASSERT_GE(n3, 0);
        // The result is the position after the last replaced byte, which may be less than the
        // length when the end of the row is unchanged; the comparison below covers the whole row.
        ASSERT_GE(DecodeRow(3, delta.data(), static_cast<size_t>(n3), deltaSeed.data(), length), 0);
        ASSERT_EQ(deltaSeed, row);
        seed = row;
    }
}

} // namespace
