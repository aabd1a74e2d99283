// A synthetic drawing of a million records (polylines, polygons, rectangles, object selections,
// text with spacing, a few bitmaps): read alone, and played through the device context model
// into a vector job of the built render module. Counters: records per second.
#include "tzemf/reader.h"
#include "tzhost/emf.h"
#include "tzhost/host.h"

#include "vector_printer.h"
#include "emf_builder.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

constexpr int kRecords = 1000000;
constexpr int kBitmapEvery = 100000;
constexpr int kBitmapSide = 32;
constexpr int kFrame = 100000; // 0.01 mm: a square metre

// Ten records at a time: four polylines, two polygons, a rectangle, a pen selection, a text
// colour and a line of text; every 100,000 records a bitmap of 32 x 32 pixels.
std::vector<uint8_t> Drawing() {
    tztest::EmfBuilder b({0, 0, kFrame, kFrame}, 10000, 1000);
    b.Record(38, {1, 0, 3, 0, 0x00FF0000});
    for (int i = 0; i < kRecords / 10; ++i) {
        const int16_t x = static_cast<int16_t>(i % 9000), y = static_cast<int16_t>(i / 11 % 9000);
        for (int k = 0; k < 4; ++k) {
            b.Begin(87).Ints({0, 0, 0, 0, 8});
            for (int p = 0; p < 8; ++p) {
                b.Int((x + p * 7) | (y + (p * 13 + k) % 40) << 16);
            }
            b.End();
        }
        for (int k = 0; k < 2; ++k) {
            b.Begin(86)
                .Ints({0, 0, 0, 0, 4})
                .Ints({x | y << 16, (x + 30) | y << 16, (x + 30) | (y + 20) << 16,
                       x | (y + 20) << 16});
            b.End();
        }
        b.Record(43, {x, y, x + 40, y + 25});
        b.Record(37, {i % 2 == 0 ? 1 : static_cast<int32_t>(0x80000007)});
        b.Record(24, {i & 0xFFFFFF});
        b.Begin(84).Ints({0, 0, 0, 0, 1}).Float(1).Float(1);
        b.Ints({x, y, 6, 76, 0, 0, 0, 0, 0, 88})
            .Bytes({'P', 0, 'l', 0, 'a', 0, 'n', 0, ' ', 0, '7', 0});
        b.Ints({9, 9, 9, 9, 9, 9}).End();
        if ((i * 10) % kBitmapEvery == 0) {
            const int32_t bits = kBitmapSide * kBitmapSide * 3;
            b.Begin(81).Ints({0, 0, 0, 0, x, y, 0, 0, kBitmapSide, kBitmapSide, 80, 40, 120, bits,
                              0, 0xCC0020, 200, 200});
            b.Ints({40, kBitmapSide, kBitmapSide, 1 | 24 << 16, 0, 0, 0, 0, 0, 0});
            for (int32_t p = 0; p < bits / 4; ++p) {
                b.Int(p * 2654435761u);
            }
            b.End();
        }
    }
    return b.Finish();
}

const std::vector<uint8_t>& TheDrawing() {
    static const std::vector<uint8_t> drawing = Drawing();
    return drawing;
}

void ReadRecords(benchmark::State& state) {
    const std::vector<uint8_t>& drawing = TheDrawing();
    uint64_t records = 0;
    for (auto _ : state) {
        records += tzhost::ReadEmf(drawing, {}).records;
    }
    state.counters["records/s"] = benchmark::Counter(double(records), benchmark::Counter::kIsRate);
}
BENCHMARK(ReadRecords)->Unit(benchmark::kMillisecond);

// Each iteration is one document of one vector page showing the drawing, spooled to nothing.
void PlayIntoVectorJob(benchmark::State& state) {
    const std::vector<uint8_t>& drawing = TheDrawing();
    tzbench::VectorPrinter printer(TZW("bench-emf"));
    {
        tzhost::PrinterDc& dc = printer.Dc();
        // The drawing fitted to the page, so that every record lands on it.
        const SIZEL page = dc.PageSize();
        tzhost::EmfPlacement placement;
        placement.scaleX = placement.scaleY = double(std::min(page.cx, page.cy)) / kFrame;
        placement.styleUnit = dc.GdiInfo().ulLogPixelsX / 25.0;
        uint64_t records = 0;
        for (auto _ : state) {
            dc.StartDoc(nullptr);
            dc.StartPage();
            try {
                dc.SendPage(
                    [&](tzhost::GdiSurface& surface, std::string* error) {
                        return tzhost::PlayEmf(drawing, placement, surface, error);
                    },
                    {});
            } catch (const std::runtime_error& error) {
                state.SkipWithError(error.what());
                break;
            }
            dc.EndDoc();
            records += kRecords;
        }
        state.counters["records/s"] =
            benchmark::Counter(double(records), benchmark::Counter::kIsRate);
    }
}
BENCHMARK(PlayIntoVectorJob)->Unit(benchmark::kMillisecond);

} // namespace
