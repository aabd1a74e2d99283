/*
 * Checks what the driver reports to GDI about a device, and the instance data it derives from a
 * render setup. A test usually changes a few fields of the A4 setup, builds an instance with
 * Create and passes it to FillGdiInfo or FillDevInfo. Many expected figures are lengths in tenths
 * of a millimetre turned into pixels and cut to whole numbers. FillDevInfo leaves its palette in
 * the instance, so some tests also count the live GDI objects to see that none is left behind.
 */
#include "render/core/devcaps.h"

#include "dev_fixture.h"
#include "render/core/palettes.h"

#include <vector>

namespace {

using namespace tzrender;
using tzrendertest::DevFixture;
using tzrendertest::VectorSetup;

class DevCapsTest : public DevFixture {
protected:
    // The block is preset to 0xA5, so a field that FillGdiInfo skips does not pass for a zero.
    // patternSize receives the function's return value, which the caller can compare with the
    // field in the block. The instance stays alive until Destroy or the end of the test.
    GDIINFO Gdi(const RenderSetup& setup, ULONG* patternSize = nullptr) {
        DevData* dev = Create(setup);
        GDIINFO info;
        std::memset(&info, 0xA5, sizeof info);
        const ULONG size = FillGdiInfo(dev, setup, sizeof info, &info);
        if (patternSize != nullptr) {
            *patternSize = size;
        }
        return info;
    }
    struct PaletteSeen {
        ULONG mode = 0;
        std::vector<ULONG> colours;
    };
    // Reads the palette in two calls, first the mode and count, then the colours into a vector of
    // that size. An RGB palette has no entries, and the second call must succeed for a count of
    // zero too.
    static PaletteSeen Seen(HPALETTE palette) {
        PaletteSeen seen;
        ULONG count = 0;
        EXPECT_TRUE(TzGdiPaletteColours(palette, &seen.mode, &count, nullptr, 0));
        seen.colours.resize(count);
        EXPECT_TRUE(TzGdiPaletteColours(palette, nullptr, nullptr, seen.colours.data(), count));
        return seen;
    }
};

// The printable area is 204 x 291 mm, and a negative size tells GDI that the unit is the
// micrometre. Scale divides the size and multiplies the logical resolution: at 50 the width is
// 204000 x 100 / 50 = 408000 and 360 dpi become 180. The pixel count ignores scale: 2040 / 254 x
// 360 is 2891.3, cut to 2891.
TEST_F(DevCapsTest, GdiInfoFollowsResolutionAndScale) {
    struct Case {
        SHORT resolution;
        SHORT scale;
        ULONG horzSize; // micrometres, negative
        ULONG logPixels;
        ULONG patternSize;
        LONG horzRes;
    };
    // Neighbours such as 399 and 400 pin each step of the pattern size from both sides, and the
    // two rows at 1440 dpi show that scale does not move it.
    const Case cases[] = {
        {360, 100, static_cast<ULONG>(-204000), 360, 5, 2891},
        {360, 50, static_cast<ULONG>(-408000), 180, 5, 2891},
        {720, 100, static_cast<ULONG>(-204000), 720, 7, 5782},
        {1440, 100, static_cast<ULONG>(-204000), 1440, 11, 11565},
        {1440, 200, static_cast<ULONG>(-102000), 2880, 11, 11565},
        {90, 100, static_cast<ULONG>(-204000), 90, 3, 722},
        // The halftone pattern grows at 180, 400, 900, 1200, 1800 and 2400 dpi.
        {179, 100, static_cast<ULONG>(-204000), 179, 3, 1437},
        {180, 100, static_cast<ULONG>(-204000), 180, 5, 1445},
        {399, 100, static_cast<ULONG>(-204000), 399, 5, 3204},
        {400, 100, static_cast<ULONG>(-204000), 400, 7, 3212},
        {899, 100, static_cast<ULONG>(-204000), 899, 7, 7220},
        {900, 100, static_cast<ULONG>(-204000), 900, 9, 7228},
        {1199, 100, static_cast<ULONG>(-204000), 1199, 9, 9629},
        {1200, 100, static_cast<ULONG>(-204000), 1200, 11, 9637},
        {1799, 100, static_cast<ULONG>(-204000), 1799, 11, 14448},
        {1800, 100, static_cast<ULONG>(-204000), 1800, 13, 14456},
        {2399, 100, static_cast<ULONG>(-204000), 2399, 13, 19267},
        {2400, 100, static_cast<ULONG>(-204000), 2400, 15, 19275},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.resolution);
        SCOPED_TRACE(c.scale);
        RenderSetup setup = VectorSetup();
        setup.gdiResolution = c.resolution;
        setup.scale = c.scale;
        ULONG patternSize = 0;
        const GDIINFO info = Gdi(setup, &patternSize);
        EXPECT_EQ(info.ulHorzSize, c.horzSize);
        EXPECT_EQ(info.ulVertSize, static_cast<ULONG>(-291000 * 100 / c.scale));
        EXPECT_EQ(info.ulLogPixelsX, c.logPixels);
        EXPECT_EQ(info.ulLogPixelsY, c.logPixels);
        EXPECT_EQ(info.ulHTPatternSize, c.patternSize);
        EXPECT_EQ(patternSize, c.patternSize);
        EXPECT_EQ(info.ulHorzRes, static_cast<ULONG>(c.horzRes));
        EXPECT_EQ(info.ulAspectX, static_cast<ULONG>(c.resolution));
        EXPECT_EQ(info.ulAspectXY, static_cast<ULONG>(c.resolution * 1414 / 1000));
        EXPECT_EQ(info.denStyleStep, c.resolution / 25);
    }
}

