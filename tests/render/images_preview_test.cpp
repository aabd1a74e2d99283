// Pictures as the job viewer shows them: every member's picture of a grid of cells must cover
// the page where rectangle fills of the same cells do, in every page kind. The engine's grey
// member is left out: its tones come from a grey job's recipe, which this instance has not
// (its rows are held against a raster page of the same pixels instead).
#include "render/vector/images.h"

#include "dev_fixture.h"
#include "preview.h"
#include "render/core/lifecycle.h"
#include "render/core/pageframe.h"
#include "render/core/palettes.h"
#include "render/vector/brushes.h"
#include "tzgdi/drawing.h"

#include <cstdlib>
#include <span>
#include <string>
#include <utility>
#include <vector>

namespace {

using tzrender::PaletteEntry;
using tzvector::ImageRects;
using tzvector::ImageSource;

// The source bitmap is 4 * 40 = 160 pixels wide and 3 * 40 = 120 high. Both sizes are even, so a
// 4-bit row fills whole bytes.
constexpr LONG kColumns = 4;
constexpr LONG kRows = 3;
constexpr LONG kCell = 40; // source pixels
constexpr LONG kWidth = kColumns * kCell;
constexpr LONG kHeight = kRows * kCell;
// Away from the page origin and different in x and y, so a picture that loses its offset or swaps
// the axes no longer covers the fills.
constexpr POINTL kCorner = {300, 400};

// No symmetry of the grid maps it onto itself, in any of the three palettes.
constexpr ULONG kColours[kRows][kColumns] = {
    {PaletteEntry(255, 0, 0), PaletteEntry(0, 255, 0), PaletteEntry(0, 0, 255),
     PaletteEntry(255, 255, 255)},
    {PaletteEntry(0, 0, 0), PaletteEntry(255, 255, 0), PaletteEntry(0, 255, 255),
     PaletteEntry(255, 0, 255)},
    {PaletteEntry(0, 255, 0), PaletteEntry(255, 255, 255), PaletteEntry(255, 0, 0),
     PaletteEntry(0, 0, 255)},
};
// Used twice over: as the 8-bit pixels of the grey source and, unchanged, as the brush colours of
// the fills, since on the grey surface a colour is an index into the ramp.
constexpr BYTE kGreys[kRows][kColumns] = {
    {0, 255, 128, 255}, {255, 0, 255, 128}, {128, 255, 0, 255}};
// Only 0 and 255 occur, so the threshold at 128 in the test's translation table sends each cell
// clearly to one of the two palette indices.
constexpr BYTE kBlackWhite[kRows][kColumns] = {
    {0, 255, 0, 255}, {255, 255, 0, 0}, {0, 0, 255, 255}};

enum class Cells { kColour, kGrey, kBlackWhite };

// The orientation and the page kind have to agree, as Open copies both into the setup without
// deriving one from the other.
struct PageKind {
    const char* name;
    DWORD orientation;
    DWORD pageKind;
};
constexpr PageKind kPageKinds[] = {
    {"roll across", 1, kPageRollAcross},
    {"roll along", 2, kPageRollAlong},
    {"sheet across", 0xFF000001, kPageSheetAcross},
    {"sheet along", 0xFF000002, kPageSheetAlong},
};

// Opens a device for each case and keeps the translations and brushes the cases create. Both lists
// live until TearDown, so a test can use the pointers freely and must not delete them itself.
class ImagePreviewTest : public tzrendertest::DevFixture {
protected:
    // The GDI objects go first and the base class last, so the device fixture is still whole while
    // they are deleted.
    void TearDown() override {
        for (XLATEOBJ* x : translations_) {
            TzGdiDeleteXlate(x);
        }
        for (BRUSHOBJ* b : brushes_) {
            TzGdiDeleteBrush(b);
        }
        DevFixture::TearDown();
    }

