/*
 * Renders small synthetic pages through the halftoning engine and checks the printer stream it
 * sends. A test builds a page, adjusts its context or tables, fills in pixels and asks for one or
 * more bands; the captured bytes are then either decoded into dots per plane or compared byte for
 * byte with those of a second rendering. Expected dots come from rules worked out independently
 * here, such as a recursive threshold matrix. Other tests cover the end of the raster, failed
 * writes, rejected contexts and the size of the work buffer.
 */
#include "enginefixture.h"

#include "render/engine/context.h"

#include <gtest/gtest.h>

#include <limits>
#include <random>
#include <string>

namespace {

using enginetest::Bytes;
using enginetest::Decoded;
using enginetest::DecodeRaster;
using enginetest::Dot;
using enginetest::Flat;
using enginetest::Page;
using enginetest::PhotoLike;
using enginetest::StochasticArray;
using enginetest::UseMatrix;

constexpr int kOrdered = 1, kMatrix = 3, kDiffusion = 10;
constexpr int kMethods[] = {kOrdered, kMatrix, kDiffusion};

// Input format 4 is sent as four planes, with black as plane 0 and the three colour inks after it;
// the other pages here have a single black plane. The decoder needs this count to tell where a row
// ends.
int Planes(const Page& page) {
    return page.context.InputFormat == 4 ? 4 : 1;
}
// Rows are padded to whole 32-bit words: 70 dots give (70 + 31) / 32 = 3 words, so 12 bytes, and
// 100 dots give 16 bytes.
size_t RowBytes(const Page& page) {
    return static_cast<size_t>((page.context.PageRect.endColumn + 31) / 32 * 4);
}

// Sends the page as a single band. Since that band reaches the last source row, the raster end
// must already be in the stream without a call to Close, which is what the check of d.ended relies
// on. The checks are EXPECT because a function that returns a value cannot use ASSERT.
Decoded Render(Page& page) {
    const int result = page.Band(0, page.sourceHeight);
    EXPECT_EQ(result, 0);
    Decoded d = DecodeRaster(page.stream, Planes(page), RowBytes(page));
    EXPECT_EQ(d.error, "");
    EXPECT_TRUE(d.ended);
    return d;
}

// Counts only the first width dots, so the padding bits at the end of a row stay out of the
// result.
int CountDots(const Decoded& d, int plane, int width) {
    int dots = 0;
    for (const auto& row : d.rows) {
        for (int x = 0; x < width; ++x) {
            dots += Dot(row[static_cast<size_t>(plane)], x);
        }
    }
    return dots;
}

TEST(RenderBand, WhitePagePrintsNoDots) {
    for (int method : kMethods) {
        for (bool colour : {true, false}) {
            SCOPED_TRACE("method " + std::to_string(method) + (colour ? " colour" : " gray"));
            Page page(method, colour, colour ? 2 : 1);
            // The matrix method needs this, as its band returns -1 without a matrix; tests that
            // use the ordered method alone leave it out.
            UseMatrix(page);
            // The two kinds of page have opposite polarity: colour channels measure light, so
            // white is 255, while a gray value measures ink, so white is 0.
            page.Fill(70, 9, colour ? Flat(70, 9, {255, 255, 255}) : Flat(70, 9, {0}));
            const Decoded d = Render(page);
            ASSERT_EQ(d.rows.size(), 9u);
            for (int p = 0; p < Planes(page); ++p) {
                EXPECT_EQ(CountDots(d, p, 70), 0);
            }
            // Every plane row is an empty transfer.
            const std::string emptyRow = colour ? "\x1b*b0V\x1b*b0V\x1b*b0V\x1b*b0W" : "\x1b*b0W";
            // Two rows are searched for back to back, so nothing may be sent between them. Finding
            // one such pair is enough here, because the dot counts above already cover all nine
            // rows.
            EXPECT_NE(page.stream.find(emptyRow + emptyRow), std::string::npos);
        }
    }
}

// The width of 67 is not a multiple of eight, so the last three dots of each row sit in a partly
// used byte and must be printed too.
TEST(RenderBand, FullInkPrintsEveryDot) {
    for (int method : kMethods) {
        SCOPED_TRACE("method " + std::to_string(method));
        Page page(method, false, 1);
        UseMatrix(page);
        page.Fill(67, 8, Flat(67, 8, {255}));
        const Decoded d = Render(page);
        EXPECT_EQ(CountDots(d, 0, 67), 67 * 8);
    }
}

// The 64 x 64 matrix holds each of 0 to 4095 once, and entry B has the threshold (B x 4079 + 2047)
// / 4095. A dot prints when its threshold is below the amount. For amount 2040, entry 2047 gives
// 2039 and prints, while entry 2048 gives 2040 and does not, so exactly 2048 of the 4096 dots are
// set.
TEST(RenderBand, OrderedDitherAtHalfAmountFillsHalfOfEachTile) {
    Page page(kOrdered, false, 1);
    page.tables.inkK[100] = 2040;
    page.Fill(128, 64, Flat(128, 64, {100}));
    const Decoded d = Render(page);
    // The page is two tiles wide and one tile high. Each tile is counted alone, so a surplus in
    // one cannot hide a shortage in the other.
    for (int tile = 0; tile < 2; ++tile) {
        int dots = 0;
        for (const auto& row : d.rows) {
            for (int x = tile * 64; x < tile * 64 + 64; ++x) {
                dots += Dot(row[0], x);
            }
        }
        EXPECT_EQ(dots, 2048);
    }
}

TEST(RenderBand, ThresholdMethodsUseOneThresholdForAllPlanes) {
    for (int method : {kOrdered, kMatrix}) {
        SCOPED_TRACE(method);
        Page page(method, true, 2);
        UseMatrix(page);
        // Gives black the same curve as a neutral pixel's other inks. The fixture's tables
        // generate no black by themselves, which would leave plane 0 empty and the comparison
        // below without meaning.
        for (int d = 0; d < 256; ++d) {
            page.tables.blackGeneration[d] = page.tables.inkK[d];
        }
        page.Fill(96, 20, Flat(96, 20, {150, 150, 150}));
        const Decoded d = Render(page);
        const int dots = CountDots(d, 0, 96);
        // Guards the comparison: four blank planes would also be equal.
        EXPECT_GT(dots, 0);
        for (const auto& row : d.rows) {
            for (int p = 1; p < 4; ++p) {
                // Equal amounts meet equal thresholds, so the rows must match bit for bit.
                // Thresholds shifted or rotated between the planes would break this even with the
                // same number of dots.
                EXPECT_EQ(row[static_cast<size_t>(p)], row[0]);
            }
        }
    }
}

TEST(RenderBand, NeutralPixelsAreBlackOnlyForInkCurveSet3) {
    for (int set : {2, 3}) {
        SCOPED_TRACE("ink-curve set " + std::to_string(set));
        Page page(kOrdered, true, set);
        page.Fill(64, 16, Flat(64, 16, {128, 128, 128}));
        const Decoded d = Render(page);
        // Comparing two truth values tests both directions at once: set 3 must print black and no
        // colour, set 2 colour and no black.
        EXPECT_EQ(CountDots(d, 0, 64) > 0, set == 3);
        for (int p = 1; p < 4; ++p) {
            EXPECT_EQ(CountDots(d, p, 64) > 0, set == 2);
        }
    }
}

// The expected lists take the source pixel under the centre of each dot, floor((k + 0.5) x 100 /
// scale). At 150 percent dot 1 gives 1.5 / 1.5 = 1 and dot 2 gives 2.5 / 1.5, so 1 again; at 50
// percent dot 0 gives 0.5 x 2 = 1, which is why that list starts at column 1 and not 0.
TEST(RenderBand, ScalesByPixelRepetition) {
    struct {
        int16_t scaleX, scaleY;
        std::vector<int> sourceOfDot; // first dots' source columns
        std::vector<int> sourceOfRow;
    } const cases[] = {
        {150, 100, {0, 1, 1, 2, 3, 3, 4, 5, 5}, {0, 1, 2, 3}},
        {200, 300, {0, 0, 1, 1, 2, 2}, {0, 0, 0, 1, 1, 1}},
        {50, 100, {1, 3, 5, 7}, {0, 1, 2}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.scaleX) + " x " + std::to_string(c.scaleY));
        // Source pixel (x, y) is black when bit x of row pattern y is set.
        const int width = 16, height = 4;
        // Bit 0 is the leftmost column. With pixels of 0 and 255 only, the ordered dither prints
        // either no dot or every dot, so a printed dot reveals directly which source pixel it came
        // from.
        const int pattern[height] = {0x5A3C, 0x0FF0, 0x3333, 0x1248};
        std::vector<uint8_t> pixels;
        for (int y = 0; y < height; ++y) {
            for (int x = 0; x < width; ++x) {
                pixels.push_back((pattern[y] >> x) & 1 ? 255 : 0);
            }
        }
        Page page(kOrdered, false, 1);
        page.context.ScaleX = c.scaleX;
        page.context.ScaleY = c.scaleY;
        page.Fill(width, height, pixels);
        const Decoded d = Render(page);
        for (size_t r = 0; r < c.sourceOfRow.size(); ++r) {
            for (size_t k = 0; k < c.sourceOfDot.size(); ++k) {
                SCOPED_TRACE("row " + std::to_string(r) + " dot " + std::to_string(k));
                EXPECT_EQ(Dot(d.rows[r][0], static_cast<int>(k)),
                          ((pattern[c.sourceOfRow[r]] >> c.sourceOfDot[k]) & 1) == 1);
            }
        }
    }
}

