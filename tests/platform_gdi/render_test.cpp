// The engine's renderers drawing into its bitmaps: raster operations, clipping, masks,
// stretching, colour translation, paths and glyphs.
#include <windows.h>
#include <winddi.h>

#include "tzgdi/control.h"
#include "tzgdi/drawing.h"
#include "tzgdi/floatl.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <thread>
#include <vector>

namespace {

// An engine bitmap, top-down, locked for the test's lifetime.
class Bitmap {
public:
    // The row length is the pixel bits rounded up to whole bytes: two 24-bit pixels take 6 bytes,
    // eight 1-bit pixels take 1. The null bits pointer makes the engine allocate the memory, and
    // the surface stays locked until the destructor, so so() and the pixel accessors hold for the
    // object's lifetime.
    Bitmap(ULONG format, LONG width, LONG height, int bits) {
        const LONG row = (width * bits + 7) / 8;
        handle_ = reinterpret_cast<HSURF>(
            EngCreateBitmap(SIZEL{width, height}, row, format, BMF_TOPDOWN, nullptr));
        so_ = EngLockSurface(handle_);
    }
    // Undoes the constructor in reverse: the lock is released first, then the surface it belongs
    // to is deleted.
    ~Bitmap() {
        EngUnlockSurface(so_);
        EngDeleteSurface(handle_);
    }
    // A copy would hold the same handle and lock, and its destructor would unlock and delete the
    // surface a second time.
    Bitmap(const Bitmap&) = delete;
    Bitmap& operator=(const Bitmap&) = delete;

