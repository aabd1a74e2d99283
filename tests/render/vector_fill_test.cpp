// Fills as HP-GL/2: the fill attributes a brush gives in front of the fill command, and the
// rectangle fill of the transfer, paint and text calls.
#include "render/vector/attributes.h"
#include "render/vector/brushes.h"

#include "vector_fixture.h"

#include <string>
#include <vector>

namespace {

using FillTest = tzrendertest::VectorFixture;

// A MIX carries two raster operations: the low byte applies to the foreground, the next byte to
// the background. Both are a plain copy here, so no merge command is expected.
constexpr MIX kCopy = R2_COPYPEN | R2_COPYPEN << 8;

// The three fills share one attribute cache, so their order matters. The first sends pen 1's
// colour and selects it, the second finds both unchanged, and the third adds only MC1,90 for the
// xor. The move and FT1 are repeated for each rectangle.
TEST_F(FillTest, ASolidRedFillSendsOnlyWhatChanged) {
    // Orientation code 1 swaps the axes, so the 20 x 5 pixel rectangle becomes RR5,20. In the
    // move, 20 doubles to 40, which is digit 8 (G) and then 1 (`), and 10 doubles to 20 (s).
    const RECTL rect = {10, 20, 30, 25}; // plotter (20, 10) to (25, 30)
    BRUSHOBJ* red = Solid(0x0000FF);
    tzvector::FillRect(dev, &rect, red, nullptr, kCopy);
    EXPECT_EQ(Taken(), ";PE7<=G`s;PC1,255,0,0;SP1;FT1;RR5,20");
    tzvector::FillRect(dev, &rect, red, nullptr, kCopy);
    EXPECT_EQ(Taken(), ";PE7<=G`s;FT1;RR5,20");
    tzvector::FillRect(dev, &rect, red, nullptr, R2_XORPEN | R2_XORPEN << 8);
    EXPECT_EQ(Taken(), ";PE7<=G`s;MC1,90;FT1;RR5,20");
}

// A null brush is not a failure: the move and the rectangle still go out, but no pen, merge or
// fill type command comes before them.
TEST_F(FillTest, WithoutABrushTheRectangleTakesTheCurrentFill) {
    const RECTL rect = {0, 0, 4, 2};
    tzvector::FillRect(dev, &rect, nullptr, nullptr, kCopy);
    EXPECT_EQ(Taken(), ";PE7<=__;RR2,4");
}

TEST_F(FillTest, RectanglesBeyondThePageAreHeldToIt) {
    // The page is 2891 x 4124 pixels, one plotter unit each.
    constexpr LONG kFar = 0x7FFFFFFF;
    struct Case {
        const char* name;
        DWORD orientation;
        RECTL rect;
        const char* command;
    };
    // Corners are held to the page before the extents are taken. With both edges beyond the right
    // side, 5000 and 1 << 30 each become 2891, the width falls to 0 and is raised to 1. A reversed
    // rectangle keeps its direction: 2891 to 0 gives -2891, and 30 to 10 gives -20.
    const Case kCases[] = {
        {"everywhere", 1, {-kFar - 1, -kFar - 1, kFar, kFar}, ";RR4124,2891"},
        {"everywhere upside down", 2, {-kFar - 1, -kFar - 1, kFar, kFar}, ";RR2891,-4124"},
        {"beyond the right edge", 1, {5000, 10, 1 << 30, 20}, ";RR10,1"},
        {"reversed across the page", 1, {kFar, 30, -kFar, 10}, ";RR-20,-2891"},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        dev->writer.transform.orientation = c.orientation;
        tzvector::FillRect(dev, &c.rect, Solid(0), nullptr, kCopy);
        const std::string bytes = Taken();
        // Only the tail from RR on is compared, which leaves out the attributes and the start
        // point. If no RR was written, find returns npos and substr throws, so the case still
        // fails.
        EXPECT_EQ(bytes.substr(bytes.find(";RR")), c.command);
    }
}

TEST_F(FillTest, RectangleExtentsAreNeverZero) {
    struct Case {
        const char* name;
        DWORD orientation;
        DWORD resolution;
        DWORD units;
        RECTL rect;
        const char* command;
    };
    // An extent that comes to 0 is sent as 1. At 1440 dpi in 1016 units, 1 * 1016 / 1440 truncates
    // to 0 on both axes. Under code 2 the plotter's y runs against the device's, so a height of 5
    // is sent as -5.
    const Case kCases[] = {
        {"one pixel wide", 1, 360, 360, {10, 20, 11, 25}, ";RR5,1"},
        {"empty", 1, 360, 360, {10, 20, 10, 20}, ";RR1,1"},
        // At 1440 dpi in 1016 units a pixel can map to no unit at all.
        {"a pixel below one unit", 1, 1440, 1016, {0, 0, 1, 1}, ";RR1,1"},
        {"upside down page", 2, 360, 360, {10, 20, 30, 25}, ";RR20,-5"},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        dev->writer.transform.orientation = c.orientation;
        dev->writer.transform.gdiResolution = c.resolution;
        dev->writer.transform.unitsPerInch = c.units;
        tzvector::FillRect(dev, &c.rect, nullptr, nullptr, kCopy);
        const std::string bytes = Taken();
        EXPECT_EQ(bytes.substr(bytes.find(";RR")), c.command);
    }
}

// Brushes as the driver realises them, from patterns of 1, 8 or 16 bits or a hatch style,
// with the colours the pattern's values translate to.
class BrushTest : public tzrendertest::VectorFixture {
protected:
    // The base must run first because it creates dev. The target surface's dhpdev is the only
    // argument through which RealizeBrush can reach that device, and with it the orientation a
    // pattern is turned to.
    void SetUp() override {
        VectorFixture::SetUp();
        target_.dhpdev = reinterpret_cast<DHPDEV>(dev);
    }
    // The translations belong to this class and are freed here. The brushes went into the
    // fixture's own list, which the base TearDown frees.
    void TearDown() override {
        for (XLATEOBJ* x : xlates_) {
            TzGdiDeleteXlate(x);
        }
        VectorFixture::TearDown();
    }
    // A brush whose realisation the driver made from `values` (w x h, row by row).
    BRUSHOBJ* Pattern(ULONG format, LONG w, LONG h, const std::vector<ULONG>& values,
                      const std::vector<ULONG>& colours) {
        // Formats other than 1 and 8 bits are packed as 16, so passing a 24 or 32 bit format here
        // would lay out the rows wrongly.
        const int bits = format == BMF_1BPP ? 1 : format == BMF_8BPP ? 8 : 16;
        // Rows are padded to whole 32-bit words, as GDI bitmaps are: 7 pixels of 1 bit take 4
        // bytes, and 3 pixels of 16 bits take 6, padded to 8.
        const LONG stride = (w * bits + 31) / 32 * 4;
        std::vector<BYTE> rows(static_cast<size_t>(stride * h));
        for (LONG y = 0; y < h; ++y) {
            for (LONG x = 0; x < w; ++x) {
                const ULONG v = values[static_cast<size_t>(y * w + x)];
                BYTE* row = &rows[static_cast<size_t>(y * stride)];
                if (bits == 1) {
                    // The leftmost pixel is the top bit: x = 1 sets 0x40. Values must be 0 or 1
                    // here, since a larger one would spill into the neighbouring pixels, and the
                    // OR relies on the rows starting zeroed.
                    row[x / 8] |= static_cast<BYTE>(v << (7 - x % 8));
                } else if (bits == 8) {
                    row[x] = static_cast<BYTE>(v);
                } else {
                    row[2 * x] = static_cast<BYTE>(v);
                    row[2 * x + 1] = static_cast<BYTE>(v >> 8);
                }
            }
        }
        SURFOBJ pattern = {};
        pattern.sizlBitmap = {w, h};
        pattern.iBitmapFormat = format;
        // The scan starts at the top row and the stride is positive, so the bitmap is top-down.
        // These rows are freed when Pattern returns, so tests look at the realised record and not
        // at this surface.
        pattern.pvScan0 = rows.data();
        pattern.lDelta = stride;
        return Realise(&pattern, colours, tzvector::kPatternBrush);
    }
    // The colour table is in the opposite order to the parameters: index 0 is the line colour and
    // index 1 the background. There is no pattern surface, and the style alone chooses the lines.
    BRUSHOBJ* Hatch(ULONG style, ULONG background, ULONG lines) {
        return Realise(nullptr, {lines, background}, style);
    }
    // Set the orientation before calling this, because a pattern is turned when it is realised and
    // not when it is used. The translation is built from the colours given, and an empty list
    // gives one with no entries.
    BRUSHOBJ* Realise(SURFOBJ* pattern, const std::vector<ULONG>& colours, ULONG hatch) {
        const ULONG pixel = 0;
        // The brush is a 1 x 1 placeholder to hang the realisation on. What gets realised is the
        // `pattern` argument.
        brushes_.push_back(TzGdiCreatePatternBrush(&pixel, 1, 1));
        xlates_.push_back(
            TzGdiCreateTableXlate(colours.data(), static_cast<ULONG>(colours.size())));
        // EXPECT is used because ASSERT returns without a value and cannot stand in a function
        // that returns a brush. A failed realisation therefore carries on to the caller.
        EXPECT_TRUE(tzvector::RealizeBrush(brushes_.back(), &target_, pattern, nullptr,
                                           xlates_.back(), hatch));
        return brushes_.back();
    }
    static const tzvector::RealisedBrush* Record(BRUSHOBJ* brush) {
        return static_cast<const tzvector::RealisedBrush*>(brush->pvRbrush);
    }
    // Earlier output is dropped first, so the result holds just this fill's attributes and its FP.
    // The null origin is why patterns and hatches here begin with a bare AC, without coordinates.
    std::string Filled(BRUSHOBJ* brush, MIX mix = kCopy) {
        Taken();
        tzvector::ComposeFill(dev, brush, nullptr, mix, ";FP");
        return Taken();
    }

