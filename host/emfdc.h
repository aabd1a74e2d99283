// The device context a drawing's records play into: GDI's object table, state and state
// stack, the mapping from logical units to the page's pixels, the path bracket and the clip;
// what is drawn goes to the surface through EmfCanvas.
#pragma once

#include "emfcanvas.h"
#include "emffonts.h"
#include "tzhost/emf.h"

#include <memory>
#include <optional>
#include <variant>

namespace tzhost::emf {

struct PenObject {
    bool null = false;
    tzemf::ColourRef colour = 0;
    double width = 0;   // logical units; 0 is one device pixel
    uint32_t style = 0; // PS_* line style
    uint32_t endCap = ENDCAP_ROUND;
    uint32_t join = JOIN_ROUND;
    std::vector<uint32_t> dashes;
};
struct BrushObject {
    bool null = false;
    Rgb colour;                 // a pattern's average colour
    std::optional<ULONG> hatch; // HS_* lines in `colour` over the background colour
    std::shared_ptr<const PatternBitmap> pattern = nullptr;
};
struct FontObject {
    int32_t height = 0;     // logical units; negative: em height, positive: cell height
    int32_t width = 0;      // logical units; 0 keeps the face's proportions
    int32_t escapement = 0; // tenths of a degree
    int32_t orientation = 0;
    int32_t weight = 0;
    bool italic = false;
    std::u16string face;
};
using Object = std::variant<std::monostate, PenObject, BrushObject, FontObject>;

Rgb FromRef(tzemf::ColourRef c);

// Logical units to page pixels: X = a x + c y + e, Y = b x + d y + f.
struct Affine {
    double a = 1, b = 0, c = 0, d = 1, e = 0, f = 0;

    DPoint operator()(tzemf::Point p) const { return (*this)(DPoint{double(p.x), double(p.y)}); }
    DPoint operator()(DPoint p) const { return {a * p.x + c * p.y + e, b * p.x + d * p.y + f}; }
};

struct DcState {
    PenObject pen;
    BrushObject brush;
    FontObject font;
    tzemf::ColourRef textColour = 0;
    tzemf::ColourRef backColour = 0xFFFFFF;
    int32_t backMode = 2; // OPAQUE
    uint32_t textAlign = 0;
    int32_t fillMode = 1; // ALTERNATE
    int32_t rop2 = 13;    // R2_COPYPEN
    float miterLimit = 10;
    int32_t mapMode = 1; // MM_TEXT
    tzemf::Point windowOrg, viewportOrg;
    tzemf::Size windowExt{1, 1}, viewportExt{1, 1};
    tzemf::Xform world;
    DPoint current; // logical units
    bool arcClockwise = false;
    Region clip;
};

class EmfDc : public tzemf::Sink {
public:
    EmfDc(const EmfPlacement& placement, EmfCanvas& canvas);

    void OnHeader(const tzemf::Header& header) override;
    void OnValue(uint32_t type, int32_t value) override;
    void OnPoint(uint32_t type, tzemf::Point point) override;
    void OnScale(uint32_t type, int32_t xNum, int32_t xDenom, int32_t yNum,
                 int32_t yDenom) override;
    void OnTransform(uint32_t type, const tzemf::Xform& xform, uint32_t mode) override;
    void OnClipRect(uint32_t type, const tzemf::Rect& rect) override;
    void OnPoly(uint32_t type, const tzemf::Points& points) override;
    void OnPolyPoly(uint32_t type, const tzemf::Figures& figures) override;
    void OnShape(tzemf::Shape shape, const tzemf::Rect& box) override;
    void OnRoundRect(const tzemf::Rect& box, tzemf::Size corner) override;
    void OnArc(tzemf::ArcKind kind, const tzemf::Rect& box, tzemf::Point start,
               tzemf::Point end) override;
    void OnAngleArc(tzemf::Point centre, uint32_t radius, float start, float sweep) override;
    void OnPixel(tzemf::Point at, tzemf::ColourRef colour) override;
    void OnPath(uint32_t type) override;
    void OnPen(const tzemf::Pen& pen) override;
    void OnBrush(const tzemf::Brush& brush) override;
    void OnFont(const tzemf::Font& font) override;
    void OnPalette(const tzemf::Palette& palette) override;
    void OnRegion(const tzemf::RegionRecord& region) override;
    void OnTransfer(const tzemf::Transfer& transfer) override;
    void OnText(const tzemf::Text& text) override;

private:
    void Select(uint32_t index);
    void Store(uint32_t index, Object object);
    void Restore(int32_t level);
    void UpdateMapping();
    // Reference-device pixels (regions, bounds) to page pixels.
    DPoint FromDevice(tzemf::Point p) const;
    double DeviceWidth(double logical) const;

    // A shape outside a path is filled and framed at once; inside one it joins the path.
    void Shape(Outline outline);
    void Lines(Outline outline);
    // Points continuing the figure at the current position (LINETO, POLYLINETO, ...).
    void Continue(std::vector<DPoint> points, DPoint end);
    void Fill(const Outline& outline);
    void Stroke(const Outline& outline);
    // The pen and brush of the state as the surface takes them, and the mixes they draw by.
    Pen PenOf(const PenObject& pen) const;
    Brush BrushOf(const BrushObject& brush) const;
    MIX Mix() const;
    void ClipToPath(uint32_t mode);
    void OffsetClip(tzemf::Point by);
    // The rectangle of page pixels a logical rectangle covers.
    RECTL PageRect(const tzemf::Rect& logical) const;
    // The state's font on the page: its heights scaled by `up`, its width by `along`, its
    // baseline along `direction` (a unit vector on the page).
    LOGFONTW PageFont(double up, double along, DPoint direction) const;

    EmfPlacement placement_;
    EmfCanvas& canvas_;
    tzemf::Header header_;
    double devicePerFrame_ = 1; // 0.01 mm per reference-device pixel, on each axis
    double devicePerFrameY_ = 1;
    std::vector<Object> objects_;
    DcState state_;
    std::vector<DcState> saved_;
    Affine toPage_;
    bool inPath_ = false;
    bool figureOpen_ = false; // the path's last figure goes on from the current position
    bool widened_ = false;
    Outline path_;
    tzemf::Bitmap pendingMask_; // a SRCPAINT mask waiting for its SRCAND image
    bool maskPending_ = false;
    tzemf::Point pendingAt_;
    tzemf::Size pendingSize_;
    tzemf::Bitmap picture_; // a transfer's bitmap with its transparency worked out
    FontCache fonts_;
};

} // namespace tzhost::emf