    SURFOBJ* so() const { return so_; }
    // Steps by lDelta, the surface's own stride, rather than by the width, since a scan line may
    // be padded beyond its pixels. y is not checked, so callers must stay within the bitmap's
    // height.
    BYTE* Line(LONG y) const { return static_cast<BYTE*>(so_->pvScan0) + y * so_->lDelta; }
    BYTE& At8(LONG x, LONG y) const { return Line(y)[x]; }
    ULONG At24(LONG x, LONG y) const {
        const BYTE* p = Line(y) + 3 * x;
        return p[0] | p[1] << 8 | p[2] << 16;
    }
    // Writes one byte per pixel, so it suits 8-bit bitmaps alone. Padding after the last pixel of
    // a row is left as it was.
    void Fill8(BYTE value) const {
        for (LONG y = 0; y < so_->sizlBitmap.cy; ++y) {
            std::fill(Line(y), Line(y) + so_->sizlBitmap.cx, value);
        }
    }
    // The 8-bit bitmap as rows of characters: '.' for `blank`, '#' for anything else.
    std::string Picture8(BYTE blank) const {
        std::string out;
        for (LONG y = 0; y < so_->sizlBitmap.cy; ++y) {
            for (LONG x = 0; x < so_->sizlBitmap.cx; ++x) {
                out += At8(x, y) == blank ? '.' : '#';
            }
            // The last row gets a newline too, so every expected picture in the tests must end
            // with one.
            out += '\n';
        }
        return out;
    }

private:
    HSURF handle_ = nullptr;
    SURFOBJ* so_ = nullptr;
};

// Owns the engine objects a test makes through it. Each factory queues a deletion, and the
// destructor runs the queue in order of creation. Declared as a local of the test body, it has
// emptied itself before the fixture's TearDown counts what is still alive.
struct Objects {
    std::vector<std::function<void()>> cleanups;
    ~Objects() {
        for (auto& c : cleanups) {
            c();
        }
    }
    BRUSHOBJ* Solid(ULONG pixel) {
        BRUSHOBJ* b = TzGdiCreateSolidBrush(pixel);
        cleanups.push_back([b] { TzGdiDeleteBrush(b); });
        return b;
    }
    // Needs at least one rectangle to be of use; a test that wants no clipping passes a null
    // CLIPOBJ instead of calling this with an empty list.
    CLIPOBJ* Clip(std::vector<RECTL> rects) {
        CLIPOBJ* c = TzGdiCreateClip(rects.data(), static_cast<ULONG>(rects.size()));
        cleanups.push_back([c] { EngDeleteClip(c); });
        return c;
    }
    // Builds one closed figure per inner list of whole-pixel points. The first point is the move,
    // so no list may be empty; the rest go in as one polyline and closing adds the last edge. A
    // square is therefore given as four corners, without repeating the first.
    PATHOBJ* Path(const std::vector<std::vector<POINT>>& figures) {
        PATHOBJ* p = EngCreatePath();
        for (const auto& figure : figures) {
            PATHOBJ_bMoveTo(p, Fix(figure[0]));
            std::vector<POINTFIX> rest;
            for (size_t i = 1; i < figure.size(); ++i) {
                rest.push_back(Fix(figure[i]));
            }
            PATHOBJ_bPolyLineTo(p, rest.data(), static_cast<ULONG>(rest.size()));
            PATHOBJ_bCloseFigure(p);
        }
        cleanups.push_back([p] { EngDeletePath(p); });
        return p;
    }
    // Converts whole pixels to the 28.4 fixed point that paths use, 16 units to the pixel: 2
    // becomes 32. It is static so that tests building open paths by hand can use it without Path,
    // which always closes its figures.
    static POINTFIX Fix(POINT p) { return POINTFIX{p.x * 16, p.y * 16}; }
};

// Base of all the tests here. TearDown runs after the test body has returned and its locals are
// destroyed, so the live count must be back to zero by then; an object a test forgets to delete
// fails that test.
class RenderTest : public ::testing::Test {
protected:
    void TearDown() override { EXPECT_EQ(TzGdiLiveObjects(), 0u); }
};

// Every ternary operation is its truth table over the bits of pattern, source and destination.
TEST_F(RenderTest, BitBltAppliesTheTernaryOperationBitByBit) {
    // Over the eight bit positions these bytes go through each combination of pattern, source and
    // destination once. The result byte therefore equals the operation's own code: 0xCC & 0xAA is
    // 0x88, the result of rop 0x8888.
    constexpr BYTE kPattern = 0xF0, kSource = 0xCC, kDestination = 0xAA;
    struct Case {
        ROP4 rop;
        BYTE expected;
    };
    // A ROP4 carries the foreground operation in its low byte and the background one in its high
    // byte. Without a mask there is nothing to choose between them, so each case repeats the same
    // byte.
    constexpr Case kCases[] = {
        {0xCCCC, kSource},
        {0x8888, kSource & kDestination},
        {0x6666, kSource ^ kDestination},
        {0xEEEE, kSource | kDestination},
        {0x5A5A, kPattern ^ kDestination},
        {0x5555, static_cast<BYTE>(~kDestination)},
        {0xF0F0, kPattern},
        {0x0000, 0x00},
        {0xFFFF, 0xFF},
        // D = (P & S) | (~S & D), mask-copy of the pattern through the source.
        {0xE2E2, static_cast<BYTE>((kPattern & kSource) | (~kSource & kDestination))},
    };
    Objects o;
    Bitmap source(BMF_8BPP, 4, 1, 8);
    source.Fill8(kSource);
    for (const Case& c : kCases) {
        SCOPED_TRACE("rop " + std::to_string(c.rop));
        // A new target for each case, because the destination is an operand: a result left from
        // the previous case would change the next one.
        Bitmap target(BMF_8BPP, 4, 1, 8);
        target.Fill8(kDestination);
        // Right and bottom edges are exclusive, so this covers columns 1 and 2. Columns 0 and 3
        // are there to show that nothing is written on either side.
        RECTL area = {1, 0, 3, 1};
        POINTL from = {0, 0};
        ASSERT_TRUE(EngBitBlt(target.so(), source.so(), nullptr, nullptr, nullptr, &area, &from,
                              nullptr, o.Solid(kPattern), nullptr, c.rop));
        EXPECT_EQ(target.At8(0, 0), kDestination);
        EXPECT_EQ(target.At8(1, 0), c.expected);
        EXPECT_EQ(target.At8(2, 0), c.expected);
        EXPECT_EQ(target.At8(3, 0), kDestination);
    }
}

TEST_F(RenderTest, BitBltStaysInsideTheClipRegionAndTheSurface) {
    Objects o;
    struct Case {
        const char* name;
        std::vector<RECTL> clip;
        RECTL area;
        const char* picture;
    };
    // An area of {-2, -2, 3, 2} loses its negative part and leaves columns 0 to 2 of rows 0 and 1.
    // With the clip {1, 1, 4, 3} a fill of the whole surface reaches columns 1 to 3 of rows 1 and
    // 2.
    const Case kCases[] = {
        {"no clip, area past the corner", {}, {-2, -2, 3, 2}, "###...\n###...\n......\n"},
        {"one rectangle", {{1, 1, 4, 3}}, {0, 0, 6, 3}, "......\n.###..\n.###..\n"},
        {"two rectangles", {{0, 0, 1, 3}, {4, 0, 6, 1}}, {0, 0, 6, 3}, "#...##\n#.....\n#.....\n"},
        {"area outside the clip", {{0, 0, 2, 2}}, {3, 0, 6, 3}, "......\n......\n......\n"},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        // Nothing fills this bitmap before drawing, so the pictures, with 0 as blank, also rely on
        // a new engine bitmap starting out zeroed.
        Bitmap target(BMF_8BPP, 6, 3, 8);
        RECTL area = c.area;
        CLIPOBJ* clip = c.clip.empty() ? nullptr : o.Clip(c.clip);
        // The call has to succeed even when the clip leaves no pixel to draw, as in the last case.
        // The operation 0xF0F0 reads the pattern alone, so source and source point may be null.
        ASSERT_TRUE(EngBitBlt(target.so(), nullptr, nullptr, clip, nullptr, &area, nullptr, nullptr,
                              o.Solid(7), nullptr, 0xF0F0));
        EXPECT_EQ(target.Picture8(0), c.picture);
    }
}

// The mask bit picks the half of the ROP4: 1 takes the low byte 0xF0, the pattern, and 0 takes the
// high byte 0xAA, which keeps the destination. Mask bits 1010 over a row of 5s with brush 9 thus
// give 9, 5, 9, 5.
TEST_F(RenderTest, BitBltMaskChoosesForegroundOrBackgroundOperation) {
    Objects o;
    Bitmap mask(BMF_1BPP, 8, 1, 1);
    mask.Line(0)[0] = 0xA0; // pixels 0 and 2 set
    Bitmap target(BMF_8BPP, 4, 1, 8);
    target.Fill8(5);
    RECTL area = {0, 0, 4, 1};
    POINTL maskAt = {0, 0};
    // Foreground: the pattern; background: keep the destination.
    ASSERT_TRUE(EngBitBlt(target.so(), nullptr, mask.so(), nullptr, nullptr, &area, nullptr,
                          &maskAt, o.Solid(9), nullptr, 0xAAF0));
    EXPECT_EQ(std::vector<BYTE>(target.Line(0), target.Line(0) + 4),
              (std::vector<BYTE>{9, 5, 9, 5}));
}

// Source and destination overlap, shifted right by one pixel. A plain left-to-right copy would
// read pixels it had just written and smear the first 0 over the whole row; the expected row 0, 0,
// 1, 2, 3, 4 needs the old values throughout.
TEST_F(RenderTest, BitBltWithinOneBitmapReadsTheSourceBeforeWriting) {
    Bitmap b(BMF_8BPP, 6, 1, 8);
    for (BYTE x = 0; x < 6; ++x) {
        b.At8(x, 0) = x;
    }
    RECTL area = {1, 0, 6, 1};
    POINTL from = {0, 0};
    ASSERT_TRUE(EngBitBlt(b.so(), b.so(), nullptr, nullptr, nullptr, &area, &from, nullptr, nullptr,
                          nullptr, 0xCCCC));
    EXPECT_EQ(std::vector<BYTE>(b.Line(0), b.Line(0) + 6), (std::vector<BYTE>{0, 0, 1, 2, 3, 4}));
}

TEST_F(RenderTest, StretchBltSamplesNearestAndMirrors) {
    Bitmap source(BMF_8BPP, 2, 1, 8);
    source.At8(0, 0) = 1;
    source.At8(1, 0) = 2;
    struct Case {
        const char* name;
        RECTL dest;
        std::vector<BYTE> row;
    };
    // The results are those of sampling at destination pixel centres. Shrunk to one, the single
    // centre lies at 0.5 of the width, which is 1.0 in the source and so the second pixel, value
    // 2. A destination with left greater than right asks for mirroring.
    const Case kCases[] = {
        {"doubled", {0, 0, 4, 1}, {1, 1, 2, 2}},
        {"tripled", {0, 0, 6, 1}, {1, 1, 1, 2, 2, 2}},
        {"mirrored", {4, 0, 0, 1}, {2, 2, 1, 1}},
        {"shrunk to one", {0, 0, 1, 1}, {2}},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        // The target is as wide as the expected row, so the comparison covers each of its pixels.
        Bitmap target(BMF_8BPP, static_cast<LONG>(c.row.size()), 1, 8);
        RECTL dest = c.dest;
        RECTL from = {0, 0, 2, 1};
        ASSERT_TRUE(EngStretchBlt(target.so(), source.so(), nullptr, nullptr, nullptr, nullptr,
                                  nullptr, &dest, &from, nullptr, COLORONCOLOR));
        EXPECT_EQ(std::vector<BYTE>(target.Line(0), target.Line(0) + c.row.size()), c.row);
    }
}

TEST_F(RenderTest, ColourTranslationIntoAPaletteTakesTheNearestEntry) {
    ULONG entries[] = {0x000000, 0x0000FF, 0x00FF00, 0xFFFFFF}; // black, red, green, white
    HPALETTE palette = EngCreatePalette(PAL_INDEXED, 4, entries, 0, 0, 0);
    XLATEOBJ* toPalette = TzGdiCreateRgbXlate(palette);
    ASSERT_NE(toPalette, nullptr);
    // Nearness is the sum of squared channel differences. 0x0000F0 is 15 away from red in one
    // channel, a sum of 225, against 240 squared from black. 0x202020 is 3 * 32 * 32 = 3072 from
    // black, far closer than any other entry.
    EXPECT_EQ(XLATEOBJ_iXlate(toPalette, 0x0000F0), 1u);
    EXPECT_EQ(XLATEOBJ_iXlate(toPalette, 0x10E010), 2u);
    EXPECT_EQ(XLATEOBJ_iXlate(toPalette, 0xEEEEEE), 3u);
    EXPECT_EQ(XLATEOBJ_iXlate(toPalette, 0x202020), 0u);

    // The source bytes run R, G, B, so a pixel read as a little-endian number has red in its low
    // byte, the same layout as the palette entries.
    Bitmap source(BMF_24BPP, 2, 1, 24);
    source.Line(0)[0] = 0xFF; // red, as R, G, B bytes
    // Byte 4 is the second byte of pixel 1, as each pixel takes three. The bytes not set here must
    // be zero for the two pixels to be pure red and pure green.
    source.Line(0)[4] = 0xFF; // green
    Bitmap target(BMF_8BPP, 2, 1, 8);
    RECTL area = {0, 0, 2, 1};
    POINTL from = {0, 0};
    ASSERT_TRUE(EngBitBlt(target.so(), source.so(), nullptr, nullptr, toPalette, &area, &from,
                          nullptr, nullptr, nullptr, 0xCCCC));
    EXPECT_EQ(target.At8(0, 0), 1);
    EXPECT_EQ(target.At8(1, 0), 2);

    // A table translation looks the index up directly. Index 5 lies beyond the two entries and
    // must give 0 rather than read past the table.
    ULONG table[] = {7, 8};
    XLATEOBJ* indexed = TzGdiCreateTableXlate(table, 2);
    EXPECT_EQ(XLATEOBJ_iXlate(indexed, 1), 8u);
    EXPECT_EQ(XLATEOBJ_iXlate(indexed, 5), 0u);
    TzGdiDeleteXlate(indexed);
    // Deleted before the palette it was made from.
    TzGdiDeleteXlate(toPalette);
    EngDeletePalette(palette);
}

TEST_F(RenderTest, StretchBltRepeatsRowsButLeavesPixelsBesideTheSource) {
    // The source rectangle starts a column left of the source: the two destination columns
    // that sample it keep their own pixels, row by row, also on rows that repeat a source row.
    Bitmap source(BMF_8BPP, 2, 2, 8);
    source.At8(0, 0) = 1;
    source.At8(1, 0) = 2;
    source.At8(0, 1) = 3;
    source.At8(1, 1) = 4;
    // Each row starts with its own value, 10 to 13. Were a repeated row made by copying the whole
    // destination row above it, row 1 would begin with 10s instead of 11s.
    Bitmap target(BMF_8BPP, 6, 4, 8);
    for (LONG y = 0; y < 4; ++y) {
        std::fill(target.Line(y), target.Line(y) + 6, static_cast<BYTE>(10 + y));
    }
    RECTL dest = {0, 0, 6, 4};
    // Three source columns spread over six destination columns give two each, so column -1 falls
    // on destination columns 0 and 1. Two source rows over four likewise repeat each row once.
    RECTL from = {-1, 0, 2, 2};
    ASSERT_TRUE(EngStretchBlt(target.so(), source.so(), nullptr, nullptr, nullptr, nullptr, nullptr,
                              &dest, &from, nullptr, COLORONCOLOR));
    const std::vector<std::vector<BYTE>> expected = {
        {10, 10, 1, 1, 2, 2}, {11, 11, 1, 1, 2, 2}, {12, 12, 3, 3, 4, 4}, {13, 13, 3, 3, 4, 4}};
    for (LONG y = 0; y < 4; ++y) {
        SCOPED_TRACE(y);
        EXPECT_EQ(std::vector<BYTE>(target.Line(y), target.Line(y) + 6), expected[y]);
    }
}

// The lowest index among the entries at the least sum of squared differences.
ULONG NearestByEveryEntry(const std::vector<ULONG>& entries, ULONG colour) {
    // Compares the three low bytes and ignores the top one. The largest sum, 3 * 255 * 255 =
    // 195075, fits easily in an int.
    auto distance = [](ULONG a, ULONG b) {
        int sum = 0;
        for (int shift = 0; shift < 24; shift += 8) {
            const int d = static_cast<int>(a >> shift & 0xFF) - static_cast<int>(b >> shift & 0xFF);
            sum += d * d;
        }
        return sum;
    };
    ULONG best = 0;
    for (ULONG i = 1; i < entries.size(); ++i) {
        // The comparison is strict, so on a tie the earlier index stays. Starting from entry 0
        // means the list must not be empty.
        best = distance(entries[i], colour) < distance(entries[best], colour) ? i : best;
    }
    return best;
}

// Checks the engine's translation against NearestByEveryEntry, a plain search through all entries,
// on three palettes of different shape: evenly spaced greys, scattered colours, and a colour cube
// with a repeated entry.
TEST_F(RenderTest, ColourTranslationIsTheNearestEntryForEveryColour) {
    // Colours close together ask for different entries of the grey ramp: 10 and 15 are both
    // nearest to an entry of their own, asked in either order.
    std::vector<ULONG> grey(256), scattered(256), cube;
    for (ULONG i = 0; i < 256; ++i) {
        grey[i] = i * 0x010101;
        // The product wraps at 32 bits and the shift keeps its upper 24, so the entries are spread
        // irregularly but always have a zero top byte.
        scattered[i] = (i * 2654435761u) >> 8;
    }
    // Counts in base 6, one digit per channel, with steps of 51 that reach 255 at digit 5. Level
    // 215 has the digits 5, 5, 5 and is white. With the two greys added below, the palette has 218
    // entries.
    for (ULONG level = 0; level < 6 * 6 * 6; ++level) {
        cube.push_back((level % 6) * 51 | (level / 6 % 6) * 51 << 8 | (level / 36) * 51 << 16);
    }
    cube.push_back(0x808080);
    cube.push_back(0x808080); // a repeated entry: the first of the two
    const std::vector<ULONG>* kPalettes[] = {&grey, &scattered, &cube};
    // Takes 0, 9, up to 252, which is 29 values per channel and 24389 colours per palette. 126 is
    // among them, so 0x7E7E7E is asked, whose nearest cube entries are the two equal greys at 216
    // and 217; the answer must be 216.
    constexpr ULONG kStep = 9;
    for (const std::vector<ULONG>* palette : kPalettes) {
        SCOPED_TRACE(palette->size());
        // A copy, because EngCreatePalette takes a pointer to non-const entries while the palettes
        // are reached through const pointers.
        std::vector<ULONG> entries = *palette;
        HPALETTE handle = EngCreatePalette(PAL_INDEXED, static_cast<ULONG>(entries.size()),
                                           entries.data(), 0, 0, 0);
        XLATEOBJ* toPalette = TzGdiCreateRgbXlate(handle);
        ASSERT_NE(toPalette, nullptr);
        for (ULONG colour : {0x0F0F0Fu, 0x0A0A0Au, 0x0F0F0Fu}) {
            EXPECT_EQ(XLATEOBJ_iXlate(toPalette, colour), NearestByEveryEntry(entries, colour));
        }
        for (ULONG b = 0; b < 256; b += kStep) {
            for (ULONG g = 0; g < 256; g += kStep) {
                for (ULONG r = 0; r < 256; r += kStep) {
                    const ULONG colour = r | g << 8 | b << 16;
                    // ASSERT ends the test at the first wrong colour, named in hex, where EXPECT
                    // could print thousands.
                    ASSERT_EQ(XLATEOBJ_iXlate(toPalette, colour),
                              NearestByEveryEntry(entries, colour))
                        << std::hex << colour;
                }
            }
        }
        TzGdiDeleteXlate(toPalette);
        EngDeletePalette(handle);
    }
}

TEST_F(RenderTest, PaintTilesAPatternFromTheBrushOrigin) {
    const ULONG pattern[] = {1, 2, 3, 4}; // 2 x 2
    BRUSHOBJ* brush = TzGdiCreatePatternBrush(pattern, 2, 2);
    Objects o;
    Bitmap target(BMF_8BPP, 3, 2, 8);
    // The pattern's corner sits at column 1, so column 0 is one to the left of it and must wrap
    // round to the tile's second column. Row 0 reads 2, 1, 2 and row 1 reads 4, 3, 4.
    POINTL origin = {1, 0};
    // EngPaint takes no area of its own: the clip says what to paint, and the later call with a
    // null clip paints the whole surface.
    ASSERT_TRUE(EngPaint(target.so(), o.Clip({{0, 0, 3, 2}}), brush, &origin, R2_COPYPEN));
    EXPECT_EQ(std::vector<BYTE>(target.Line(0), target.Line(0) + 3), (std::vector<BYTE>{2, 1, 2}));
    EXPECT_EQ(std::vector<BYTE>(target.Line(1), target.Line(1) + 3), (std::vector<BYTE>{4, 3, 4}));
    // R2_XORPEN on what is there.
    ASSERT_TRUE(EngPaint(target.so(), nullptr, o.Solid(6), nullptr, R2_XORPEN));
    // The first paint left 2 here, so XOR with 6 gives 4.
    EXPECT_EQ(target.At8(0, 0), 2 ^ 6);
    // Made directly rather than through Objects, so it has to be deleted by hand.
    TzGdiDeleteBrush(brush);
}

TEST_F(RenderTest, FillPathCoversPixelCentresByTheFillRule) {
    Objects o;
    // Two overlapping squares drawn the same way round: the winding rule fills the overlap,
    // the alternate rule leaves it empty.
    PATHOBJ* squares = o.Path({{{0, 0}, {4, 0}, {4, 4}, {0, 4}}, {{2, 2}, {6, 2}, {6, 6}, {2, 6}}});
    struct Case {
        FLONG mode;
        const char* picture;
    };
    // The overlap is columns 2 and 3 of rows 2 and 3. There the winding count is 2, not zero and
    // so filled, while the number of crossings is even, so the alternate rule leaves a hole.
    const Case kCases[] = {
        {FP_WINDINGMODE, "####..\n####..\n######\n######\n..####\n..####\n"},
        {FP_ALTERNATEMODE, "####..\n####..\n##..##\n##..##\n..####\n..####\n"},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.mode);
        Bitmap target(BMF_8BPP, 6, 6, 8);
        ASSERT_TRUE(
            EngFillPath(target.so(), squares, nullptr, o.Solid(1), nullptr, R2_COPYPEN, c.mode));
        EXPECT_EQ(target.Picture8(0), c.picture);
    }
    // The clip keeps columns 3 to 5 of rows 0 to 2. In rows 0 and 1 that leaves column 3 of the
    // first square; row 2, where the second square begins, fills all three columns.
    Bitmap clipped(BMF_8BPP, 6, 6, 8);
    ASSERT_TRUE(EngFillPath(clipped.so(), squares, o.Clip({{3, 0, 6, 3}}), o.Solid(1), nullptr,
                            R2_COPYPEN, FP_WINDINGMODE));
    EXPECT_EQ(clipped.Picture8(0), "...#..\n...#..\n...###\n......\n......\n......\n");
}

