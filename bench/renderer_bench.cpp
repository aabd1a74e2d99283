// The engine's renderers filling a band: an image stretched into a 24-bit band and into an
// 8-bit palette band, a solid fill, and a filled path.
#include <windows.h>
#include <winddi.h>

#include "tzgdi/drawing.h"

#include <benchmark/benchmark.h>

#include <vector>

namespace {

// Times GDI engine calls that fill a 4096 x 256 band in memory, with setup and teardown outside
// the measured loops. Stretch does the work for both image cases, which differ in the band's
// format and in the palette behind the colour translation. The path case fills a triangle with a
// solid brush. Items are band pixels, 1,048,576 per iteration.
constexpr LONG kBandWidth = 4096;
constexpr LONG kBandHeight = 256;
constexpr LONG kImageSide = 512;

// Holds a bitmap and its lock for one scope, unlocking before deletion. Rows take whole bytes:
// 4096 pixels at 24 bits need 12288.
struct Surface {
    Surface(ULONG format, int bits, LONG width, LONG height) {
        handle = reinterpret_cast<HSURF>(EngCreateBitmap(
            SIZEL{width, height}, (width * bits + 7) / 8, format, BMF_TOPDOWN, nullptr));
        so = EngLockSurface(handle);
    }
    ~Surface() {
        EngUnlockSurface(so);
        EngDeleteSurface(handle);
    }
    HSURF handle;
    SURFOBJ* so;
};

void Stretch(benchmark::State& state, ULONG format, int bits, bool indexed) {
    Surface image(BMF_24BPP, 24, kImageSide, kImageSide);
    auto* pixels = static_cast<BYTE*>(image.so->pvBits);
    for (ULONG i = 0; i < image.so->cjBits; ++i) {
        pixels[i] = static_cast<BYTE>(i * 7);
    }
    Surface band(format, bits, kBandWidth, kBandHeight);
    std::vector<ULONG> entries(256);
    for (ULONG i = 0; i < 256; ++i) {
        // The index splits into 3, 3 and 2 bits for the low, middle and high byte: 74 gives 72, 36
        // and 85.
        entries[i] = (i & 7) * 36 | ((i >> 3) & 7) * 36 << 8 | (i >> 6) * 85 << 16;
    }
    HPALETTE palette = indexed ? EngCreatePalette(PAL_INDEXED, 256, entries.data(), 0, 0, 0)
                               : EngCreatePalette(PAL_RGB, 0, nullptr, 0, 0, 0);
    XLATEOBJ* xlate = TzGdiCreateRgbXlate(palette);
    RECTL to = {0, 0, kBandWidth, kBandHeight};
    // Only 512 x 32 of the image is read, so both axes grow eightfold.
    RECTL from = {0, 0, kImageSide, kImageSide / 16};
    for (auto _ : state) {
        EngStretchBlt(band.so, image.so, nullptr, nullptr, xlate, nullptr, nullptr, &to, &from,
                      nullptr, COLORONCOLOR);
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * kBandWidth * kBandHeight);
    // The translation was made from the palette, so it goes first.
    TzGdiDeleteXlate(xlate);
    EngDeletePalette(palette);
}

void BM_StretchInto24BitBand(benchmark::State& state) {
    Stretch(state, BMF_24BPP, 24, false);
}
BENCHMARK(BM_StretchInto24BitBand);

void BM_StretchIntoPaletteBand(benchmark::State& state) {
    Stretch(state, BMF_8BPP, 8, true);
}
BENCHMARK(BM_StretchIntoPaletteBand);

void BM_FillPathIn24BitBand(benchmark::State& state) {
    Surface band(BMF_24BPP, 24, kBandWidth, kBandHeight);
    PATHOBJ* path = EngCreatePath();
    PATHOBJ_bMoveTo(path, POINTFIX{0, 0});
    // Coordinates are 28.4 fixed point, hence the 16: the corners lie at pixels (0, 0), (4096, 8)
    // and (2048, 256).
    POINTFIX rest[] = {{kBandWidth * 16, 8 * 16}, {kBandWidth * 8, kBandHeight * 16}};
    PATHOBJ_bPolyLineTo(path, rest, 2);
    PATHOBJ_bCloseFigure(path);
    BRUSHOBJ* brush = TzGdiCreateSolidBrush(0x336699);
    for (auto _ : state) {
        EngFillPath(band.so, path, nullptr, brush, nullptr, R2_COPYPEN, FP_ALTERNATEMODE);
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * kBandWidth * kBandHeight);
    TzGdiDeleteBrush(brush);
    EngDeletePath(path);
}
BENCHMARK(BM_FillPathIn24BitBand);

} // namespace
