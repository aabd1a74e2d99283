// The device context's drawing: figures of the poly and shape records, the path bracket,
// clipping and regions, in page pixels.
#include "emfcurves.h"
#include "emfdc.h"
#include "emfregion.h"

#include <algorithm>
#include <cmath>

namespace tzhost::emf {
namespace {

constexpr double kDegree = kFullTurn / 360;
// The background half of a mix that leaves the page as it is, for gaps in hatches and dashes when
// the background mode is transparent.
constexpr uint32_t kNoMix = R2_NOP;
constexpr int32_t kTransparent = 1;
// Writes the brush over whatever is there, whatever the state's ROP2 says.
constexpr BYTE kPatCopy = 0xF0;

// Dash patterns of the pen styles PS_DASH to PS_DASHDOTDOT: in widths for geometric pens, in
// pixels of a 96-dpi screen for cosmetic ones.
constexpr double kGeometricDashes[4][6] = {{3, 1}, {1, 1}, {3, 1, 1, 1}, {3, 1, 1, 1, 1, 1}};
// Rows shorter than six are filled up with zeros, which PenOf skips.
constexpr double kCosmeticDashes[4][6] = {{18, 6}, {3, 3}, {9, 6, 3, 6}, {9, 3, 3, 3, 3, 3}};
constexpr uint32_t kUserStyle = 7;
constexpr uint32_t kAlternate = 8;
constexpr double kScreenPixel = 2540.0 / 96; // 0.01 mm

Figure Closed(std::vector<DPoint> points) {
    return {std::move(points), true};
}

// The first point sets all four edges, so the zeros they start from never widen the box. Points
// (10, 5) and (2, 8) give 2, 5, 10, 8 before rounding; an outline without points gives the box of
// (0, 0).
RECTL Bounds(const Outline& outline) {
    double l = 0, t = 0, r = 0, b = 0;
    bool any = false;
    for (const Figure& f : outline) {
        for (const DPoint& p : f.points) {
            l = any ? std::min(l, p.x) : p.x, t = any ? std::min(t, p.y) : p.y;
            r = any ? std::max(r, p.x) : p.x, b = any ? std::max(b, p.y) : p.y;
            any = true;
        }
    }
    return {PagePixel(l), PagePixel(t), PagePixel(r), PagePixel(b)};
}

} // namespace

// All four corners are mapped because a rotation or shear can make any of them the outermost, and
// a mirrored axis swaps the edges. The result is the upright box around the mapped rectangle,
// which under rotation is larger than the rectangle itself.
RECTL EmfDc::PageRect(const tzemf::Rect& r) const {
    const DPoint corners[] = {
        toPage_(tzemf::Point{r.left, r.top}), toPage_(tzemf::Point{r.right, r.top}),
        toPage_(tzemf::Point{r.right, r.bottom}), toPage_(tzemf::Point{r.left, r.bottom})};
    return Bounds({Figure{std::vector<DPoint>(corners, corners + 4), true}});
}

// The foreground mix is in the low byte and the background mix in the next. With ROP2 13 an opaque
// background gives 0x0D0D, a transparent one 0x0B0D.
MIX EmfDc::Mix() const {
    const auto rop2 = static_cast<MIX>(state_.rop2);
    return rop2 | (state_.backMode == kTransparent ? kNoMix : rop2) << 8;
}

// A pattern wins over a hatch, and a hatch over the plain colour. The null flag is not looked at,
// so callers test it first.
Brush EmfDc::BrushOf(const BrushObject& b) const {
    if (b.pattern != nullptr) {
        Brush pattern = Brush::Pattern(*b.pattern);
        pattern.colour = b.colour;
        return pattern;
    }
    return b.hatch ? Brush::Hatch(*b.hatch, b.colour, FromRef(state_.backColour)) : Brush{b.colour};
}

// A pen of a width in logical units is geometric, at least a page pixel wide, with its dashes
// in logical units; a cosmetic pen has its dashes in the device's style units.
Pen EmfDc::PenOf(const PenObject& p) const {
    Pen pen;
    pen.colour = FromRef(p.colour);
    const double pixel = DeviceWidth(1);
    // The scale is tested as well as the width because 1 / pixel is taken below; under a collapsed
    // mapping the pen falls back to cosmetic.
    pen.geometric = p.width > 0 && pixel > 0 && std::isfinite(pixel);
    double unit = 1; // of a geometric pen's dash pattern, logical units
    if (pen.geometric) {
        // At 0.25 page pixels to the unit, a pen of width 2 would cover half a pixel; it is raised
        // to 1 / 0.25 = 4 units, one whole pixel.
        const double width = std::max(p.width, 1 / pixel);
        pen.width = static_cast<float>(width);
        pen.endCap = p.endCap;
        pen.join = p.join;
        pen.miterLimit = state_.miterLimit;
        // The width is in logical units, so the pen carries the mapping's linear part. The
        // translation is left at zero: it moves the line, not the pen's shape.
        pen.world = {static_cast<float>(toPage_.a),
                     static_cast<float>(toPage_.b),
                     static_cast<float>(toPage_.c),
                     static_cast<float>(toPage_.d),
                     0,
                     0};
        // Dashes are multiples of the raised width, so they keep their proportions on a very thin
        // pen.
        unit = width;
    }
    // Style units in one 96-dpi screen pixel. With scaleX 0.24 and a styleUnit of 1 that is 26.46
    // * 0.24 = 6.35, so a dash of 18 becomes 114. The lower bound on styleUnit keeps a zero from
    // being divided by.
    const double perScreenPixel =
        kScreenPixel * std::abs(placement_.scaleX) / std::max(placement_.styleUnit, 1e-6);
    // Rounded to whole style units and never below 1, so a short dash or gap does not vanish at a
    // small scale.
    auto cosmetic = [&](double pixels) {
        return static_cast<float>(std::clamp(std::round(pixels * perScreenPixel), 1.0, 1e6));
    };
    // The tables start at style 1, hence the - 1. A style that no branch takes leaves the dash
    // list empty, which is a solid line.
    if (p.style >= 1 && p.style <= 4) {
        const auto& pattern =
            pen.geometric ? kGeometricDashes[p.style - 1] : kCosmeticDashes[p.style - 1];
        for (double d : pattern) {
            if (d > 0) {
                pen.style.push_back(pen.geometric ? static_cast<float>(d * unit) : cosmetic(d));
            }
        }
    } else if (p.style == kUserStyle) {
        // A user's dashes are lengths already: logical units for a geometric pen, not multiplied
        // by its width, and screen pixels for a cosmetic one.
        for (uint32_t d : p.dashes) {
            pen.style.push_back(pen.geometric ? static_cast<float>(d) : cosmetic(d));
        }
    } else if (p.style == kAlternate && !pen.geometric) {
        pen.alternate = true;
    }
    return pen;
}

void EmfDc::Fill(const Outline& outline) {
    if (!state_.brush.null) {
        canvas_.Fill(outline, BrushOf(state_.brush), state_.fillMode, state_.clip, Mix());
    }
}

void EmfDc::Stroke(const Outline& outline) {
    if (!state_.pen.null) {
        canvas_.Stroke(outline, PenOf(state_.pen), state_.clip, Mix());
    }
}

void EmfDc::Shape(Outline outline) {
    if (inPath_) {
        path_.insert(path_.end(), outline.begin(), outline.end());
        // The shape is complete in itself, so a line that follows from the current position must
        // begin a figure of its own.
        figureOpen_ = false;
        return;
    }
    // With both objects present the surface gets one call for interior and edge. Otherwise Fill
    // and Stroke each test their own object, and at most one of them draws.
    if (!state_.pen.null && !state_.brush.null) {
        canvas_.StrokeAndFill(outline, PenOf(state_.pen), BrushOf(state_.brush), state_.fillMode,
                              state_.clip, Mix());
        return;
    }
    Fill(outline);
    Stroke(outline);
}

// Open figures have no interior here: outside a path the brush is not used. The current position
// stays where it was.
void EmfDc::Lines(Outline outline) {
    if (inPath_) {
        path_.insert(path_.end(), outline.begin(), outline.end());
        figureOpen_ = false;
        return;
    }
    Stroke(outline);
}

// `points` are page pixels but `end` is in logical units, like the current position it replaces.
// The old position is mapped first, before it is overwritten.
void EmfDc::Continue(std::vector<DPoint> points, DPoint end) {
    const DPoint from = toPage_(state_.current);
    state_.current = end;
    // The open figure already ends at the old position, so only the new points are added; putting
    // `from` in again would double that point.
    if (inPath_ && figureOpen_ && !path_.empty()) {
        path_.back().points.insert(path_.back().points.end(), points.begin(), points.end());
        return;
    }
    points.insert(points.begin(), from);
    if (inPath_) {
        path_.push_back({std::move(points), false});
        figureOpen_ = true;
        return;
    }
    Stroke({{std::move(points), false}});
}

void EmfDc::OnPoly(uint32_t type, const tzemf::Points& points) {
    // The code below reads the first and the last point, so an empty record has to leave here.
    if (points.count == 0) {
        return;
    }
    std::vector<DPoint> page(points.count);
    for (uint32_t i = 0; i < points.count; ++i) {
        page[i] = toPage_(points[i]);
    }
    // The end is kept unmapped because the current position is in logical units and is mapped anew
    // when it is next used.
    const tzemf::Point last = points[points.count - 1];
    const DPoint end = {double(last.x), double(last.y)};
    auto curves = [](DPoint start, const std::vector<DPoint>& controls, std::size_t from) {
        std::vector<DPoint> out;
        DPoint p0 = start;
        // Each curve takes three points, and its last is the start of the next. With `from` 1,
        // seven points make curves at 1 and 4; an eighth would be left over and ignored. The start
        // is not put out here: the callers supply it.
        for (std::size_t i = from; i + 2 < controls.size(); i += 3) {
            FlattenBezier(p0, controls[i], controls[i + 1], controls[i + 2], out);
            p0 = controls[i + 2];
        }
        return out;
    };
    switch (type) {
    case tzemf::kPolygon:
        Shape({Closed(std::move(page))});
        break;
    case tzemf::kPolyline:
        Lines({{std::move(page), false}});
        break;
    case tzemf::kPolylineTo:
        Continue(std::move(page), end);
        break;
    case tzemf::kPolyBezierTo:
        Continue(curves(toPage_(state_.current), page, 0), end);
        break;
    default: { // kPolyBezier
        // The record's first point is the start itself, so the controls begin at index 1.
        std::vector<DPoint> flat = {page[0]};
        const std::vector<DPoint> rest = curves(page[0], page, 1);
        flat.insert(flat.end(), rest.begin(), rest.end());
        Lines({{std::move(flat), false}});
        break;
    }
    }
}

void EmfDc::OnPolyPoly(uint32_t type, const tzemf::Figures& figures) {
    Outline outline;
    // The figures share one array of points, and this is where the current one begins: with counts
    // 3 and 4 the second starts at 3. They go on as one outline, so the fill mode decides over all
    // of them together and can leave holes.
    uint32_t at = 0;
    for (uint32_t f = 0; f < figures.figures; ++f) {
        Figure figure;
        figure.closed = type == tzemf::kPolyPolygon;
        const uint32_t count = figures.CountOf(f);
        for (uint32_t i = 0; i < count; ++i) {
            figure.points.push_back(toPage_(figures.points[at + i]));
        }
        at += count;
        outline.push_back(std::move(figure));
    }
    type == tzemf::kPolyPolygon ? Shape(std::move(outline)) : Lines(std::move(outline));
}

void EmfDc::OnShape(tzemf::Shape shape, const tzemf::Rect& box) {
    if (shape == tzemf::Shape::Rectangle) {
        // The corners are mapped one by one rather than through PageRect, so a rotated mapping
        // gives a turned rectangle and not its box.
        Shape({Closed({toPage_(tzemf::Point{box.left, box.top}),
                       toPage_(tzemf::Point{box.right, box.top}),
                       toPage_(tzemf::Point{box.right, box.bottom}),
                       toPage_(tzemf::Point{box.left, box.bottom})})});
        return;
    }
    // Widened to double before adding, since the sum or difference of two 32-bit edges can
    // overflow.
    const DPoint centre = {(double(box.left) + box.right) / 2, (double(box.top) + box.bottom) / 2};
    const double rx = (double(box.right) - box.left) / 2, ry = (double(box.bottom) - box.top) / 2;
    std::vector<DPoint> logical;
    AppendArc(centre, rx, ry, 0, kFullTurn, DeviceWidth(std::max(std::abs(rx), std::abs(ry))),
              logical);
    for (DPoint& p : logical) {
        p = toPage_(p);
    }
    Shape({Closed(std::move(logical))});
}

void EmfDc::OnRoundRect(const tzemf::Rect& box, tzemf::Size corner) {
    const double l = std::min(box.left, box.right), r = std::max(box.left, box.right);
    const double t = std::min(box.top, box.bottom), b = std::max(box.top, box.bottom);
    // The corner size is the whole ellipse's, so it is halved, and then held to half the box so
    // that opposite corners do not cross. A 100 by 40 box with a 60 by 60 corner gets radii 30 and
    // 20.
    const double rx = std::min(std::abs(corner.cx) / 2.0, (r - l) / 2);
    const double ry = std::min(std::abs(corner.cy) / 2.0, (b - t) / 2);
    const double pixels = DeviceWidth(std::max(rx, ry));
    std::vector<DPoint> logical;
    const double quarter = kFullTurn / 4;
    // Clockwise on the page from the top left corner's left end.
    AppendArc({l + rx, t + ry}, rx, ry, 2 * quarter, -quarter, pixels, logical);
    // The first arc ended at (l + rx, t) and this one starts at (r - rx, t); the straight sides
    // are simply the joins between arcs.
    AppendArc({r - rx, t + ry}, rx, ry, quarter, -quarter, pixels, logical);
    AppendArc({r - rx, b - ry}, rx, ry, 0, -quarter, pixels, logical);
    AppendArc({l + rx, b - ry}, rx, ry, -quarter, -quarter, pixels, logical);
    for (DPoint& p : logical) {
        p = toPage_(p);
    }
    Shape({Closed(std::move(logical))});
}

void EmfDc::OnArc(tzemf::ArcKind kind, const tzemf::Rect& box, tzemf::Point start,
                  tzemf::Point end) {
    const DPoint centre = {(double(box.left) + box.right) / 2, (double(box.top) + box.bottom) / 2};
    const double rx = std::abs(double(box.right) - box.left) / 2;
    const double ry = std::abs(double(box.bottom) - box.top) / 2;
    // A flat box has no ellipse to cut, and the angles below divide by both radii.
    if (rx == 0 || ry == 0) {
        return;
    }
    // The radials through the start and end points cut the ellipse where the arc begins and
    // ends; it runs counterclockwise unless the arc direction says otherwise.
    auto angle = [&](tzemf::Point p) {
        // Dividing by the radii turns the ellipse into a unit circle, and y is negated because
        // angles grow counterclockwise while y grows downwards. In the box 0, 0, 100, 50 the point
        // (100, 25) is at 0 and (50, 0) at a quarter turn.
        return std::atan2(-(p.y - centre.y) / ry, (p.x - centre.x) / rx);
    };
    const double from = angle(start);
    double sweep = angle(end) - from;
    // The sweep is brought to the wanted sign: from 0 to a quarter turn it stays a quarter
    // counterclockwise, but is minus three quarters clockwise. Equal angles give a full turn
    // either way.
    if (state_.arcClockwise) {
        sweep = sweep >= 0 ? sweep - kFullTurn : sweep;
    } else {
        sweep = sweep <= 0 ? sweep + kFullTurn : sweep;
    }
    std::vector<DPoint> logical;
    AppendArc(centre, rx, ry, from, sweep, DeviceWidth(std::max(rx, ry)), logical);
    // Taken before a pie's centre is added and before mapping, since Continue wants the arc's end
    // in logical units.
    const DPoint last = logical.back();
    if (kind == tzemf::ArcKind::Pie) {
        logical.push_back(centre);
    }
    std::vector<DPoint> page;
    for (const DPoint& p : logical) {
        page.push_back(toPage_(p));
    }
    switch (kind) {
    case tzemf::ArcKind::Arc:
        Lines({{std::move(page), false}});
        break;
    case tzemf::ArcKind::ArcTo:
        // Continue also draws the line from the current position to the arc's start.
        Continue(std::move(page), last);
        break;
    default:
        Shape({Closed(std::move(page))});
        break; // chords and pies
    }
}

// Angles arrive in degrees. As with ArcTo, a line leads from the current position to the arc, and
// the position moves to its end.
void EmfDc::OnAngleArc(tzemf::Point centre, uint32_t radius, float start, float sweep) {
    std::vector<DPoint> logical;
    const double r = radius;
    AppendArc({double(centre.x), double(centre.y)}, r, r, start * kDegree, sweep * kDegree,
              DeviceWidth(r), logical);
    const DPoint last = logical.back();
    std::vector<DPoint> page;
    for (const DPoint& p : logical) {
        page.push_back(toPage_(p));
    }
    Continue(std::move(page), last);
}

void EmfDc::OnPixel(tzemf::Point at, tzemf::ColourRef colour) {
    const DPoint p = toPage_(at);
    const LONG x = PagePixel(p.x), y = PagePixel(p.y);
    // One page pixel however large a logical unit is, painted at once even while a path is open.
    canvas_.FillRect({x, y, x + 1, y + 1}, Brush{FromRef(colour)}, state_.clip, kPatCopy);
}

void EmfDc::OnPath(uint32_t type) {
    switch (type) {
    case tzemf::kBeginPath:
        inPath_ = true, widened_ = false, figureOpen_ = false;
        path_.clear();
        break;
    case tzemf::kEndPath:
        // The figures stay in path_ until a fill, stroke or clip uses them up.
        inPath_ = false;
        break;
    case tzemf::kCloseFigure:
        if (!path_.empty()) {
            path_.back().closed = true;
        }
        figureOpen_ = false;
        break;
    case tzemf::kFillPath:
    case tzemf::kStrokeAndFillPath:
        if (widened_) {
            // A widened path is the pen's outline: its fill is the stroke in the brush's colour.
            if (!state_.brush.null && !state_.pen.null) {
                Pen pen = PenOf(state_.pen);
                pen.colour = state_.brush.colour;
                canvas_.Stroke(path_, pen, state_.clip, Mix());
            }
            if (type == tzemf::kStrokeAndFillPath) {
                Stroke(path_);
            }
        } else if (type == tzemf::kStrokeAndFillPath) {
            // Shape draws only once the bracket is ended; while inPath_ is set it would add to the
            // path instead.
            Shape(path_);
        } else {
            Fill(path_);
        }
        path_.clear();
        break;
    case tzemf::kStrokePath:
        Stroke(path_);
        path_.clear();
        break;
    case tzemf::kWidenPath:
        // Only noted: the figures stay as they are, and filling strokes them instead.
        widened_ = true;
        break;
    case tzemf::kAbortPath:
        inPath_ = false;
        path_.clear();
        break;
    default:
        break; // FLATTENPATH (curves are flat already), SETMETARGN
    }
}

void EmfDc::ClipToPath(uint32_t mode) {
    // An empty path leaves the clip unchanged, but the bracket is ended and the path dropped in
    // either case.
    if (!path_.empty()) {
        state_.clip = Combine(state_.clip, AreaOf(path_, state_.fillMode), mode);
    }
    path_.clear();
    inPath_ = false;
}

// A displacement has no origin, so only the linear part applies: by (10, 4) at half scale the clip
// moves 5 and 2 pixels.
void EmfDc::OffsetClip(tzemf::Point by) {
    const LONG dx = PagePixel(toPage_.a * by.x + toPage_.c * by.y);
    const LONG dy = PagePixel(toPage_.b * by.x + toPage_.d * by.y);
    state_.clip = Moved(std::move(state_.clip), dx, dy);
}

void EmfDc::OnClipRect(uint32_t type, const tzemf::Rect& rect) {
    state_.clip = Combine(state_.clip, Region::Of({PageRect(rect)}),
                          type == tzemf::kIntersectClipRect ? kRgnAnd : kRgnDiff);
}

void EmfDc::OnRegion(const tzemf::RegionRecord& record) {
    const tzemf::Region& region = record.region;
    if (record.type == tzemf::kExtSelectClipRgn) {
        if (region.count == 0) {
            // Copying an empty region takes the clip away altogether; the other modes leave it
            // alone.
            if (record.mode == kRgnCopy) {
                state_.clip = Region::Anywhere();
            }
            return;
        }
        // Clip regions are in the reference device's pixels.
        std::vector<RECTL> rects;
        for (uint32_t i = 0; i < region.count; ++i) {
            const tzemf::Rect r = region[i];
            const DPoint a = FromDevice({r.left, r.top});
            const DPoint b = FromDevice({r.right, r.bottom});
            rects.push_back(Bounds({Figure{{a, b}, true}}));
        }
        // The region's own rectangles may overlap: joined first.
        const Region selected = Combine(Region::Of({}), Region::Of(std::move(rects)), kRgnOr);
        state_.clip = Combine(state_.clip, selected, record.mode);
        return;
    }
    BrushObject brush = state_.brush;
    if (record.type != tzemf::kPaintRgn) {
        // The brush is named by its place in the object table; an index out of range or an object
        // of another kind draws nothing.
        if (record.type == tzemf::kInvertRgn || record.brush >= objects_.size() ||
            !std::holds_alternative<BrushObject>(objects_[record.brush])) {
            return;
        }
        brush = std::get<BrushObject>(objects_[record.brush]);
    }
    if (brush.null) {
        return;
    }
    std::vector<RECTL> rects;
    for (uint32_t i = 0; i < region.count; ++i) {
        // These rectangles are in logical units, unlike those of a clip region.
        rects.push_back(PageRect(region[i]));
    }
    if (record.type != tzemf::kFrameRgn) {
        // Joined first so that overlapping rectangles are painted once; a mix such as XOR would
        // undo itself where they met.
        const Region area = Combine(Region::Of({}), Region::Of(std::move(rects)), kRgnOr);
        canvas_.Paint(BrushOf(brush), Combine(state_.clip, area, kRgnAnd), Mix());
        return;
    }
    const LONG w = std::max<LONG>(1, PagePixel(DeviceWidth(record.frame.cx)));
    const LONG h = std::max<LONG>(1, PagePixel(DeviceWidth(record.frame.cy)));
    for (const RECTL& r : rects) {
        // The four sides overlap at the corners, which does not show because kPatCopy gives the
        // same result twice.
        for (const RECTL& side : {RECTL{r.left, r.top, r.right, r.top + h},
                                  RECTL{r.left, r.bottom - h, r.right, r.bottom},
                                  RECTL{r.left, r.top, r.left + w, r.bottom},
                                  RECTL{r.right - w, r.top, r.right, r.bottom}}) {
            canvas_.FillRect(side, BrushOf(brush), state_.clip, kPatCopy);
        }
    }
}

} // namespace tzhost::emf
