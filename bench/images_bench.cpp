// Pictures of a vector page: a generated photo at 150 ppi filling A1, sent as direct colour
// with delta rows (the plotter scales it to 720 dpi), and the same pixels as an equal-size
// picture through the halftone engine, beside the host-raster road for those pixels (the band
// routine and the same engine). The engine picture reports its processor time as a multiple
// of the host-raster road's ("x_raster"); the direct picture its source bytes per second.
//
// TZ_BENCH_BRIEF set in the environment uses an A4-sized photo at a quarter of the pixels.
#include <windows.h>
#include <winspool.h>

#include "render/band/bandconvert.h"
#include "render/core/blocklist.h"
#include "render/core/devcaps.h"
#include "render/core/devdata.h"
#include "render/core/engineset.h"
#include "render/core/spoolbuffer.h"
#include "render/vector/images.h"
#include "tzplatform/spooler_control.h"
#include "tzwide.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <cstdint>
#include <ctime>
#include <vector>

namespace {

constexpr SHORT kPhotoResolution = 150;
constexpr SHORT kDeviceResolution = 720;
// A1 and, brief, A4 at 150 ppi.
constexpr SIZEL kA1 = {3508, 4967};
constexpr SIZEL kA4 = {620, 877};
constexpr LONG kBandRows = 256;

SIZEL PhotoSize() {
    return std::getenv("TZ_BENCH_BRIEF") != nullptr ? kA4 : kA1;
}

double CpuSeconds() {
    return static_cast<double>(std::clock()) / CLOCKS_PER_SEC;
}

// Smooth gradients with a photo's grain: every channel of every pixel carries a little noise,
// so that hardly a byte repeats the row above it.
std::vector<BYTE> Photo(SIZEL size) {
    std::vector<BYTE> pixels(static_cast<size_t>(size.cx) * 3 * size.cy);
    uint32_t noise = 1;
    for (LONG y = 0; y < size.cy; ++y) {
        BYTE* p = pixels.data() + static_cast<size_t>(y) * 3 * size.cx;
        for (LONG x = 0; x < size.cx; ++x, p += 3) {
            const int base[3] = {static_cast<int>(x * 239 / size.cx),
                                 static_cast<int>(y * 239 / size.cy),
                                 static_cast<int>((x + y) * 119 / (size.cx + size.cy))};
            for (int c = 0; c < 3; ++c) {
                noise = noise * 1664525u + 1013904223u;
                p[c] = static_cast<BYTE>(base[c] + (noise >> 28));
            }
        }
    }
    return pixels;
}

// A device instance on a printer whose jobs are thrown away, with an open job.
class Device {
public:
    Device(const tzspool::Text& name, DWORD outputMethod, SIZEL page, SHORT resolution)
        : name_(name) {
        tzspool::AddPrinter(name_, {TZW("TZ-455Pro"), TZW("gfx"), TZW("dat"), {}, {}});
        tzspool::SendJobsToFile(name_, TZW("/dev/null"));
        OpenPrinterW(name_.data(), &printer_, nullptr);
        WCHAR document[] = TZW("Photo");
        DOC_INFO_1W info = {document, nullptr, nullptr};
        StartDocPrinterW(printer_, 1, reinterpret_cast<LPBYTE>(&info));
        tzrender::RenderSetup setup = {};
        // Tenths of a millimetre at the GDI resolution.
        setup.printableX = static_cast<LONG>(page.cx * 254LL / resolution);
        setup.printableY = static_cast<LONG>(page.cy * 254LL / resolution);
        setup.paperX = setup.printableX;
        setup.paperY = setup.printableY;
        setup.outputMethod = outputMethod;
        setup.orientation = 1;
        setup.pageKind = 1;
        setup.scale = 100;
        setup.gdiResolution = resolution;
        setup.deviceResolution = resolution;
        setup.unitsPerTenthMm = 4;
        setup.colourMode = 0x101;
        setup.outputMode = 3;
        setup.copies = 1;
        tzrender::BlockList* blocks = tzrender::CreateBlockList();
        dev = static_cast<tzrender::DevData*>(
            tzrender::BlockAlloc(blocks, sizeof(tzrender::DevData)));
        std::memset(static_cast<void*>(dev), 0, sizeof *dev);
        dev->blocks = blocks;
        dev->writer.printer = printer_;
        tzrender::FillDevData(dev, setup);
        for (int table = 0; table < 4; ++table) {
            for (int i = 0; i < 256; ++i) {
                dev->lut[table][i] = static_cast<BYTE>(i);
            }
        }
        tzrender::SpoolAlloc(dev);
        dev->writer.jobFlags |= tzrender::kJobOpen;
        dev->writer.pen.vectorOutput = 1;
    }
    ~Device() {
        tzrender::FreeEngine(dev);
        tzrender::DestroyBlockList(dev->blocks);
        EndDocPrinter(printer_);
        ClosePrinter(printer_);
        tzspool::RemovePrinter(name_);
    }
    Device(const Device&) = delete;
    Device& operator=(const Device&) = delete;