// Offsets and sheet sizes are cut rather than rounded: the 30 tenths of a millimetre at the edge
// are 42.5 pixels at 360 dpi and give 42, and the sheet's 2100 are 2976.4 and give 2976.
TEST_F(DevCapsTest, GdiInfoOfAColourVectorPage) {
    const GDIINFO info = Gdi(VectorSetup());
    EXPECT_EQ(info.ulVersion, 0x500u);
    EXPECT_EQ(info.ulTechnology, 2u);
    EXPECT_EQ(info.ulVertRes, 4124u);
    EXPECT_EQ(info.cBitsPixel, 24u);
    EXPECT_EQ(info.cPlanes, 1u);
    EXPECT_EQ(info.ulNumColors, 8u);
    EXPECT_EQ(info.flRaster, 0u);
    EXPECT_EQ(info.flTextCaps, 0x7DF7u);
    EXPECT_EQ(info.ptlPhysOffset.x, 42);
    EXPECT_EQ(info.ptlPhysOffset.y, 42);
    EXPECT_EQ(info.szlPhysSize.cx, 2976);
    EXPECT_EQ(info.szlPhysSize.cy, 4209);
    EXPECT_EQ(info.ciDevice.RedGamma, 10000);
    EXPECT_EQ(info.ciDevice.Red.x, 0);
    EXPECT_EQ(info.ciDevice.MagentaInYellowDye, 0);
    EXPECT_EQ(info.ulHTOutputFormat, static_cast<ULONG>(HT_FORMAT_24BPP));
    EXPECT_EQ(info.flHTFlags, static_cast<FLONG>(HT_FLAG_HAS_BLACK_DYE));
    EXPECT_EQ(info.ulNumPalReg, 0u);
    EXPECT_EQ(info.pHTPatA, nullptr);
}

// The caller's block may be shorter than the structure, and writing past it would overwrite other
// memory. Eight bytes cover just ulVersion and ulTechnology, and the size of one FLONG covers the
// capability flags, whose 0x1DE is stored as DE 01. The byte after each must keep its 0xA5.
TEST_F(DevCapsTest, OnlyTheSizeGivenIsWritten) {
    RenderSetup setup = VectorSetup();
    DevData* dev = Create(setup);
    std::vector<BYTE> bytes(sizeof(GDIINFO) + 4, 0xA5);
    FillGdiInfo(dev, setup, 8, reinterpret_cast<GDIINFO*>(bytes.data()));
    EXPECT_EQ(bytes[0], 0x00); // ulVersion 0x500, little-endian
    EXPECT_EQ(bytes[1], 0x05);
    EXPECT_EQ(bytes[4], 0x02); // ulTechnology
    EXPECT_EQ(bytes[8], 0xA5);
    std::vector<BYTE> info(sizeof(DEVINFO) + 4, 0xA5);
    ASSERT_TRUE(FillDevInfo(dev, 5, sizeof(FLONG), reinterpret_cast<DEVINFO*>(info.data())));
    EXPECT_EQ(info[0], 0xDE);
    EXPECT_EQ(info[1], 0x01);
    EXPECT_EQ(info[4], 0xA5);
}

