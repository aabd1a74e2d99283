// A dense CAD drawing through the vector road: one million short segments (1 to 20 device
// pixels, in every direction) stroked by the built render module's DrvStrokePath into the
// spool buffer of a vector page. Reports segments per second and the job's bytes per segment.
#include <windows.h>

#include "tzgdi/drawing.h"
#include "vector_printer.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <random>
#include <vector>

namespace {

constexpr int kSegments = 1000000;
constexpr int kShortest = 1;
constexpr int kLongest = 20;
constexpr LONG kFixOne = 16;

// A random walk of short steps that stays on the page.
std::vector<POINTFIX> Walk(SIZEL page) {
    std::mt19937 random(455);
    std::uniform_int_distribution<int> length(kShortest, kLongest);
    std::uniform_int_distribution<int> direction(0, 7);
    constexpr int kDx[] = {1, 1, 0, -1, -1, -1, 0, 1};
    constexpr int kDy[] = {0, 1, 1, 1, 0, -1, -1, -1};
    std::vector<POINTFIX> points;
    LONG x = page.cx / 2;
    LONG y = page.cy / 2;
    for (int i = 0; i < kSegments; ++i) {
        const int d = direction(random);
        const int n = length(random);
        x = std::clamp<LONG>(x + kDx[d] * n, 0, page.cx - 1);
        y = std::clamp<LONG>(y + kDy[d] * n, 0, page.cy - 1);
        points.push_back({x * kFixOne, y * kFixOne});
    }
    return points;
}

using StrokeFn = BOOL(APIENTRY*)(SURFOBJ*, PATHOBJ*, CLIPOBJ*, XFORMOBJ*, BRUSHOBJ*, POINTL*,
                                 LINEATTRS*, MIX);

void BM_StrokeShortSegments(benchmark::State& state) {
    tzbench::VectorPrinter printer(TZW("bench"));
    {
        const tzhost::RenderDriver& driver = printer.Driver();
        tzhost::PrinterDc& dc = printer.Dc();
        const std::vector<POINTFIX> walk = Walk(dc.PageSize());
        PATHOBJ* path = EngCreatePath();
        PATHOBJ_bMoveTo(path, walk[0]);
        PATHOBJ_bPolyLineTo(path, const_cast<POINTFIX*>(walk.data() + 1),
                            static_cast<ULONG>(walk.size() - 1));
        BRUSHOBJ* pen = TzGdiCreateSolidBrush(0);
        LINEATTRS line = {};
        line.elWidth.l = 1;
        POINTL origin = {0, 0};
        const auto stroke = driver.Entry<StrokeFn>(INDEX_DrvStrokePath);
        uint64_t bytes = 0;
        for (auto _ : state) {
            dc.StartDoc(nullptr);
            dc.StartPage();
            stroke(dc.Surface(), path, nullptr, nullptr, pen, &origin, &line,
                   R2_COPYPEN | R2_COPYPEN << 8);
            dc.SendPage();
            dc.EndDoc();
            bytes = tzspool::Jobs(printer.Name()).back().written;
        }
        state.SetItemsProcessed(state.iterations() * (kSegments - 1));
        state.counters["bytes_per_segment"] = static_cast<double>(bytes) / (kSegments - 1);
        TzGdiDeleteBrush(pen);
        EngDeletePath(path);
    }
}
BENCHMARK(BM_StrokeShortSegments)->Unit(benchmark::kMillisecond);

} // namespace