TEST(RenderBand, BandsGiveTheSameDotsAsOneBand) {
    // Each split adds up to the 37 rows of the page. The last one contains empty bands, which must
    // succeed and add nothing to the stream.
    const std::vector<std::vector<int>> splits = {{37}, {1, 36}, {5, 5, 5, 22}, {0, 18, 0, 19}};
    for (int method : kMethods) {
        for (bool colour : {true, false}) {
            SCOPED_TRACE("method " + std::to_string(method) + (colour ? " colour" : " gray"));
            const auto pixels = PhotoLike(53, 37, colour ? 3 : 1, 7);
            std::string whole;
            for (const auto& split : splits) {
                Page page(method, colour, colour ? 2 : 1);
                UseMatrix(page);
                page.context.ScaleX = 150;
                page.Fill(53, 37, pixels);
                int first = 0;
                for (int rows : split) {
                    ASSERT_EQ(page.Band(first, first + rows), 0);
                    first += rows;
                }
                // The first split, a single band, becomes the reference. It is decoded once, so
                // that later splits are not merely compared with a stream that is itself
                // malformed.
                if (whole.empty()) {
                    whole = page.stream;
                    const Decoded d = DecodeRaster(whole, Planes(page), RowBytes(page));
                    EXPECT_EQ(d.error, "");
                    EXPECT_EQ(d.rows.size(), 37u);
                } else {
                    EXPECT_EQ(page.stream, whole);
                }
            }
        }
    }
}