    SURFOBJ target_ = {};
    std::vector<XLATEOBJ*> xlates_;
};

constexpr ULONG kRed = 0x0000FF;
constexpr ULONG kBlue = 0xFF0000;
constexpr ULONG kWhiteRgb = 0xFFFFFF;

// A pattern of w x h with only pixel (x, y) set.
std::vector<ULONG> OnePixel(LONG w, LONG h, LONG x, LONG y) {
    std::vector<ULONG> values(static_cast<size_t>(w * h));
    values[static_cast<size_t>(y * w + x)] = 1;
    return values;
}

TEST_F(BrushTest, PatternsAreTurnedToThePlottersOrientation) {
    struct Case {
        DWORD orientation;
        ULONG width, height;
        size_t cell; // where pattern pixel (1, 0) of 16 x 8 lands
    };
    // Device pixel (1, 0) keeps cell 1 under code 2. A half turn of 16 x 8 puts it at column 14 of
    // row 7, 7 * 16 + 14 = 126. The quarter turns swap the sides to 8 x 16: cell 15 is column 7 of
    // row 1, and cell 112 is column 0 of row 14.
    const Case kCases[] = {
        {2, 16, 8, 1},           {0xFF000010, 16, 8, 1},
        {16, 16, 8, 126},        {0xFF000002, 16, 8, 126},
        {0xFF000001, 8, 16, 15}, {0xFF000020, 8, 16, 15},
        {1, 8, 16, 112},         {32, 8, 16, 112},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.orientation);
        dev->writer.transform.orientation = c.orientation;
        const auto* r = Record(Pattern(BMF_1BPP, 16, 8, OnePixel(16, 8, 1, 0), {kRed, kBlue}));
        ASSERT_NE(r, nullptr);
        EXPECT_EQ(r->grid, 1u);
        EXPECT_EQ(r->width, c.width);
        EXPECT_EQ(r->height, c.height);
        const BYTE* cells = tzvector::BrushData(r);
        // With grid set, the data is one byte per cell without row padding, so 16 x 8 and 8 x 16
        // both fill 128 bytes. Checking them all also catches a pixel that was copied twice.
        for (size_t i = 0; i < 128; ++i) {
            EXPECT_EQ(cells[i], i == c.cell ? 1 : 0) << "cell " << i;
        }
    }
}