TEST_F(RenderTest, StrokePathDrawsCosmeticAndGeometricLines) {
    Objects o;
    PATHOBJ* line = EngCreatePath();
    PATHOBJ_bMoveTo(line, Objects::Fix({1, 2}));
    POINTFIX to = Objects::Fix({6, 2});
    PATHOBJ_bPolyLineTo(line, &to, 1);
    // elWidth is a union whose member depends on the line type: a cosmetic line gives whole pixels
    // in l, a geometric one a floating-point width in e.
    LINEATTRS cosmetic = {};
    cosmetic.elWidth.l = 1;
    Bitmap thin(BMF_8BPP, 8, 5, 8);
    ASSERT_TRUE(EngStrokePath(thin.so(), line, nullptr, nullptr, o.Solid(1), nullptr, &cosmetic,
                              R2_COPYPEN));
    // The line runs from x = 1 to x = 6 and the end pixel is not drawn, which leaves columns 1 to
    // 5.
    EXPECT_EQ(thin.Picture8(0), "........\n........\n.#####..\n........\n........\n");

    LINEATTRS wide = {};
    wide.fl = LA_GEOMETRIC;
    wide.elWidth.e = 3.0f;
    // Butt caps stop at the end points; square or round ones would add to the length. A width of 3
    // about y = 2 spans 0.5 to 3.5, hence rows 1, 2 and 3.
    wide.iEndCap = ENDCAP_BUTT;
    Bitmap thick(BMF_8BPP, 8, 5, 8);
    ASSERT_TRUE(
        EngStrokePath(thick.so(), line, nullptr, nullptr, o.Solid(1), nullptr, &wide, R2_COPYPEN));
    EXPECT_EQ(thick.Picture8(0), "........\n.#####..\n.#####..\n.#####..\n........\n");
    EngDeletePath(line);
}

