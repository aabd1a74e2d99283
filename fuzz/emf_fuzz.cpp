// Any bytes as an enhanced metafile, read through and then played by the device context model
// onto a band of an A0 page at 720 dpi drawn by the engine: the drawing plays to its end, a
// drawing call fails, or it stops with EmfError.
#include <windows.h>
#include <winddi.h>

#include <cstddef>
#include <cstdint>
#include <string>

#include "tzemf/error.h"
#include "tzhost/emf.h"

namespace {

// The drawing at its real size.
constexpr double kPixelsPerFrame = 720.0 / 2540;
constexpr SIZEL kBand = {256, 64};

// An engine bitmap the size of one band, made once.
struct Band {
    Band() {
        bitmap = reinterpret_cast<HSURF>(
            EngCreateBitmap(kBand, kBand.cx * 3, BMF_24BPP, BMF_TOPDOWN, nullptr));
        surface = EngLockSurface(bitmap);
        palette = EngCreatePalette(PAL_RGB, 0, nullptr, 0, 0, 0);
    }
    HSURF bitmap = nullptr;
    SURFOBJ* surface = nullptr;
    HPALETTE palette = nullptr;
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    static const Band band;
    try {
        tzhost::ReadEmf({data, size}, {});
        tzhost::GdiSurface surface(band.surface, {}, band.palette);
        tzhost::EmfPlacement placement;
        placement.scaleX = placement.scaleY = kPixelsPerFrame;
        placement.styleUnit = 720.0 / 25;
        std::string error;
        tzhost::PlayEmf({data, size}, placement, surface, &error);
    } catch (const tzemf::EmfError&) {
    }
    return 0;
}