TEST_F(BrushTest, EightBitPatternsKeepOnlyTheColoursTheyUse) {
    std::vector<ULONG> values(64, 7);
    values[0] = 3;
    values[1] = 200; // beyond the translation: the first colour kept
    std::vector<ULONG> colours(16);
    for (ULONG i = 0; i < 16; ++i) {
        colours[i] = 0x010101 * i;
    }
    dev->writer.transform.orientation = 2;
    const auto* r = Record(Pattern(BMF_8BPP, 8, 8, values, colours));
    // Of 16 colours only entries 3 and 7 are used, so they become 0 and 1 and the cells are
    // renumbered to match. The count is asserted because the two colour reads below depend on it.
    ASSERT_EQ(r->colourCount, 2u);
    // The colours are read in place as 32-bit values, so their offset has to be a multiple of 4
    // whatever the length of the data before them.
    EXPECT_EQ(r->colourOffset % 4, 0u);
    EXPECT_EQ(tzvector::BrushColours(r)[0], 0x030303u);
    EXPECT_EQ(tzvector::BrushColours(r)[1], 0x070707u);
    const BYTE* cells = tzvector::BrushData(r);
    EXPECT_EQ(cells[0], 0);
    EXPECT_EQ(cells[1], 0);
    EXPECT_EQ(cells[2], 1);
    EXPECT_EQ(cells[63], 1);
}

