// Drawing calls as GDI makes them: the call's objects built in surface pixels, the clip reduced
// to what the drawing meets, the driver's entry when the surface hooks it and the engine's
// renderer otherwise, and a refused complex-clipped fill made again per clip rectangle.
#include "tzhost/gdisurface.h"

#include "glyphs.h"
#include "tzgdi/control.h"
#include "tzgdi/drawing.h"
#include "tzgdi/floatl.h"

#include <algorithm>
#include <cmath>
#include <memory>

namespace tzhost {
namespace {

constexpr BYTE kSrcCopy = 0xCC;
// Brushes are anchored at the page's origin; the driver moves it into each band.
constexpr POINTL kBrushOrigin = {0, 0};
// Pixels beyond a stroke's half width that its ends and joins may reach, besides the width.
constexpr LONG kStrokeSlack = 2;

// Red goes in the lowest byte, so red 0x11, green 0x22 and blue 0x33 give 0x332211; the colour
// translations take this order.
ULONG PackRgb(const Rgb& c) {
    return ULONG{c.red} | ULONG{c.green} << 8 | ULONG{c.blue} << 16;
}

template <typename T, void (*Free)(T*)>
struct Deleter {
    void operator()(T* p) const { Free(p); }
};
void FreeBrush(BRUSHOBJ* b) {
    TzGdiDeleteBrush(b);
}
void FreeClip(CLIPOBJ* c) {
    EngDeleteClip(c);
}
void FreeString(STROBJ* s) {
    TzGdiDeleteString(s);
}
using BrushPtr = std::unique_ptr<BRUSHOBJ, Deleter<BRUSHOBJ, FreeBrush>>;
using ClipPtr = std::unique_ptr<CLIPOBJ, Deleter<CLIPOBJ, FreeClip>>;
using StringPtr = std::unique_ptr<STROBJ, Deleter<STROBJ, FreeString>>;

// From page to surface pixels: the origin is taken off. Text and Glyphs pass the negated origin to
// go the other way.
RECTL Moved(const RECTL& r, POINTL origin) {
    return {r.left - origin.x, r.top - origin.y, r.right - origin.x, r.bottom - origin.y};
}

RECTL Grown(const RECTL& r, LONG by) {
    return {r.left - by, r.top - by, r.right + by, r.bottom + by};
}

// Right and bottom edges are outside the rectangle, so 0 to 10 and 10 to 20 touch without meeting.
bool Meet(const RECTL& a, const RECTL& b) {
    return a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;
}

// The smallest rectangle around all of them.
RECTL Bounds(const std::vector<RECTL>& rects) {
    RECTL b = rects[0];
    for (const RECTL& r : rects) {
        b = {std::min(b.left, r.left), std::min(b.top, r.top), std::max(b.right, r.right),
             std::max(b.bottom, r.bottom)};
    }
    return b;
}

// A rectangle of either direction with left <= right and top <= bottom.
RECTL Ordered(const RECTL& r) {
    return {std::min(r.left, r.right), std::min(r.top, r.bottom), std::max(r.left, r.right),
            std::max(r.top, r.bottom)};
}

// A cubic Bezier curve from `from` as line points, a point every two pixels or so along its
// control polygon.
void Flatten(POINTFIX from, const POINTFIX* c, std::vector<POINTFIX>* out) {
    const double reach = std::hypot(c[0].x - from.x, c[0].y - from.y) +
                         std::hypot(c[1].x - c[0].x, c[1].y - c[0].y) +
                         std::hypot(c[2].x - c[1].x, c[2].y - c[1].y);
    // `reach` is in fixed-point units, kOne to a pixel: a control polygon 100 pixels long gives 50
    // steps. The clamp keeps tiny curves at 2 steps and huge ones at 256.
    const int steps = static_cast<int>(std::clamp(reach / (2 * Shape::kOne), 2.0, 256.0));
    // Starts at 1 because the path already stands at `from`; at the last step t is 1 and the point
    // is the curve's end c[2].
    for (int i = 1; i <= steps; ++i) {
        const double t = static_cast<double>(i) / steps;
        const double u = 1 - t;
        const double a = u * u * u, b = 3 * u * u * t, d = 3 * u * t * t, e = t * t * t;
        out->push_back(
            {static_cast<FIX>(std::lround(a * from.x + b * c[0].x + d * c[1].x + e * c[2].x)),
             static_cast<FIX>(std::lround(a * from.y + b * c[0].y + d * c[1].y + e * c[2].y))});
    }
}

// The kept path refilled with the shape in surface pixels, its curves as lines unless the
// target takes them; null when the engine cannot make it. The points of a run and of its
// curves as lines go through the kept `run` and `lines`.
PATHOBJ* MakePath(PATHOBJ* path, const Shape& shape, POINTL origin, bool curves,
                  std::vector<POINTFIX>& run, std::vector<POINTFIX>& lines) {
    if (TzGdiEmptyPath(path) == FALSE) {
        return nullptr;
    }
    const POINTFIX shift = {origin.x * Shape::kOne, origin.y * Shape::kOne};
    const std::vector<Shape::Step>& steps = shape.Steps();
    POINTFIX last = {};
    POINTFIX start = {};
    bool ok = true;
    // Steps of one kind in a row are gathered and go to the engine in a single call; the inner
    // loop moves `i` on, and a refused call ends the outer one.
    for (size_t i = 0; i < steps.size() && ok;) {
        const Shape::Op op = steps[i].op;
        run.clear();
        for (; i < steps.size() && steps[i].op == op; ++i) {
            run.push_back({steps[i].point.x - shift.x, steps[i].point.y - shift.y});
        }
        const auto count = static_cast<ULONG>(run.size());
        // Closing a figure brings the current point back to its start, which a curve right after
        // it has to begin from.
        const POINTFIX end = op == Shape::Op::Close ? start : run.back();
        switch (op) {
        case Shape::Op::Move:
            ok = PATHOBJ_bMoveTo(path, run.back()) != FALSE;
            break;
        case Shape::Op::Line:
            ok = PATHOBJ_bPolyLineTo(path, run.data(), count) != FALSE;
            break;
        case Shape::Op::Bezier:
            if (curves) {
                // A curve takes three points; one or two left over at the end of a run are
                // dropped, as the loop for lines below does too.
                ok = PATHOBJ_bPolyBezierTo(path, run.data(), count - count % 3) != FALSE;
                break;
            }
            lines.clear();
            for (size_t k = 0; k + 3 <= run.size(); k += 3) {
                // The first curve of the run starts from where the path stood, the later ones from
                // the end of the curve before.
                Flatten(k == 0 ? last : run[k - 1], &run[k], &lines);
            }
            ok = lines.empty() ||
                 PATHOBJ_bPolyLineTo(path, lines.data(), static_cast<ULONG>(lines.size()));
            break;
        case Shape::Op::Close:
            ok = PATHOBJ_bCloseFigure(path) != FALSE;
            break;
        }
        start = op == Shape::Op::Move ? end : start;
        last = end;
    }
    return ok ? path : nullptr;
}

// A pen's line attributes, with the style array they point to.
struct LineAttributes {
    LINEATTRS attributes = {};
    // Once Describe has run, attributes.pstyle points at this vector's data, so a filled
    // LineAttributes is not to be copied: the copy would point at the first one's style.
    std::vector<FLOAT_LONG> style;
};

void Describe(const Pen& pen, LineAttributes* out) {
    LINEATTRS& a = out->attributes;
    a.fl = (pen.geometric ? LA_GEOMETRIC : 0) | (pen.style.empty() ? 0 : LA_STYLED) |
           (pen.startGap ? LA_STARTGAP : 0) | (pen.alternate ? LA_ALTERNATE : 0);
    a.iJoin = pen.join;
    a.iEndCap = pen.endCap;
    a.eMiterLimit = tzgdi::FloatL(pen.miterLimit);
    out->style.resize(pen.style.size());
    // Geometric pens give style lengths as floats, cosmetic ones as whole numbers in the same
    // union; the reader tells them apart by LA_GEOMETRIC in `fl`, so both must agree.
    for (size_t i = 0; i < pen.style.size(); ++i) {
        if (pen.geometric) {
            out->style[i].e = tzgdi::FloatL(pen.style[i]);
        } else {
            out->style[i].l = std::lround(pen.style[i]);
        }
    }
    if (pen.geometric) {
        a.elWidth.e = tzgdi::FloatL(pen.width);
    } else {
        a.elWidth.l = 1;
    }
    a.cstyle = static_cast<ULONG>(out->style.size());
    a.pstyle = out->style.empty() ? nullptr : out->style.data();
}

bool Same(const WorldTransform& a, const WorldTransform& b) {
    return a.m11 == b.m11 && a.m12 == b.m12 && a.m21 == b.m21 && a.m22 == b.m22 && a.dx == b.dx &&
           a.dy == b.dy;
}

// How far a pen reaches beyond its path, in pixels.
LONG Reach(const Pen& pen) {
    if (!pen.geometric) {
        return kStrokeSlack;
    }
    const WorldTransform& w = pen.world;
    // The root of the summed squares is no less than the largest stretch of the transform in any
    // direction. With no scaling it is about 1.414, so a pen 10 wide with miter limit 10 reaches
    // 71 + 2 = 73 pixels.
    const double stretch = std::sqrt(double{w.m11} * w.m11 + double{w.m12} * w.m12 +
                                     double{w.m21} * w.m21 + double{w.m22} * w.m22);
    const double reach =
        std::ceil(pen.width * stretch * std::max(1.0f, pen.miterLimit) / 2) + kStrokeSlack;
    // A huge or non-finite reach becomes 100000000, because converting a double that does not fit
    // a LONG is undefined.
    return std::isfinite(reach) ? static_cast<LONG>(std::min(reach, 1.0e8)) : 100000000;
}

} // namespace

void Shape::Polygon(const std::vector<POINT>& points) {
    if (points.empty()) {
        return;
    }
    MoveTo(points[0].x, points[0].y);
    for (size_t i = 1; i < points.size(); ++i) {
        LineTo(points[i].x, points[i].y);
    }
    Close();
}

// In page pixels, with right and bottom outside. Control points count like the others: a Bezier
// curve lies within the hull of its four points, so the box can be too large for it but not too
// small. A shape without points gives the zero rectangle.
RECTL Shape::Bounds() const {
    RECTL r = {};
    bool any = false;
    for (const Step& s : ops_) {
        if (s.op == Op::Close) {
            continue;
        }
        // The shift rounds down, for negative values too. With 16 units to a pixel, x = 24 is 1.5
        // pixels and gives left 1 and right 39 / 16 + 1 = 3.
        const LONG left = s.point.x >> 4;
        const LONG top = s.point.y >> 4;
        const LONG right = (s.point.x + kOne - 1) / kOne + 1;
        const LONG bottom = (s.point.y + kOne - 1) / kOne + 1;
        r = any ? RECTL{std::min(r.left, left), std::min(r.top, top), std::max(r.right, right),
                        std::max(r.bottom, bottom)}
                : RECTL{left, top, right, bottom};
        any = true;
    }
    return r;
}

// The clip GDI hands with one call: trivial anywhere; else the region's rectangles that meet
// the drawing on the surface, in surface pixels, as one rectangle or a complex region. A
// drawing off the surface, or meeting none of the region, means the call is not made.
struct GdiSurface::Call {
    ClipPtr made;
    CLIPOBJ* kept = nullptr;
    std::vector<RECTL> rects;
    bool skipped = false;

