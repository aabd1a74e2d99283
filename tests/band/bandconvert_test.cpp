/*
 * Drives the band routines with small labelled bitmaps and a fake engine, then compares the rows
 * that reach the engine with hand-written grids or with a page sent in one call. Job connects the
 * pieces: it points the job at the plane buffers and at Capture, and puts the Engine into the
 * context's Owner so that Capture can find it again. A routine fills the planes and calls Capture
 * for each chunk of rows, and Capture copies them before the planes are reused. The tests expect 1
 * for success, empty bands included, and 0 for a band that is refused or an engine call that
 * fails.
 */
#include "render/band/bandconvert.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <string>
#include <vector>

namespace {

using tzband::BandBitmap;
using tzband::BandJob;
using tzband::BandRect;
using Bytes = std::vector<uint8_t>;
using Grid = std::vector<std::vector<int>>;

// Bit 0 is set in both across kinds and clear in both along kinds; the chunk test relies on this
// to tell them apart.
constexpr uint32_t kRollAcross = 1, kRollAlong = 2, kSheetAcross = 0xFF000001,
                   kSheetAlong = 0xFF000002;
constexpr uint32_t kKinds[] = {kRollAcross, kRollAlong, kSheetAcross, kSheetAlong};
// The same numbers as GDI's BMF_8BPP, BMF_16BPP, BMF_24BPP and BMF_32BPP.
constexpr uint32_t kBmf8 = 3, kBmf16 = 4, kBmf24 = 5, kBmf32 = 6;

// One engine call as the engine saw it: the segment and a copy of the rows of each plane.
struct Call {
    tzengine::EngineRect segment;
    std::vector<Grid> planes;
};

// The fake engine's state. A test sets planes to 1 when it expects grey output, and failAt to the
// zero-based index of the call that is to fail; -1 matches no call.
struct Engine {
    tzengine::HalftoneContext context{};
    std::vector<Call> calls;
    int planes = 3;
    int failAt = -1;
};

// Stands in for the engine's render function. It must copy the rows now, because a later chunk
// overwrites the same plane buffers.
int Capture(tzengine::HalftoneContext* c) {
    Engine& e = *static_cast<Engine*>(c->Owner);
    Call call{c->Segment, {}};
    const uint8_t* planes[3] = {c->RedPlane, c->GreenPlane, c->BluePlane};
    // Grey output arrives in a plane pointer of its own, so the red one is not read in that case.
    if (e.planes == 1) {
        planes[0] = c->GrayPlane;
    }
    for (int p = 0; p < e.planes; ++p) {
        Grid rows;
        for (int r = 0; r < c->Segment.endRow - c->Segment.firstRow; ++r) {
            // Rows are counted from the start of the buffer, not from firstRow: a segment of rows
            // 42 to 44 lies in buffer rows 0 and 1.
            const uint8_t* row = planes[p] + r * c->RowStride;
            rows.emplace_back(row, row + (c->Segment.endColumn - c->Segment.firstColumn));
        }
        call.planes.push_back(rows);
    }
    e.calls.push_back(call);
    // The call is recorded before the failure is reported, so a failing call still counts in
    // calls.size().
    return static_cast<int>(e.calls.size()) - 1 == e.failAt ? -1 : 0;
}

// A bitmap of width x height pixels with padded scan lines, stored top-down or bottom-up.
struct Bitmap {
    // Each scan line has 5 spare bytes and the whole buffer starts as 0xA5, so code that takes the
    // stride to be width times pixel size reads wrong values and fails the comparison.
    Bitmap(int width, int height, int pixelBytes, bool bottomUp = false)
        : width(width), height(height), pixelBytes(pixelBytes), stride(width * pixelBytes + 5),
          bytes(static_cast<size_t>(stride) * height, 0xA5), bottomUp(bottomUp) {}

    // Takes coordinates from the top left whichever way the lines are stored, so tests paint both
    // layouts with the same code.
    uint8_t* Pixel(int x, int y) {
        const int line = bottomUp ? height - 1 - y : y;
        return bytes.data() + static_cast<size_t>(line) * stride + x * pixelBytes;
    }
    BandBitmap View(uint32_t format) {
        // A bottom-up view starts at the last stored line and steps backwards. For 3 x 3 pixels of
        // 3 bytes the stride is 14, so the view begins at byte 28 with stride -14.
        const ptrdiff_t first = bottomUp ? static_cast<ptrdiff_t>(height - 1) * stride : 0;
        return {bytes.data() + first, bottomUp ? -stride : stride, format, width, height};
    }