TEST_F(BrushTest, OtherPatternsAreKeptAsRows) {
    // 16-bit pixels become 24-bit colours through the translation.
    const auto* r = Record(Pattern(BMF_16BPP, 3, 2, {1, 0, 1, 0, 1, 0}, {kRed, kBlue}));
    ASSERT_NE(r, nullptr);
    EXPECT_EQ(r->grid, 0u);
    EXPECT_EQ(r->format, static_cast<ULONG>(BMF_24BPP));
    // Three 24-bit pixels take 9 bytes, padded to 12. Each colour is stored low byte first, so
    // kBlue, 0xFF0000, reads 0, 0, 255.
    EXPECT_EQ(r->rowStep, 12u);
    const BYTE* row = tzvector::BrushData(r);
    EXPECT_EQ(std::vector<BYTE>(row, row + 9),
              (std::vector<BYTE>{0, 0, 255, 255, 0, 0, 0, 0, 255}));
    const auto* rows = Record(Pattern(BMF_1BPP, 7, 7, std::vector<ULONG>(49, 1), {kRed, kBlue}));
    EXPECT_EQ(rows->grid, 0u);
    EXPECT_EQ(rows->rowStep, 4u);
    // Seven set pixels fill the byte from the top, leaving the lowest bit as padding: 0xFE.
    EXPECT_EQ(tzvector::BrushData(rows)[0], 0xFE);
}

