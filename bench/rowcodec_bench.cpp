// Row encoders on halftoned plane rows of an A0 page at 720 dpi, beside a plain copy.

#include "render/raster/rowcodec.h"

#include <benchmark/benchmark.h>

#include <cstring>
#include <random>
#include <vector>

namespace {

// Times two row encoders and memcpy on the same generated bit rows. The benchmark argument, 0 to
// 3, picks a data set in Rows and its name in Label. Rows builds its sets once, and each benchmark
// fetches them before its timed loop, so generation isn't measured. Throughput counts input bytes,
// not encoded ones.
constexpr size_t kRowBytes = 2984; // 841 mm at 720 dpi, 32-bit aligned
constexpr size_t kRows = 64;

// Dots set with the given probability, as a dither leaves a flat tone of that coverage.
std::vector<uint8_t> HalftonedRows(double coverage) {
    // The seed is fixed, so repeated runs of one build encode the same rows.
    std::mt19937 rng(5580);
    std::bernoulli_distribution dot(coverage);
    std::vector<uint8_t> rows(kRows * kRowBytes);
    for (uint8_t& byte : rows) {
        for (int bit = 0; bit < 8; ++bit) {
            // Eight shifts fill the byte; the first dot drawn ends in the top bit.
            byte = static_cast<uint8_t>((byte << 1) | (dot(rng) ? 1 : 0));
        }
    }
    return rows;
}

const std::vector<uint8_t>& Rows(int kind) {
    // The order must match the names in Label, and kind is used as an index unchecked.
    static const std::vector<uint8_t> sets[] = {HalftonedRows(0.02), HalftonedRows(0.90),
                                                HalftonedRows(0.5), HalftonedRows(0.0)};
    return sets[kind];
}

void Label(benchmark::State& state) {
    static const char* const names[] = {"sparse", "dense", "random", "blank"};
    state.SetLabel(names[state.range(0)]);
    // One iteration must cover all 64 rows of 2984 bytes, 190,976 in total, for this rate to hold.
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * kRows * kRowBytes));
}

void BM_Memcpy(benchmark::State& state) {
    const std::vector<uint8_t>& rows = Rows(static_cast<int>(state.range(0)));
    std::vector<uint8_t> out(kRowBytes);
    for (auto _ : state) {
        for (size_t r = 0; r < kRows; ++r) {
            std::memcpy(out.data(), rows.data() + r * kRowBytes, kRowBytes);
            benchmark::DoNotOptimize(out.data());
            benchmark::ClobberMemory();
        }
    }
    Label(state);
}

void BM_PackRow(benchmark::State& state) {
    const std::vector<uint8_t>& rows = Rows(static_cast<int>(state.range(0)));
    std::vector<uint8_t> out(tzraster::PackRowBound(kRowBytes));
    for (auto _ : state) {
        for (size_t r = 0; r < kRows; ++r) {
            benchmark::DoNotOptimize(
                tzraster::PackRow(out.data(), rows.data() + r * kRowBytes, kRowBytes));
            benchmark::ClobberMemory();
        }
    }
    Label(state);
}

void BM_DeltaRow(benchmark::State& state) {
    const std::vector<uint8_t>& rows = Rows(static_cast<int>(state.range(0)));
    std::vector<uint8_t> out(kRowBytes * 2);
    for (auto _ : state) {
        for (size_t r = 1; r <= kRows; ++r) {
            const uint8_t* seed = rows.data() + (r - 1) * kRowBytes;
            // At r = 64 the modulo wraps to row 0, with row 63 as its seed, so 64 rows are still
            // encoded, as Label counts.
            const uint8_t* current = rows.data() + (r % kRows) * kRowBytes;
            benchmark::DoNotOptimize(
                tzraster::DeltaRow(out.data(), out.size(), seed, current, kRowBytes, kRowBytes));
            benchmark::ClobberMemory();
        }
    }
    Label(state);
}

// DenseRange includes both ends, giving four runs per benchmark.
BENCHMARK(BM_Memcpy)->DenseRange(0, 3);
BENCHMARK(BM_PackRow)->DenseRange(0, 3);
BENCHMARK(BM_DeltaRow)->DenseRange(0, 3);

} // namespace
