// RenderBand on a photo-like band at 720 dpi, per method and input, beside a streaming pass
// over the same input and output bytes (the memory-bound floor).

#include "render/engine/context.h"

#include <benchmark/benchmark.h>

#include <cstring>
#include <random>
#include <vector>

namespace {

using tzengine::HalftoneContext;
using tzengine::TransferTables;

constexpr int kDots = 4096;   // destination dots per row
constexpr int kBandRows = 64; // destination rows per band
// So tall a page that the bands don't reach its end in practice: at 64 rows a band it takes
// 16,777,216 of them.
constexpr int kPageRows = 1 << 30;
constexpr int kFirstSection = 296; // recipe curve sections
constexpr int kSectionBytes = 240;
constexpr int kMixtureByte = 80;

// Tables with the shape of the shipped ones: falling input tables, rising ink curves, black
// generation and removal from half density, mixture and neutral tables below the single-ink
// curves.
const TransferTables& Tables(bool gray) {
    static TransferTables colour{}, black{};
    TransferTables& t = gray ? black : colour;
    // Static tables start zeroed, so a densityMax of 0 means not built yet. Each of the two sets
    // is filled on its first request, and later calls return the same object.
    if (t.densityMax == 0) {
        t.densityMax = 255;
        for (int i = 0; i < 256; ++i) {
            // Colour input is inverted, so byte 255 gives density 0 and byte 0 gives 255; gray
            // input passes through unchanged.
            const auto d = static_cast<uint16_t>(gray ? i : 255 - i);
            t.inputRed[i] = t.inputGreen[i] = t.inputBlue[i] = d;
        }
        for (int d = 0; d < 256; ++d) {
            // Density 255 gives 255 * 16 = 4080. The tables below scale from this value: 7/8 of it
            // makes 3570 and 3/4 makes 3060.
            const auto ink = static_cast<uint16_t>(d * 16);
            for (uint16_t* table : {t.inkK, t.inkC, t.inkM, t.inkY}) {
                table[d] = ink;
            }
            for (uint16_t* table : {t.cyanInGreen, t.cyanInBlue, t.magentaInBlue, t.magentaInRed,
                                    t.yellowInRed, t.yellowInGreen}) {
                table[d] = static_cast<uint16_t>(ink * 7 / 8);
            }
            for (uint16_t* table : {t.cyanNeutral, t.magentaNeutral, t.yellowNeutral}) {
                table[d] = static_cast<uint16_t>(ink * 3 / 4);
            }
            // Stays 0 up to and including density 128, then climbs by 32 a step to 127 * 32 = 4064
            // at density 255, where the removal tables hold half, 2032.
            const auto above = static_cast<uint16_t>(d > 128 ? (d - 128) * 32 : 0);
            t.blackGeneration[d] = above;
            t.cyanRemoval[d] = t.magentaRemoval[d] = t.yellowRemoval[d] =
                static_cast<uint16_t>(above / 2);
        }
        for (auto& levels : t.dotLevels) {
            levels[0] = tzengine::kInkFull;
        }
    }
    return t;
}

// The same tables with the shipped large, medium and small dots on every plane.
const TransferTables& VariableTables(bool gray) {
    static TransferTables colour{}, black{};
    TransferTables& t = gray ? black : colour;
    if (t.densityMax == 0) {
        // The copy brings densityMax = 255 with it, which also marks this set as built. Only the
        // dot levels differ afterwards, falling in equal steps of 1360.
        t = Tables(gray);
        for (auto& levels : t.dotLevels) {
            levels[0] = 4080;
            levels[1] = 2720;
            levels[2] = 1360;
        }
    }
    return t;
}

// Read by CopyTables, which takes nothing from its first argument. The Setup constructor sets it
// last, so the most recently built Setup decides which tables are handed out.
const TransferTables* g_tables;
int CopyTables(const uint8_t*, TransferTables* t) {
    *t = *g_tables;
    return 0;
}
// Swallows the engine's output and reports success. DoNotOptimize keeps the pointer in use, so
// producing the bytes still counts as needed work.
int Discard(HalftoneContext*, uint32_t, const uint8_t* bytes, void*) {
    benchmark::DoNotOptimize(bytes);
    return 0;
}
int NeverFailed(const HalftoneContext*) {
    return 0;
}

// Smooth gradients with fine noise, like a scanned photograph.
std::vector<uint8_t> PhotoPlane(int width, int rows, int channel) {
    // A fixed seed per channel gives the same picture on each run, with different noise in each
    // plane.
    std::mt19937 rng(static_cast<unsigned>(channel + 1));
    std::vector<uint8_t> plane(static_cast<size_t>(width) * rows);
    for (int y = 0; y < rows; ++y) {
        for (int x = 0; x < width; ++x) {
            // The gradient wraps at 256 before the noise of -8 to 8 is added, and the clamp then
            // keeps the sum in a byte. With width 4096, x = 2048, y = 10 and channel 1 the base is
            // 127 + 20 + 85 = 232.
            const int base = (x * 255 / width + y * 2 + channel * 85) % 256;
            plane[static_cast<size_t>(y) * width + x] =
                static_cast<uint8_t>(std::clamp(base + static_cast<int>(rng() % 17) - 8, 0, 255));
        }
    }
    return plane;
}

// A 128 x 128 matrix in which the values 0 to 253 occur 64 times each and 254 occurs 128 times,
// because 255 is lowered to 254. The fixed shuffle seed repeats the same order within a build.
const std::vector<uint8_t> kStochastic = [] {
    std::vector<uint8_t> a(128 * 128);
    for (size_t i = 0; i < a.size(); ++i) {
        a[i] = static_cast<uint8_t>(std::min<size_t>(i % 256, 254));
    }
    std::shuffle(a.begin(), a.end(), std::mt19937(128));
    return a;
}();

// Owns the buffers that c points into with raw pointers. The vectors must not be resized once the
// constructor has run, and a copied Setup would still point at the buffers of the one it came
// from.
struct Setup {
    std::vector<uint8_t> recipe = std::vector<uint8_t>(2216, 0);
    std::vector<std::vector<uint8_t>> planes;
    std::vector<uint8_t> work, out = std::vector<uint8_t>(1 << 20);
    HalftoneContext c{};
    int sourceWidth, sourceRows;