    // stride has to stay declared before bytes: members are initialised in declaration order and
    // bytes is sized from stride.
    int width, height, pixelBytes, stride;
    Bytes bytes;
    bool bottomUp;
};

// Red is the pixel's label, green and blue derived from it, so each plane can be told apart.
uint8_t Label(int width, int x, int y) {
    // Starts at 1, so a painted pixel differs from the zeros the planes are filled with and from
    // Assemble's -1 and -2. The width is the page's, which gives a pixel the same label in a band
    // as in the whole page.
    return static_cast<uint8_t>(1 + y * width + x);
}
// Paints a bitmap whose top left pixel lies at (left, top) on the page. It writes three bytes per
// pixel, so the bitmap needs at least that pixel size; label 5 becomes 5, 10, 250.
void PaintLabels(Bitmap& bitmap, int pageWidth, int left, int top) {
    for (int y = 0; y < bitmap.height; ++y) {
        for (int x = 0; x < bitmap.width; ++x) {
            uint8_t* p = bitmap.Pixel(x, y);
            const uint8_t label = Label(pageWidth, left + x, top + y);
            p[0] = label;
            p[1] = static_cast<uint8_t>(2 * label);
            p[2] = static_cast<uint8_t>(255 - label);
        }
    }
}

// Three zeroed plane buffers of stride x rows bytes. The job keeps raw pointers into them, so they
// must outlive it.
struct Planes {
    Planes(int stride, int rows) : stride(stride) {
        for (Bytes& p : bytes) {
            p.assign(static_cast<size_t>(stride) * rows, 0);
        }
    }
    int stride;
    Bytes bytes[3];
};

// Builds an RGB job for a page of width x height; tests then change the fields they are about.
// Value initialisation leaves the saturation and channel tables null, the mirror off and the feed
// origin at 0. planeRows must not exceed the rows the planes were allocated with, or the routine
// would be told of memory that is not there.
BandJob Job(Engine& engine, Planes& planes, uint32_t kind, int width, int height, int planeRows) {
    BandJob job{};
    job.pageKind = kind;
    job.pageWidth = width;
    job.pageHeight = height;
    job.surfaceFormat = kColourModeRgb24;
    for (int p = 0; p < 3; ++p) {
        job.planes[p] = planes.bytes[p].data();
    }
    job.planeRows = planeRows;
    job.planeStride = planes.stride;
    // The way back from the context to the test's Engine, which Capture depends on.
    engine.context.Owner = &engine;
    job.engine = &engine.context;
    job.render = Capture;
    return job;
}

std::string KindName(uint32_t kind, bool mirrored) {
    char text[40];
    std::snprintf(text, sizeof text, "kind %#x%s", static_cast<unsigned>(kind),
                  mirrored ? " mirrored" : "");
    return text;
}

// Derives the expected green and blue grids from the red one, so the tables need to spell out a
// single plane. A lambda passed as f cannot capture, since it must convert to a plain function
// pointer.
Grid Map(const Grid& g, int (*f)(int)) {
    Grid out = g;
    for (auto& row : out) {
        for (int& v : row) {
            v = f(v);
        }
    }
    return out;
}

TEST(BandMapping, EveryPageKindAndMirrorPutsThePixelsInScanOrder) {
    // The page: labels 1 2 3 on its first line, 4 5 6 on its second.
    struct Case {
        uint32_t kind;
        bool mirrored;
        Grid rows; // red plane, rows in feed order
    };
    // Mirroring reverses the pixels within each row and leaves the row order alone. The along
    // kinds turn surface columns into rows: kRollAlong reads the left column from the bottom up,
    // giving 4 1. The sheet kinds are the roll kinds turned by 180 degrees.
    const Case cases[] = {
        {kRollAcross, false, {{1, 2, 3}, {4, 5, 6}}},
        {kRollAcross, true, {{3, 2, 1}, {6, 5, 4}}},
        {kRollAlong, false, {{4, 1}, {5, 2}, {6, 3}}},
        {kRollAlong, true, {{1, 4}, {2, 5}, {3, 6}}},
        {kSheetAcross, false, {{6, 5, 4}, {3, 2, 1}}},
        {kSheetAcross, true, {{4, 5, 6}, {1, 2, 3}}},
        {kSheetAlong, false, {{3, 6}, {2, 5}, {1, 4}}},
        {kSheetAlong, true, {{6, 3}, {5, 2}, {4, 1}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(KindName(c.kind, c.mirrored));
        Bitmap bitmap(3, 2, 3);
        PaintLabels(bitmap, 3, 0, 0);
        Engine engine;
        // Eight plane rows hold the whole page in either direction, so one engine call is
        // expected. The stride of 4 is wider than the 3 or 2 columns, which shows that rows are
        // placed by stride.
        Planes planes(4, 8);
        BandJob job = Job(engine, planes, c.kind, 3, 2, 8);
        job.mirrored = c.mirrored;
        ASSERT_EQ(tzband::BandToEngineRGB(job, bitmap.View(kBmf24), {0, 0, 3, 2}), 1);
        ASSERT_EQ(engine.calls.size(), 1u);
        const Call& call = engine.calls[0];
        const int rows = static_cast<int>(c.rows.size());
        const int columns = static_cast<int>(c.rows[0].size());
        EXPECT_EQ(call.segment.firstRow, 0);
        EXPECT_EQ(call.segment.endRow, rows);
        EXPECT_EQ(call.segment.firstColumn, 0);
        EXPECT_EQ(call.segment.endColumn, columns);
        EXPECT_EQ(call.planes[0], c.rows);
        EXPECT_EQ(call.planes[1], Map(c.rows, [](int v) { return 2 * v; }));
        EXPECT_EQ(call.planes[2], Map(c.rows, [](int v) { return 255 - v; }));
    }
}

// The scan-order page put together from the calls' segments; -1 where nothing arrived, -2
// where two calls sent the same pixel.
Grid Assemble(const std::vector<Call>& calls, int rows, int columns) {
    Grid page(rows, std::vector<int>(columns, -1));
    for (const Call& call : calls) {
        const tzengine::EngineRect& s = call.segment;
        for (int r = s.firstRow; r < s.endRow; ++r) {
            for (int c = s.firstColumn; c < s.endColumn; ++c) {
                // at() throws on a segment outside the page instead of writing past the grid. Once
                // a cell is -2 it stays so, however many more calls hit it.
                int& cell = page.at(r).at(c);
                cell = cell == -1 ? call.planes[0][r - s.firstRow][c - s.firstColumn] : -2;
            }
        }
    }
    return page;
}

TEST(BandMapping, BandsInChunksAddUpToTheWholePage) {
    // None of these sizes divides evenly: 7 lines make bands of 3, 3 and 1, 5 columns make 3 and
    // 2, and a band of 3 rows needs chunks of 2 and 1.
    constexpr int kWidth = 5, kHeight = 7, kBand = 3, kPlaneRows = 2;
    for (uint32_t kind : kKinds) {
        for (bool mirrored : {false, true}) {
            for (bool bottomUp : {false, true}) {
                SCOPED_TRACE(KindName(kind, mirrored) + (bottomUp ? " bottom-up" : ""));
                const bool across = (kind & 1) != 0;
                // Across kinds feed surface lines, along kinds feed surface columns, so the scan
                // page's rows and columns change places.
                const int scanRows = across ? kHeight : kWidth;
                const int scanColumns = across ? kWidth : kHeight;

                // The reference is the same page sent as one band with planes tall enough for it.
                // The hand-written grids of the previous test cover that case, so here it can
                // serve as the expected result.
                Bitmap whole(kWidth, kHeight, 3);
                PaintLabels(whole, kWidth, 0, 0);
                Engine reference;
                Planes referencePlanes(scanColumns, scanRows);
                BandJob job = Job(reference, referencePlanes, kind, kWidth, kHeight, scanRows);
                job.mirrored = mirrored;
                ASSERT_EQ(tzband::BandToEngineRGB(job, whole.View(kBmf24), {0, 0, kWidth, kHeight}),
                          1);
                const Grid expected = Assemble(reference.calls, scanRows, scanColumns);

                Engine banded;
                // A different stride from the reference's, so the result must not depend on it.
                Planes planes(scanColumns + 3, kPlaneRows);
                job = Job(banded, planes, kind, kWidth, kHeight, kPlaneRows);
                job.mirrored = mirrored;
                for (int start = 0; start < (across ? kHeight : kWidth); start += kBand) {
                    // The band bitmap keeps its full size when the last band is clamped.
                    const BandRect rect =
                        across ? BandRect{0, start, kWidth, std::min(start + kBand, kHeight)}
                               : BandRect{start, 0, std::min(start + kBand, kWidth), kHeight};
                    // A clamped last band leaves lines or columns in the bitmap beyond rect. They
                    // are painted as well, and sending them would upset the row count below.
                    Bitmap band(across ? kWidth : kBand, across ? kBand : kHeight, 3, bottomUp);
                    PaintLabels(band, kWidth, rect.left, rect.top);
                    const size_t before = banded.calls.size();
                    ASSERT_EQ(tzband::BandToEngineRGB(job, band.View(kBmf24), rect), 1);
                    const int bandRows = across ? rect.bottom - rect.top : rect.right - rect.left;
                    int rowsSent = 0;
                    for (size_t i = before; i < banded.calls.size(); ++i) {
                        const tzengine::EngineRect& s = banded.calls[i].segment;
                        EXPECT_LE(s.endRow - s.firstRow, kPlaneRows);
                        EXPECT_GT(s.endRow, s.firstRow);
                        EXPECT_EQ(s.firstRow, banded.calls[before].segment.firstRow + rowsSent);
                        rowsSent += s.endRow - s.firstRow;
                    }
                    EXPECT_EQ(rowsSent, bandRows) << "band at " << start;
                }
                // A pixel never sent stays -1 and one sent twice becomes -2, so either shows as a
                // difference from the reference.
                EXPECT_EQ(Assemble(banded.calls, scanRows, scanColumns), expected);
            }
        }
    }
}

TEST(BandMapping, RowsOfAJoinedPageFollowTheEarlierPages) {
    for (uint32_t kind : {kRollAcross, kRollAlong}) {
        SCOPED_TRACE(KindName(kind, false));
        Bitmap bitmap(3, 2, 3);
        PaintLabels(bitmap, 3, 0, 0);
        Engine engine;
        Planes planes(4, 8);
        BandJob job = Job(engine, planes, kind, 3, 4, 8);
        job.feedOrigin = 40;
        ASSERT_EQ(tzband::BandToEngineRGB(job, bitmap.View(kBmf24), {0, 2, 3, 4}), 1);
        ASSERT_EQ(engine.calls.size(), 1u);
        const tzengine::EngineRect s = engine.calls[0].segment;
        if (kind == kRollAcross) {
            EXPECT_EQ(s.firstRow, 42);
            EXPECT_EQ(s.endRow, 44);
            EXPECT_EQ(s.firstColumn, 0);
            EXPECT_EQ(s.endColumn, 3);
        } else {
            EXPECT_EQ(s.firstRow, 40);
            EXPECT_EQ(s.endRow, 43);
            EXPECT_EQ(s.firstColumn, 0); // the lower half of the surface comes first
            EXPECT_EQ(s.endColumn, 2);
        }
    }
}

TEST(BandMapping, EmptyBandsMakeNoEngineCall) {
    // Zero width, zero height, right before left, and bottom above top. All four count as empty
    // and succeed, unlike a rectangle that leaves the page.
    const BandRect rects[] = {{0, 0, 0, 2}, {0, 1, 3, 1}, {2, 0, 1, 2}, {0, 2, 3, 0}};
    for (uint32_t kind : kKinds) {
        for (const BandRect& rect : rects) {
            SCOPED_TRACE(KindName(kind, false) + " rect " + std::to_string(rect.left) + "," +
                         std::to_string(rect.top) + "," + std::to_string(rect.right) + "," +
                         std::to_string(rect.bottom));
            Bitmap bitmap(3, 2, 3);
            Engine engine;
            Planes planes(4, 4);
            const BandJob job = Job(engine, planes, kind, 3, 2, 4);
            EXPECT_EQ(tzband::BandToEngineRGB(job, bitmap.View(kBmf24), rect), 1);
            EXPECT_TRUE(engine.calls.empty());
        }
    }
}

TEST(BandConversion, GreyAndIndexedPixelsBecomePlaneValues) {
    // Three different tables, so a swapped channel or a table used twice changes the result. Index
    // 200 gives 100, 55 and 199.
    uint8_t red[256], green[256], blue[256];
    for (int i = 0; i < 256; ++i) {
        red[i] = static_cast<uint8_t>(i / 2);
        green[i] = static_cast<uint8_t>(255 - i);
        blue[i] = static_cast<uint8_t>(i ^ 0x0F);
    }
    struct Case {
        const char* name;
        uint32_t surface;
        uint8_t threshold;
        std::vector<int> planes[3];
    };
    // 127 and 128 lie on either side of the middle threshold; 0 and 255 test the ends of the
    // range.
    const std::vector<uint8_t> pixels = {0, 1, 127, 128, 200, 255};
    // Monochrome gives 255 for pixels below the threshold and 0 from the threshold up, so 128 at
    // threshold 128 gives 0 and threshold 0 leaves nothing at 255. Grayscale is 255 minus the
    // pixel. Both fill one plane, so the other two lists stay empty and are not compared.
    const Case cases[] = {
        {"monochrome at 128", kColourModeMonochrome, 128, {{255, 255, 255, 0, 0, 0}}},
        {"monochrome at 0", kColourModeMonochrome, 0, {{0, 0, 0, 0, 0, 0}}},
        {"monochrome at 255", kColourModeMonochrome, 255, {{255, 255, 255, 255, 255, 0}}},
        {"grayscale", kColourModeGray, 128, {{255, 254, 128, 127, 55, 0}}},
        {"indexed",
         kColourModeIndexed8,
         0,
         {{0, 0, 63, 64, 100, 127}, {255, 254, 128, 127, 55, 0}, {15, 14, 112, 143, 199, 240}}},
    };
    // Every band bitmap format gives the same planes: the routines read a pixel's first byte.
    const std::pair<uint32_t, int> formats[] = {{kBmf8, 1}, {kBmf16, 2}, {kBmf24, 3}, {kBmf32, 4}};
    for (const Case& c : cases) {
        for (const auto& [format, pixelBytes] : formats) {
            SCOPED_TRACE(std::string(c.name) + ", " + std::to_string(pixelBytes) + " bytes");
            Bitmap bitmap(6, 1, pixelBytes);
            for (int x = 0; x < 6; ++x) {
                // The other bytes of a wider pixel keep the 0xA5 fill, so reading the wrong byte
                // would show.
                bitmap.Pixel(x, 0)[0] = pixels[x];
            }
            Engine engine;
            engine.planes = c.surface == kColourModeIndexed8 ? 3 : 1;
            Planes planes(8, 1);
            // One unmirrored line on this page kind keeps the pixels in order, so a row can be
            // compared with the list directly.
            BandJob job = Job(engine, planes, kRollAcross, 6, 1, 1);
            job.surfaceFormat = c.surface;
            job.threshold = c.threshold;
            job.channelTable[0] = red;
            job.channelTable[1] = green;
            job.channelTable[2] = blue;
            const tzband::BandRoutine routine = tzband::BandRoutineFor(c.surface);
            ASSERT_EQ(routine(job, bitmap.View(format), {0, 0, 6, 1}), 1);
            ASSERT_EQ(engine.calls.size(), 1u);
            for (int p = 0; p < engine.planes; ++p) {
                EXPECT_EQ(engine.calls[0].planes[p][0], c.planes[p]) << "plane " << p;
            }
        }
    }
}

TEST(BandConversion, RoutineChosenBySurfaceFormat) {
    // Plain numbers pin the values of the colour mode word itself. Monochrome and gray share one
    // routine, and an unknown format gives null, which a caller has to check before calling.
    EXPECT_EQ(tzband::BandRoutineFor(1), tzband::BandToEngineRGB);
    EXPECT_EQ(tzband::BandRoutineFor(2), tzband::BandToEngineIndexed);
    EXPECT_EQ(tzband::BandRoutineFor(16), tzband::BandToEngineGrey);
    EXPECT_EQ(tzband::BandRoutineFor(32), tzband::BandToEngineGrey);
    EXPECT_EQ(tzband::BandRoutineFor(0), nullptr);
    EXPECT_EQ(tzband::BandRoutineFor(4), nullptr);
}

// Maps a distance from the luminance to its scaled distance, capped at 255. At -50 a distance of
// 100 becomes 50; at 50 a distance of 200 would become 300 and is held at 255.
std::vector<uint8_t> SaturationTable(int value) {
    std::vector<uint8_t> table(256, 0);
    for (int i = 1; i < 256; ++i) {
        table[i] = static_cast<uint8_t>(std::min(255, i * (value + 100) / 100));
    }
    return table;
}

TEST(BandConversion, SaturationMovesColoursFromTheirLuminanceAndLeavesGreysAlone) {
    using Rgb = std::array<int, 3>;
    // In the five greys each channel equals the luminance, so there is no distance to scale. The
    // last colour is strong enough to hit both limits at saturation 50.
    const Rgb inputs[] = {{0, 0, 0},       {1, 1, 1},      {128, 128, 128}, {254, 254, 254},
                          {255, 255, 255}, {200, 100, 50}, {250, 10, 0}};
    struct Case {
        int saturation;
        std::vector<Rgb> expected;
    };
    // The results for 200, 100, 50 fit a luminance of 122. At -50 red's distance of 78 halves to
    // 39, giving 161; at 50 it grows to 117, giving 239, and blue's 72 grows to 108, giving 14.
    const Case cases[] = {
        {-50,
         {{0, 0, 0},
          {1, 1, 1},
          {128, 128, 128},
          {254, 254, 254},
          {255, 255, 255},
          {161, 111, 86},
          {164, 45, 40}}},
        {50,
         {{0, 0, 0},
          {1, 1, 1},
          {128, 128, 128},
          {254, 254, 254},
          {255, 255, 255},
          {239, 89, 14},
          {255, 0, 0}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("saturation " + std::to_string(c.saturation));
        const std::vector<uint8_t> table = SaturationTable(c.saturation);
        Bitmap bitmap(7, 1, 3);
        for (int x = 0; x < 7; ++x) {
            for (int ch = 0; ch < 3; ++ch) {
                bitmap.Pixel(x, 0)[ch] = static_cast<uint8_t>(inputs[x][ch]);
            }
        }
        Engine engine;
        Planes planes(8, 1);
        BandJob job = Job(engine, planes, kRollAcross, 7, 1, 1);
        // The job borrows the table, which therefore has to live until the routine returns.
        job.saturation = table.data();
        ASSERT_EQ(tzband::BandToEngineRGB(job, bitmap.View(kBmf24), {0, 0, 7, 1}), 1);
        ASSERT_EQ(engine.calls.size(), 1u);
        for (int x = 0; x < 7; ++x) {
            const Rgb got = {engine.calls[0].planes[0][0][x], engine.calls[0].planes[1][0][x],
                             engine.calls[0].planes[2][0][x]};
            EXPECT_EQ(got, c.expected[x]) << "pixel " << x;
        }
    }
}

TEST(BandConversion, NoSaturationTableLeavesPixelsAsDrawn) {
    Bitmap bitmap(2, 1, 3);
    const uint8_t colours[] = {200, 100, 50, 250, 10, 0};
    // Six bytes in a row fill both pixels, as the padding comes only after the last pixel of a
    // line.
    std::copy(std::begin(colours), std::end(colours), bitmap.Pixel(0, 0));
    Engine engine;
    Planes planes(4, 1);
    // Job leaves saturation null, which is the case under test.
    const BandJob job = Job(engine, planes, kRollAcross, 2, 1, 1);
    ASSERT_EQ(tzband::BandToEngineRGB(job, bitmap.View(kBmf24), {0, 0, 2, 1}), 1);
    EXPECT_EQ(engine.calls[0].planes[0][0], (std::vector<int>{200, 250}));
    EXPECT_EQ(engine.calls[0].planes[1][0], (std::vector<int>{100, 10}));
    EXPECT_EQ(engine.calls[0].planes[2][0], (std::vector<int>{50, 0}));
}

TEST(BandConversion, BandsThatDoNotFitTheJobFailWithoutAnEngineCall) {
    struct Case {
        const char* name;
        void (*change)(BandJob& job, BandBitmap& band, BandRect& rect);
    };
    // Each entry changes one thing in a band that otherwise fits, so a refusal can be put down to
    // that change. The 8-bit format is refused here only because RGB needs three bytes per pixel;
    // the grey and indexed routines take it. Page kinds 3 and 0xFF000003 set both direction bits.
    const Case cases[] = {
        {"1-bit bitmap", [](BandJob&, BandBitmap& b, BandRect&) { b.format = 1; }},
        {"4-bit bitmap", [](BandJob&, BandBitmap& b, BandRect&) { b.format = 2; }},
        {"format 7", [](BandJob&, BandBitmap& b, BandRect&) { b.format = 7; }},
        {"8-bit bitmap for RGB", [](BandJob&, BandBitmap& b, BandRect&) { b.format = kBmf8; }},
        {"page kind 0", [](BandJob& j, BandBitmap&, BandRect&) { j.pageKind = 0; }},
        {"page kind 3", [](BandJob& j, BandBitmap&, BandRect&) { j.pageKind = 3; }},
        {"page kind 0xFF000003",
         [](BandJob& j, BandBitmap&, BandRect&) { j.pageKind = 0xFF000003; }},
        {"rect past the page", [](BandJob&, BandBitmap&, BandRect& r) { r.right = 5; }},
        {"rect above the page", [](BandJob&, BandBitmap&, BandRect& r) { r.top = -1; }},
        {"rect larger than the bitmap", [](BandJob&, BandBitmap& b, BandRect&) { b.height = 1; }},
        {"no bits", [](BandJob&, BandBitmap& b, BandRect&) { b.scan0 = nullptr; }},
        {"plane rows narrower than the page",
         [](BandJob& j, BandBitmap&, BandRect&) { j.planeStride = 3; }},
        {"no plane rows", [](BandJob& j, BandBitmap&, BandRect&) { j.planeRows = 0; }},
        {"no blue plane", [](BandJob& j, BandBitmap&, BandRect&) { j.planes[2] = nullptr; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Four bytes per pixel, more than the 24-bit view needs.
        Bitmap bitmap(4, 2, 4);
        Engine engine;
        Planes planes(4, 2);
        BandJob job = Job(engine, planes, kRollAcross, 4, 2, 2);
        BandBitmap band = bitmap.View(kBmf24);
        BandRect rect{0, 0, 4, 2};
        c.change(job, band, rect);
        EXPECT_EQ(tzband::BandToEngineRGB(job, band, rect), 0);
        EXPECT_TRUE(engine.calls.empty());
    }
}

TEST(BandConversion, IndexedWithoutTablesFails) {
    Bitmap bitmap(2, 1, 1);
    Engine engine;
    Planes planes(4, 1);
    BandJob job = Job(engine, planes, kRollAcross, 2, 1, 1);
    job.surfaceFormat = kColourModeIndexed8;
    // The channel tables are still null from Job. The routine has to notice before it sends
    // anything, hence the check for no calls.
    EXPECT_EQ(tzband::BandToEngineIndexed(job, bitmap.View(kBmf8), {0, 0, 2, 1}), 0);
    EXPECT_TRUE(engine.calls.empty());
}

// Five rows with room for two make chunks of 2, 2 and 1. The second call fails, so the third must
// not be made, and two calls remain on record because Capture also stores the failing one.
TEST(BandConversion, AnEngineFailureStopsTheBand) {
    Bitmap bitmap(2, 5, 1);
    Engine engine;
    engine.planes = 1;
    engine.failAt = 1;
    Planes planes(4, 2);
    BandJob job = Job(engine, planes, kRollAcross, 2, 5, 2);
    job.surfaceFormat = kColourModeGray;
    EXPECT_EQ(tzband::BandToEngineGrey(job, bitmap.View(kBmf8), {0, 0, 2, 5}), 0);
    EXPECT_EQ(engine.calls.size(), 2u);
}

} // namespace