TEST_F(RenderTest, TextDrawsOpaqueAreaGlyphBitsAndExtraRectangles) {
    Objects o;
    // A 3 x 2 glyph: "#.#" over ".#.", with its origin one pixel up and left of its position.
    alignas(GLYPHBITS) BYTE storage[sizeof(GLYPHBITS) + 1] = {};
    auto* glyph = reinterpret_cast<GLYPHBITS*>(storage);
    // Added to the glyph's position to find its top left corner. At (2, 2) the glyph covers
    // columns 1 to 3 of rows 1 and 2, and at (6, 2) columns 5 to 7.
    glyph->ptlOrigin = {-1, -1};
    glyph->sizlBitmap = {3, 2};
    // The glyph's bits follow the header, here one byte per row with the leftmost pixel in the
    // highest bit: 0xA0 is 101 and 0x40 is 010. aj is declared with a single element, so the
    // storage has to leave room for the second row.
    BYTE* rows = glyph->aj;
    rows[0] = 0xA0;
    rows[1] = 0x40;
    GLYPHDEF def = {};
    def.pgb = glyph;
    const GLYPHPOS positions[] = {{0, &def, {2, 2}}, {0, &def, {6, 2}}};
    RECTL background = {0, 0, 9, 4};
    STROBJ* text = TzGdiCreateString(positions, 2, &background);
    ASSERT_NE(text, nullptr);
    Bitmap target(BMF_8BPP, 9, 5, 8);
    // Narrower than the string's own background rectangle. The expected picture has row 0 alone
    // filled, so it is this rectangle that the opaque brush paints.
    RECTL opaque = {0, 0, 9, 1};
    // The list has no count; an empty rectangle ends it. Leaving that out would make the engine
    // read on past the array.
    RECTL extra[] = {{1, 4, 8, 5}, {0, 0, 0, 0}};
    ASSERT_TRUE(EngTextOut(target.so(), text, nullptr, nullptr, extra, &opaque, o.Solid(1),
                           o.Solid(2), nullptr, R2_COPYPEN | R2_COPYPEN << 8));
    EXPECT_EQ(target.Picture8(0), "#########\n.#.#.#.#.\n..#...#..\n.........\n.#######.\n");
    // The picture marks any nonzero pixel alike, so these two checks tell the brushes apart: 2 for
    // the opaque area and 1 for the glyphs.
    EXPECT_EQ(target.At8(0, 0), 2);
    EXPECT_EQ(target.At8(1, 1), 1);
    TzGdiDeleteString(text);
}

