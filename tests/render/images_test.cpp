// Bitmaps of a vector page as RTL pictures: each member's bytes for a small picture, the
// dither's anchoring to the page, and what an allocation or a write failure leaves.
#include "render/vector/images.h"

#include "render/band/bandconvert.h"
#include "render/core/engineset.h"
#include "render/core/palettes.h"
#include "tzplatform/control.h"
#include "vector_fixture.h"

#include <string>
#include <vector>

namespace {

using namespace std::string_literals;
using tzvector::ImageRects;
using tzvector::ImageSource;
using tzvector::RasterOp;

// "~" stands for ESC.
std::string Rtl(std::string text) {
    // Bytes given as a plain literal end at the first zero, so binary data is either joined on
    // outside as a string literal with the s suffix or passed in as one.
    for (char& c : text) {
        if (c == '~') {
            c = '\x1b';
        }
    }
    return text;
}

// Device (10, 20) is plotter (20, 10) under orientation 1.
const std::string kAtCorner = ";PE7<=G`s;\x1b%1A\x1b*p0P";
// Mirrors the opening in kAtCorner: the raster ends, the palette pushed there by *p0P is popped by
// *p1P, and %0B goes back from RTL to HP-GL/2.
const std::string kEnd = Rtl("~*rC~*p1P~%0B");
// 2 x 2 pixels unscaled at 360 dpi: 2 * 720 / 360 + 1 decipoints.
const std::string kFrame2x2 = Rtl("~*r2S~*r2T~*t5H~*t5V~*r3A");
constexpr RasterOp kCopy = {{0, 0, 0}, tzvector::kPixelCopy};

// Red, blue / red, green; memory order red, green, blue (no translation on the 24-bit surface).
const BYTE kColours[2][8] = {{255, 0, 0, 0, 0, 255}, {255, 0, 0, 0, 255, 0}};
// Rows are 8 bytes apart but only 6 hold pixels; the two left over are padding that must not show
// up in the output.
const ImageSource kColourSource = {&kColours[0][0], 8, BMF_24BPP, 2, 2};
// Right and bottom are exclusive, so the destination is 2 by 2 pixels like the source and nothing
// is scaled.
const ImageRects kAt10x20 = {{10, 20, 12, 22}, {0, 0, 2, 2}};

class ImagesTest : public tzrendertest::VectorFixture {
protected:
    // Exchanges only the surface bits of the colour mode and keeps the others, such as the dither
    // choice. The two indexed formats also get the palette their pixel values refer to.
    void Surface(DWORD format) {
        dev->colourMode = (dev->colourMode & ~kColourModeSurfaceMask) | format;
        if (format == kColourModeMonochrome) {
            dev->paletteEntries = tzrender::kMonoPalette.data();
            dev->paletteCount = 2;
        } else if (format == kColourModeGray) {
            dev->paletteEntries = tzrender::kGrayRamp.data();
            dev->paletteCount = 256;
        }
    }
};

// Compares the complete output of each member, from the pen move to the closing commands, so a
// stray or missing byte anywhere fails the case.
TEST_F(ImagesTest, EachMemberSendsItsPictureAsThePlotterReadsIt) {
    // A 1-bit source with garbage past its three pixels; 0 red, 1 white.
    const BYTE bits[2][4] = {{0xBF}, {0x5F}};
    // 0xBF starts with the bits 101 and 0x5F with 010. With the garbage cleared the rows become
    // 0xA0 and 0x40, the latter written as @ below.
    const ImageSource bitSource = {&bits[0][0], 4, BMF_1BPP, 3, 2};
    const ULONG twoColours[2] = {tzrender::PaletteEntry(255, 0, 0),
                                 tzrender::PaletteEntry(255, 255, 255)};
    XLATEOBJ* table = TzGdiCreateTableXlate(twoColours, 2);
    // Grey levels 0 and 128 / 255 and 64 through the grey ramp.
    const BYTE greys[2][4] = {{0, 128}, {255, 64}};
    const ImageSource greySource = {&greys[0][0], 4, BMF_8BPP, 2, 2};
    // Grey levels to the monochrome surface's indices: from 128 up white.
    std::vector<ULONG> indices(256);
    for (ULONG i = 0; i < 256; ++i) {
        // The rows 0, 128 and 255, 64 become the bits 01 and 10, which the bilevel case packs from
        // the top bit down as 0x40 and 0x80.
        indices[i] = i >= 128 ? 1 : 0;
    }
    XLATEOBJ* toSurface = TzGdiCreateTableXlate(indices.data(), 256);
    struct Case {
        const char* name;
        DWORD surface;
        tzvector::ImageMember member;
        ImageSource source;
        XLATEOBJ* translation;
        ImageRects rects;
        std::string expected;
    };
    // In the direct case the rows differ in bytes 4 and 5 only. The delta command 0x24 holds the
    // count less one in its top three bits and the offset in the lower five: 1 and 4, followed by
    // the new bytes FF 00. In the colour dither red inks magenta and yellow, and blue cyan and
    // magenta, so the first row has the planes 01, 11 and 10, or 0x40, 0xC0 and 0x80. V sends a
    // plane; W sends the last one and ends the row.
    const Case kCases[] = {
        {"direct: the first row raw, the second as a delta of two bytes at offset 4",
         kColourModeRgb24, tzvector::ImageDirect, kColourSource, nullptr, kAt10x20,
         Rtl("~*v6W") + "\0\3\0\x08\x08\x08"s + Rtl("~*v1N") + kFrame2x2 + Rtl("~*b0M~*b6W") +
             "\xff\0\0\0\0\xff"s + Rtl("~*b3M~*b3W") + "\x24\xff\0"s},
        // Matrix lines 20 and 21 mod 16 from column 10: 59 251 / 187 123.
        {"colour dither: cyan, magenta, yellow planes of one byte", kColourModeRgb24,
         tzvector::ImageDitherColour, kColourSource, nullptr, kAt10x20,
         Rtl("~*v6W") + "\0\0\3\x08\x08\x08"s +
             Rtl("~*v255a255b255c0i0a255b255c1i255a0b255c2i0a0b255c3i255a255b0c4i0a255b0c5i"
                 "255a0b0c6i0a0b0c7I~*v1N") +
             kFrame2x2 + Rtl("~*b2M~*b0M~*b1V@~*b1V\xc0~*b1W\x80~*b1V@~*b1V\x80~*b1W\xc0")},
        // 59 >= 0 and 251 >= 128 ink; 187 < 255 does not, 123 >= 64 does.
        {"grey dither: one ink plane", kColourModeGray, tzvector::ImageDitherGrey, greySource,
         nullptr, kAt10x20,
         Rtl("~*v6W") + "\0\0\1\x08\x08\x08"s + Rtl("~*v255a255b255c0i0a0b0c1I~*v1N") + kFrame2x2 +
             Rtl("~*b2M~*b0M~*b1W\xc0~*b1W@")},
        {"bilevel: the surface's own indices, a partial byte as packed", kColourModeMonochrome,
         tzvector::ImageBilevel, greySource, toSurface, kAt10x20,
         Rtl("~*v6W") + "\0\0\1\x08\x08\x08"s + Rtl("~*v0a0b0c0i255a255b255c1I~*v1N") + kFrame2x2 +
             Rtl("~*b2M~*b0M~*b1W@~*b1W\x80")},
        {"few colours: the source's bits re-packed, its two colours as palette",
         kColourModeRgb24,
         tzvector::ImageFewColours,
         bitSource,
         table,
         {{10, 20, 13, 22}, {0, 0, 3, 2}},
         Rtl("~*v6W") + "\0\1\1\x08\x08\x08"s + Rtl("~*v255a0b0c0i255a255b255c1I~*v1N") +
             Rtl("~*r3S~*r2T~*t7H~*t5V~*r3A~*b2M~*b0M~*b1W\xa0~*b1W@")},
        {"stretch onto an indexed surface: colour-table indices, scaled to 4 x 6",
         kColourModeGray,
         tzvector::ImageStretchOther,
         greySource,
         nullptr,
         {{10, 20, 14, 26}, {0, 0, 2, 2}},
         Rtl("~*v6W") + "\0\1\x08\x08\x08\x08"s +
             [] {
                 std::string palette = "\x1b*v";
                 for (int i = 0; i < 256; ++i) {
                     const std::string v = std::to_string(i);
                     palette += v + "a" + v + "b" + v + "c" + v + (i == 255 ? "I" : "i");
                 }
                 return palette;
             }() +
             Rtl("~*v1N~*r2S~*r2T~*t9H~*t13V~*r3A~*b2M~*b0M~*b2W\0\x80"s) + Rtl("~*b2W\xff@")},
    };
    // The frame sizes follow the rule given at kFrame2x2: the stretch to 4 by 6 pixels has 4 * 2 +
    // 1 = 9 and 6 * 2 + 1 = 13 decipoints, while its rows keep the two source bytes.
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        Surface(c.surface);
        // Drops what was written before, so the comparison below sees this picture alone.
        Taken();
        EXPECT_TRUE(c.member(dev, c.source, c.translation, c.rects, kCopy));
        EXPECT_EQ(Taken(), kAtCorner + c.expected + kEnd);
    }
    // The cases hold these pointers, so the tables are deleted only after the last case has run.
    TzGdiDeleteXlate(table);
    TzGdiDeleteXlate(toSurface);
}