    // Builds the setup for one page kind and surface format, then fills in what the picture
    // members read from the device: the lookup tables and, for the indexed surfaces, the palette.
    tzrender::DevData* Open(const PageKind& kind, DWORD surface) {
        tzrender::RenderSetup setup = tzrendertest::VectorSetup();
        setup.orientation = kind.orientation;
        setup.pageKind = kind.pageKind;
        setup.colourMode = 0x100 | surface;
        // A turned page has its printable sides exchanged, so the same corner and grid can be used
        // for the pages along and across.
        if ((kind.pageKind & kPageTurnedBit) != 0) {
            std::swap(setup.printableX, setup.printableY);
        }
        tzrender::DevData* dev = CreateOpen(setup);
        // Identity tables: value i stays i. The colours then reach the page unadjusted, and
        // picture and fills can be compared with the same cell values.
        for (int table = 0; table < 4; ++table) {
            for (int i = 0; i < 256; ++i) {
                dev->lut[table][i] = static_cast<BYTE>(i);
            }
        }
        // Indexed surfaces need a palette that fits their pixel values: two entries for
        // monochrome, 256 for grey. The 24-bit surface carries its colours in the pixels, so
        // nothing is set for it.
        if (surface == kColourModeMonochrome) {
            dev->paletteEntries = tzrender::kMonoPalette.data();
            dev->paletteCount = 2;
        } else if (surface == kColourModeGray) {
            dev->paletteEntries = tzrender::kGrayRamp.data();
            dev->paletteCount = 256;
        }
        return dev;
    }

    XLATEOBJ* Table(const std::vector<ULONG>& entries) {
        translations_.push_back(
            TzGdiCreateTableXlate(entries.data(), static_cast<ULONG>(entries.size())));
        return translations_.back();
    }

    // The cells as rectangle fills in the surface's own colours.
    void FillCells(tzrender::DevData* dev, Cells cells, LONG scale) {
        for (LONG r = 0; r < kRows; ++r) {
            for (LONG c = 0; c < kColumns; ++c) {
                // The brush colour is in the surface's own terms: a colour value, a grey index, or
                // 0 and 1 for monochrome, where the 255 of the table becomes index 1.
                const ULONG colour = cells == Cells::kColour ? kColours[r][c]
                                     : cells == Cells::kGrey ? kGreys[r][c]
                                                             : (kBlackWhite[r][c] != 0 ? 1 : 0);
                brushes_.push_back(TzGdiCreateSolidBrush(colour));
                const LONG side = kCell * scale;
                // Right and bottom edges are exclusive, so neighbouring cells meet without gap or
                // overlap. At scale 2 the cell in row 1, column 2 has a side of 80 and runs from
                // (460, 480) to (540, 560).
                const RECTL rect = {kCorner.x + c * side, kCorner.y + r * side,
                                    kCorner.x + (c + 1) * side, kCorner.y + (r + 1) * side};
                // The low byte is the foreground mix and the next one the background mix; both
                // simply copy the brush.
                tzvector::FillRect(dev, &rect, brushes_.back(), nullptr,
                                   R2_COPYPEN | R2_COPYPEN << 8);
            }
        }
    }