// Each case spoils one argument of an otherwise drawable call and expects FALSE. All of them run
// before the target is examined, and it must still be blank, so a refusal has to come before any
// pixel is written.
TEST_F(RenderTest, RenderersRefuseWhatTheyCannotDraw) {
    Objects o;
    Bitmap target(BMF_8BPP, 4, 4, 8);
    RECTL area = {0, 0, 4, 4};
    CLIPOBJ foreignClip = {};
    // A clip marked DC_RECT asks for clipping, so the engine cannot pass it over as it could a
    // trivial one.
    foreignClip.iDComplexity = DC_RECT;
    // The colour 0xFFFFFFFF means the brush is not solid, so drawing with it needs a pattern, and
    // this structure has none behind it.
    BRUSHOBJ patternless = {0xFFFFFFFF, nullptr, 0};
    HSURF device = EngCreateDeviceSurface(nullptr, SIZEL{4, 4}, BMF_8BPP);
    SURFOBJ* deviceSo = EngLockSurface(device);
    PATHOBJ* path = o.Path({{{0, 0}, {2, 0}, {2, 2}}});
    PATHOBJ foreignPath = {};
    struct Case {
        const char* name;
        std::function<BOOL()> call;
    };
    // The lambdas capture the test's locals by reference and are called in the loop below, while
    // those are still alive. Mix 0 is out of range because the R2 codes run from 1 to 16.
    const Case kCases[] = {
        {"clip the engine did not make",
         [&] {
             return EngBitBlt(target.so(), nullptr, nullptr, &foreignClip, nullptr, &area, nullptr,
                              nullptr, o.Solid(1), nullptr, 0xF0F0);
         }},
        {"pattern operation without a brush",
         [&] {
             return EngBitBlt(target.so(), nullptr, nullptr, nullptr, nullptr, &area, nullptr,
                              nullptr, nullptr, nullptr, 0xF0F0);
         }},
        {"patterned brush the engine did not make",
         [&] { return EngPaint(target.so(), nullptr, &patternless, nullptr, R2_COPYPEN); }},
        {"source operation without a source",
         [&] {
             return EngBitBlt(target.so(), nullptr, nullptr, nullptr, nullptr, &area, nullptr,
                              nullptr, nullptr, nullptr, 0xCCCC);
         }},
        {"device surface",
         [&] { return EngPaint(deviceSo, nullptr, o.Solid(1), nullptr, R2_COPYPEN); }},
        {"mix out of range",
         [&] { return EngPaint(target.so(), nullptr, o.Solid(1), nullptr, 0); }},
        {"path the engine did not make",
         [&] {
             return EngFillPath(target.so(), &foreignPath, nullptr, o.Solid(1), nullptr, R2_COPYPEN,
                                FP_WINDINGMODE);
         }},
        {"stroke without line attributes",
         [&] {
             return EngStrokePath(target.so(), path, nullptr, nullptr, o.Solid(1), nullptr, nullptr,
                                  R2_COPYPEN);
         }},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        EXPECT_FALSE(c.call());
    }
    EXPECT_EQ(target.Picture8(0), "....\n....\n....\n....\n");
    EngUnlockSurface(deviceSo);
    EngDeleteSurface(device);
}

// Objects a thread has just used are refused once deleted, on that thread or another, and a
// record is never taken for one of another kind.
TEST_F(RenderTest, DeletedObjectsAreRefusedRightAfterUse) {
    const RECTL rects[] = {{0, 0, 1, 1}, {2, 0, 3, 1}, {4, 0, 5, 1}};
    // Starts an enumeration and returns the number of rectangles. A limit of 0 sets no maximum, so
    // a valid clip made from these three separate rectangles answers 3, which serves as the sign
    // that the engine accepts it.
    auto regions = [](CLIPOBJ* clip) {
        return CLIPOBJ_cEnumStart(clip, TRUE, CT_RECTANGLES, CD_ANY, 0);
    };
    PATHOBJ* path = EngCreatePath();
    CLIPOBJ* clip = TzGdiCreateClip(rects, 3);
    // The call has to succeed on the living path first, so that its failure after deletion can be
    // put down to the deletion.
    ASSERT_TRUE(PATHOBJ_bMoveTo(path, POINTFIX{0, 0}));
    EXPECT_EQ(regions(clip), 3u);
    // Both pointers are to living objects, each passed as the other kind. The path call must fail,
    // and the clip call must not report the three rectangles of the clip used just before.
    EXPECT_FALSE(PATHOBJ_bMoveTo(reinterpret_cast<PATHOBJ*>(clip), POINTFIX{0, 0}));
    EXPECT_NE(regions(reinterpret_cast<CLIPOBJ*>(path)), 3u);
    EngDeletePath(path);
    EXPECT_FALSE(PATHOBJ_bMoveTo(path, POINTFIX{0, 0}));

    PATHOBJ* shared = EngCreatePath();
    ASSERT_TRUE(PATHOBJ_bMoveTo(shared, POINTFIX{0, 0}));
    // Joining at once means the deletion is complete before this thread tries the path again. This
    // thread was the last to use it, so anything it remembers about the path must no longer count.
    std::thread([shared] { EngDeletePath(shared); }).join();
    EXPECT_FALSE(PATHOBJ_bMoveTo(shared, POINTFIX{0, 0}));
    // The clip was neither deleted nor altered, so the deletions around it must leave it working.
    EXPECT_EQ(regions(clip), 3u);
    EngDeleteClip(clip);
}