// An opaque hatch is filled twice with the same command, first the background with pen 1, then the
// lines with pen 2 between TR1 and TR0. The pen width is 2.8 / 360 * 25.4, or 0.198 mm.
TEST_F(BrushTest, HatchWithOpaqueBackgroundOnAnUprightPage) {
    dev->writer.transform.orientation = 2;
    // 360 dpi, one unit per pixel: lines 24 units apart, a pen of 2.8 pixels.
    EXPECT_EQ(Filled(Hatch(HS_DIAGCROSS, kWhiteRgb, kBlue)),
              ";AC;PC1,255,255,255;SP1;FT1;FP"
              ";TR1;PW0.198;LT;LA1,1;LA2,6;PC2,0,0,255;SP2;FT4,24,45;FP;TR0");
}

TEST_F(BrushTest, HatchesFollowTheirMixesAndThePage) {
    struct Case {
        const char* name;
        ULONG style;
        DWORD orientation;
        MIX mix;
        const char* bytes;
    };
    // The low byte of the mix governs the lines and the high byte the background, and R2_NOP in
    // either leaves that pass out. Turning the page adds to the line angle: a cross lies at 0 on
    // an upright page and at 270 after three quarters.
    const Case kCases[] = {
        {"transparent", HS_HORIZONTAL, 2, R2_COPYPEN | R2_NOP << 8,
         ";AC;TR1;PW0.198;LT;LA1,1;LA2,6;PC2,0,0,255;SP2;FT3,24,0;FP;TR0"},
        {"no lines", HS_HORIZONTAL, 2, R2_NOP | R2_COPYPEN << 8, ";AC;PC1,255,255,255;SP1;FT1;FP"},
        {"xor lines over a masked background", HS_VERTICAL, 2, R2_XORPEN | R2_MASKPEN << 8,
         ";AC;MC1,160;PC1,255,255,255;SP1;FT1;FP;MC1,90;TR1;PW0.198;LT;LA1,1;LA2,6;PC2,0,0,255;"
         "SP2;FT3,24,90;FP;TR0"},
        {"turned a quarter", HS_FDIAGONAL, 1, R2_COPYPEN | R2_NOP << 8, ";FT3,24,45;"},
        {"turned a half", HS_BDIAGONAL, 16, R2_COPYPEN | R2_NOP << 8, ";FT3,24,225;"},
        {"turned three quarters", HS_CROSS, 0xFF000020, R2_COPYPEN | R2_NOP << 8, ";FT4,24,270;"},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        // Without this reset, pen colours and line attributes cached by the previous case would be
        // left out and the full strings would not match.
        tzrender::ResetPenAttributes(&dev->writer);
        dev->writer.transform.orientation = c.orientation;
        const std::string bytes = Filled(Hatch(c.style, kWhiteRgb, kBlue), c.mix);
        // Expected strings that start with AC are compared whole; the others are fragments to be
        // found anywhere. The closing semicolon of a fragment stops an angle from matching the
        // start of a longer number.
        if (std::string(c.bytes).rfind(";AC", 0) == 0) {
            EXPECT_EQ(bytes, c.bytes);
        } else {
            EXPECT_NE(bytes.find(c.bytes), std::string::npos) << bytes;
        }
    }
}

TEST_F(BrushTest, AHatchWithoutItsColoursIsBlackOnWhite) {
    dev->writer.transform.orientation = 2;
    EXPECT_EQ(Realise(nullptr, {}, HS_CROSS) != nullptr, true);
    EXPECT_EQ(Filled(brushes_.back()), ";AC;PC1,255,255,255;SP1;FT1;FP"
                                       ";TR1;PW0.198;LT;LA1,1;LA2,6;PC2,0,0,0;SP2;FT4,24,0;FP;TR0");
}

