// Paths drawn into the engine's bitmaps: the covered pixels of the fill or the outline take the
// brush through the call's mix, inside the clip region.
#include <windows.h>
#include <winddi.h>

#include "bitmap.h"
#include "coverage.h"
#include "painter.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <new>

using namespace tzgdi;

namespace {

// Path coordinates are 28.4 fixed point: 16 units make one pixel.
constexpr LONG kFixShift = 4;
// Pixels beyond a stroke's half width that a miter or cap may reach, besides the width.
constexpr double kStrokeSlack = 2.0;

// The pixels the path's points span, grown by margin pixels on every side.
RECTL PixelBounds(PATHOBJ* ppo, double margin) {
    RECTFX fx;
    PATHOBJ_vGetBounds(ppo, &fx);
    // The cap of a million pixels keeps the grown bounds well inside LONG's range, however wide
    // the pen.
    const double grow = std::min(std::ceil(margin), 1.0e6);
    // The shift rounds toward minus infinity, so 37 (2.3125 pixels) gives 2 and -1 gives -1.
    auto low = [&](FIX v) {
        return static_cast<LONG>(
            std::max(-2.0e9, std::floor(static_cast<double>(v >> kFixShift) - grow)));
    };
    // Adding 15 before the shift rounds up, and the further 1 makes the edge exclusive: 32 gives
    // 3, so pixel 2 is included, and 33 gives 4. The 64-bit sum cannot overflow near the largest
    // FIX.
    auto high = [&](FIX v) {
        return static_cast<LONG>(std::min(
            2.0e9, std::ceil(static_cast<double>((int64_t{v} + 15) >> kFixShift) + 1 + grow)));
    };
    return {low(fx.xLeft), low(fx.yTop), high(fx.xRight), high(fx.yBottom)};
}

// Intersects r with the bitmap and, unless the clip is null or trivial, with the clip's bounds.
RECTL Within(const SURFOBJ& so, const CLIPOBJ* pco, const RECTL& r) {
    RECTL out = {std::max(r.left, LONG{0}), std::max(r.top, LONG{0}),
                 std::min(r.right, so.sizlBitmap.cx), std::min(r.bottom, so.sizlBitmap.cy)};
    if (pco != nullptr && pco->iDComplexity != DC_TRIVIAL) {
        out = {std::max(out.left, pco->rclBounds.left), std::max(out.top, pco->rclBounds.top),
               std::min(out.right, pco->rclBounds.right),
               std::min(out.bottom, pco->rclBounds.bottom)};
    }
    // Rectangles that miss each other would come out inverted. Collapsing them to zero size keeps
    // widths and heights from going negative: left 30 with right 20 becomes right 30.
    if (out.right < out.left) {
        out.right = out.left;
    }
    if (out.bottom < out.top) {
        out.bottom = out.top;
    }
    return out;
}

// The pointers are borrowed from the caller for the length of one call.
struct Brushing {
    BRUSHOBJ* brush;
    POINTL* origin;
    MIX mix;
};

// The common checks of a path call: the surface, the path, the clip and the brush.
bool Prepare(SURFOBJ* pso, PATHOBJ* ppo, CLIPOBJ* pco, const Brushing& b, Painter* painter) {
    // Rop3OfMix comes last and fills in painter->foreground, which the pattern test below reads.
    if (BitmapOf(pso) == nullptr || PathOf(ppo) == nullptr ||
        (pco != nullptr && ClipOf(pco) == nullptr) || !Rop3OfMix(b.mix, &painter->foreground)) {
        return false;
    }
    // This operation yields the destination itself, so pixels outside the mask keep their value.
    painter->background = kRopDestination;
    // The brush is resolved only if the operation depends on it. R2_NOP gives 0xAA, whose two
    // halves are equal, so its brush is not looked at.
    return !UsesPattern(painter->foreground) || PatternOf(b.brush, b.origin, &painter->pattern);
}

// Takes the painter by value to set a mask on its own copy. The mask points into coverage.bytes,
// so the coverage has to outlive the Paint call. Empty coverage counts as success with nothing
// drawn.
bool PaintCoverage(SURFOBJ* pso, CLIPOBJ* pco, const Coverage& coverage, Painter painter) {
    if (coverage.bytes.empty()) {
        return true;
    }
    painter.mask = {Mask::Kind::Bytes,
                    coverage.bytes.data(),
                    coverage.area.left,
                    coverage.area.top,
                    coverage.area.right - coverage.area.left,
                    coverage.area.bottom - coverage.area.top,
                    coverage.stride};
    std::vector<RECTL> rects;
    if (!ClipRects(*pso, pco, coverage.area, &rects)) {
        return false;
    }
    Paint(*pso, painter, rects);
    return true;
}

bool Fill(SURFOBJ* pso, PATHOBJ* ppo, CLIPOBJ* pco, const Brushing& b, FLONG options) {
    Painter painter;
    if (!Prepare(pso, ppo, pco, b, &painter)) {
        return false;
    }
    Coverage coverage;
    // The area is set before the coverage is computed, so that it is limited to what the bitmap
    // and the clip's bounds can show.
    coverage.area = Within(*pso, pco, PixelBounds(ppo, 0.0));
    return FillCoverage(*PathOf(ppo), options, &coverage) &&
           PaintCoverage(pso, pco, coverage, painter);
}

// The pen's space: the world transform of a geometric line (none is the identity) and the
// style unit of the surface's device.
bool SpaceOf(const SURFOBJ& so, XFORMOBJ* pxo, PenSpace* space) {
    // Only the four linear entries are taken, since a translation does not alter the pen's shape.
    if (pxo != nullptr) {
        const Transform* transform = TransformOf(pxo);
        if (transform == nullptr) {
            return false;
        }
        const XFORML& m = transform->matrix;
        *space = {FloatOf(m.eM11), FloatOf(m.eM12), FloatOf(m.eM21), FloatOf(m.eM22), 1.0};
    }
    // The cast keeps the fraction: steps of 1 over 2 give 0.5, not 0.
    if (const Device* device = FindAs<Device>(so.hdev, Kind::Device)) {
        space->styleUnit = static_cast<double>(device->denStyleStep) / device->xStyleStep;
    }
    // One NaN or infinite entry makes the whole sum non-finite, so a single test covers all four.
    return std::isfinite(space->m11 + space->m12 + space->m21 + space->m22);
}

bool Stroke(SURFOBJ* pso, PATHOBJ* ppo, CLIPOBJ* pco, XFORMOBJ* pxo, const Brushing& b,
            LINEATTRS* attributes) {
    Painter painter;
    PenSpace space;
    if (attributes == nullptr || !Prepare(pso, ppo, pco, b, &painter) ||
        !SpaceOf(*pso, pxo, &space)) {
        return false;
    }
    const bool geometric = (attributes->fl & LA_GEOMETRIC) != 0;
    // The transform stretches no length by more than its entries' root sum of squares.
    const double stretch = std::sqrt(space.m11 * space.m11 + space.m12 * space.m12 +
                                     space.m21 * space.m21 + space.m22 * space.m22);
    // A line that is not geometric is one pixel wide whatever the transform.
    const double width = geometric ? FloatOf(attributes->elWidth.e) * stretch : 1.0;
    // The floor of 1 stops a small miter limit from shrinking the margin below half the width.
    const double miter = geometric && attributes->iJoin == JOIN_MITER
                             ? std::max(1.0, FloatOf(attributes->eMiterLimit))
                             : 1.0;
    if (!std::isfinite(width) || !std::isfinite(miter)) {
        return false;
    }
    Coverage coverage;
    // The margin may be too large but must not cut the stroke. Width 10 under a doubling transform
    // has stretch 2.83, and with a miter limit of 10 the margin is about 143.4, rounded up to 144
    // pixels.
    coverage.area = Within(*pso, pco, PixelBounds(ppo, width * miter / 2 + kStrokeSlack));
    return StrokeCoverage(*PathOf(ppo), *attributes, space, &coverage) &&
           PaintCoverage(pso, pco, coverage, painter);
}

// Turns running out of memory into FALSE, so that bad_alloc does not cross the extern "C"
// boundary. Other exceptions are not caught.
template <typename Call>
BOOL Guarded(Call call) {
    try {
        return call() ? TRUE : FALSE;
    } catch (const std::bad_alloc&) {
        return FALSE;
    }
}

} // namespace