    // Separation kind 5 takes the recipe's curve section with mixture tables.
    Setup(int method, bool colour, int scale, int separationKind = 4, int dotDepth = 1) {
        recipe[257] = 7;
        if (separationKind == 5) {
            for (int section : {2, 3}) { // ink-curve set 2, both method classes
                // Touches bytes 296 + 2 * 240 + 80 = 856 and 1096, both inside the 2216-byte
                // recipe.
                recipe[kFirstSection + section * kSectionBytes + kMixtureByte] = 1;
            }
        }
        recipe[267] = colour ? 2 : 1;
        recipe[269] = static_cast<uint8_t>(method);
        // 720 is stored twice as two bytes, high byte first: 2 and 208, as 2 * 256 + 208 = 720.
        recipe[282] = recipe[284] = 720 >> 8;
        recipe[283] = recipe[285] = 720 & 0xFF;
        recipe[287] = dotDepth == 2 ? 7 : 3;
        // The source shrinks as the scale grows, so a band always covers 4096 x 64 dots: scale 200
        // needs 2048 x 32 source pixels.
        sourceWidth = kDots * 100 / scale;
        sourceRows = kBandRows * 100 / scale;
        for (int ch = 0; ch < (colour ? 3 : 1); ++ch) {
            planes.push_back(PhotoPlane(sourceWidth, sourceRows, ch));
        }
        c.Output = Discard;
        c.OwnerFailed = NeverFailed;
        c.BuildTables = CopyTables;
        c.ScaleX = c.ScaleY = static_cast<int16_t>(scale);
        c.RecipeRef = recipe.data();
        c.Matrix = kStochastic.data();
        c.MatrixSize = 128;
        c.PageRect = c.PrintRect = {0, 0, kPageRows, kDots};
        c.InputFormat = colour ? tzengine::kInputColour : tzengine::kInputGray;
        c.SegmentCount = 1;
        c.RowStride = sourceWidth;
        c.PageEndMode = tzengine::kPageEndNever;
        c.PageEndKind = 2;
        c.RedPlane = c.GrayPlane = planes[0].data();
        if (colour) {
            c.GreenPlane = planes[1].data();
            c.BluePlane = planes[2].data();
        }
        // The size is computed from the context, so the fields above are filled in first. WorkArea
        // is taken after the resize, which may move the storage.
        work.resize(static_cast<size_t>(tzengine::HalftoneWorkSize(&c)));
        c.WorkArea = work.data();
        c.OutBuffer = out.data();
        c.OutCapacity = static_cast<uint32_t>(out.size());
        g_tables = dotDepth == 2 ? &VariableTables(!colour) : &Tables(!colour);
    }

