// Any bytes as an enhanced metafile: the drawing plays to its end or stops with EmfError.
#include <cstddef>
#include <cstdint>

#include "tzemf/error.h"
#include "tzemf/reader.h"

namespace {

// Reads every point, rectangle and character the records hand on, so that a view past its
// bytes shows.
class Touch : public tzemf::Sink {
public:
    int64_t sum = 0;

    void OnHeader(const tzemf::Header&) override {}
    void OnValue(uint32_t, int32_t v) override { sum += v; }
    void OnPoint(uint32_t, tzemf::Point p) override { sum += p.x; }
    void OnScale(uint32_t, int32_t, int32_t, int32_t, int32_t) override {}
    void OnTransform(uint32_t, const tzemf::Xform&, uint32_t) override {}
    void OnClipRect(uint32_t, const tzemf::Rect&) override {}
    void OnPoly(uint32_t, const tzemf::Points& p) override { Points(p); }
    void OnPolyPoly(uint32_t, const tzemf::Figures& f) override {
        for (uint32_t i = 0; i < f.figures; ++i) {
            sum += f.CountOf(i);
        }
        Points(f.points);
    }
    void OnShape(tzemf::Shape, const tzemf::Rect&) override {}
    void OnRoundRect(const tzemf::Rect&, tzemf::Size) override {}
    void OnArc(tzemf::ArcKind, const tzemf::Rect&, tzemf::Point, tzemf::Point) override {}
    void OnAngleArc(tzemf::Point, uint32_t, float, float) override {}
    void OnPixel(tzemf::Point, tzemf::ColourRef) override {}
    void OnPath(uint32_t) override {}
    void OnPen(const tzemf::Pen&) override {}
    void OnBrush(const tzemf::Brush&) override {}
    void OnFont(const tzemf::Font&) override {}
    void OnPalette(const tzemf::Palette& p) override { Bytes(p.entries); }
    void OnRegion(const tzemf::RegionRecord& r) override {
        for (uint32_t i = 0; i < r.region.count; ++i) {
            sum += r.region[i].right;
        }
    }
    void OnTransfer(const tzemf::Transfer&) override {}
    void OnText(const tzemf::Text& t) override {
        Bytes(t.chars);
        Bytes(t.dx);
    }

private:
    void Points(const tzemf::Points& p) {
        for (uint32_t i = 0; i < p.count; ++i) {
            sum += p[i].y;
        }
    }
    void Bytes(std::span<const uint8_t> bytes) {
        for (uint8_t b : bytes) {
            sum += b;
        }
    }
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    Touch sink;
    try {
        tzemf::Reader reader({data, size});
        while (reader.Next(sink)) {
        }
    } catch (const tzemf::EmfError&) {
    }
    return 0;
}