// Output method and colour mode settle the pixel depth together: mode 0x110 gives 1 bit with
// method 0x8100 and 8 bits with 0x85. The dither format and palette follow the depth, with 2 or
// 256 entries from black to white, or an RGB palette without entries at 24 bits.
TEST_F(DevCapsTest, PaletteAndDitherFormatFollowTheSurface) {
    struct Case {
        const char* name;
        DWORD outputMethod;
        DWORD colourMode;
        DWORD bitsPerPixel;
        ULONG colours; // GDIINFO's ulNumColors
        ULONG ditherFormat;
        ULONG paletteMode;
        size_t entries;
        ULONG lastEntry;
    };
    const Case cases[] = {
        {"colour vector", 0x8100, 0x101, 24, 8, BMF_24BPP, PAL_RGB, 0, 0},
        {"indexed raster", 0x81, 0x1002, 8, 256, BMF_8BPP, PAL_INDEXED, 256, 0xFFFFFF},
        {"monochrome vector", 0x8100, 0x110, 1, 2, BMF_1BPP, PAL_INDEXED, 2, 0xFFFFFF},
        {"monochrome raster", 0x85, 0x110, 8, 256, BMF_8BPP, PAL_INDEXED, 256, 0xFFFFFF},
        {"gray vector", 0x8300, 0x120, 8, 256, BMF_8BPP, PAL_INDEXED, 256, 0xFFFFFF},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RenderSetup setup = VectorSetup();
        setup.outputMethod = c.outputMethod;
        setup.colourMode = c.colourMode;
        DevData* dev = Create(setup);
        EXPECT_EQ(dev->bitsPerPixel, c.bitsPerPixel);
        GDIINFO gdi = {};
        FillGdiInfo(dev, setup, sizeof gdi, &gdi);
        EXPECT_EQ(gdi.ulNumColors, c.colours);
        DEVINFO info;
        std::memset(&info, 0xA5, sizeof info);
        ASSERT_TRUE(FillDevInfo(dev, 7, sizeof info, &info));
        EXPECT_EQ(info.flGraphicsCaps, 0x1DEu);
        EXPECT_EQ(info.lfDefaultFont.lfCharSet, SHIFTJIS_CHARSET);
        EXPECT_EQ(info.lfDefaultFont.lfHeight, 0);
        EXPECT_EQ(info.lfAnsiVarFont.lfCharSet, 0);
        EXPECT_EQ(info.cFonts, 0u);
        EXPECT_EQ(info.cxDither, 8);
        EXPECT_EQ(info.cyDither, 8);
        EXPECT_EQ(info.iDitherFormat, c.ditherFormat);
        EXPECT_EQ(info.flGraphicsCaps2, 0u);
        // DEVINFO hands out the palette handle that the instance holds, not a second palette.
        ASSERT_EQ(info.hpalDefault, dev->palette);
        const PaletteSeen seen = Seen(info.hpalDefault);
        EXPECT_EQ(seen.mode, c.paletteMode);
        ASSERT_EQ(seen.colours.size(), c.entries);
        if (c.entries > 0) {
            EXPECT_EQ(seen.colours[0], 0u);
            EXPECT_EQ(seen.colours.back(), c.lastEntry);
        }
        Destroy();
    }
}

// The cell is the next even number above the pattern size, by whole division: 0 and 1 give 2, 5
// gives 6 and 15 gives 16.
TEST_F(DevCapsTest, DitherCellGrowsWithThePatternSize) {
    DevData* dev = Create(VectorSetup());
    for (ULONG p = 0; p <= 15; ++p) {
        SCOPED_TRACE(p);
        DEVINFO info = {};
        ASSERT_TRUE(FillDevInfo(dev, p, sizeof info, &info));
        EXPECT_EQ(info.cxDither, 2 * (p / 2 + 1));
    }
    EXPECT_EQ(TzGdiLiveObjects(), 1u); // each fill replaced the palette before
}

// For a colour mode without a matching surface format the fill fails and leaves neither a handle
// in the instance nor a live object.
TEST_F(DevCapsTest, UnknownSurfaceFormatGetsNoPalette) {
    RenderSetup setup = VectorSetup();
    setup.colourMode = 0x104;
    DevData* dev = Create(setup);
    DEVINFO info = {};
    EXPECT_FALSE(FillDevInfo(dev, 5, sizeof info, &info));
    EXPECT_EQ(dev->palette, nullptr);
    EXPECT_EQ(TzGdiLiveObjects(), 0u);
}