    // The next band of the endless page, always from the same source rows.
    int Band() {
        // Converts finished destination rows to source rows: at scale 200, 128 rows done give a
        // segment of source rows 64 to 96. The plane pointers stay put while the segment moves
        // down.
        const int first = c.RowsDone * 100 / c.ScaleY;
        c.Segment = {first, 0, first + sourceRows, sourceWidth};
        return tzengine::RenderBand(&c);
    }
};

void BM_RenderBand(benchmark::State& state) {
    const int method = static_cast<int>(state.range(0));
    const bool colour = state.range(1) != 0;
    const int scale = static_cast<int>(state.range(2));
    Setup s(method, colour, scale, static_cast<int>(state.range(3)),
            static_cast<int>(state.range(4)));
    // One band runs before the timed loop, so work done only on the first call stays out of the
    // measurement.
    if (s.Band() != 0) {
        state.SkipWithError("band failed");
        return;
    }
    for (auto _ : state) {
        if (s.Band() != 0) {
            state.SkipWithError("band failed");
            break;
        }
    }
    // Counts 4096 * 64 = 262,144 dots per iteration whatever the number of ink planes, which keeps
    // colour and gray rates comparable.
    state.counters["dots_per_second"] = benchmark::Counter(
        static_cast<double>(state.iterations()) * kDots * kBandRows, benchmark::Counter::kIsRate);
}

// Reads every input byte of the band and writes every packed output byte, nothing more.
void BM_StreamingFloor(benchmark::State& state) {
    // Argument 0 is not read here; it keeps colour and scale at the same positions as in
    // BM_RenderBand.
    const bool colour = state.range(1) != 0;
    const int scale = static_cast<int>(state.range(2));
    Setup s(1, colour, scale);
    const size_t rowBytes = kDots / 8;
    std::vector<uint8_t> output(rowBytes * (colour ? 4 : 1));
    for (auto _ : state) {
        for (int row = 0; row < kBandRows; ++row) {
            const size_t line = static_cast<size_t>(row * 100 / scale) * s.sourceWidth;
            uint32_t sum = 0;
            for (const auto& plane : s.planes) {
                for (int x = 0; x < s.sourceWidth; ++x) {
                    sum += plane[line + static_cast<size_t>(x)];
                }
            }
            // The fill value depends on the sum, so the input reads cannot be optimised away.
            std::memset(output.data(), static_cast<int>(sum & 0xFF), output.size());
            benchmark::DoNotOptimize(output.data());
            benchmark::ClobberMemory();
        }
    }
    state.counters["dots_per_second"] = benchmark::Counter(
        static_cast<double>(state.iterations()) * kDots * kBandRows, benchmark::Counter::kIsRate);
}

} // namespace

// Colour with the simple and the full separation, gray with its one lookup; variable dots
// (dot depth 2) in colour at 1:1.
void RenderBandArgs(benchmark::internal::Benchmark* b) {
    for (int method : {1, 3, 10}) {
        for (int colour : {1, 0}) {
            for (int scale : {100, 200}) {
                for (int separation : {4, 5}) {
                    // Gray runs with separation 4 only. Each method gets four colour runs, two
                    // gray ones and the variable-dot run below, 21 in total.
                    if (colour != 0 || separation == 4) {
                        b->Args({method, colour, scale, separation, 1});
                    }
                }
            }
        }
        b->Args({method, 1, 100, 4, 2});
    }
}

BENCHMARK(BM_RenderBand)
    ->ArgNames({"method", "colour", "scale", "separation", "depth"})
    ->Apply(RenderBandArgs)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_StreamingFloor)
    ->ArgNames({"method", "colour", "scale"})
    ->ArgsProduct({{0}, {1, 0}, {100, 200}})
    ->Unit(benchmark::kMillisecond);