    std::vector<XLATEOBJ*> translations_;
    std::vector<BRUSHOBJ*> brushes_;
};

// Bitmap pixels of the grid: each cell's value from `value`, `bits` per pixel.
template <typename Value>
std::vector<BYTE> GridBitmap(LONG bits, LONG stride, Value value) {
    // The vector starts zeroed, which the 4-bit branch relies on when it ORs two pixels into one
    // byte.
    std::vector<BYTE> bitmap(static_cast<size_t>(stride) * kHeight);
    for (LONG y = 0; y < kHeight; ++y) {
        for (LONG x = 0; x < kWidth; ++x) {
            // Integer division finds the cell: pixel (85, 50) lies in column 85 / 40 = 2 and row
            // 50 / 40 = 1.
            const ULONG v = value(y / kCell, x / kCell);
            BYTE* line = bitmap.data() + static_cast<size_t>(y) * stride;
            if (bits == 4) {
                // The even pixel goes into the high nibble and the odd one into the low nibble, so
                // values 1 and 2 side by side make the byte 0x12.
                line[x / 2] |= static_cast<BYTE>(v << (x % 2 == 0 ? 4 : 0));
            } else {
                for (LONG b = 0; b < bits / 8; ++b) {
                    // The low byte goes first: with 24 bits the value 0x030201 is stored as 01 02
                    // 03.
                    line[x * (bits / 8) + b] = static_cast<BYTE>(v >> (8 * b));
                }
            }
        }
    }
    return bitmap;
}

// Share of the canvas pixels either page inks in which the two pages differ visibly.
double Mismatch(const tzjobview::Canvas& a, const tzjobview::Canvas& b) {
    // A channel may be off by up to 100 of 255 before the pixel counts, so a dithered tone need
    // not match its solid fill exactly.
    constexpr int kTolerance = 100;
    size_t inked = 0, differing = 0;
    for (int y = 0; y < a.height() && y < b.height(); ++y) {
        const uint32_t* ra = const_cast<tzjobview::Canvas&>(a).Row(y);
        const uint32_t* rb = const_cast<tzjobview::Canvas&>(b).Row(y);
        for (int x = 0; x < a.width() && x < b.width(); ++x) {
            // Paper that is white on both pages is left out; otherwise the large empty area would
            // dilute the share and hide a misplaced picture.
            if ((ra[x] & 0xFFFFFF) == 0xFFFFFF && (rb[x] & 0xFFFFFF) == 0xFFFFFF) {
                continue;
            }
            ++inked;
            for (int shift : {16, 8, 0}) {
                if (std::abs(static_cast<int>(ra[x] >> shift & 0xFF) -
                             static_cast<int>(rb[x] >> shift & 0xFF)) > kTolerance) {
                    ++differing;
                    // One channel is enough, and leaving the loop keeps a pixel from counting more
                    // than once.
                    break;
                }
            }
        }
    }
    // Two blank pages count as a full mismatch, so a case in which nothing was drawn fails instead
    // of passing.
    return inked == 0 ? 1.0 : static_cast<double>(differing) / static_cast<double>(inked);
}

TEST_F(ImagePreviewTest, EachMembersPictureLiesWhereItsCellsWouldBeFilled) {
    const std::vector<BYTE> rgb =
        GridBitmap(24, kWidth * 3, [](LONG r, LONG c) { return kColours[r][c]; });
    const std::vector<BYTE> grey =
        GridBitmap(8, kWidth, [](LONG r, LONG c) { return ULONG{kGreys[r][c]}; });
    const std::vector<BYTE> blackWhite =
        GridBitmap(8, kWidth, [](LONG r, LONG c) { return ULONG{kBlackWhite[r][c]}; });
    const std::vector<BYTE> cellIndex =
        GridBitmap(8, kWidth, [](LONG r, LONG c) { return static_cast<ULONG>(r * kColumns + c); });
    const std::vector<BYTE> nibbles = GridBitmap(
        4, kWidth / 2, [](LONG r, LONG c) { return static_cast<ULONG>(r * kColumns + c); });
    // A 4-bit index reaches 16 entries, of which the grid uses the first 12; the rest stay zero.
    std::vector<ULONG> cellColours(16), toSurface(256);
    for (LONG i = 0; i < kRows * kColumns; ++i) {
        // Undoes the numbering r * kColumns + c used for the index bitmaps: index 6 is row 1,
        // column 2.
        cellColours[static_cast<size_t>(i)] = kColours[i / kColumns][i % kColumns];
    }
    for (ULONG i = 0; i < 256; ++i) {
        toSurface[i] = i >= 128 ? 1 : 0;
    }
    // The sources and translations only point into the vectors above, which therefore have to
    // outlive the loop over the cases.
    struct Case {
        const char* name;
        tzvector::ImageMember member;
        DWORD surface;
        Cells cells;
        ImageSource source;
        const std::vector<ULONG>* translation;
        LONG scale;
    };
    const Case kCases[] = {
        {"direct",
         tzvector::ImageDirect,
         kColourModeRgb24,
         Cells::kColour,
         {rgb.data(), kWidth * 3, BMF_24BPP, kWidth, kHeight},
         nullptr,
         1},
        {"via engine",
         tzvector::ImageViaEngine,
         kColourModeRgb24,
         Cells::kColour,
         {rgb.data(), kWidth * 3, BMF_24BPP, kWidth, kHeight},
         nullptr,
         1},
        {"colour dither",
         tzvector::ImageDitherColour,
         kColourModeRgb24,
         Cells::kColour,
         {rgb.data(), kWidth * 3, BMF_24BPP, kWidth, kHeight},
         nullptr,
         1},
        {"indexed stretch",
         tzvector::ImageStretchIndexed,
         kColourModeRgb24,
         Cells::kColour,
         {cellIndex.data(), kWidth, BMF_8BPP, kWidth, kHeight},
         &cellColours,
         2},
        {"few colours",
         tzvector::ImageFewColours,
         kColourModeRgb24,
         Cells::kColour,
         {nibbles.data(), kWidth / 2, BMF_4BPP, kWidth, kHeight},
         &cellColours,
         2},
        {"grey dither",
         tzvector::ImageDitherGrey,
         kColourModeGray,
         Cells::kGrey,
         {grey.data(), kWidth, BMF_8BPP, kWidth, kHeight},
         nullptr,
         1},
        {"other stretch",
         tzvector::ImageStretchOther,
         kColourModeGray,
         Cells::kGrey,
         {grey.data(), kWidth, BMF_8BPP, kWidth, kHeight},
         nullptr,
         2},
        {"bilevel",
         tzvector::ImageBilevel,
         kColourModeMonochrome,
         Cells::kBlackWhite,
         {blackWhite.data(), kWidth, BMF_8BPP, kWidth, kHeight},
         &toSurface,
         1},
    };
    // Each case adds its picture page and its fills page to the one job.
    int page = 1;
    // Page numbers run on through all cases: the first has pages 1 and 2, the second 3 and 4, up
    // to page 64 after 4 kinds of 8 cases.
    for (const PageKind& kind : kPageKinds) {
        for (const Case& c : kCases) {
            SCOPED_TRACE(std::string(kind.name) + ", " + c.name);
            tzrender::DevData* dev = Open(kind, c.surface);
            XLATEOBJ* translation = c.translation != nullptr ? Table(*c.translation) : nullptr;
            // The source rectangle is the whole bitmap in each case, so the size of this one sets
            // the scale: at scale 2 it is 320 by 240 and ends at (620, 640).
            const RECTL dest = {kCorner.x, kCorner.y, kCorner.x + kWidth * c.scale,
                                kCorner.y + kHeight * c.scale};
            // Picture and fills are written as two complete pages with the same place, header and
            // end, so that the content between is their only difference.
            tzrender::PlaceVectorPage(dev);
            tzrender::WritePageHeader(dev);
            EXPECT_TRUE(c.member(dev, c.source, translation, {dest, {0, 0, kWidth, kHeight}},
                                 {{0, 0, 0}, tzvector::kPixelCopy}));
            tzrender::WritePageEnd(dev);
            tzrender::PlaceVectorPage(dev);
            tzrender::WritePageHeader(dev);
            FillCells(dev, c.cells, c.scale);
            tzrender::WritePageEnd(dev);
            const std::string job = Written();
            tzjobview::PreviewOptions options;
            options.dpi = 90;
            options.sheet = (kind.pageKind & 0xFF000000) != 0;
            // The span only views the bytes of job, which has to stay alive and unchanged through
            // both renderings.
            const std::span<const uint8_t> bytes(reinterpret_cast<const uint8_t*>(job.data()),
                                                 job.size());
            options.page = page++;
            const auto picture = tzjobview::RenderPage(bytes, options);
            options.page = page++;
            const auto fills = tzjobview::RenderPage(bytes, options);
            EXPECT_LT(Mismatch(*picture, *fills), 0.1);
        }
    }
}

} // namespace
