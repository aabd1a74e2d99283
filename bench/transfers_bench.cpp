// Block transfers through the built render module onto a vector page: every ROP3 once with a
// 64 x 64 colour source and a solid brush (transfers per second), and a photo stretched over
// an A4 page inside a clip of two rectangles, which the platform stretches in slices of at most
// 0x1400000 bytes (destination pixels per second).
#include <windows.h>

#include "tzgdi/drawing.h"
#include "vector_printer.h"

#include <benchmark/benchmark.h>

#include <functional>

namespace {

constexpr LONG kRopSource = 64;
constexpr SIZEL kPhoto = {620, 877}; // A4 at 150 ppi

// A 24-bit engine bitmap of smooth gradients.
HSURF Gradient(SIZEL size) {
    const LONG stride = (size.cx * 3 + 3) & ~3;
    auto bitmap =
        reinterpret_cast<HSURF>(EngCreateBitmap(size, stride, BMF_24BPP, BMF_TOPDOWN, nullptr));
    SURFOBJ* so = EngLockSurface(bitmap);
    for (LONG y = 0; y < size.cy; ++y) {
        BYTE* p = static_cast<BYTE*>(so->pvScan0) + y * so->lDelta;
        for (LONG x = 0; x < size.cx; ++x, p += 3) {
            p[0] = static_cast<BYTE>(x * 255 / size.cx);
            p[1] = static_cast<BYTE>(y * 255 / size.cy);
            p[2] = static_cast<BYTE>((x + y) * 127 / (size.cx + size.cy));
        }
    }
    EngUnlockSurface(so);
    return bitmap;
}

// Runs `page(dc, driver)` on a vector page of a printer whose jobs are thrown away, once per
// iteration.
void OnVectorPages(
    benchmark::State& state,
    const std::function<void(tzhost::PrinterDc&, const tzhost::RenderDriver&)>& page) {
    tzbench::VectorPrinter printer(TZW("transfers bench"));
    tzhost::PrinterDc& dc = printer.Dc();
    for (auto _ : state) {
        dc.StartDoc(nullptr);
        dc.StartPage();
        page(dc, printer.Driver());
        dc.SendPage();
        dc.EndDoc();
    }
    state.counters["job_bytes"] = static_cast<double>(tzspool::Jobs(printer.Name()).back().written);
}

using BitBltFn = BOOL(APIENTRY*)(SURFOBJ*, SURFOBJ*, SURFOBJ*, CLIPOBJ*, XLATEOBJ*, RECTL*, POINTL*,
                                 POINTL*, BRUSHOBJ*, POINTL*, ROP4);
using StretchBltFn = BOOL(APIENTRY*)(SURFOBJ*, SURFOBJ*, SURFOBJ*, CLIPOBJ*, XLATEOBJ*,
                                     COLORADJUSTMENT*, POINTL*, RECTL*, RECTL*, POINTL*, ULONG);

void BM_EveryRop3(benchmark::State& state) {
    HSURF source = Gradient({kRopSource, kRopSource});
    SURFOBJ* so = EngLockSurface(source);
    BRUSHOBJ* brush = TzGdiCreateSolidBrush(0x0000FF);
    OnVectorPages(state, [&](tzhost::PrinterDc& dc, const tzhost::RenderDriver& driver) {
        const auto blt = driver.Entry<BitBltFn>(INDEX_DrvBitBlt);
        POINTL from = {0, 0};
        POINTL origin = {0, 0};
        for (LONG rop = 0; rop < 256; ++rop) {
            RECTL to = {(rop % 16) * kRopSource, (rop / 16) * kRopSource,
                        (rop % 16 + 1) * kRopSource, (rop / 16 + 1) * kRopSource};
            blt(dc.Surface(), so, nullptr, nullptr, nullptr, &to, &from, nullptr, brush, &origin,
                static_cast<ROP4>(rop * 0x101));
        }
    });
    state.SetItemsProcessed(state.iterations() * 256);
    TzGdiDeleteBrush(brush);
    EngUnlockSurface(so);
    EngDeleteSurface(source);
}
BENCHMARK(BM_EveryRop3)->Unit(benchmark::kMillisecond);

void BM_PhotoStretchedInSlices(benchmark::State& state) {
    HSURF source = Gradient(kPhoto);
    SURFOBJ* so = EngLockSurface(source);
    int64_t pixels = 0;
    OnVectorPages(state, [&](tzhost::PrinterDc& dc, const tzhost::RenderDriver& driver) {
        const SIZEL page = dc.PageSize();
        const RECTL halves[] = {{0, 0, page.cx / 2, page.cy}, {page.cx / 2, 0, page.cx, page.cy}};
        CLIPOBJ* clip = TzGdiCreateClip(halves, 2);
        RECTL to = {0, 0, page.cx, page.cy};
        RECTL from = {0, 0, kPhoto.cx, kPhoto.cy};
        driver.Entry<StretchBltFn>(INDEX_DrvStretchBlt)(dc.Surface(), so, nullptr, clip, nullptr,
                                                        nullptr, nullptr, &to, &from, nullptr,
                                                        COLORONCOLOR);
        EngDeleteClip(clip);
        pixels = int64_t{page.cx} * page.cy;
    });
    state.SetItemsProcessed(state.iterations() * pixels);
    EngUnlockSurface(so);
    EngDeleteSurface(source);
}
BENCHMARK(BM_PhotoStretchedInSlices)->Unit(benchmark::kMillisecond);

} // namespace