// Pixels in pairs and rows in pairs, as the host's stretch repeats them, and a row that differs
// from the one above in its last pixel only: a band keeps each row's amounts for the row below
// and must give the dots of rows separated alone, one band each.
TEST(RenderBand, RepeatedRowsGiveTheDotsOfRowsSeparatedAlone) {
    constexpr int kWidth = 26, kHeight = 12;
    const auto photo = PhotoLike(kWidth / 2, kHeight / 2, 3, 11);
    std::vector<uint8_t> pixels;
    for (int y = 0; y < kHeight; ++y) {
        for (int x = 0; x < kWidth; ++x) {
            // Integer division turns each photo pixel into a block of 2 x 2: pixel (5, 3) reads
            // photo pixel (2, 1), at offset (1 x 13 + 2) x 3 = 45.
            const size_t at = (static_cast<size_t>(y / 2) * (kWidth / 2) + x / 2) * 3;
            pixels.insert(pixels.end(), photo.begin() + at, photo.begin() + at + 3);
        }
    }
    // Pixel 7 x 26 - 1 = 181 is the last one of row 6. Row 7, its untouched twin, now differs from
    // it there in the first channel only, so a comparison of rows that stops early would wrongly
    // reuse row 6.
    pixels[(7 * kWidth - 1) * 3] ^= 0x40;
    for (int method : kMethods) {
        // Below 100 percent some source columns are dropped, above it they are repeated, so the
        // reuse of amounts is tried with both.
        for (int scale : {70, 100, 150, 300}) {
            SCOPED_TRACE("method " + std::to_string(method) + ", scale " + std::to_string(scale));
            std::string streams[2];
            for (int alone = 0; alone < 2; ++alone) {
                Page page(method, true, 2);
                UseMatrix(page);
                page.context.ScaleX = static_cast<int16_t>(scale);
                page.Fill(kWidth, kHeight, pixels);
                // The first pass takes one step of 12 and sends a single band; the second sends
                // twelve bands of one row, in which no row has another above it.
                for (int first = 0; first < kHeight; first += alone != 0 ? 1 : kHeight) {
                    ASSERT_EQ(page.Band(first, alone != 0 ? first + 1 : kHeight), 0);
                }
                streams[alone] = page.stream;
            }
            EXPECT_EQ(streams[0], streams[1]);
        }
    }
}