TEST_F(RenderTest, PathAndClipEnumerateAsDriversReadThem) {
    PATHOBJ* path = EngCreatePath();
    PATHOBJ_bMoveTo(path, POINTFIX{0, 0});
    POINTFIX lines[] = {{16, 0}, {16, 16}};
    // Three points make one Bezier curve: two control points and the end. The start is the path's
    // current point.
    POINTFIX curve[] = {{20, 20}, {24, 24}, {32, 32}};
    PATHOBJ_bPolyLineTo(path, lines, 2);
    PATHOBJ_bPolyBezierTo(path, curve, 3);
    PATHOBJ_bCloseFigure(path);
    PATHOBJ_bMoveTo(path, POINTFIX{64, 64});
    PATHOBJ_bPolyLineTo(path, lines, 1);
    EXPECT_FALSE(PATHOBJ_bPolyBezierTo(path, curve, 2));
    // Two lines, one curve and the second figure's line make 4. Closing the first figure adds
    // nothing to the count, and neither does the refused call, whose 2 points are not a multiple
    // of three.
    EXPECT_EQ(path->cCurves, 4u);
    EXPECT_NE(path->fl & PO_BEZIERS, 0u);

    struct Record {
        FLONG flags;
        ULONG count;
        bool more;
    };
    // The points are handed out in runs of one kind. The first run is the start and two line ends,
    // the second the three curve points that finish the closed figure, and the third the start and
    // end of the open figure, hence without PD_CLOSEFIGURE.
    const Record kRecords[] = {
        {PD_BEGINSUBPATH | PD_RESETSTYLE, 3, true},
        {PD_ENDSUBPATH | PD_CLOSEFIGURE | PD_BEZIERS, 3, true},
        {PD_BEGINSUBPATH | PD_RESETSTYLE | PD_ENDSUBPATH, 2, false},
    };
    PATHOBJ_vEnumStart(path);
    for (const Record& r : kRecords) {
        PATHDATA data = {};
        // FALSE means that no records follow, not that this one is empty: the last record still
        // carries its points. A reader must use the data before it acts on the result.
        EXPECT_EQ(PATHOBJ_bEnum(path, &data) != FALSE, r.more);
        EXPECT_EQ(data.flags, r.flags);
        EXPECT_EQ(data.count, r.count);
    }
    RECTFX bounds = {};
    PATHOBJ_vGetBounds(path, &bounds);
    EXPECT_EQ(bounds.xRight, 64);
    EXPECT_EQ(bounds.yBottom, 64);

    // Emptied with its last figure open, the path starts afresh from the origin.
    EXPECT_FALSE(TzGdiEmptyPath(nullptr));
    EXPECT_TRUE(TzGdiEmptyPath(path));
    EXPECT_EQ(path->cCurves, 0u);
    EXPECT_EQ(path->fl, 0u);
    // With no records at all the result is also FALSE, and the count of 0 is what tells this apart
    // from a last record.
    PATHDATA none = {};
    PATHOBJ_vEnumStart(path);
    EXPECT_FALSE(PATHOBJ_bEnum(path, &none));
    EXPECT_EQ(none.count, 0u);
    // No move comes first, so the figure begins at the origin: two points, (0, 0) and (16, 0). Had
    // emptying kept the old current point, the first would be elsewhere.
    PATHOBJ_bPolyLineTo(path, lines, 1);
    PATHOBJ_vEnumStart(path);
    PATHDATA fresh = {};
    EXPECT_FALSE(PATHOBJ_bEnum(path, &fresh));
    // ASSERT here, because the next check reads through pptfx and needs the points to be there.
    ASSERT_EQ(fresh.count, 2u);
    EXPECT_EQ(fresh.pptfx[0].x, 0);
    EXPECT_EQ(fresh.flags, PD_BEGINSUBPATH | PD_RESETSTYLE | PD_ENDSUBPATH);
    // The right edge falls from 64 to 16, so emptying must have discarded the old bounds with the
    // points.
    PATHOBJ_vGetBounds(path, &bounds);
    EXPECT_EQ(bounds.xRight, 16);
    EngDeletePath(path);

    const RECTL rects[] = {{0, 0, 1, 1}, {2, 0, 3, 1}, {4, 0, 5, 1}};
    CLIPOBJ* clip = TzGdiCreateClip(rects, 3);
    EXPECT_EQ(clip->iDComplexity, DC_COMPLEX);
    EXPECT_EQ(clip->rclBounds.right, 5);
    EXPECT_EQ(CLIPOBJ_cEnumStart(clip, TRUE, CT_RECTANGLES, CD_ANY, 0), 3u);
    // Laid out like ENUMRECTS, a count followed by rectangles, with room for two. Three rectangles
    // therefore arrive as 2 and then 1.
    struct {
        ULONG c;
        RECTL arcl[2];
    } chunk = {};
    EXPECT_TRUE(CLIPOBJ_bEnum(clip, sizeof chunk, reinterpret_cast<ULONG*>(&chunk)));
    EXPECT_EQ(chunk.c, 2u);
    EXPECT_EQ(chunk.arcl[1].left, 2);
    // As with paths, FALSE marks the last batch, and its one rectangle is valid.
    EXPECT_FALSE(CLIPOBJ_bEnum(clip, sizeof chunk, reinterpret_cast<ULONG*>(&chunk)));
    EXPECT_EQ(chunk.c, 1u);
    EXPECT_EQ(chunk.arcl[0].left, 4);
    EngDeleteClip(clip);
}

} // namespace

