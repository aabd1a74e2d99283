/*
 * Tests the engine's bitmap surfaces: creation, memory layout, erasing, lent memory and the
 * banding mark. A test creates a bitmap, locks it to get its SURFOBJ, and inspects the pixels
 * through pvBits, or through pvScan0 and lDelta. Erased pixels are compared with hand-written hex
 * lines and with a simple pixel-by-pixel model. The surfaces made along the way have to be
 * deleted, because the fixture checks after each test that no engine object is left.
 */
#include <windows.h>
#include <winddi.h>

#include "tzgdi/bitmaps.h"
#include "tzgdi/control.h"
#include "tzplatform/control.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

namespace {

struct FormatCase {
    ULONG format;
    int bits;
};
constexpr FormatCase kFormats[] = {{BMF_1BPP, 1},   {BMF_4BPP, 4},   {BMF_8BPP, 8},
                                   {BMF_16BPP, 16}, {BMF_24BPP, 24}, {BMF_32BPP, 32}};

// Rounds up to whole bytes: 5 pixels of 4 bits are 20 bits, and (20 + 7) / 8 gives 3.
LONG RowBytes(int bits, LONG width) {
    return (bits * width + 7) / 8;
}

class BitmapTest : public ::testing::Test {
protected:
    void TearDown() override {
        // The allocation limit is global, so it is lifted here to keep it from reaching later
        // tests.
        TzControlResetAllocationFailures();
        EXPECT_EQ(TzGdiLiveObjects(), 0u);
    }
};

TEST_F(BitmapTest, FieldsOfTopDownAndBottomUpBitmaps) {
    const SIZEL size = {5, 3};
    for (const FormatCase& f : kFormats) {
        for (LONG padding : {0, 3}) {
            for (FLONG fl : {FLONG{BMF_TOPDOWN}, FLONG{0}}) {
                SCOPED_TRACE(std::to_string(f.bits) + " bits, padding " + std::to_string(padding) +
                             (fl != 0 ? " top-down" : " bottom-up"));
                // With padding the row is longer than its pixels need; 5 pixels of 24 bits take 15
                // bytes, or 18 with padding. This tells apart code that uses the given row length
                // from code that computes its own.
                const LONG row = RowBytes(f.bits, size.cx) + padding;
                // Counted before creation, so that the check after the deletion shows that the
                // pixel memory was given back.
                const SIZE_T blocks = TzControlLiveBlocks();
                HBITMAP bitmap = EngCreateBitmap(size, row, f.format, fl, nullptr);
                ASSERT_NE(bitmap, nullptr);
                SURFOBJ* so = EngLockSurface(reinterpret_cast<HSURF>(bitmap));
                ASSERT_NE(so, nullptr);
                EXPECT_EQ(so->hsurf, reinterpret_cast<HSURF>(bitmap));
                EXPECT_EQ(so->sizlBitmap.cx, 5);
                EXPECT_EQ(so->sizlBitmap.cy, 3);
                EXPECT_EQ(so->iBitmapFormat, f.format);
                EXPECT_EQ(so->iType, STYPE_BITMAP);
                EXPECT_EQ(so->cjBits, static_cast<ULONG>(row * 3));
                EXPECT_NE(so->iUniq, 0u);
                const BYTE* bits = static_cast<const BYTE*>(so->pvBits);
                // pvScan0 points to the top line in both layouts. Bottom-up memory holds the top
                // line last, so with 3 lines it starts 2 rows in, and lDelta is negative to step
                // down the picture.
                if (fl != 0) {
                    EXPECT_EQ(so->pvScan0, so->pvBits);
                    EXPECT_EQ(so->lDelta, row);
                } else {
                    EXPECT_EQ(so->pvScan0, bits + 2 * row);
                    EXPECT_EQ(so->lDelta, -row);
                }
                // Memory the engine allocates itself starts zeroed, padding included.
                EXPECT_EQ(std::vector<BYTE>(bits, bits + so->cjBits),
                          std::vector<BYTE>(so->cjBits, 0));
                EngUnlockSurface(so);
                EXPECT_TRUE(EngDeleteSurface(reinterpret_cast<HSURF>(bitmap)));
                EXPECT_EQ(TzControlLiveBlocks(), blocks);
            }
        }
    }
}

TEST_F(BitmapTest, RefusedBitmapsLeaveNothingBehind) {
    struct Case {
        const char* name;
        SIZEL size;
        LONG row;
        ULONG format;
    };
    // The short rows just miss what the pixels need: 3 pixels of 24 bits take 9 bytes and get 8,
    // and 9 pixels of 1 bit take 2 and get 1. In the last case 0x10000 * 0x10001 is 0x100010000,
    // which 32 bits would cut to a harmless-looking 0x10000.
    const Case cases[] = {
        {"rows narrower than the pixels", {9, 2}, 3, BMF_8BPP},
        {"24-bit rows one byte short", {3, 2}, 8, BMF_24BPP},
        {"1-bit rows one byte short", {9, 2}, 1, BMF_1BPP},
        {"format 0", {4, 4}, 16, 0},
        {"format 7", {4, 4}, 16, 7},
        {"no width", {0, 4}, 16, BMF_8BPP},
        {"no height", {4, 0}, 16, BMF_8BPP},
        {"negative height", {4, -2}, 16, BMF_8BPP},
        {"more than 4 GB", {0x10000, 0x10001}, 0x10000, BMF_8BPP},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(EngCreateBitmap(c.size, c.row, c.format, BMF_TOPDOWN, nullptr), nullptr);
    }
    // 20 x 20 pixels need 400 bytes and are refused, while 10 x 10 need exactly 100, which is not
    // above the limit. The second creation also shows that the failed one did no lasting harm.
    TzControlFailAllocationsAbove(100);
    EXPECT_EQ(EngCreateBitmap({20, 20}, 20, BMF_8BPP, BMF_TOPDOWN, nullptr), nullptr);
    HBITMAP small = EngCreateBitmap({10, 10}, 10, BMF_8BPP, BMF_TOPDOWN, nullptr);
    EXPECT_NE(small, nullptr);
    EngDeleteSurface(reinterpret_cast<HSURF>(small));
}

TEST_F(BitmapTest, BitsLentByTheCallerStayTheCallers) {
    std::vector<BYTE> bits(4 * 2, 7);
    const SIZE_T blocks = TzControlLiveBlocks();
    HBITMAP bitmap = EngCreateBitmap({4, 2}, 4, BMF_8BPP, BMF_TOPDOWN, bits.data());
    ASSERT_NE(bitmap, nullptr);
    // The engine allocates no pixel memory when the caller lends it.
    EXPECT_EQ(TzControlLiveBlocks(), blocks);
    SURFOBJ* so = EngLockSurface(reinterpret_cast<HSURF>(bitmap));
    EXPECT_EQ(so->pvScan0, bits.data());
    EXPECT_EQ(bits[5], 7); // not cleared
    RECTL all = {0, 0, 4, 2};
    EXPECT_TRUE(EngEraseSurface(so, &all, 0x42));
    EXPECT_TRUE(EngDeleteSurface(reinterpret_cast<HSURF>(bitmap)));
    // Read after the surface is gone: the erase went straight into the lent memory, and deleting
    // the bitmap neither freed nor changed it.
    EXPECT_EQ(bits, std::vector<BYTE>(8, 0x42));
}

// Every line of the bitmap as hex, top line first.
std::vector<std::string> Lines(const SURFOBJ* so, LONG bytes) {
    std::vector<std::string> lines;
    for (LONG y = 0; y < so->sizlBitmap.cy; ++y) {
        // Stepping by lDelta from pvScan0 gives the top line first in both layouts, so one
        // expectation serves top-down and bottom-up bitmaps.
        const BYTE* line = static_cast<const BYTE*>(so->pvScan0) + y * so->lDelta;
        std::string text;
        for (LONG i = 0; i < bytes; ++i) {
            char hex[3];
            std::snprintf(hex, sizeof hex, "%02x", line[i]);
            text += hex;
        }
        lines.push_back(text);
    }
    return lines;
}

TEST_F(BitmapTest, EraseFillsTheRectangleInsideTheBitmap) {
    // A 6 x 3 bitmap; the rectangle (1, 1)-(4, 9) is clipped to its lower two lines.
    struct Case {
        ULONG format;
        ULONG colour;
        std::vector<std::string> lines;
    };
    // Pixels 1 to 3 are filled. At 1 bit that is 01110000, or 70; at 4 bits it is the low half of
    // the first byte and the whole second. Colours are cut to the pixel's width, so 0x1FF becomes
    // ff, and the 24-bit colour 0x332211 lies in memory as 11 22 33.
    const Case cases[] = {
        {BMF_1BPP, 1, {"00", "70", "70"}},
        {BMF_4BPP, 0xA, {"000000", "0aaa00", "0aaa00"}},
        {BMF_8BPP, 0x1FF, {"000000000000", "00ffffff0000", "00ffffff0000"}},
        {BMF_24BPP,
         0x00332211,
         {std::string(36, '0'), "000000" + std::string("112233112233112233") + std::string(12, '0'),
          "000000" + std::string("112233112233112233") + std::string(12, '0')}},
    };
    for (const Case& c : cases) {
        for (FLONG fl : {FLONG{BMF_TOPDOWN}, FLONG{0}}) {
            SCOPED_TRACE(std::to_string(c.format) + (fl != 0 ? " top-down" : " bottom-up"));
            const int bits = c.format == BMF_1BPP   ? 1
                             : c.format == BMF_4BPP ? 4
                             : c.format == BMF_8BPP ? 8
                                                    : 24;
            const LONG row = RowBytes(bits, 6);
            // Two spare bytes a row make the row length differ from the pixel bytes, so an erase
            // that steps by the wrong amount shows up in the lines below.
            HBITMAP bitmap = EngCreateBitmap({6, 3}, row + 2, c.format, fl, nullptr);
            SURFOBJ* so = EngLockSurface(reinterpret_cast<HSURF>(bitmap));
            const ULONG stamp = so->iUniq;
            RECTL rect = {1, 1, 4, 9};
            EXPECT_TRUE(EngEraseSurface(so, &rect, c.colour));
            EXPECT_EQ(Lines(so, row), c.lines);
            // iUniq marks the state of the surface's contents, so drawing has to change it;
            // otherwise a cached copy would pass as current.
            EXPECT_NE(so->iUniq, stamp);
            EngDeleteSurface(reinterpret_cast<HSURF>(bitmap));
        }
    }
}

// A pixel written as the formats store it: packed pixels leftmost in the high bits, wider ones
// with their bytes in memory order.
void WriteModelPixel(BYTE* line, int bits, LONG x, ULONG value) {
    if (bits < 8) {
        // The leftmost pixel gets the largest shift: at 4 bits x = 0 gives 4 and x = 1 gives 0; at
        // 1 bit x = 3 gives 4, the bit 0x10.
        const int shift = 8 - bits - static_cast<int>(x * bits % 8);
        BYTE& b = line[x * bits / 8];
        // The mask limits the write to this pixel's bits and keeps its neighbours in the same
        // byte.
        const BYTE mask = static_cast<BYTE>(((1 << bits) - 1) << shift);
        b = static_cast<BYTE>((b & ~mask) | ((value << shift) & mask));
        return;
    }
    // Low byte first, so 0x12345678 at 16 bits is stored as 78 56 and its upper half is dropped.
    for (int i = 0; i < bits / 8; ++i) {
        line[x * (bits / 8) + i] = static_cast<BYTE>(value >> (8 * i));
    }
}

TEST_F(BitmapTest, EraseAgreesWithPixelByPixelWritesInEveryFormat) {
    // Spans that start and end inside a byte, on a byte and across many bytes, in colours
    // whose bytes differ and colours of one repeated byte.
    constexpr LONG kWidth = 37;
    constexpr LONG kHeight = 3;
    // At 1 bit a pixel, 3 to 29 starts inside byte 0 and ends inside byte 3, 8 to 16 is exactly
    // byte 1, and 5 to 6 is a single bit.
    const RECTL kRects[] = {{0, 0, kWidth, kHeight}, {3, 1, 29, 3}, {8, 0, 16, 2}, {5, 2, 6, 3}};
    // Whether a colour is one repeated byte depends on the format: 0x00A5A5A5 is at 24 bits but
    // not at 32, where its top byte is 0.
    const ULONG kColours[] = {0x00000000, 0xFFFFFFFF, 0x12345678, 0x00A5A5A5, 0x000000FE};
    for (const FormatCase& f : kFormats) {
        for (const RECTL& r : kRects) {
            for (ULONG colour : kColours) {
                SCOPED_TRACE(std::to_string(f.bits) + " bits, colour " + std::to_string(colour) +
                             ", from " + std::to_string(r.left) + " to " + std::to_string(r.right));
                const LONG row = RowBytes(f.bits, kWidth);
                HBITMAP bitmap =
                    EngCreateBitmap({kWidth, kHeight}, row, f.format, BMF_TOPDOWN, nullptr);
                SURFOBJ* so = EngLockSurface(reinterpret_cast<HSURF>(bitmap));
                // 0x5A mixes set and clear bits, so a stray write is likely to show whether it
                // sets or clears them.
                std::memset(so->pvBits, 0x5A, so->cjBits);
                std::vector<BYTE> expected(static_cast<const BYTE*>(so->pvBits),
                                           static_cast<const BYTE*>(so->pvBits) + so->cjBits);
                for (LONG y = r.top; y < r.bottom; ++y) {
                    for (LONG x = r.left; x < r.right; ++x) {
                        WriteModelPixel(&expected[static_cast<size_t>(y * row)], f.bits, x, colour);
                    }
                }
                RECTL rect = r;
                ASSERT_TRUE(EngEraseSurface(so, &rect, colour));
                // The whole buffer is compared, not just the rectangle, so pixels changed outside
                // it fail the test too.
                EXPECT_EQ(std::vector<BYTE>(static_cast<const BYTE*>(so->pvBits),
                                            static_cast<const BYTE*>(so->pvBits) + so->cjBits),
                          expected);
                EngDeleteSurface(reinterpret_cast<HSURF>(bitmap));
            }
        }
    }
}

TEST_F(BitmapTest, EraseRefusesWhatIsNotABitmap) {
    // A device surface passes through the same handle type but is no bitmap, so both erasing and
    // marking must refuse it.
    HSURF device = EngCreateDeviceSurface(nullptr, {4, 4}, BMF_8BPP);
    RECTL rect = {0, 0, 4, 4};
    EXPECT_FALSE(EngEraseSurface(EngLockSurface(device), &rect, 0));
    EXPECT_FALSE(EngMarkBandingSurface(device));
    EngDeleteSurface(device);

    HBITMAP bitmap = EngCreateBitmap({4, 4}, 4, BMF_8BPP, BMF_TOPDOWN, nullptr);
    SURFOBJ* so = EngLockSurface(reinterpret_cast<HSURF>(bitmap));
    EXPECT_FALSE(EngEraseSurface(so, nullptr, 0));
    // The copy has identical fields, including the handle and pixel pointer, but another address.
    // The engine therefore has to recognise its own object and not trust the contents.
    SURFOBJ copy = *so; // not the engine's own object
    EXPECT_FALSE(EngEraseSurface(&copy, &rect, 0));
    EngDeleteSurface(reinterpret_cast<HSURF>(bitmap));
    EXPECT_FALSE(EngEraseSurface(nullptr, &rect, 0));
}

TEST_F(BitmapTest, BandingMarkIsSeenByTheHost) {
    HBITMAP bitmap = EngCreateBitmap({4, 4}, 4, BMF_8BPP, BMF_TOPDOWN, nullptr);
    const HSURF surface = reinterpret_cast<HSURF>(bitmap);
    EXPECT_FALSE(TzGdiIsBandingSurface(surface));
    EXPECT_TRUE(EngMarkBandingSurface(surface));
    EXPECT_TRUE(TzGdiIsBandingSurface(surface));
    EXPECT_TRUE(EngDeleteSurface(surface));
    // The mark ends with the surface: the old handle neither reports it nor accepts a new one.
    EXPECT_FALSE(TzGdiIsBandingSurface(surface));
    EXPECT_FALSE(EngMarkBandingSurface(surface));
}

} // namespace