// A monochrome page (pixels of 0 and 255 only, black full for 255, a full dot value) takes its
// dots without diffusion arithmetic: they must be the diffusion's dots, on rows wide enough for
// the primed errors to spread, at 1:1 and scaled, below a white row.
TEST(RenderBand, TwoLevelPagesHaveTheDiffusionsDots) {
    constexpr int kWidth = 700, kHeight = 40;
    std::mt19937 rng(5);
    std::vector<uint8_t> pixels(kWidth * kHeight, 0);
    // Starting at the second row leaves the first one at 0, which is white. About two thirds of
    // the remaining pixels are black.
    for (size_t i = kWidth; i < pixels.size(); ++i) {
        pixels[i] = rng() % 3 == 0 ? 0 : 255;
    }
    for (int scale : {100, 150, 70}) {
        SCOPED_TRACE("scale " + std::to_string(scale));
        std::string streams[2];
        // Both passes use the same pixels and differ only in the flag, so the stream with the flag
        // at 0 is the reference for the other.
        for (uint8_t twoLevel : {0, 1}) {
            Page page(kDiffusion, false, 1);
            page.context.ScaleX = static_cast<int16_t>(scale);
            page.Fill(kWidth, kHeight, pixels);
            page.context.TwoLevelInput = twoLevel;
            ASSERT_EQ(page.Band(0, kHeight), 0);
            streams[twoLevel] = page.stream;
        }
        EXPECT_EQ(streams[0], streams[1]);
    }
}

TEST(RenderBand, FailedWriteLeavesTheRestOfThePageSilent) {
    Page page(kDiffusion, true, 2);
    page.out.resize(600); // several sends per band
    page.Fill(100, 40, PhotoLike(100, 40, 3, 3));
    // The small buffer makes the first band send several times, so the third send fails in the
    // middle of that band and not at its edge.
    page.failAtSend = 3;
    EXPECT_EQ(page.Band(0, 20), 1);
    const int sends = page.sends;
    const std::string sent = page.stream;
    // The failure has to persist in the context: a later band and the closing call both report 1
    // and make no further attempt to send, as the unchanged count of sends shows.
    EXPECT_EQ(page.Band(20, 40), 1);
    EXPECT_EQ(page.Close(), 1);
    EXPECT_EQ(page.stream, sent);
    EXPECT_EQ(page.sends, sends);
    EXPECT_EQ(page.context.Failed, 1);
}

// The page's sent bytes are counted; a page beyond what the count holds stops at its largest
// value instead of wrapping.
TEST(RenderBand, BytesSentCountsEverySendAndStopsAtItsLargestValue) {
    Page page(kOrdered, true, 2);
    page.Fill(40, 20, PhotoLike(40, 20, 3, 3));
    ASSERT_EQ(page.Band(0, 10), 0);
    EXPECT_EQ(page.context.BytesSent, static_cast<int32_t>(page.stream.size()));
    // Leaves room for ten more bytes, fewer than the second band sends, so the addition has to be
    // clamped.
    page.context.BytesSent = std::numeric_limits<int32_t>::max() - 10;
    ASSERT_EQ(page.Band(10, 20), 0);
    EXPECT_EQ(page.context.BytesSent, std::numeric_limits<int32_t>::max());
}