// Follows one index through the member: the palette carries the translated colours while the pixel
// itself stays the source's 7.
TEST_F(ImagesTest, TheIndexedStretchSendsTheSourceIndicesWithTheirTranslatedColours) {
    std::vector<ULONG> colours(256);
    for (ULONG i = 0; i < 256; ++i) {
        colours[i] = tzrender::PaletteEntry(static_cast<BYTE>(i), 0, 0);
    }
    XLATEOBJ* table = TzGdiCreateTableXlate(colours.data(), 256);
    const BYTE indices[4] = {7, 0, 0, 0};
    const ImageSource source = {indices, 4, BMF_8BPP, 1, 1};
    // One source pixel is stretched to 2 by 1 device pixels. The raster stays 1 by 1 and only the
    // frame grows, to 2 * 2 + 1 = 5 by 1 * 2 + 1 = 3 decipoints.
    EXPECT_TRUE(
        tzvector::ImageStretchIndexed(dev, source, table, {{10, 20, 12, 21}, {0, 0, 1, 1}}, kCopy));
    const std::string bytes = Taken();
    // Entry 0 is grey (black), the others red through the red table.
    EXPECT_NE(bytes.find("\x1b*v0a0b0c0i1a0b0c1i"), std::string::npos);
    EXPECT_NE(bytes.find("255a0b0c255I\x1b*v1N\x1b*r1S\x1b*r1T\x1b*t5H\x1b*t3V\x1b*r3A"),
              std::string::npos);
    // The single row is one byte, the untranslated index 7, directly followed by the closing
    // commands.
    EXPECT_NE(bytes.find(Rtl("~*b2M~*b0M~*b1W\x07") + kEnd), std::string::npos);
    TzGdiDeleteXlate(table);
}