    tzrender::DevData* dev = nullptr;

private:
    tzspool::Text name_;
    HANDLE printer_ = nullptr;
};

constexpr DWORD kVectorPage = 0x8100;
constexpr DWORD kRasterPage = 0x81;
constexpr tzvector::RasterOp kCopy = {{0, 0, 0}, tzvector::kPixelCopy};

// The host-raster road for the photo's pixels: band by band into the engine, one page.
double HostRasterSeconds(const std::vector<BYTE>& photo, SIZEL size) {
    Device device(TZW("host raster"), kRasterPage, size, kPhotoResolution);
    tzrender::DevData* dev = device.dev;
    tzrender::SetUpEngine(dev, SIZEL{size.cx, kBandRows});
    tzrender::RasterSurface& r = dev->raster;
    tzband::BandJob job = {};
    job.pageKind = 1;
    job.pageWidth = size.cx;
    job.pageHeight = size.cy;
    job.surfaceFormat = 1;
    for (int p = 0; p < 3; ++p) {
        job.planes[p] = r.planes[p];
    }
    job.planeRows = r.planeRows;
    job.planeStride = r.planeStride;
    job.engine = &r.engine;
    const double start = CpuSeconds();
    for (LONG top = 0; top < size.cy; top += kBandRows) {
        const LONG rows = std::min(kBandRows, size.cy - top);
        const tzband::BandBitmap band = {
            const_cast<BYTE*>(photo.data()) + static_cast<size_t>(top) * 3 * size.cx,
            static_cast<int32_t>(3 * size.cx), BMF_24BPP, size.cx, rows};
        tzband::BandToEngineRGB(job, band, {0, top, size.cx, top + rows});
    }
    return CpuSeconds() - start;
}

const std::vector<BYTE>& SharedPhoto() {
    static const std::vector<BYTE> photo = Photo(PhotoSize());
    return photo;
}

void BM_DirectPictureScaledToA1(benchmark::State& state) {
    const SIZEL size = PhotoSize();
    const std::vector<BYTE>& photo = SharedPhoto();
    // The plotter scales to A1 at 720 dpi; the page is that size in device pixels.
    const LONG scale = kDeviceResolution / kPhotoResolution;
    const SIZEL page = {size.cx * scale, size.cy * scale};
    Device device(TZW("direct picture"), kVectorPage, page, kDeviceResolution);
    const tzvector::ImageSource source = {photo.data(), 3 * size.cx, BMF_24BPP, size.cx, size.cy};
    const tzvector::ImageRects rects = {{0, 0, page.cx, page.cy}, {0, 0, size.cx, size.cy}};
    for (auto _ : state) {
        benchmark::DoNotOptimize(tzvector::ImageDirect(device.dev, source, nullptr, rects, kCopy));
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) *
                            static_cast<int64_t>(photo.size()));
}
BENCHMARK(BM_DirectPictureScaledToA1)->Unit(benchmark::kMillisecond);

void BM_EnginePictureEqualSize(benchmark::State& state) {
    const SIZEL size = PhotoSize();
    const std::vector<BYTE>& photo = SharedPhoto();
    Device device(TZW("engine picture"), kVectorPage, size, kPhotoResolution);
    const tzvector::ImageSource source = {photo.data(), 3 * size.cx, BMF_24BPP, size.cx, size.cy};
    const tzvector::ImageRects rects = {{0, 0, size.cx, size.cy}, {0, 0, size.cx, size.cy}};
    double picture = 0, raster = 0;
    for (auto _ : state) {
        const double start = CpuSeconds();
        benchmark::DoNotOptimize(
            tzvector::ImageViaEngine(device.dev, source, nullptr, rects, kCopy));
        picture += CpuSeconds() - start;
        state.PauseTiming();
        raster += HostRasterSeconds(photo, size);
        state.ResumeTiming();
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) *
                            static_cast<int64_t>(photo.size()));
    state.counters["x_raster"] = raster > 0 ? picture / raster : 0;
}
BENCHMARK(BM_EnginePictureEqualSize)->Unit(benchmark::kMillisecond);

} // namespace