TEST(RenderBand, RasterEndSkipsRowsNeverRendered) {
    Page page(kOrdered, true, 2);
    page.Fill(40, 20, Flat(40, 20, {0, 0, 0}));
    ASSERT_EQ(page.Band(0, 12), 0);
    // Twelve of the twenty rows are done, so the band must not end the raster by itself as one
    // reaching the last row would.
    EXPECT_EQ(page.stream.find("\x1b*rC"), std::string::npos);
    ASSERT_EQ(page.Close(), 0);
    // Close skips the 20 - 12 = 8 missing rows with one command before it ends the raster, and
    // RowsDone then counts the skipped rows as done.
    const std::string tail = "\x1b*b8Y\x1b*rC";
    ASSERT_GE(page.stream.size(), tail.size());
    EXPECT_EQ(page.stream.substr(page.stream.size() - tail.size()), tail);
    EXPECT_EQ(page.context.RowsDone, 20);
    EXPECT_EQ(page.context.EndDone, 1);
}

// The band does reach the last source row here, which would normally end the raster; this page end
// mode has to suppress that.
TEST(RenderBand, JoinedPagesKeepTheRasterOpen) {
    Page page(kOrdered, true, 2);
    page.context.PageEndMode = tzengine::kPageEndNever;
    page.Fill(40, 6, Flat(40, 6, {0, 0, 0}));
    ASSERT_EQ(page.Band(0, 6), 0);
    EXPECT_EQ(page.stream.find("\x1b*rC"), std::string::npos);
    EXPECT_EQ(page.stream.find("T\x1b"), std::string::npos); // no page length
}

TEST(RenderBand, ReportsErrorsBeforeSendingAnything) {
    struct {
        const char* name;
        int method;
        void (*change)(Page&);
        int result;
    } const cases[] = {
        {"random dither without its matrix", kMatrix, [](Page&) {}, -1},
        {"matrix of another side", kMatrix,
         [](Page& p) {
             // The matrix is supplied first, so that the wrong side is what gets rejected and not
             // an absent matrix.
             UseMatrix(p);
             p.context.MatrixSize = 16;
         },
         -1},
        {"method 11", 11, [](Page&) {}, -4},
        {"unknown input format", kOrdered, [](Page& p) { p.context.InputFormat = 3; }, -4},
        {"variable dots in method 11", 11, [](Page& p) { p.recipe[287] = 7; }, -4},
        {"segment upside down", kOrdered, [](Page& p) { p.context.Segment.endColumn = -1; }, -1},
        {"print area outside the page", kOrdered,
         [](Page& p) { p.context.PrintRect.endColumn += 1; }, -1},
        {"scale out of range", kOrdered, [](Page& p) { p.context.ScaleX = 10001; }, -1},
        {"output buffer too small", kOrdered, [](Page& p) { p.context.OutCapacity = 70; }, -1},
        {"diffusion segment wider than its carry row", kDiffusion,
         [](Page& p) { p.context.Segment.endColumn += 1; }, -1},
        {"write failed before the diffusion's priming", kDiffusion,
         [](Page& p) { p.ownerFailed = true; }, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Page page(c.method, true, 2);
        page.Fill(40, 6, Flat(40, 6, {0, 0, 0}));
        // The page is filled before the change is applied, so each case departs from an otherwise
        // complete page. Whatever the result code, the stream must stay empty: the checks have to
        // come before the first byte is sent.
        c.change(page);
        EXPECT_EQ(page.Band(0, 6), c.result);
        EXPECT_EQ(page.stream, "");
    }
}

TEST(HalftoneWorkSize, SumsTheRegions) {
    struct {
        const char* name;
        int method;
        bool colour;
        int16_t scaleX;
        // The sums keep their terms apart to show what depends on what. A colour row needs four
        // planes of R bytes, gray one. In the diffusion cases each source column takes 8 bytes for
        // colour and 2 for gray, and 300 percent needs only 34 columns for 100 dots, since 33
        // would yield 99.
        int32_t expected;
    } const cases[] = {
        // 100 dots: R = 16 bytes.
        {"ordered colour", kOrdered, true, 100, 327740 + 8192 + 2 * 16 + 4 * 16},
        {"matrix gray", kMatrix, false, 100, 327740 + 32768 + 2 * 16 + 16},
        {"diffusion colour", kDiffusion, true, 100,
         327740 + 100 * 8 + 2 * 4 * (2 * 100 + 8) + 2 * 16 + 4 * 16},
        {"diffusion gray at 300 percent", kDiffusion, false, 300,
         327740 + 34 * 2 + 2 * 1 * (2 * 100 + 8) + 2 * 16 + 16},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Page page(c.method, c.colour, 2);
        page.context.ScaleX = c.scaleX;
        page.context.PageRect = page.context.PrintRect = {0, 0, 10, 100};
        EXPECT_EQ(tzengine::HalftoneWorkSize(&page.context), c.expected);
    }
    Page page(kOrdered, true, 2);
    // A width this large makes the sum exceed 32 bits, so the function must return -1 and not a
    // wrapped size.
    page.context.PageRect = page.context.PrintRect = {0, 0, 10, 0x7FFFFFFF};
    EXPECT_EQ(tzengine::HalftoneWorkSize(&page.context), -1);
    page.context.PageRect = {0, 0, 10, 100};
    page.context.InputFormat = 0;
    EXPECT_EQ(tzengine::HalftoneWorkSize(&page.context), -1);
    EXPECT_EQ(tzengine::HalftoneWorkSize(nullptr), -1);
}

} // namespace