// The dots come from the engine's halftone, so only the commands around them are compared byte by
// byte; of the rows just the number is checked.
TEST_F(ImagesTest, EnginePicturesAreFramedByThePictureAndHalftonedByTheEngine) {
    struct Case {
        const char* name;
        DWORD surface;
        tzvector::ImageMember member;
        std::string description;
        int planes;
    };
    // In the colour palette bit 0 of the index is black, bit 1 cyan, bit 2 magenta and bit 3
    // yellow. Entry 6, cyan with magenta, is therefore blue (0, 0, 255), and each entry with bit 0
    // set is black.
    const Case kCases[] = {
        {"colour: four ink planes, the KCMY palette", kColourModeRgb24, tzvector::ImageViaEngine,
         Rtl("~*v1N~*v6W") + "\0\0\4\x08\x08\x08"s +
             Rtl("~*v255a255b255c0i0a0b0c1i0a255b255c2i0a0b0c3i255a0b255c4i0a0b0c5i0a0b255c6i"
                 "0a0b0c7i255a255b0c8i0a0b0c9i0a255b0c10i0a0b0c11i255a0b0c12i0a0b0c13i0a0b0c14i"
                 "0a0b0c15I"),
         4},
        {"grey: one plane, white and black in two escapes", kColourModeGray,
         tzvector::ImageViaEngineGrey,
         Rtl("~*v1N~*v6W") + "\0\0\1\x08\x08\x08"s + Rtl("~*v255a255b255c0I~*v0a0b0c1I"), 1},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        Surface(c.surface);
        Taken();
        EXPECT_TRUE(c.member(dev, kColourSource, nullptr, kAt10x20, kCopy));
        const std::string bytes = Taken();
        const std::string head = kAtCorner + c.description + kFrame2x2 + Rtl("~*b0M");
        EXPECT_EQ(bytes.substr(0, head.size()), head);
        // Has to stop the test here, as the subtraction in the next check would wrap around on a
        // shorter output.
        ASSERT_GE(bytes.size(), kEnd.size());
        EXPECT_EQ(bytes.substr(bytes.size() - kEnd.size()), kEnd);
        // Every row ends with its last plane; nothing but transfers in between.
        size_t rows = 0;
        // Starts behind the head, whose own *b0M is no row.
        for (size_t at = bytes.find("\x1b*b", head.size()); at != std::string::npos;
             at = bytes.find("\x1b*b", at + 1)) {
            // Skips the digits of the count to reach the letter of the command: W ends a row,
            // whereas V is a plane with more to follow.
            rows += bytes[bytes.find_first_not_of("0123456789", at + 3)] == 'W' ? 1 : 0;
        }
        EXPECT_EQ(rows, 2u);
    }
}