// A geometric line's width and style are in world units under the transform.
extern "C" BOOL APIENTRY EngStrokePath(SURFOBJ* pso, PATHOBJ* ppo, CLIPOBJ* pco, XFORMOBJ* pxo,
                                       BRUSHOBJ* pbo, POINTL* pptlBrushOrg, LINEATTRS* plineattrs,
                                       MIX mix) {
    return Guarded([&] {
        return Stroke(pso, ppo, pco, pxo, {pbo, pptlBrushOrg, mix}, plineattrs);
    });
}

extern "C" BOOL APIENTRY EngFillPath(SURFOBJ* pso, PATHOBJ* ppo, CLIPOBJ* pco, BRUSHOBJ* pbo,
                                     POINTL* pptlBrushOrg, MIX mix, FLONG flOptions) {
    return Guarded([&] { return Fill(pso, ppo, pco, {pbo, pptlBrushOrg, mix}, flOptions); });
}

extern "C" BOOL APIENTRY EngStrokeAndFillPath(SURFOBJ* pso, PATHOBJ* ppo, CLIPOBJ* pco,
                                              XFORMOBJ* pxo, BRUSHOBJ* pboStroke,
                                              LINEATTRS* plineattrs, BRUSHOBJ* pboFill,
                                              POINTL* pptlBrushOrg, MIX mixFill, FLONG flOptions) {
    // The fill goes first so the outline lies over it. If it fails, the stroke is skipped; if the
    // stroke fails, the finished fill stays in the bitmap. Both use the same mix and brush origin.
    return Guarded([&] {
        return Fill(pso, ppo, pco, {pboFill, pptlBrushOrg, mixFill}, flOptions) &&
               Stroke(pso, ppo, pco, pxo, {pboStroke, pptlBrushOrg, mixFill}, plineattrs);
    });
}