TEST_F(BrushTest, ATwoColourPatternSelectsPensFourAndFive) {
    dev->writer.transform.orientation = 2;
    std::vector<ULONG> checker(64);
    for (size_t i = 0; i < 64; ++i) {
        checker[i] = (i % 8 + i / 8) % 2;
    }
    std::string cells;
    for (size_t i = 0; i < 64; ++i) {
        // Pattern value 0 selects pen 4 and value 1 pen 5. These lie outside pens 1 to 3, which
        // the colour cache follows, so a two-colour pattern leaves the cached pens alone.
        cells += checker[i] != 0 ? ",5" : ",4";
    }
    const POINTL origin = {10, 0}; // plotter (10, page height)
    Taken();
    tzvector::ComposeFill(dev, Pattern(BMF_1BPP, 8, 8, checker, {kRed, kBlue}), &origin, kCopy,
                          ";FP1");
    const std::string anchor =
        ";AC10," + std::to_string(dev->writer.transform.printableHeight) + ";";
    EXPECT_EQ(Taken(), anchor + "PC4,255,0,0;PC5,0,0,255;RF1,8,8" + cells + ";FT11,1;FP1");
}

TEST_F(BrushTest, PatternsOfManyColoursStartAtPenZero) {
    std::vector<ULONG> values(256), colours(256);
    for (ULONG i = 0; i < 256; ++i) {
        // The remainder leaves 252 distinct values in 256 cells, so the pens run from 0 to 251. As
        // colours[i] is i, pen n gets red n, which makes the numbering visible in the output.
        values[i] = i % 252;
        colours[i] = i;
    }
    dev->writer.transform.orientation = 2;
    BRUSHOBJ* red = Solid(kRed);
    // This puts red into pen 1 and into the cache. If the pattern did not drop that entry, the
    // last fill would skip PC1 and draw with the pattern's colour 1,0,0.
    tzvector::SetPenColour(dev, red, 1);
    const std::string bytes = Filled(Pattern(BMF_8BPP, 16, 16, values, colours));
    EXPECT_EQ(bytes.find(";AC;PC0,0,0,0;PC1,1,0,0;"), 0u) << bytes;
    EXPECT_NE(bytes.find(";PC251,251,0,0;RF1,16,16,0,1,2,"), std::string::npos);
    // The pattern took pens 1-3 behind the cache: pen 1 is coloured again.
    EXPECT_EQ(Filled(red), ";PC1,255,0,0;SP1;FT1;FP");
}

TEST_F(BrushTest, AOneColourPatternFillsLikeASolidBrush) {
    BRUSHOBJ* one =
        Pattern(BMF_8BPP, 8, 8, std::vector<ULONG>(64, 5), {0, 0, 0, 0, 0, kRed, kBlue});
    EXPECT_EQ(Filled(one), ";PC1,255,0,0;SP1;FT1;FP");
    EXPECT_TRUE(tzvector::LineBrushAccepted(one));
}

TEST_F(BrushTest, APatternOfSevenBySevenFillsNothing) {
    std::vector<ULONG> values(49);
    for (size_t i = 0; i < 49; ++i) {
        values[i] = i % 3;
    }
    BRUSHOBJ* odd = Pattern(BMF_8BPP, 7, 7, values, {kRed, kBlue, kWhiteRgb});
    EXPECT_EQ(Filled(odd), "");
    EXPECT_FALSE(tzvector::FillBrushAccepted(odd));
    EXPECT_FALSE(tzvector::LineBrushAccepted(odd));
    const RECTL rect = {0, 0, 4, 4};
    // A brush that cannot be composed also suppresses the rectangle, unlike a null brush, which
    // lets it through. Otherwise the area would be filled with whatever fill was current.
    tzvector::FillRect(dev, &rect, odd, nullptr, kCopy);
    EXPECT_EQ(Taken().find(";RR"), std::string::npos);
}

// Lines cannot carry the hatch itself, so pen 2 takes the line colour, blue, and the white
// background plays no part.
TEST_F(BrushTest, LinesTakeAHatchsLineColour) {
    BRUSHOBJ* hatch = Hatch(HS_CROSS, kWhiteRgb, kBlue);
    EXPECT_TRUE(tzvector::LineBrushAccepted(hatch));
    tzvector::SetPenColour(dev, hatch, 2);
    EXPECT_EQ(Taken(), ";PC2,0,0,255");
}
} // namespace
