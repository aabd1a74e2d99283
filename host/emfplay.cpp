// A drawing read through, and played onto a surface.
#include "tzhost/emf.h"

#include "emfdc.h"
#include "tzemf/error.h"

namespace tzhost {
namespace {

// Progress is told every this many records.
constexpr uint32_t kProgressRecords = 4096;

// Takes the records and draws nothing.
class Discard : public tzemf::Sink {
public:
    void OnHeader(const tzemf::Header&) override {}
    void OnValue(uint32_t, int32_t) override {}
    void OnPoint(uint32_t, tzemf::Point) override {}
    void OnScale(uint32_t, int32_t, int32_t, int32_t, int32_t) override {}
    void OnTransform(uint32_t, const tzemf::Xform&, uint32_t) override {}
    void OnClipRect(uint32_t, const tzemf::Rect&) override {}
    void OnPoly(uint32_t, const tzemf::Points&) override {}
    void OnPolyPoly(uint32_t, const tzemf::Figures&) override {}
    void OnShape(tzemf::Shape, const tzemf::Rect&) override {}
    void OnRoundRect(const tzemf::Rect&, tzemf::Size) override {}
    void OnArc(tzemf::ArcKind, const tzemf::Rect&, tzemf::Point, tzemf::Point) override {}
    void OnAngleArc(tzemf::Point, uint32_t, float, float) override {}
    void OnPixel(tzemf::Point, tzemf::ColourRef) override {}
    void OnPath(uint32_t) override {}
    void OnPen(const tzemf::Pen&) override {}
    void OnBrush(const tzemf::Brush&) override {}
    void OnFont(const tzemf::Font&) override {}
    void OnPalette(const tzemf::Palette&) override {}
    void OnRegion(const tzemf::RegionRecord&) override {}
    void OnTransfer(const tzemf::Transfer&) override {}
    void OnText(const tzemf::Text&) override {}
};

} // namespace

// The frame in 0.01 mm, taken from the header when both its sides are positive. Otherwise both
// sides are worked out from the bounds, even if only one was unusable.
SIZEL EmfFrameSize(const tzemf::Header& h) {
    const LONG width = h.frame.right - h.frame.left;
    const LONG height = h.frame.bottom - h.frame.top;
    if (width > 0 && height > 0) {
        return {width, height};
    }
    auto frame = [](int32_t pixels, int32_t millimetres, int32_t device) {
        // Bounds of 960 pixels on a device 1920 pixels and 320 mm wide give 960 * 320 * 100 / 1920
        // = 16000, or 160 mm. The product is 64-bit because it can pass 32 bits, and a device size
        // of zero or less gives 0.
        return device > 0 ? static_cast<LONG>(int64_t{pixels} * millimetres * 100 / device) : 0;
    };
    return {frame(h.bounds.right - h.bounds.left, h.millimetres.cx, h.device.cx),
            frame(h.bounds.bottom - h.bounds.top, h.millimetres.cy, h.device.cy)};
}

EmfReport ReadEmf(std::span<const uint8_t> file, const EmfProgress& progress) {
    Discard sink;
    tzemf::Reader reader(file);
    while (reader.Next(sink)) {
        if (progress && reader.records() % kProgressRecords == 0) {
            progress(reader.records(), reader.header().records);
        }
    }
    // Told once more at the end, so a drawing with fewer records than the interval is reported
    // too.
    if (progress) {
        progress(reader.records(), reader.header().records);
    }
    return {reader.records(), reader.skipped()};
}

bool PlayEmf(std::span<const uint8_t> file, const EmfPlacement& placement, GdiSurface& surface,
             std::string* error) {
    if (!surface.Ready(error)) {
        return false;
    }
    // The device context keeps a reference to the canvas, so the canvas is declared first and
    // outlives it.
    emf::EmfCanvas canvas(surface);
    emf::EmfDc dc(placement, canvas);
    tzemf::Reader reader(file);
    for (;;) {
        // Read before Next moves on, so that a failure can name the offset and type of the record
        // that caused it.
        const std::size_t at = reader.offset();
        if (!reader.Next(dc)) {
            return true;
        }
        // Drawing calls return nothing to the reader, so the canvas is asked after each record and
        // playing stops at the first that failed. What was drawn before it stays on the surface.
        if (canvas.Failed()) {
            *error = tzemf::EmfError(reader.records(), tzemf::Le32(file.data() + at), at,
                                     canvas.Failure())
                         .what();
            return false;
        }
    }
}

} // namespace tzhost
