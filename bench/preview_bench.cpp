// The job viewer's preview of a host-rasterised page: rows of black, cyan, magenta and yellow
// planes reduced by the colour of each dot's ink combination, A4 wide at 720 dpi.

#include "preview.h"

#include <benchmark/benchmark.h>

#include <random>
#include <string>

namespace {

constexpr int kDots = 5792; // 204 mm at 720 dpi, whole 32-bit words
constexpr int kRows = 1024;

// A page of raw rows whose planes each hold dots of the given coverage.
std::string InkPage(double coverage) {
    std::mt19937 rng(27);
    std::bernoulli_distribution dot(coverage);
    using namespace std::string_literals;
    std::string job = "\aKesto_PM;*PR4;*CM7;*SC2,,,,720,1;*CT5,P\0\0;*FF0;\x1b"s +
                      "E\x1b%0A\x1b&a1N\x1b*r" + std::to_string(kDots) + "S\x1b*r" +
                      std::to_string(kRows) + "T\x1b*r-4U\x1b*r1A\x1b*b0M";
    const std::string length = std::to_string(kDots / 8);
    for (int row = 0; row < kRows; ++row) {
        for (int plane = 0; plane < 4; ++plane) {
            job += "\x1b*b" + length + (plane < 3 ? "V" : "W");
            for (int byte = 0; byte < kDots / 8; ++byte) {
                unsigned bits = 0;
                for (int bit = 0; bit < 8; ++bit) {
                    bits = bits << 1 | (dot(rng) ? 1u : 0u);
                }
                job += static_cast<char>(bits);
            }
        }
    }
    return job + "\x1b*rC\x1b*rC\x1b%0BPG;";
}

void BM_PreviewInkPlanes(benchmark::State& state) {
    const std::string job = InkPage(static_cast<double>(state.range(0)) / 100);
    tzjobview::PreviewOptions options;
    options.dpi = 50;
    for (auto _ : state) {
        benchmark::DoNotOptimize(tzjobview::RenderPage(
            {reinterpret_cast<const uint8_t*>(job.data()), job.size()}, options));
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * job.size()));
    state.counters["dots/s"] = benchmark::Counter(
        static_cast<double>(state.iterations()) * kDots * kRows, benchmark::Counter::kIsRate);
}
BENCHMARK(BM_PreviewInkPlanes)->Arg(0)->Arg(40)->Unit(benchmark::kMillisecond);

} // namespace
