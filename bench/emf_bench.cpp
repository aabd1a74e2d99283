// A synthetic drawing of a million records (polylines, polygons, rectangles, object selections,
// text with spacing, a few bitmaps): read alone, and played through the device context model
// into a page's scene. Counters: records per second.
#include "tzemf/reader.h"
#include "tzhost/emf.h"

#include "emf_builder.h"

#include <benchmark/benchmark.h>

#include <vector>

namespace {

constexpr int kRecords = 1000000;
constexpr int kBitmapEvery = 100000;
constexpr int kBitmapSide = 32;

// Ten records at a time: four polylines, two polygons, a rectangle, a pen selection, a text
// colour and a line of text; every 100,000 records a bitmap of 32 x 32 pixels.
std::vector<uint8_t> Drawing() {
    tztest::EmfBuilder b({0, 0, 100000, 100000}, 10000, 1000);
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

// Takes the records and does nothing with them.
class Discard : public tzemf::Sink {
public:
    void OnHeader(const tzemf::Header&) override {}
    void OnValue(uint32_t, int32_t) override {}
    void OnPoint(uint32_t, tzemf::Point) override {}
    void OnScale(uint32_t, int32_t, int32_t, int32_t, int32_t) override {}
    void OnTransform(uint32_t, const tzemf::Xform&, uint32_t) override {}
    void OnClipRect(uint32_t, const tzemf::Rect&) override {}
    void OnPoly(uint32_t, const tzemf::Points& p) override { benchmark::DoNotOptimize(p[0]); }
    void OnPolyPoly(uint32_t, const tzemf::Figures&) override {}
    void OnShape(tzemf::Shape, const tzemf::Rect&) override {}
    void OnRoundRect(const tzemf::Rect&, tzemf::Size) override {}
    void OnArc(tzemf::ArcKind, const tzemf::Rect&, tzemf::Point, tzemf::Point) override {}
    void OnAngleArc(tzemf::Point, uint32_t, float, float) override {}
    void OnPixel(tzemf::Point, tzemf::ColourRef) override {}
    void OnPath(uint32_t) override {}
    void OnPen(const tzemf::Pen&) override {}
    void OnBrush(const tzemf::Brush&) override {}
    void OnFont(const tzemf::Font&) override {}
    void OnPalette(const tzemf::Palette&) override {}
    void OnRegion(const tzemf::RegionRecord&) override {}
    void OnTransfer(const tzemf::Transfer&) override {}
    void OnText(const tzemf::Text&) override {}
};

void ReadRecords(benchmark::State& state) {
    const std::vector<uint8_t>& drawing = TheDrawing();
    uint64_t records = 0;
    for (auto _ : state) {
        Discard sink;
        tzemf::Reader reader(drawing);
        while (reader.Next(sink)) {
        }
        records += reader.records();
    }
    state.counters["records/s"] = benchmark::Counter(double(records), benchmark::Counter::kIsRate);
}
BENCHMARK(ReadRecords)->Unit(benchmark::kMillisecond);

void PlayIntoScene(benchmark::State& state) {
    const std::vector<uint8_t>& drawing = TheDrawing();
    uint64_t records = 0;
    for (auto _ : state) {
        tzhost::EmfReport report;
        const tzhost::Scene scene =
            tzhost::EmfScene(drawing, {720.0 / 2540, 720.0 / 2540, 0, 0}, {}, &report);
        benchmark::DoNotOptimize(scene.Items().data());
        records += report.records;
    }
    state.counters["records/s"] = benchmark::Counter(double(records), benchmark::Counter::kIsRate);
}
BENCHMARK(PlayIntoScene)->Unit(benchmark::kMillisecond);

} // namespace