namespace {

TEST_F(RenderTest, ClipRectanglesComeInTheDirectionAsked) {
    // A region of two bands of two rectangles each, given out of order.
    const RECTL rects[] = {{4, 2, 6, 4}, {0, 0, 2, 2}, {0, 2, 2, 4}, {4, 0, 6, 2}};
    struct Case {
        ULONG direction;
        POINTL first, second, third, fourth; // left, top of each in turn
    };
    // The first half of the name is the horizontal order inside a band, the second the order of
    // the bands. CD_LEFTUP begins with the lower band and goes right to left: (4, 2), (0, 2), (4,
    // 0), (0, 0).
    const Case kCases[] = {
        {CD_RIGHTDOWN, {0, 0}, {4, 0}, {0, 2}, {4, 2}},
        {CD_LEFTDOWN, {4, 0}, {0, 0}, {4, 2}, {0, 2}},
        {CD_RIGHTUP, {0, 2}, {4, 2}, {0, 0}, {4, 0}},
        {CD_LEFTUP, {4, 2}, {0, 2}, {4, 0}, {0, 0}},
    };
    // One clip serves all the cases, so each CLIPOBJ_cEnumStart must restart the enumeration and
    // replace the previous direction.
    CLIPOBJ* clip = TzGdiCreateClip(rects, 4);
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.direction);
        EXPECT_EQ(CLIPOBJ_cEnumStart(clip, TRUE, CT_RECTANGLES, c.direction, 0), 4u);
        struct {
            ULONG c;
            RECTL arcl[8];
        } all = {};
        // The buffer has room for eight, so all four come in one call, which reports that nothing
        // is left.
        EXPECT_FALSE(CLIPOBJ_bEnum(clip, sizeof all, reinterpret_cast<ULONG*>(&all)));
        ASSERT_EQ(all.c, 4u);
        const POINTL expected[] = {c.first, c.second, c.third, c.fourth};
        for (size_t i = 0; i < 4; ++i) {
            EXPECT_EQ(all.arcl[i].left, expected[i].x) << i;
            EXPECT_EQ(all.arcl[i].top, expected[i].y) << i;
        }
    }
    // More rectangles than the caller's limit are not counted; an unknown direction fails.
    EXPECT_EQ(CLIPOBJ_cEnumStart(clip, TRUE, CT_RECTANGLES, CD_ANY, 3), 0xFFFFFFFFu);
    // A limit equal to the number of rectangles still counts them; it has to be exceeded to fail.
    EXPECT_EQ(CLIPOBJ_cEnumStart(clip, TRUE, CT_RECTANGLES, CD_ANY, 4), 4u);
    EXPECT_EQ(CLIPOBJ_cEnumStart(clip, TRUE, CT_RECTANGLES, CD_ANY + 1, 0), 0xFFFFFFFFu);
    EngDeleteClip(clip);
}

// Fills the matrix in field order, passing each number through FloatL to get the type the fields
// hold. FloatOf turns a field back into a number for comparison.
XFORML Matrix(float m11, float m12, float m21, float m22, float dx, float dy) {
    return {tzgdi::FloatL(m11), tzgdi::FloatL(m12), tzgdi::FloatL(m21),
            tzgdi::FloatL(m22), tzgdi::FloatL(dx),  tzgdi::FloatL(dy)};
}

TEST_F(RenderTest, TransformsTellTheirKindAndMatrix) {
    struct Case {
        XFORML matrix;
        ULONG kind;
    };
    // The kind is the simplest one that fits. Adding an offset to a scaling leaves it GX_SCALE,
    // and so does a negative factor, while the quarter turn with its nonzero m12 and m21 is
    // GX_GENERAL.
    const Case kCases[] = {
        {Matrix(1, 0, 0, 1, 0, 0), GX_IDENTITY},
        {Matrix(1, 0, 0, 1, 5, 0), GX_OFFSET},
        {Matrix(2, 0, 0, -3, 5, 0), GX_SCALE},
        {Matrix(0, 1, -1, 0, 0, 0), GX_GENERAL},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.kind);
        XFORMOBJ* transform = TzGdiCreateTransform(&c.matrix);
        XFORML back = {};
        EXPECT_EQ(XFORMOBJ_iGetXform(transform, &back), c.kind);
        // The quarter turn has -1 here and the others 0, so a transposed matrix would show up in
        // that case.
        EXPECT_EQ(tzgdi::FloatOf(back.eM21), tzgdi::FloatOf(c.matrix.eM21));
        // The matrix pointer is optional: a caller that wants the kind alone may pass null.
        EXPECT_EQ(XFORMOBJ_iGetXform(transform, nullptr), c.kind);
        TzGdiDeleteTransform(transform);
    }
    // A zeroed structure the engine did not create must give DDI_ERROR rather than some kind.
    XFORMOBJ stranger = {};
    EXPECT_EQ(XFORMOBJ_iGetXform(&stranger, nullptr), DDI_ERROR);
}

TEST_F(RenderTest, StrokePathMeasuresPensInTheirOwnSpace) {
    Objects o;
    PATHOBJ* line = EngCreatePath();
    PATHOBJ_bMoveTo(line, Objects::Fix({0, 2}));
    POINTFIX to = Objects::Fix({8, 2});
    PATHOBJ_bPolyLineTo(line, &to, 1);

    // A geometric pen one world unit wide, three pixels under a scale of 3.
    LINEATTRS wide = {};
    wide.fl = LA_GEOMETRIC;
    wide.elWidth.e = tzgdi::FloatL(1.0);
    wide.iEndCap = ENDCAP_BUTT;
    // The transform applies to the pen and not to the path, whose points are already device
    // coordinates: the line still runs from 0 to 8 at y = 2 while the width grows from 1 to 3.
    const XFORML scale = Matrix(3, 0, 0, 3, 0, 0);
    XFORMOBJ* world = TzGdiCreateTransform(&scale);
    Bitmap thick(BMF_8BPP, 8, 5, 8);
    ASSERT_TRUE(
        EngStrokePath(thick.so(), line, nullptr, world, o.Solid(1), nullptr, &wide, R2_COPYPEN));
    EXPECT_EQ(thick.Picture8(0), "........\n########\n########\n########\n........\n");

    // Its dashes are world units too: 1 on, 1 off is 3 pixels on, 3 off.
    FLOAT_LONG worldDashes[] = {{tzgdi::FloatL(1.0)}, {tzgdi::FloatL(1.0)}};
    // The same pen, still 3 pixels wide, now with a dash pattern. The 8 pixels of the line take 3
    // on, 3 off and the first 2 of the next dash.
    wide.fl |= LA_STYLED;
    wide.cstyle = 2;
    wide.pstyle = worldDashes;
    Bitmap dashed(BMF_8BPP, 8, 5, 8);
    ASSERT_TRUE(
        EngStrokePath(dashed.so(), line, nullptr, world, o.Solid(1), nullptr, &wide, R2_COPYPEN));
    EXPECT_EQ(dashed.Picture8(0), "........\n###...##\n###...##\n###...##\n........\n");
    TzGdiDeleteTransform(world);

    // A cosmetic style counts style units of the device's step: two pixels each here.
    HDEV device = TzGdiCreateDevice();
    // The steps of 1 over a divisor of 2 advance the style by half a unit per pixel, so one unit
    // lasts two pixels.
    ASSERT_TRUE(TzGdiSetDeviceStyleStep(device, 1, 1, 2));
    // A step of zero is refused, and the earlier setting must survive the attempt, since the
    // stroke below still shows two pixels per unit.
    EXPECT_FALSE(TzGdiSetDeviceStyleStep(device, 1, 0, 2));
    Bitmap styled(BMF_8BPP, 8, 5, 8);
    // The stroke call names no device, so the style step has to be found through the surface.
    ASSERT_TRUE(EngAssociateSurface(styled.so()->hsurf, device, 0));
    // A cosmetic style is read as whole numbers from l, unlike the geometric dashes above. They
    // are assigned one by one because brace initialisation would set the union's first member.
    FLOAT_LONG units[] = {{}, {}};
    units[0].l = 1;
    units[1].l = 1;
    LINEATTRS cosmetic = {};
    cosmetic.fl = LA_STYLED;
    cosmetic.elWidth.l = 1;
    cosmetic.cstyle = 2;
    cosmetic.pstyle = units;
    ASSERT_TRUE(EngStrokePath(styled.so(), line, nullptr, nullptr, o.Solid(1), nullptr, &cosmetic,
                              R2_COPYPEN));
    EXPECT_EQ(styled.Picture8(0), "........\n........\n##..##..\n........\n........\n");
    EngDeletePath(line);
    TzGdiDeleteDevice(device);
}

} // namespace