// The rows of an engine picture against the raster page of the same pixels: the same planes
// reach the same engine, so the same dots come out.
TEST_F(ImagesTest, EnginePicturesHaveTheRowsOfARasterPageOfTheirPixels) {
    // 70 pixels are 8 bytes and 6 bits of a plane, so the comparison also covers a last byte that
    // is only partly used.
    constexpr LONG kWidth = 70, kHeight = 40;
    std::vector<BYTE> rgb(kWidth * 3 * kHeight), grey(kWidth * kHeight);
    for (LONG y = 0; y < kHeight; ++y) {
        for (LONG x = 0; x < kWidth; ++x) {
            BYTE* p = &rgb[static_cast<size_t>(y * kWidth + x) * 3];
            // Red rises across, green rises down and blue follows the product, so the three
            // channels differ and an exchange of planes would change the dots.
            p[0] = static_cast<BYTE>(x * 255 / kWidth);
            p[1] = static_cast<BYTE>(y * 255 / kHeight);
            p[2] = static_cast<BYTE>((x * y) & 0xFF);
            grey[static_cast<size_t>(y * kWidth + x)] = static_cast<BYTE>((x + y) * 2);
        }
    }
    // Pairs a picture member with the band routine that feeds the same kind of pixels to the
    // engine on a raster page.
    struct Case {
        const char* name;
        DWORD surface;
        tzvector::ImageMember member;
        tzband::BandRoutine band;
        ImageSource source;
    };
    const Case kCases[] = {
        {"colour",
         kColourModeRgb24,
         tzvector::ImageViaEngine,
         tzband::BandToEngineRGB,
         {rgb.data(), kWidth * 3, BMF_24BPP, kWidth, kHeight}},
        {"grey",
         kColourModeGray,
         tzvector::ImageViaEngineGrey,
         tzband::BandToEngineGrey,
         {grey.data(), kWidth, BMF_8BPP, kWidth, kHeight}},
    };
    // Cuts out the transfers between the start of the raster and its end. Both start commands,
    // *r3A and *r1A, are five bytes long with their ESC. Without an end command the rest of the
    // text is taken.
    auto rows = [](const std::string& bytes, const char* start) {
        const size_t from = bytes.find(start);
        return from == std::string::npos
                   ? std::string()
                   : bytes.substr(from + 5, bytes.find("\x1b*rC", from) - from - 5);
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        Surface(c.surface);
        Taken();
        // Unscaled and at the page origin, so the picture's pixels lie where the raster page has
        // them.
        ASSERT_TRUE(c.member(dev, c.source, nullptr,
                             {{0, 0, kWidth, kHeight}, {0, 0, kWidth, kHeight}}, kCopy));
        const std::string picture = rows(Taken(), "\x1b*r3A");

        tzrender::RenderSetup setup = tzrendertest::VectorSetup();
        setup.outputMethod = 0x81;
        setup.colourMode = 0x100 | c.surface;
        setup.gdiResolution = setup.deviceResolution = 254; // a tenth of a millimetre a pixel
        setup.resolutionIndex = 0;
        setup.printableX = kWidth;
        setup.printableY = kHeight;
        setup.psLength = setup.psWidth = 0;
        tzrender::DevData* raster = CreateOpen(setup);
        // Comes before the band job is filled, because the planes, their stride and row count and
        // the engine are taken from the device this call prepares.
        ASSERT_TRUE(tzrender::SetUpEngine(raster, SIZEL{kWidth, kHeight}));
        tzband::BandJob job = {};
        job.pageKind = kPageRollAcross;
        job.pageWidth = kWidth;
        job.pageHeight = kHeight;
        job.surfaceFormat = c.surface;
        // The band routine works in the device's own planes; the job only borrows the pointers.
        for (int p = 0; p < 3; ++p) {
            job.planes[p] = raster->raster.planes[p];
        }
        job.planeRows = raster->raster.planeRows;
        job.planeStride = raster->raster.planeStride;
        job.engine = &raster->raster.engine;
        const BYTE* scan0 = c.source.scan0;
        ASSERT_EQ(
            c.band(job,
                   {const_cast<BYTE*>(scan0), c.source.delta, c.source.format, kWidth, kHeight},
                   {0, 0, kWidth, kHeight}),
            1);
        // Read straight from the spool buffer, up to its fill mark, so the raster page needs no
        // flush.
        const std::string page =
            rows(std::string(reinterpret_cast<const char*>(raster->writer.spool.buffer),
                             raster->writer.spool.fill),
                 "\x1b*r1A");
        // The helper returns an empty string when a start command is missing, and two empty
        // strings would compare equal.
        EXPECT_FALSE(picture.empty());
        EXPECT_EQ(picture, page);
        // Points the fixture back to the vector device after the raster device was created for the
        // comparison.
        dev_ = dev;
    }
}