// The colour cube starts at index 20 with red running fastest, at 20 + r + 6g + 36b with steps of
// 51: 26 is (0, 51, 0), 56 is (0, 0, 51) and 235 is white. The grays lie on both sides of it, from
// 55 at index 10 to 145 at 19, and from 155 at 236 to 245 at 245.
TEST_F(DevCapsTest, StandardPaletteHoldsSystemColoursGraysAndTheCube) {
    struct Case {
        int index;
        BYTE red, green, blue;
    };
    const Case cases[] = {
        {0, 0, 0, 0},
        {1, 128, 0, 0},
        {8, 192, 220, 192},
        {9, 166, 202, 240},
        {10, 55, 55, 55},
        {19, 145, 145, 145},
        {20, 0, 0, 0},
        {21, 51, 0, 0},
        {26, 0, 51, 0},
        {56, 0, 0, 51},
        {20 + 215, 255, 255, 255},
        {236, 155, 155, 155},
        {245, 245, 245, 245},
        {246, 255, 251, 240},
        {247, 160, 160, 164},
        {249, 255, 0, 0},
        {255, 255, 255, 255},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.index);
        const ULONG entry = kStandardPalette[c.index];
        EXPECT_EQ(RedOf(entry), c.red);
        EXPECT_EQ(GreenOf(entry), c.green);
        EXPECT_EQ(BlueOf(entry), c.blue);
        EXPECT_EQ(entry >> 24, 0u);
    }
}

// The two methods with the top bit set get the overlap of 70. Saturation is taken over only where
// the host rasterises, and of these four methods only 0x85 repeats the copies.
TEST_F(DevCapsTest, DeviceDataFollowsTheRenderSetup) {
    struct Case {
        const char* name;
        DWORD outputMethod;
        LONG overlap;
        WORD copiesToRepeat;
        bool hostRasterises;
        DWORD saturation;
    };
    const Case cases[] = {
        {"vector", 0x8100, 0, 0, false, 0},
        {"joined vector", 0x80008100, 70, 0, false, 0},
        {"raster", 0x85, 0, 3, true, 20},
        {"joined raster", 0x80000081, 70, 0, true, 20},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RenderSetup setup = VectorSetup();
        setup.outputMethod = c.outputMethod;
        setup.copies = 3;
        setup.saturation = 20;
        setup.threshold = 0x1280;
        DevData* dev = Create(setup);
        EXPECT_EQ(dev->signature, kDevSignature);
        EXPECT_EQ(dev->signatureLast, kDevSignature);
        EXPECT_EQ(dev->overlap, c.overlap);
        EXPECT_EQ(dev->copiesToRepeat, c.copiesToRepeat);
        EXPECT_EQ(HostRasterises(dev), c.hostRasterises);
        EXPECT_EQ(dev->saturation, c.saturation);
        // Lengths in tenths of a millimetre are multiplied by the 4 plotter units in each: 2040
        // gives 8160. An inch is 254 tenths, hence 1016 units.
        EXPECT_EQ(dev->psLength, 8160);
        EXPECT_EQ(dev->psWidth, 11640);
        EXPECT_EQ(dev->writer.transform.unitsPerInch, 1016u);
        EXPECT_EQ(dev->resolutionRatio, 2.0);
        EXPECT_EQ(dev->writer.transform.printableWidth, 2891);
        // Only the low byte of the threshold 0x1280 arrives here.
        EXPECT_EQ(dev->blackThreshold, 0x80);
        EXPECT_EQ(dev->bandBudget, 20u);
        EXPECT_EQ(dev->colourAdjustment.caSize, sizeof(COLORADJUSTMENT));
        EXPECT_EQ(dev->colourAdjustment.caRedGamma, 10000);
        EXPECT_EQ(dev->colourAdjustment.caReferenceWhite, 10000);
        EXPECT_EQ(dev->colourAdjustment.caReferenceBlack, 0);
        // Each checked entry is its index raised by 20 percent, cut to a whole number and held at
        // 255: 212 gives 254.4 and so 254, while 255 would give 306 and stays at 255.
        if (c.saturation != 0) {
            EXPECT_EQ(dev->saturationTable[0], 0);
            EXPECT_EQ(dev->saturationTable[1], 1);
            EXPECT_EQ(dev->saturationTable[100], 120);
            EXPECT_EQ(dev->saturationTable[212], 254);
            EXPECT_EQ(dev->saturationTable[213], 255);
            EXPECT_EQ(dev->saturationTable[255], 255);
        }
        Destroy();
    }
}

} // namespace