namespace {

// Literal recursion of the ordered matrix: B_1 = 0, B_n = 4 B_(n/2) + P2 of the halves.
int Bayer(int n, int i, int j) {
    static const int base[2][2] = {{0, 3}, {2, 1}};
    if (n == 1) {
        return 0;
    }
    const int h = n / 2;
    // The remainders choose the place within a quadrant and the quotients choose the quadrant. For
    // n = 4, i = 1, j = 2 the inner call gives 2 and the quadrant adds 3, so the entry is 4 x 2 +
    // 3 = 11.
    return 4 * Bayer(h, i % h, j % h) + base[i / h][j / h];
}

TEST(RenderBand, TinyColourPageHasTheThresholdDots) {
    const int width = 40, height = 6;
    const auto pixels = PhotoLike(width, height, 3, 11);
    for (int method : {kOrdered, kMatrix}) {
        SCOPED_TRACE(method);
        Page page(method, true, 2);
        UseMatrix(page);
        page.Fill(width, height, pixels);
        const Decoded d = Render(page);
        ASSERT_EQ(d.rows.size(), static_cast<size_t>(height));
        for (int y = 0; y < height; ++y) {
            for (int x = 0; x < width; ++x) {
                // Linear tables without black generation: ink 16 x (255 - channel), no black.
                const uint8_t* px = &pixels[static_cast<size_t>((y * width + x) * 3)];
                // Thresholds must stay below 4080, the full amount of 16 x 255, or solid ink would
                // have holes. The ordered formula ends at 4079; the stochastic array is capped at
                // 254, giving 4064, because 255 would give 4080 and never print. In both, x
                // selects the first index of the matrix and y the second.
                const int t =
                    method == kOrdered
                        ? (Bayer(64, x % 64, y % 64) * 4079 + 2047) / 4095
                        : std::min<int>(StochasticArray()[(x % 128) * 128 + y % 128], 254) * 16;
                EXPECT_FALSE(Dot(d.rows[static_cast<size_t>(y)][0], x));
                for (int p = 1; p < 4; ++p) {
                    SCOPED_TRACE("dot " + std::to_string(x) + "," + std::to_string(y));
                    // Plane p takes its ink from channel p - 1. A channel of 205 gives 16 x 50 =
                    // 800, which prints where the threshold is 799 or less; a channel of 255 gives
                    // 0 and prints nowhere.
                    EXPECT_EQ(Dot(d.rows[static_cast<size_t>(y)][static_cast<size_t>(p)], x),
                              t < 16 * (255 - px[p - 1]));
                }
            }
        }
    }
}

} // namespace
