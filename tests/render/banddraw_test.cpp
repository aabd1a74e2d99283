// The driver's drawing calls on a band bitmap: handed to the engine's renderers with the brush
// origin on the page, the caller's source left alone; elsewhere refused.
#include "raster_fixture.h"

#include "tzgdi/control.h"
#include "tzgdi/drawing.h"

#include <cstring>
#include <vector>

namespace {

using namespace tzrender;
using tzrendertest::RasterSetup;

// Shared steps for tests that draw on the band through the driver's entry points.
class BandDrawTest : public tzrendertest::RasterFixture {
protected:
    // The page's first band, started.
    SURFOBJ* FirstBand(DevData* dev, POINTL* at) {
        // These are EXPECTs because ASSERT returns without a value and cannot be used in a
        // function that returns one. The surface comes back locked, and the caller has to unlock
        // it.
        EXPECT_TRUE(DrvStartPage(page_));
        EXPECT_TRUE(DrvStartBanding(page_, at));
        return EngLockSurface(dev->raster.bandBitmap);
    }

    // Addresses the first of a pixel's three bytes. The row step comes from the surface, so any
    // padding at the end of a row is skipped.
    static const BYTE* Pixel(const SURFOBJ* so, LONG x, LONG y) {
        return static_cast<const BYTE*>(so->pvScan0) + y * so->lDelta + 3 * x;
    }
};

TEST_F(BandDrawTest, PatternsFollowThePageAcrossBands) {
    // Two rows of pattern, red over blue, from the page's top; bands of 175 rows within a
    // megabyte, so every other band starts on an odd page row and begins with blue.
    DevData* dev = CreateRaster(RasterSetup(1997, 600, kPageRollAcross), 1);
    ASSERT_NE(surface_, nullptr);
    // The low byte of the first colour is 0xFF and lands in byte 0 of a pixel, the byte checked
    // below; the second colour leaves that byte 0.
    const ULONG pattern[] = {0x0000FF, 0xFF0000};
    BRUSHOBJ* brush = TzGdiCreatePatternBrush(pattern, 1, 2);
    POINTL at = {};
    SURFOBJ* band = FirstBand(dev, &at);
    std::vector<LONG> tops;
    // The driver reports the end of the page as position (-1, -1). The surface is locked once, and
    // the same bitmap serves every band.
    while (at.x != -1 || at.y != -1) {
        RECTL area = {0, 0, 4, 2};
        // The origin passed in is the same for each band, so the shift of the pattern has to come
        // from the driver, which knows where the band lies on the page.
        POINTL origin = {0, 0};
        ASSERT_TRUE(DrvBitBlt(band, nullptr, nullptr, nullptr, nullptr, &area, nullptr, nullptr,
                              brush, &origin, 0xF0F0));
        // The band at 175 starts on an odd page row, so its first row shows the second colour
        // (0x00 in byte 0) and its second row the first colour (0xFF).
        const BYTE expected = at.y % 2 == 0 ? 0xFF : 0x00;
        EXPECT_EQ(Pixel(band, 0, 0)[0], expected) << "band at " << at.y;
        EXPECT_EQ(Pixel(band, 0, 1)[0], 0xFF - expected) << "band at " << at.y;
        tops.push_back(at.y);
        ASSERT_TRUE(DrvNextBand(page_, &at));
    }
    EXPECT_EQ(tops, (std::vector<LONG>{0, 175, 350, 525}));
    EngUnlockSurface(band);
    TzGdiDeleteBrush(brush);
    DrvSendPage(page_);
}

TEST_F(BandDrawTest, ExchangedColoursOfASpecialDocumentLeaveTheSourceAlone) {
    DevData* dev = CreateRaster(RasterSetup(8, 4, kPageRollAcross));
    ASSERT_NE(surface_, nullptr);
    // Makes the driver exchange the first and third byte of each pixel: 10, 20, 30 must arrive on
    // the band as 30, 20, 10.
    dev->specialDocument = 1;
    HSURF source =
        reinterpret_cast<HSURF>(EngCreateBitmap(SIZEL{1, 1}, 4, BMF_24BPP, BMF_TOPDOWN, nullptr));
    SURFOBJ* so = EngLockSurface(source);
    BYTE* bits = static_cast<BYTE*>(so->pvScan0);
    bits[0] = 10;
    bits[1] = 20;
    bits[2] = 30;
    POINTL at = {};
    SURFOBJ* band = FirstBand(dev, &at);
    // The second pass shows whether the first changed the source: had the bytes been exchanged in
    // place, the second copy would bring 10 back to byte 0.
    for (int pass = 0; pass < 2; ++pass) {
        RECTL area = {pass, 0, pass + 1, 1};
        POINTL from = {0, 0};
        ASSERT_TRUE(DrvBitBlt(band, so, nullptr, nullptr, nullptr, &area, &from, nullptr, nullptr,
                              nullptr, 0xCCCC));
        EXPECT_EQ(Pixel(band, pass, 0)[0], 30);
        EXPECT_EQ(Pixel(band, pass, 0)[2], 10);
    }
    EXPECT_EQ(bits[0], 10);
    EngUnlockSurface(so);
    EngDeleteSurface(source);
    EngUnlockSurface(band);
}

// The other bitmap has the band's size and format and names the same device, so being a different
// surface is all that sets it apart.
TEST_F(BandDrawTest, CallsOutsideABandBitmapAreRefused) {
    DevData* dev = CreateRaster(RasterSetup(8, 4, kPageRollAcross));
    ASSERT_NE(surface_, nullptr);
    BRUSHOBJ* brush = TzGdiCreateSolidBrush(0);
    HSURF other =
        reinterpret_cast<HSURF>(EngCreateBitmap(SIZEL{8, 4}, 24, BMF_24BPP, BMF_TOPDOWN, nullptr));
    SURFOBJ* so = EngLockSurface(other);
    so->dhpdev = reinterpret_cast<DHPDEV>(dev);
    POINTL at = {};
    SURFOBJ* band = FirstBand(dev, &at);
    RECTL area = {0, 0, 2, 2};
    RECTL empty = {2, 0, 2, 2};
    EXPECT_FALSE(DrvPaint(so, nullptr, brush, nullptr, R2_COPYPEN));
    // A no-operation mix succeeds even here, because it returns before the surface matters.
    EXPECT_TRUE(DrvPaint(so, nullptr, brush, nullptr, R2_NOP));
    EXPECT_FALSE(DrvBitBlt(so, nullptr, nullptr, nullptr, nullptr, &area, nullptr, nullptr, brush,
                           nullptr, 0xF0F0));
    // Both surfaces are the band, but the target rectangle runs from 2 to 2 and is empty, which is
    // refused too.
    EXPECT_FALSE(DrvStretchBlt(band, band, nullptr, nullptr, nullptr, nullptr, nullptr, &empty,
                               &area, nullptr, COLORONCOLOR));
    EXPECT_TRUE(DrvPaint(band, nullptr, brush, nullptr, R2_COPYPEN));
    // Without a clip the paint covers the entire band, so the last pixel of the 8 x 4 page has
    // turned black.
    EXPECT_EQ(Pixel(band, 7, 3)[1], 0);
    EngUnlockSurface(band);
    EngUnlockSurface(so);
    EngDeleteSurface(other);
    TzGdiDeleteBrush(brush);
}

// Before anything is handed to the band renderer: a job whose write failed draws nothing, and
// a no-operation mix draws nothing when its background is no operation or its brush solid.
TEST_F(BandDrawTest, WriteFailuresAndNoOperationMixesStopBeforeTheBand) {
    DevData* dev = CreateRaster(RasterSetup(8, 4, kPageRollAcross));
    ASSERT_NE(surface_, nullptr);
    BRUSHOBJ* solid = TzGdiCreateSolidBrush(0);
    const ULONG pixels[] = {0, 0xFFFFFF};
    BRUSHOBJ* pattern = TzGdiCreatePatternBrush(pixels, 1, 2);
    HSURF other =
        reinterpret_cast<HSURF>(EngCreateBitmap(SIZEL{8, 4}, 24, BMF_24BPP, BMF_TOPDOWN, nullptr));
    SURFOBJ* elsewhere = EngLockSurface(other);
    elsewhere->dhpdev = reinterpret_cast<DHPDEV>(dev);
    POINTL at = {};
    SURFOBJ* band = FirstBand(dev, &at);
    // The low byte of a MIX is the foreground operation and the next byte the background: 0x0B0B
    // does nothing in either, while 0x0D0B still copies the background.
    const MIX kNop = R2_NOP | R2_NOP << 8;
    const MIX kNopOverCopy = R2_NOP | R2_COPYPEN << 8;

    // Off the band the drawing itself is refused, so TRUE means the call stopped first.
    EXPECT_TRUE(DrvPaint(elsewhere, nullptr, pattern, nullptr, kNop));
    EXPECT_TRUE(DrvPaint(elsewhere, nullptr, solid, nullptr, kNopOverCopy));
    EXPECT_FALSE(DrvPaint(elsewhere, nullptr, pattern, nullptr, kNopOverCopy))
        << "a patterned background still draws";
    // The path is null, which works because the call returns before using it.
    EXPECT_TRUE(
        DrvFillPath(elsewhere, nullptr, nullptr, solid, nullptr, kNopOverCopy, FP_WINDINGMODE));
    EXPECT_TRUE(
        DrvStrokePath(elsewhere, nullptr, nullptr, nullptr, pattern, nullptr, nullptr, kNop));

    // Setting the flag by hand puts the job in the state that a failed write leaves, without
    // needing one.
    dev->writer.jobFlags |= kWriteFailed;
    EXPECT_FALSE(DrvPaint(band, nullptr, solid, nullptr, R2_COPYPEN));
    EXPECT_EQ(Pixel(band, 0, 0)[1], 0xFF) << "nothing painted after the failure";
    // A mix of no operation gave TRUE above and gives FALSE now, so the write failure has to be
    // tested before the mix.
    EXPECT_FALSE(DrvFillPath(band, nullptr, nullptr, solid, nullptr, kNop, FP_WINDINGMODE));
    EXPECT_FALSE(DrvTextOut(band, nullptr, nullptr, nullptr, nullptr, nullptr, solid, nullptr,
                            nullptr, R2_COPYPEN));
    RECTL area = {0, 0, 2, 2};
    EXPECT_FALSE(DrvBitBlt(band, nullptr, nullptr, nullptr, nullptr, &area, nullptr, nullptr, solid,
                           nullptr, 0xF0F0));

    EngUnlockSurface(band);
    EngUnlockSurface(elsewhere);
    EngDeleteSurface(other);
    TzGdiDeleteBrush(pattern);
    TzGdiDeleteBrush(solid);
}

// A stretch on the band gets the device's colour adjustment, whatever GDI hands over.
TEST_F(BandDrawTest, StretchingTakesTheDevicesColourAdjustment) {
    DevData* dev = CreateRaster(RasterSetup(8, 4, kPageRollAcross));
    ASSERT_NE(surface_, nullptr);
    POINTL at = {};
    SURFOBJ* band = FirstBand(dev, &at);
    COLORADJUSTMENT gdis = {};
    gdis.caSize = sizeof gdis;
    // Marks GDI's structure with a value of its own, so that passing it through would show in the
    // comparison with the device's.
    gdis.caContrast = 50;
    RECTL to = {0, 0, 4, 4};
    RECTL from = {0, 0, 2, 2};
    // Asks for HALFTONE, yet the mode recorded below is COLORONCOLOR: the driver replaces the mode
    // as well as the adjustment.
    ASSERT_TRUE(DrvStretchBlt(band, band, nullptr, nullptr, nullptr, &gdis, nullptr, &to, &from,
                              nullptr, HALFTONE));
    COLORADJUSTMENT used = {};
    ULONG mode = 0;
    TzGdiLastStretch(&used, &mode);
    EXPECT_EQ(std::memcmp(&used, &dev->colourAdjustment, sizeof used), 0);
    EXPECT_EQ(mode, static_cast<ULONG>(COLORONCOLOR)) << "a 24-bit band";
    EngUnlockSurface(band);
}

} // namespace
