// A drawing played into the scene of its page.
#include "tzhost/emf.h"

#include "emfdc.h"

namespace tzhost {
namespace {

// Progress is told every this many records.
constexpr uint32_t kProgressRecords = 4096;

} // namespace

// The header's frame is used when it has an area; otherwise the size comes from the pixel bounds
// by the device's scale: 1000 pixels on a device 1280 pixels and 320 mm wide give 25000. A device
// size of zero or less gives 0.
SIZEL EmfFrameSize(const tzemf::Header& h) {
    const LONG width = h.frame.right - h.frame.left;
    const LONG height = h.frame.bottom - h.frame.top;
    if (width > 0 && height > 0) {
        return {width, height};
    }
    auto frame = [](int32_t pixels, int32_t millimetres, int32_t device) {
        return device > 0 ? static_cast<LONG>(int64_t{pixels} * millimetres * 100 / device) : 0;
    };
    return {frame(h.bounds.right - h.bounds.left, h.millimetres.cx, h.device.cx),
            frame(h.bounds.bottom - h.bounds.top, h.millimetres.cy, h.device.cy)};
}

Scene EmfScene(std::span<const uint8_t> file, const EmfPlacement& placement,
               const EmfProgress& progress, EmfReport* report) {
    Scene scene;
    // The reader feeds dc, dc draws on canvas, and canvas fills the scene.
    emf::EmfCanvas canvas(scene);
    emf::EmfDc dc(placement, canvas);
    tzemf::Reader reader(file);
    while (reader.Next(dc)) {
        if (progress && reader.records() % kProgressRecords == 0) {
            progress(reader.records(), reader.header().records);
        }
    }
    if (progress) {
        // The loop reports at multiples of kProgressRecords, so this last call gives the final
        // count.
        progress(reader.records(), reader.header().records);
    }
    if (report != nullptr) {
        report->records = reader.records();
        report->skipped = reader.skipped();
    }
    return scene;
}

} // namespace tzhost