    // Takes page coordinates and works in surface pixels. The rectangles go on uncut, as they just
    // have to meet the drawing and the surface, and stay in `rects` so that a refused fill can be
    // made again for each.
    Call(const GdiSurface& s, const Region& region, const RECTL& pageBounds) {
        const RECTL surface = {0, 0, s.surface_->sizlBitmap.cx, s.surface_->sizlBitmap.cy};
        const RECTL bounds = Moved(pageBounds, s.origin_);
        if (region.everywhere) {
            // A drawing off the surface (another band's) is not handed on.
            skipped = !Meet(bounds, surface);
            // The surface's own clip is lent here, not owned, and `rects` stays empty, so Complex
            // is false and no retry follows.
            kept = skipped ? nullptr : s.everywhere_;
            return;
        }
        for (const RECTL& r : region.rects) {
            const RECTL moved = Moved(r, s.origin_);
            if (Meet(moved, bounds) && Meet(moved, surface)) {
                rects.push_back(moved);
            }
        }
        skipped = rects.empty();
        if (!skipped) {
            made.reset(TzGdiCreateClip(rects.data(), static_cast<ULONG>(rects.size())));
        }
    }
    bool Complex() const { return rects.size() > 1; }
    CLIPOBJ* Clip() const { return made != nullptr ? made.get() : kept; }
};

// A call's brush: a solid one the surface keeps, or a pattern or hatch made for the call.
struct GdiSurface::CallBrush {
    // Owned by the call and freed with it; `kept` is borrowed from the surface and is not freed
    // here.
    BrushPtr made;
    BRUSHOBJ* kept = nullptr;
    BRUSHOBJ* get() const { return made != nullptr ? made.get() : kept; }
};

GdiSurface::GdiSurface(SURFOBJ* surface, const DrawingEntries& entries, HPALETTE palette)
    : surface_(surface), entries_(entries) {
    TzGdiSurface info = {};
    if (surface != nullptr && TzGdiSurfaceInfo(surface->hsurf, &info)) {
        hooks_ = info.hooks;
    }
    toDevice_ = TzGdiCreateRgbXlate(palette);
    everywhere_ = TzGdiCreateClip(nullptr, 0);
    path_ = EngCreatePath();
}

// Frees what the constructor and the caches made. The surface and the images named in
// imagePalettes_ came from the caller and are not freed.
GdiSurface::~GdiSurface() {
    for (const SolidBrush& solid : solids_) {
        TzGdiDeleteBrush(solid.brush);
    }
    TzGdiDeleteTransform(world_);
    EngDeletePath(path_);
    EngDeleteClip(everywhere_);
    TzGdiDeleteXlate(toDevice_);
    for (const auto& [image, table] : imagePalettes_) {
        TzGdiDeleteXlate(table);
    }
}

// Colours are turned into the surface's pixel values once, here, so entry i of the table is what a
// source pixel of index i becomes in a transfer.
void GdiSurface::SetImagePalette(HSURF image, const std::vector<Rgb>& palette) {
    std::vector<ULONG> colours;
    for (const Rgb& c : palette) {
        colours.push_back(XLATEOBJ_iXlate(toDevice_, PackRgb(c)));
    }
    imagePalettes_.emplace_back(
        image, TzGdiCreateTableXlate(colours.data(), static_cast<ULONG>(colours.size())));
}

XLATEOBJ* GdiSurface::Translation(HSURF image) const {
    for (const auto& [indexed, table] : imagePalettes_) {
        if (indexed == image) {
            return table;
        }
    }
    return toDevice_;
}

// To be asked before drawing: the drawing methods use surface_ and toDevice_ without testing them.
// `error` is written just when the answer is false.
bool GdiSurface::Ready(std::string* error) const {
    if (surface_ == nullptr || toDevice_ == nullptr) {
        *error = surface_ == nullptr ? "no surface to draw on"
                                     : "the surface's palette is not known to the engine";
        return false;
    }
    return true;
}

// The cache goes by translated pixel value, so two colours that the surface shows alike share a
// brush. When the engine makes no brush, an empty CallBrush comes back and the cache is left as it
// was.
GdiSurface::CallBrush GdiSurface::Solid(Rgb colour) {
    const ULONG pixel = XLATEOBJ_iXlate(toDevice_, PackRgb(colour));
    for (const SolidBrush& solid : solids_) {
        if (solid.brush != nullptr && solid.pixel == pixel) {
            return {nullptr, solid.brush};
        }
    }
    BRUSHOBJ* brush = TzGdiCreateSolidBrush(pixel);
    if (brush == nullptr) {
        return {};
    }
    // Slots are reused in turn: the new brush takes the place of the one put in longest ago, which
    // is deleted.
    SolidBrush& slot = solids_[nextSolid_];
    nextSolid_ = (nextSolid_ + 1) % solids_.size();
    TzGdiDeleteBrush(slot.brush);
    slot = {pixel, brush};
    return {nullptr, brush};
}

XFORMOBJ* GdiSurface::World(const WorldTransform& w) {
    // Strokes with the same matrix share one transform. A new matrix deletes the old one, so an
    // earlier pointer ends there; a failed creation leaves null, which makes the next call try
    // again.
    if (world_ != nullptr && Same(w, worldMatrix_)) {
        return world_;
    }
    const XFORML m = {tzgdi::FloatL(w.m11), tzgdi::FloatL(w.m12), tzgdi::FloatL(w.m21),
                      tzgdi::FloatL(w.m22), tzgdi::FloatL(w.dx),  tzgdi::FloatL(w.dy)};
    TzGdiDeleteTransform(world_);
    world_ = TzGdiCreateTransform(&m);
    worldMatrix_ = w;
    return world_;
}

// The bitmap in its own format, its palette translated to the surface's pixel values.
BRUSHOBJ* GdiSurface::MakeBrush(const PatternBitmap& bitmap) {
    const ULONG format = bitmap.bits == 1   ? BMF_1BPP
                         : bitmap.bits == 4 ? BMF_4BPP
                         : bitmap.bits == 8 ? BMF_8BPP
                                            : BMF_24BPP;
    const LONG bits = format == BMF_24BPP ? 24 : bitmap.bits;
    const SIZEL size = {bitmap.width, bitmap.height};
    // There must be one index for each pixel and at least one colour, since the loops below read
    // indices without a check and take the palette's last entry as a limit.
    if (size.cx <= 0 || size.cy <= 0 ||
        bitmap.indices.size() != static_cast<size_t>(size.cx) * size.cy || bitmap.palette.empty()) {
        return nullptr;
    }
    // Rows are padded to whole 4-byte units: 10 pixels of 1 bit make 41 / 32 * 4 = 4 bytes, and 3
    // pixels of 24 bits make 103 / 32 * 4 = 12.
    const LONG stride = (size.cx * bits + 31) / 32 * 4;
    std::vector<BYTE> rows(static_cast<size_t>(stride) * size.cy);
    for (LONG y = 0; y < size.cy; ++y) {
        BYTE* row = &rows[static_cast<size_t>(y) * stride];
        for (LONG x = 0; x < size.cx; ++x) {
            const BYTE index = bitmap.indices[static_cast<size_t>(y) * size.cx + x];
            if (bits == 24) {
                // An index past the palette takes its last colour. Red goes first, the byte order
                // of PackRgb, which toDevice_ translates.
                const Rgb& c = bitmap.palette[std::min<size_t>(index, bitmap.palette.size() - 1)];
                row[3 * x] = c.red;
                row[3 * x + 1] = c.green;
                row[3 * x + 2] = c.blue;
            } else {
                const LONG bit = x * bits;
                // The leftmost pixel sits in the highest bits: at 4 bits pixel 0 shifts by 4 and
                // pixel 1 by 0; at 1 bit pixel 10 goes to byte 1, shifted by 5.
                row[bit / 8] |= static_cast<BYTE>(index << (8 - bits - bit % 8));
            }
        }
    }
    // The bitmap uses `rows` as its memory, so it has to be deleted before this function returns.
    auto handle =
        reinterpret_cast<HSURF>(EngCreateBitmap(size, stride, format, BMF_TOPDOWN, rows.data()));
    SURFOBJ* so = EngLockSurface(handle);
    XLATEOBJ* table = nullptr;
    if (bits <= 8) {
        std::vector<ULONG> colours;
        for (const Rgb& c : bitmap.palette) {
            colours.push_back(XLATEOBJ_iXlate(toDevice_, PackRgb(c)));
        }
        table = TzGdiCreateTableXlate(colours.data(), static_cast<ULONG>(colours.size()));
    }
    BRUSHOBJ* brush =
        so != nullptr ? TzGdiCreateBitmapBrush(so, bits <= 8 ? table : toDevice_) : nullptr;
    if (brush != nullptr) {
        TzGdiSetBrushTarget(brush, surface_);
    }
    TzGdiDeleteXlate(table);
    EngUnlockSurface(so);
    EngDeleteSurface(handle);
    return brush;
}

// A pattern comes before a hatch and a hatch before the plain colour. Pattern and hatch brushes
// are made for this call; a pattern that cannot be made gives a null brush.
GdiSurface::CallBrush GdiSurface::BrushOf(const Brush& brush) {
    if (brush.pattern) {
        return {BrushPtr(MakeBrush(*brush.pattern)), nullptr};
    }
    if (!brush.hatch) {
        return Solid(brush.colour);
    }
    BrushPtr hatch(TzGdiCreateHatchBrush(*brush.hatch,
                                         XLATEOBJ_iXlate(toDevice_, PackRgb(brush.colour)),
                                         XLATEOBJ_iXlate(toDevice_, PackRgb(brush.background))));
    TzGdiSetBrushTarget(hatch.get(), surface_);
    return {std::move(hatch), nullptr};
}

// The driver is called when it both hooks the call and gave an entry for it; otherwise the engine
// draws. The origin is a local copy because the entries take a pointer to one that is not const.
bool GdiSurface::FillWith(PATHOBJ* path, CLIPOBJ* clip, BRUSHOBJ* brush, MIX mix, FLONG fillMode) {
    POINTL brushOrigin = kBrushOrigin;
    const bool hooked = Hooks(HOOK_FILLPATH) && entries_.fillPath != nullptr;
    return (hooked
                ? entries_.fillPath(surface_, path, clip, brush, &brushOrigin, mix, fillMode)
                : EngFillPath(surface_, path, clip, brush, &brushOrigin, mix, fillMode)) != FALSE;
}

bool GdiSurface::StrokeWith(PATHOBJ* path, CLIPOBJ* clip, const Pen& pen, BRUSHOBJ* brush,
                            MIX mix) {
    // Has to live until the call below returns, since the style array is read through it.
    LineAttributes line;
    Describe(pen, &line);
    XFORMOBJ* world = World(pen.world);
    POINTL brushOrigin = kBrushOrigin;
    const bool hooked = Hooks(HOOK_STROKEPATH) && entries_.strokePath != nullptr;
    return world != nullptr &&
           (hooked ? entries_.strokePath(surface_, path, clip, world, brush, &brushOrigin,
                                         &line.attributes, mix)
                   : EngStrokePath(surface_, path, clip, world, brush, &brushOrigin,
                                   &line.attributes, mix)) != FALSE;
}

bool GdiSurface::StrokePath(const Shape& shape, const Pen& pen, const Region& region, MIX mix,
                            std::string* error) {
    // The path's bounds grow by the pen's reach, so a thick line whose path lies just outside the
    // clip is still drawn where it comes in.
    const Call call(*this, region, Grown(shape.Bounds(), Reach(pen)));
    if (call.skipped) {
        return true;
    }
    PATHOBJ* path = MakePath(path_, shape, origin_, Curves(), runPoints_, linePoints_);
    const CallBrush brush = Solid(pen.colour);
    if (path == nullptr || !StrokeWith(path, call.Clip(), pen, brush.get(), mix)) {
        *error = "a path stroke failed";
        return false;
    }
    return true;
}

bool GdiSurface::FillPath(const Shape& shape, const Brush& fill, const Region& region, MIX mix,
                          FLONG fillMode, std::string* error) {
    const Call call(*this, region, shape.Bounds());
    if (call.skipped) {
        return true;
    }
    PATHOBJ* path = MakePath(path_, shape, origin_, Curves(), runPoints_, linePoints_);
    const CallBrush brush = BrushOf(fill);
    bool ok = path != nullptr && FillWith(path, call.Clip(), brush.get(), mix, fillMode);
    // A driver may refuse a region of several rectangles yet take them singly. The path is used
    // again as it stands, with a clip for each rectangle; after a first refusal among them no more
    // are drawn.
    if (!ok && path != nullptr && call.Complex()) {
        ok = true;
        for (const RECTL& r : call.rects) {
            ClipPtr one(TzGdiCreateClip(&r, 1));
            ok = ok && FillWith(path, one.get(), brush.get(), mix, fillMode);
        }
    }
    if (!ok) {
        *error = "a path fill failed";
    }
    return ok;
}

bool GdiSurface::StrokeAndFillPath(const Shape& shape, const Pen& pen, const Brush& fill,
                                   const Region& region, MIX mix, FLONG fillMode,
                                   std::string* error) {
    // Without the driver's combined entry the fill goes first and the stroke over it, and a failed
    // fill leaves the stroke undone.
    if (!Hooks(HOOK_STROKEANDFILLPATH) || entries_.strokeAndFillPath == nullptr) {
        return FillPath(shape, fill, region, mix, fillMode, error) &&
               StrokePath(shape, pen, region, mix, error);
    }
    const Call call(*this, region, Grown(shape.Bounds(), Reach(pen)));
    if (call.skipped) {
        return true;
    }
    PATHOBJ* path = MakePath(path_, shape, origin_, Curves(), runPoints_, linePoints_);
    const CallBrush stroke = Solid(pen.colour);
    const CallBrush brush = BrushOf(fill);
    LineAttributes line;
    Describe(pen, &line);
    XFORMOBJ* world = World(pen.world);
    POINTL brushOrigin = kBrushOrigin;
    auto draw = [&](CLIPOBJ* clip) {
        return entries_.strokeAndFillPath(surface_, path, clip, world, stroke.get(),
                                          &line.attributes, brush.get(), &brushOrigin, mix,
                                          fillMode) != FALSE;
    };
    bool ok = path != nullptr && world != nullptr && draw(call.Clip());
    if (!ok && path != nullptr && world != nullptr && call.Complex()) {
        ok = true;
        for (const RECTL& r : call.rects) {
            ClipPtr one(TzGdiCreateClip(&r, 1));
            ok = ok && draw(one.get());
        }
    }
    // Both calls refill path_ for themselves, so nothing made above is needed for them.
    if (!ok) {
        // Refused at once, the two are made one after the other.
        return FillPath(shape, fill, region, mix, fillMode, error) &&
               StrokePath(shape, pen, region, mix, error);
    }
    return ok;
}

bool GdiSurface::FillRect(const RECTL& rect, const Brush& fill, const Region& region, BYTE rop3,
                          std::string* error) {
    const Call call(*this, region, Ordered(rect));
    if (call.skipped) {
        return true;
    }
    RECTL target = Moved(rect, origin_);
    const CallBrush brush = BrushOf(fill);
    POINTL brushOrigin = kBrushOrigin;
    // The same operation for foreground and background, as no mask is passed: 0xF0 becomes 0xF0F0.
    const ROP4 rop = ROP4{rop3} << 8 | rop3;
    const bool hooked = Hooks(HOOK_BITBLT) && entries_.bitBlt != nullptr;
    const BOOL ok = hooked
                        ? entries_.bitBlt(surface_, nullptr, nullptr, call.Clip(), nullptr, &target,
                                          nullptr, nullptr, brush.get(), &brushOrigin, rop)
                        : EngBitBlt(surface_, nullptr, nullptr, call.Clip(), nullptr, &target,
                                    nullptr, nullptr, brush.get(), &brushOrigin, rop);
    if (!ok) {
        *error = "a rectangle fill failed";
    }
    return ok != FALSE;
}

bool GdiSurface::Blit(HSURF image, POINT at, const Region& region, std::string* error) {
    return Blit(image, at, Brush{}, kSrcCopy, region, error);
}

bool GdiSurface::Blit(HSURF image, POINT at, const Brush& pattern, BYTE rop3, const Region& region,
                      std::string* error) {
    SURFOBJ* source = EngLockSurface(image);
    if (source == nullptr) {
        *error = "an image transfer without an image";
        return false;
    }
    const RECTL page = {at.x, at.y, at.x + source->sizlBitmap.cx, at.y + source->sizlBitmap.cy};
    const Call call(*this, region, page);
    BOOL ok = TRUE;
    // A skipped transfer leaves `ok` true and still goes on to the unlock, which pairs with the
    // lock above.
    if (!call.skipped) {
        RECTL target = Moved(page, origin_);
        POINTL from = {0, 0};
        POINTL brushOrigin = kBrushOrigin;
        // GDI hands a brush only to an operation that reads it.
        const bool readsPattern = ((rop3 >> 4 ^ rop3) & 0x0F) != 0;
        // The upper four bits of the operation are its results where the pattern is 1, the lower
        // four where it is 0. 0xCC has equal halves and gets no brush; 0xB8 has B and 8 and gets
        // one.
        const CallBrush brush = readsPattern ? BrushOf(pattern) : CallBrush{};
        const ROP4 rop = ROP4{rop3} << 8 | rop3;
        const bool hooked = Hooks(HOOK_BITBLT) && entries_.bitBlt != nullptr;
        XLATEOBJ* translation = Translation(image);
        ok = hooked ? entries_.bitBlt(surface_, source, nullptr, call.Clip(), translation, &target,
                                      &from, nullptr, brush.get(), &brushOrigin, rop)
                    : EngBitBlt(surface_, source, nullptr, call.Clip(), translation, &target, &from,
                                nullptr, brush.get(), &brushOrigin, rop);
    }
    EngUnlockSurface(source);
    if (!ok) {
        *error = "an image transfer failed";
    }
    return ok != FALSE;
}

bool GdiSurface::Paint(const Brush& fill, const Region& region, MIX mix, std::string* error) {
    // Paint has no shape, so the region's bounds stand for it, or the whole surface in page
    // coordinates. Testing for no rectangles keeps Bounds from an empty list; such a region is
    // then skipped by Call.
    const RECTL page = region.everywhere || region.rects.empty()
                           ? RECTL{origin_.x, origin_.y, origin_.x + surface_->sizlBitmap.cx,
                                   origin_.y + surface_->sizlBitmap.cy}
                           : Bounds(region.rects);
    const Call call(*this, region, page);
    if (call.skipped) {
        return true;
    }
    const CallBrush brush = BrushOf(fill);
    POINTL brushOrigin = kBrushOrigin;
    const bool hooked = Hooks(HOOK_PAINT) && entries_.paint != nullptr;
    const BOOL ok = hooked ? entries_.paint(surface_, call.Clip(), brush.get(), &brushOrigin, mix)
                           : EngPaint(surface_, call.Clip(), brush.get(), &brushOrigin, mix);
    if (!ok) {
        *error = "an area paint failed";
    }
    return ok != FALSE;
}

bool GdiSurface::Stretch(HSURF image, const RECTL& to, const Region& region, std::string* error) {
    SURFOBJ* source = EngLockSurface(image);
    if (source == nullptr) {
        *error = "a stretched image transfer without an image";
        return false;
    }
    const Call call(*this, region, Ordered(to));
    BOOL ok = TRUE;
    if (!call.skipped) {
        RECTL target = Moved(to, origin_);
        // The whole image goes to `to`, whose edges are put in order for the clip test alone, so a
        // reversed rectangle is handed on as given.
        RECTL from = {0, 0, source->sizlBitmap.cx, source->sizlBitmap.cy};
        POINTL brushOrigin = kBrushOrigin;
        const bool hooked = Hooks(HOOK_STRETCHBLT) && entries_.stretchBlt != nullptr;
        XLATEOBJ* translation = Translation(image);
        ok = hooked
                 ? entries_.stretchBlt(surface_, source, nullptr, call.Clip(), translation, nullptr,
                                       &brushOrigin, &target, &from, nullptr, COLORONCOLOR)
                 : EngStretchBlt(surface_, source, nullptr, call.Clip(), translation, nullptr,
                                 &brushOrigin, &target, &from, nullptr, COLORONCOLOR);
    }
    EngUnlockSurface(source);
    if (!ok) {
        *error = "a stretched image transfer failed";
    }
    return ok != FALSE;
}

namespace {

// An underline below the baseline of a line running along x, an em / 14 thick.
RECTL Underline(POINTL at, const RECTL& ink, LONG height) {
    const LONG top = at.y + height / 8;
    return {at.x, top, ink.right, top + std::max<LONG>(height / 14, 1)};
}

} // namespace

bool GdiSurface::Text(POINT at, const std::string& utf8, LONG height, Rgb colour,
                      const Region& region, std::string* error, const TextStyle& style) {
    TextLine line;
    const POINTL origin = {at.x - origin_.x, at.y - origin_.y};
    // The line is laid out straight in surface pixels. `line` owns the string and the font, so
    // both last until the drawing call is over.
    if (!MakeTextLine(utf8, height, style, origin, &line, error)) {
        return false;
    }
    STROBJ* string = line.string.get();
    // The extra rectangles end with an all-zero one.
    RECTL extra[2] = {};
    if (style.underline) {
        extra[0] = Underline(origin, string->rclBkGround, height);
    }
    // The box reaches down to the underline, so that the clip test and the opaque background take
    // it in.
    RECTL box = string->rclBkGround;
    if (style.underline) {
        box.bottom = std::max(box.bottom, extra[0].bottom);
    }
    // The box is in surface pixels and Call takes page pixels, so the origin is added back here
    // for Call to take off again.
    const Call call(*this, region, Moved(box, {-origin_.x, -origin_.y}));
    if (call.skipped || string->cGlyphs == 0) {
        return true;
    }
    const CallBrush fore = Solid(colour);
    const CallBrush back = style.opaque ? Solid(style.background) : CallBrush{};
    RECTL* opaque = style.opaque ? &box : nullptr;
    RECTL* extras = style.underline ? extra : nullptr;
    POINTL brushOrigin = kBrushOrigin;
    const MIX mix = R2_COPYPEN | R2_NOP << 8;
    const bool hooked = Hooks(HOOK_TEXTOUT) && entries_.textOut != nullptr;
    const BOOL ok = hooked
                        ? entries_.textOut(surface_, string, line.font.get(), call.Clip(), extras,
                                           opaque, fore.get(), back.get(), &brushOrigin, mix)
                        : EngTextOut(surface_, string, line.font.get(), call.Clip(), extras, opaque,
                                     fore.get(), back.get(), &brushOrigin, mix);
    if (!ok) {
        *error = "a line of text failed";
    }
    return ok != FALSE;
}

// The caller has laid out the string in surface pixels and keeps both it and the font; no string
// or an empty one counts as drawn.
bool GdiSurface::Glyphs(FONTOBJ* font, STROBJ* string, Rgb colour, const Region& region,
                        std::string* error) {
    if (string == nullptr || string->cGlyphs == 0) {
        return true;
    }
    const Call call(*this, region, Moved(string->rclBkGround, {-origin_.x, -origin_.y}));
    return call.skipped || SendText(string, font, call, colour, error);
}

// Sends glyphs alone: the null rectangles and null background brush mean no underline and no
// opaque box, so what lies behind the text stays.
bool GdiSurface::SendText(STROBJ* string, FONTOBJ* font, const Call& call, Rgb colour,
                          std::string* error) {
    const CallBrush fore = Solid(colour);
    POINTL brushOrigin = kBrushOrigin;
    const MIX mix = R2_COPYPEN | R2_NOP << 8;
    const bool hooked = Hooks(HOOK_TEXTOUT) && entries_.textOut != nullptr;
    const BOOL ok = hooked ? entries_.textOut(surface_, string, font, call.Clip(), nullptr, nullptr,
                                              fore.get(), nullptr, &brushOrigin, mix)
                           : EngTextOut(surface_, string, font, call.Clip(), nullptr, nullptr,
                                        fore.get(), nullptr, &brushOrigin, mix);
    if (!ok) {
        *error = "a line of text failed";
    }
    return ok != FALSE;
}

} // namespace tzhost