TEST_F(ImagesTest, AWhitePictureHasOnlyEmptyDitherRows) {
    const BYTE white[2][8] = {{255, 255, 255, 255, 255, 255}, {255, 255, 255, 255, 255, 255}};
    const ImageSource source = {&white[0][0], 8, BMF_24BPP, 2, 2};
    EXPECT_TRUE(tzvector::ImageDitherColour(dev, source, nullptr, kAt10x20, kCopy));
    const std::string colour = Taken();
    // A row without ink still gets its transfers, just without data: two V and one W for three
    // planes, a single W for grey.
    EXPECT_EQ(colour.substr(colour.find("\x1b*r3A")),
              Rtl("~*r3A~*b2M~*b0V~*b0V~*b0W~*b0V~*b0V~*b0W") + kEnd);
    Surface(kColourModeGray);
    const BYTE levels[2][4] = {{255, 255}, {255, 255}};
    const ImageSource greys = {&levels[0][0], 4, BMF_8BPP, 2, 2};
    EXPECT_TRUE(tzvector::ImageDitherGrey(dev, greys, nullptr, kAt10x20, kCopy));
    const std::string grey = Taken();
    EXPECT_EQ(grey.substr(grey.find("\x1b*r3A")), Rtl("~*r3A~*b2M~*b0W~*b0W") + kEnd);
}

// The rows of one grey picture split at every row into pictures placed one under the other.
TEST_F(ImagesTest, PicturesOneUnderTheOtherContinueTheMatrixRows) {
    Surface(kColourModeGray);
    // Steps of 7 modulo 256 give neighbouring pixels different levels, so a shift of the matrix by
    // a row changes the dots.
    std::vector<BYTE> ramp(40 * 40);
    for (size_t i = 0; i < ramp.size(); ++i) {
        ramp[i] = static_cast<BYTE>(i * 7);
    }
    const ImageSource source = {ramp.data(), 40, BMF_8BPP, 40, 40};
    auto rowsOf = [](const std::string& bytes) {
        // The five bytes of the start command are skipped, which leaves the method selection at
        // the front of the rows.
        const size_t from = bytes.find("\x1b*r3A") + 5;
        return bytes.substr(from, bytes.rfind("\x1b*rC") - from);
    };
    ASSERT_TRUE(
        tzvector::ImageDitherGrey(dev, source, nullptr, {{5, 3, 45, 43}, {0, 0, 40, 40}}, kCopy));
    const std::string whole = Taken();
    std::string split;
    // Two halves of 20 rows: source rows 0 to 20 go to device rows 3 to 23, and 20 to 40 to 23 to
    // 43. As 20 is no multiple of the 16 matrix lines, a dither that began afresh at the second
    // half would give other dots.
    for (LONG row = 0; row < 40; row += 20) {
        ASSERT_TRUE(tzvector::ImageDitherGrey(
            dev, source, nullptr, {{5, 3 + row, 45, 23 + row}, {0, row, 40, row + 20}}, kCopy));
        // The raster cursor is left at the lower edge of the picture, at 23 and then 43, which is
        // where the next one begins.
        EXPECT_EQ(dev->rasterCursor.y, 23 + row);
        split += rowsOf(Taken());
    }
    // Each picture selects its method afresh; compare the transfers alone.
    auto transfers = [](std::string rows) {
        for (size_t at; (at = rows.find("\x1b*b2M")) != std::string::npos;) {
            rows.erase(at, 5);
        }
        for (size_t at; (at = rows.find("\x1b*b0M")) != std::string::npos;) {
            rows.erase(at, 5);
        }
        return rows;
    };
    EXPECT_EQ(transfers(split), transfers(rowsOf(whole)));
}