namespace {

// What the driver's realisation was handed, and whether it takes the brush.
struct Realised {
    int calls = 0;
    ULONG hatch = 0;
    ULONG format = 0;
    SIZEL size = {};
    std::string cells;
    ULONG colours[2] = {};
};
// Global because the driver callback is a plain function with no argument for test data. It
// outlives a test, so a test that uses it must reset both variables first.
Realised gRealised;
bool gRealise = true;

// Stands in for a driver's brush realisation. It records what it was given, turning the pattern's
// bits into text, then either refuses or stores a known value in memory taken from the brush.
// Recording comes before the refusal, so refused calls are counted too.
BOOL APIENTRY RecordRealisation(BRUSHOBJ* pbo, SURFOBJ*, SURFOBJ* pattern, SURFOBJ*,
                                XLATEOBJ* xlate, ULONG hatch) {
    ++gRealised.calls;
    gRealised.hatch = hatch;
    gRealised.format = pattern->iBitmapFormat;
    gRealised.size = pattern->sizlBitmap;
    gRealised.cells.clear();
    for (LONG y = 0; y < pattern->sizlBitmap.cy; ++y) {
        // One byte per row is enough for a 1-bit pattern eight pixels wide, which is what the
        // hatch test expects to receive.
        const BYTE row = static_cast<const BYTE*>(pattern->pvScan0)[y * pattern->lDelta];
        for (int bit = 7; bit >= 0; --bit) {
            // A 0 bit is a line of the hatch. That agrees with the colours read below, where index
            // 0 translates to the line colour and index 1 to the background.
            gRealised.cells += (row >> bit & 1) == 0 ? '#' : '.';
        }
        gRealised.cells += '\n';
    }
    gRealised.colours[0] = XLATEOBJ_iXlate(xlate, 0);
    gRealised.colours[1] = XLATEOBJ_iXlate(xlate, 1);
    if (!gRealise) {
        return FALSE;
    }
    *static_cast<ULONG*>(BRUSHOBJ_pvAllocRbrush(pbo, sizeof(ULONG))) = 0x5A5A;
    // BRUSHOBJ_pvGetRbrush hands the block filled above back to its caller, so the test can
    // recognise the value in it.
    return TRUE;
}

TEST_F(RenderTest, HatchBrushesAreRealisedByTheSurfacesDriverOncePerSurface) {
    HDEV device = TzGdiCreateDevice();
    ASSERT_TRUE(TzGdiSetDeviceRealizeBrush(device, RecordRealisation));
    Bitmap target(BMF_8BPP, 8, 8, 8);
    // The brush is given a surface and not a device; this link is how the callback set on the
    // device is reached.
    ASSERT_TRUE(EngAssociateSurface(target.so()->hsurf, device, 0));
    gRealised = {};
    gRealise = true;

    BRUSHOBJ* hatch = TzGdiCreateHatchBrush(HS_FDIAGONAL, 7, 9);
    EXPECT_EQ(BRUSHOBJ_pvGetRbrush(hatch), nullptr); // no surface to realise it for yet
    ASSERT_TRUE(TzGdiSetBrushTarget(hatch, target.so()));
    auto* realised = static_cast<ULONG*>(BRUSHOBJ_pvGetRbrush(hatch));
    ASSERT_NE(realised, nullptr);
    EXPECT_EQ(*realised, 0x5A5Au);
    // The same pointer again with the count still at 1 shows that the realisation is kept and the
    // driver not asked twice.
    EXPECT_EQ(BRUSHOBJ_pvGetRbrush(hatch), realised);
    EXPECT_EQ(gRealised.calls, 1);
    EXPECT_EQ(gRealised.hatch, ULONG{HS_FDIAGONAL});
    EXPECT_EQ(gRealised.format, ULONG{BMF_1BPP});
    EXPECT_EQ(gRealised.size.cx, 8);
    // Each row is eight cells and a newline, so 27 characters are the first three rows, enough to
    // show the diagonal falling to the right.
    EXPECT_EQ(gRealised.cells.substr(0, 27), "#.......\n.#......\n..#.....\n");
    EXPECT_EQ(gRealised.colours[0], 7u); // the lines
    EXPECT_EQ(gRealised.colours[1], 9u); // the background

    // The engine draws the hatch itself from the brush's cells.
    ASSERT_TRUE(EngPaint(target.so(), nullptr, hatch, nullptr, R2_COPYPEN | R2_COPYPEN << 8));
    // Column and row are equal on the diagonal, so (3, 3) has the line colour 7, and its neighbour
    // has the background 9.
    EXPECT_EQ(target.At8(3, 3), 7);
    EXPECT_EQ(target.At8(4, 3), 9);

    // A driver that refuses leaves no realisation; a solid brush has none to ask for.
    gRealise = false;
    BRUSHOBJ* refused = TzGdiCreateHatchBrush(HS_CROSS, 1, 0);
    TzGdiSetBrushTarget(refused, target.so());
    EXPECT_EQ(BRUSHOBJ_pvGetRbrush(refused), nullptr);
    BRUSHOBJ* solid = TzGdiCreateSolidBrush(3);
    TzGdiSetBrushTarget(solid, target.so());
    EXPECT_EQ(BRUSHOBJ_pvGetRbrush(solid), nullptr);
    // One call for the first hatch and one for the refused brush. The solid brush returned null
    // without the driver being asked.
    EXPECT_EQ(gRealised.calls, 2);
    // HS_DDI_MAX is the number of hatch styles and so the first value that is not one.
    EXPECT_EQ(TzGdiCreateHatchBrush(HS_DDI_MAX, 0, 0), nullptr);

    // Drawn on another surface, the brush is realised again for that one, once.
    gRealise = true;
    Bitmap other(BMF_8BPP, 8, 8, 8);
    ASSERT_TRUE(EngAssociateSurface(other.so()->hsurf, device, 0));
    // Changing the target must make the realisation for the old surface unusable for this one. The
    // two requests that follow add one call between them, which brings the count to 3.
    ASSERT_TRUE(TzGdiSetBrushTarget(hatch, other.so()));
    EXPECT_NE(BRUSHOBJ_pvGetRbrush(hatch), nullptr);
    EXPECT_NE(BRUSHOBJ_pvGetRbrush(hatch), nullptr);
    EXPECT_EQ(gRealised.calls, 3);
    TzGdiDeleteBrush(hatch);
    TzGdiDeleteBrush(refused);
    TzGdiDeleteBrush(solid);
    TzGdiDeleteDevice(device);
}

} // namespace
