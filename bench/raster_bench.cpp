// The whole host-raster road: a generated photo at half the device resolution printed on Arch D
// by the built render and data modules through the host's band loop, in every colour mode and
// dither at 720 dpi and 1440x720 dpi, beside the floor of that work: a plain kernel of table
// lookups, thresholds and packing over the same device pixels, in the same run. Each print
// reports its processor time as a multiple of the kernel's ("x_kernel").
//
// TZ_BENCH_BRIEF set in the environment prints A4 instead, for a smoke run.
#include <windows.h>
#include <winspool.h>

#include "tzdevmode.h"
#include "tzhost/chart.h"
#include "tzhost/host.h"
#include "tzhost/jobdevmode.h"
#include "tzplatform/spooler_control.h"
#include "tzwide.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <ctime>
#include <algorithm>
#include <map>
#include <random>
#include <string>
#include <vector>

namespace {

constexpr SHORT kArchD = 321;
constexpr SHORT kA4 = 261;
constexpr LONG kQuality720 = 4;
constexpr LONG kQuality1440x720 = 5;
// Device dots across per page pixel of each quality mode: 1440x720 dpi draws at 720 dpi.
int DotsPerPixelAcross(LONG quality) {
    return quality == kQuality1440x720 ? 2 : 1;
}
constexpr int kDeviceToPhoto = 2; // device pixels per photo pixel at 720 dpi
constexpr int kThresholdSide = 16;

tzhost::WString Wide(const std::string& text) {
    return tzhost::WString(text.begin(), text.end());
}

// Processor time, so that other work on the machine does not change the ratios.
double CpuSeconds() {
    return static_cast<double>(std::clock()) / CLOCKS_PER_SEC;
}

SHORT Paper() {
    return std::getenv("TZ_BENCH_BRIEF") != nullptr ? kA4 : kArchD;
}

// The printer of the built modules, its jobs thrown away.
struct Printer {
    Printer() {
        tzspool::AddPrinter(name, {TZW("TZ-455Pro"), Wide(TZ455GFX), Wide(TZ455DAT), {}, {}});
        tzspool::SendJobsToFile(name, TZW("/dev/null"));
        OpenPrinterW(name.data(), &handle, nullptr);
    }
    ~Printer() {
        ClosePrinter(handle);
        tzspool::RemovePrinter(name);
    }
    tzhost::WString name = TZW("bench");
    HANDLE handle = nullptr;
};

struct Setup {
    const char* name;
    bool grayscale;
    bool monochrome;
    DWORD dither;
};

tzhost::JobOptions Options(LONG quality, const Setup& setup) {
    tzhost::JobOptions job;
    job.paperCode = Paper();
    job.source = tzhost::Source::Roll;
    job.quality = quality;
    job.grayscale = setup.grayscale;
    job.monochrome = setup.monochrome;
    job.dither = setup.dither;
    job.hostRasterises = true;
    return job;
}

// Smooth gradients with fine noise and flat areas, like a scanned photograph.
tzhost::Image Photo(SIZEL size) {
    tzhost::Image photo;
    photo.width = size.cx;
    photo.height = size.cy;
    photo.rgb.resize(static_cast<size_t>(photo.width) * photo.height * 3);
    uint32_t noise = 1;
    BYTE* p = photo.rgb.data();
    for (LONG y = 0; y < photo.height; ++y) {
        const int down = static_cast<int>(int64_t{y} * 255 / photo.height);
        for (LONG x = 0; x < photo.width; ++x, p += 3) {
            const bool flat = (x / 512 + y / 768) % 5 == 0;
            const int across = static_cast<int>(int64_t{x} * 255 / photo.width);
            for (int c = 0; c < 3; ++c) {
                noise = noise * 1103515245u + 12345u;
                const int base = (across + down * c / 2 + c * 85) % 256;
                const int grain = static_cast<int>(noise >> 28) - 8;
                p[c] = flat ? 255 : static_cast<BYTE>(std::clamp(base + grain, 0, 255));
            }
        }
    }
    return photo;
}

// The photo at half the device pixels of the page at 720 dpi.
SIZEL PhotoSize(SIZEL page720) {
    return {page720.cx / kDeviceToPhoto, page720.cy / kDeviceToPhoto};
}

// The page of the photo scaled to fit, made again only for a page of another size.
const tzhost::Scene& PhotoPage(SIZEL photo, SIZEL page) {
    static tzhost::Scene scene;
    static SIZEL made = {};
    if (made.cx != page.cx || made.cy != page.cy) {
        scene = {};
        scene = tzhost::ImagePage(Photo(photo), page);
        made = page;
    }
    return scene;
}

// Seconds of the floor kernel per quality mode, measured first.
std::map<LONG, double>& KernelSeconds() {
    static std::map<LONG, double> seconds;
    return seconds;
}

SIZEL PageAt(const Printer& printer, const tzhost::RenderDriver& driver, LONG quality) {
    const auto job = tzhost::BuildJobDevmode(printer.handle, driver.Module(),
                                             Options(quality, {"colour", false, false, 0}));
    const tzhost::PrinterDc dc(driver, printer.handle, &job->dm, printer.name);
    return {static_cast<LONG>(dc.GdiInfo().ulHorzRes), static_cast<LONG>(dc.GdiInfo().ulVertRes)};
}

// Every device pixel of the page: its photo pixel's three bytes looked up as four amounts,
// each compared with its threshold, the dots packed into four planes of bits.
void BM_LookupThresholdPack(benchmark::State& state) {
    const LONG quality = state.range(0);
    const Printer printer;
    const tzhost::RenderDriver driver(Wide(TZ455GFX));
    const SIZEL pagePixels = PageAt(printer, driver, quality);
    const SIZEL page = {pagePixels.cx * DotsPerPixelAcross(quality), pagePixels.cy};
    const tzhost::Image photo = Photo(PhotoSize(PageAt(printer, driver, kQuality720)));
    const LONG across = page.cx / photo.width; // device dots per photo pixel across
    std::vector<uint16_t> lookup(256 * 4);
    for (int i = 0; i < 256 * 4; ++i) {
        lookup[i] = static_cast<uint16_t>((255 - i / 4) * 16 * (i % 4 + 1) / 4);
    }
    uint16_t thresholds[kThresholdSide][kThresholdSide];
    std::mt19937 rng(2);
    for (auto& row : thresholds) {
        for (uint16_t& t : row) {
            t = static_cast<uint16_t>(rng() % 4080);
        }
    }
    const size_t planeBytes = static_cast<size_t>(page.cx + 7) / 8;
    std::vector<BYTE> planes(4 * planeBytes);
    for (auto _ : state) {
        const double start = CpuSeconds();
        for (LONG y = 0; y < page.cy; ++y) {
            const BYTE* source =
                &photo.rgb[static_cast<size_t>(std::min(y / kDeviceToPhoto, photo.height - 1)) *
                           photo.width * 3];
            const uint16_t* threshold = thresholds[y % kThresholdSide];
            std::fill(planes.begin(), planes.end(), 0);
            for (LONG x = 0; x < page.cx; ++x) {
                const BYTE* pixel = source + std::min(x / across, photo.width - 1) * 3;
                const uint16_t t = threshold[x % kThresholdSide];
                const BYTE bit = static_cast<BYTE>(0x80 >> (x % 8));
                for (int plane = 0; plane < 4; ++plane) {
                    const uint16_t amount = lookup[pixel[plane % 3] * 4 + plane];
                    planes[plane * planeBytes + x / 8] |= amount > t ? bit : 0;
                }
            }
            benchmark::DoNotOptimize(planes.data());
        }
        benchmark::ClobberMemory();
        KernelSeconds()[quality] = CpuSeconds() - start;
    }
    state.SetItemsProcessed(state.iterations() * page.cx * page.cy);
}
BENCHMARK(BM_LookupThresholdPack)
    ->Arg(kQuality720)
    ->Arg(kQuality1440x720)
    ->Iterations(1)
    ->Unit(benchmark::kSecond);

void PrintPhoto(benchmark::State& state, const Setup& setup) {
    const LONG quality = state.range(0);
    const Printer printer;
    const tzhost::RenderDriver driver(Wide(TZ455GFX));
    const SIZEL photo = PhotoSize(PageAt(printer, driver, kQuality720));
    const SIZEL page = PageAt(printer, driver, quality);
    const tzhost::Scene& scene = PhotoPage(photo, page);
    const auto job =
        tzhost::BuildJobDevmode(printer.handle, driver.Module(), Options(quality, setup));
    for (auto _ : state) {
        const double start = CpuSeconds();
        tzhost::PrinterDc dc(driver, printer.handle, &job->dm, printer.name);
        if (tzhost::PrintPages(dc, nullptr, 1, scene, nullptr) != 1) {
            state.SkipWithError("the page was not printed");
            break;
        }
        state.counters["x_kernel"] = (CpuSeconds() - start) / KernelSeconds()[quality];
    }
    state.SetItemsProcessed(state.iterations() * page.cx * DotsPerPixelAcross(quality) * page.cy);
}

constexpr Setup kSetups[] = {
    {"colour/pattern", false, false, kTzPatternDither},
    {"colour/random", false, false, kTzRandomDither},
    {"colour/photo", false, false, kTzDiffusionPhoto},
    {"colour/lines", false, false, kTzDiffusionLines},
    {"gray/pattern", true, false, kTzPatternDither},
    {"gray/random", true, false, kTzRandomDither},
    {"gray/photo", true, false, kTzDiffusionPhoto},
    {"gray/lines", true, false, kTzDiffusionLines},
    {"mono/pattern", false, true, kTzPatternDither},
    {"mono/random", false, true, kTzRandomDither},
    {"mono/photo", false, true, kTzDiffusionPhoto},
    {"mono/lines", false, true, kTzDiffusionLines},
};

// The prints of one quality mode after another, so that each photo is made once.
const bool kRegistered = [] {
    for (LONG quality : {kQuality720, kQuality1440x720}) {
        for (const Setup& setup : kSetups) {
            benchmark::RegisterBenchmark(
                (std::string("BM_Print/") + setup.name).c_str(),
                [setup](benchmark::State& state) { PrintPhoto(state, setup); })
                ->Arg(quality)
                ->Iterations(1)
                ->Unit(benchmark::kSecond);
        }
    }
    return true;
}();

} // namespace