TEST_F(ImagesTest, NothingIsWrittenWhenABufferCannotBeHad) {
    const tzvector::ImageMember kMembers[] = {
        tzvector::ImageDirect,        tzvector::ImageViaEngine,  tzvector::ImageDitherColour,
        tzvector::ImageViaEngineGrey, tzvector::ImageDitherGrey, tzvector::ImageBilevel};
    for (tzvector::ImageMember member : kMembers) {
        Taken();
        // Makes the first allocation fail. The member has to get its buffers before it sends
        // anything, or the plotter would be left inside an unfinished picture.
        TzControlFailAllocation(1);
        EXPECT_FALSE(member(dev, kColourSource, nullptr, kAt10x20, kCopy));
        // Lifted at once so the failure does not reach the checks or the next member.
        TzControlResetAllocationFailures();
        EXPECT_EQ(Taken(), "");
    }
}

TEST_F(ImagesTest, AFailedWriteStopsThePictureBetweenRows) {
    std::vector<BYTE> pixels(64 * 3 * 64, 0x40);
    const ImageSource source = {pixels.data(), 64 * 3, BMF_24BPP, 64, 64};
    ASSERT_TRUE(tzspool::SetWriteFaults(name_, {.failing_call = 1}));
    // The first row alone has 192 bytes. With the commands before it and the rows after it the
    // picture outgrows 256, so the spool must be written out while the picture is still being
    // sent.
    dev->writer.spool.capacity = 256;
    EXPECT_FALSE(
        tzvector::ImageDirect(dev, source, nullptr, {{0, 0, 64, 64}, {0, 0, 64, 64}}, kCopy));
    EXPECT_NE(dev->writer.jobFlags & tzrender::kWriteFailed, 0u);
}

// Separates two outcomes that both send nothing: a source the member cannot take returns false, a
// source area with no pixels returns true.
TEST_F(ImagesTest, SourcesAMemberDoesNotTakeAreRefused) {
    const BYTE bits[4] = {};
    EXPECT_FALSE(tzvector::ImageDirect(dev, {bits, 4, BMF_1BPP, 8, 1}, nullptr, kAt10x20, kCopy));
    EXPECT_FALSE(tzvector::ImageFewColours(dev, kColourSource, nullptr, kAt10x20, kCopy));
    EXPECT_EQ(Taken(), "");
    // Rows longer than any plotter's, whose buffers would not fit in 32 bits.
    std::vector<BYTE> wide((LONG{1} << 25) / 8);
    // A single row of 33554432 one-bit pixels, so its stride of 0 is never used to step on. The
    // destination is one pixel.
    EXPECT_FALSE(tzvector::ImageFewColours(dev, {wide.data(), 0, BMF_1BPP, LONG{1} << 25, 1},
                                           nullptr, {{0, 0, 1, 1}, {0, 0, LONG{1} << 25, 1}},
                                           kCopy));
    EXPECT_EQ(Taken(), "");
    // A source rectangle outside the bitmap sends nothing and succeeds.
    EXPECT_TRUE(
        tzvector::ImageDirect(dev, kColourSource, nullptr, {{0, 0, 2, 2}, {5, 5, 7, 7}}, kCopy));
    EXPECT_EQ(Taken(), "");
}

} // namespace
