// Block transfers and area fills into the engine's bitmaps: EngBitBlt with any ternary
// operation and an optional 1-bit mask, EngStretchBlt by nearest source pixel, EngPaint.
#include <windows.h>
#include <winddi.h>

#include "bitmap.h"
#include "painter.h"
#include "tzgdi/control.h"

#include <algorithm>
#include <cstdint>
#include <new>

using namespace tzgdi;

namespace {

// Callers may give the edges in either order; the clipping and size arithmetic that follow need
// left <= right and top <= bottom.
RECTL Ordered(const RECTL& r) {
    return {std::min(r.left, r.right), std::min(r.top, r.bottom), std::max(r.left, r.right),
            std::max(r.top, r.bottom)};
}

// Source positions of n destination positions: first + i, or -1 outside [0, size).
std::vector<LONG> Straight(int64_t first, LONG n, LONG size) {
    std::vector<LONG> map(static_cast<size_t>(n));
    for (LONG i = 0; i < n; ++i) {
        // With first -1, three positions and size 2 the map is -1, 0, 1: the first position has no
        // source pixel.
        const int64_t s = first + i;
        map[static_cast<size_t>(i)] = s >= 0 && s < size ? static_cast<LONG>(s) : -1;
    }
    return map;
}

// Destination positions [skip, skip + count) of n that sample the source span [from, from +
// span) at their centres, mirrored when asked; -1 outside [0, size).
std::vector<LONG> Stretched(LONG from, LONG span, LONG n, bool mirrored, LONG skip, LONG count,
                            LONG size) {
    std::vector<LONG> map(static_cast<size_t>(count));
    for (LONG i = 0; i < count; ++i) {
        const int64_t at = mirrored ? int64_t{n} - 1 - (skip + i) : int64_t{skip} + i;
        // Samples at the centre, (at + 1/2) * span / n, in whole numbers. Stretching 2 pixels to 4
        // gives 0, 0, 1, 1, and mirrored 1, 1, 0, 0; shrinking 4 to 2 picks 1 and 3. n must not be
        // zero, which StretchBlt ensures by leaving early when nothing is visible.
        const int64_t s = from + (2 * at + 1) * span / (2 * int64_t{n});
        map[static_cast<size_t>(i)] = s >= 0 && s < size ? static_cast<LONG>(s) : -1;
    }
    return map;
}

// The part of r on the surface.
bool Visible(const SURFOBJ& so, const RECTL& r, RECTL* out) {
    *out = {std::max(r.left, LONG{0}), std::max(r.top, LONG{0}),
            std::min(r.right, so.sizlBitmap.cx), std::min(r.bottom, so.sizlBitmap.cy)};
    // An empty overlap returns false, so the callers build no maps with a zero or negative count.
    return out->left < out->right && out->top < out->bottom;
}

bool XlateUsable(const XLATEOBJ* pxlo, Xlate** xlate) {
    *xlate = XlateOf(pxlo);
    // No translation object is fine, but one that is given and not recognised is an error.
    return pxlo == nullptr || *xlate != nullptr;
}

bool PaintArea(SURFOBJ* pso, CLIPOBJ* pco, const RECTL& area, const Painter& painter) {
    std::vector<RECTL> rects;
    if (!ClipRects(*pso, pco, area, &rects)) {
        return false;
    }
    Paint(*pso, painter, rects);
    return true;
}

// Resolves just the inputs the raster operations use, builds a Painter from them and hands it to
// PaintArea. A null source or brush is therefore accepted when neither operation needs it.
BOOL BitBlt(SURFOBJ* psoTrg, SURFOBJ* psoSrc, SURFOBJ* psoMask, CLIPOBJ* pco, XLATEOBJ* pxlo,
            const RECTL* prclTrg, const POINTL* pptlSrc, const POINTL* pptlMask, BRUSHOBJ* pbo,
            POINTL* pptlBrush, ROP4 rop4) {
    if (BitmapOf(psoTrg) == nullptr || prclTrg == nullptr) {
        return FALSE;
    }
    const RECTL target = Ordered(*prclTrg);
    Painter painter;
    // The low byte applies where the mask is 1 and the next byte where it is 0. 0xAACC copies the
    // source under set mask bits and leaves the target elsewhere. Without a mask both take the low
    // byte, so the high byte cannot call for a source or pattern that is not used.
    painter.foreground = static_cast<BYTE>(rop4 & 0xFF);
    painter.background =
        psoMask != nullptr ? static_cast<BYTE>(rop4 >> 8 & 0xFF) : painter.foreground;
    const bool needsSource = UsesSource(painter.foreground) || UsesSource(painter.background);
    RECTL visible;
    if (!Visible(*psoTrg, target, &visible)) {
        // Nothing to draw counts as success, but an unknown clip object is still reported as a
        // failure. The source, brush and mask are not checked on this path.
        return pco == nullptr || ClipOf(pco) != nullptr ? TRUE : FALSE;
    }
    const bool needsPattern = UsesPattern(painter.foreground) || UsesPattern(painter.background);
    if (needsPattern && !PatternOf(pbo, pptlBrush, &painter.pattern)) {
        return FALSE;
    }
    // Declared outside the block below because the painter keeps a pointer to it until PaintArea
    // returns.
    Source source;
    if (needsSource) {
        if (BitmapOf(psoSrc) == nullptr || pptlSrc == nullptr ||
            !XlateUsable(pxlo, &source.xlate)) {
            return FALSE;
        }
        source.so = psoSrc;
        source.left = visible.left;
        source.top = visible.top;
        // Moves the source start by as much as clipping moved the target. With target.left -5 and
        // a source x of 10, the first visible column 0 reads source column 15. The sum is 64-bit
        // because both terms may be near the LONG limits.
        const int64_t sx = int64_t{pptlSrc->x} + visible.left - target.left;
        const int64_t sy = int64_t{pptlSrc->y} + visible.top - target.top;
        source.columns = Straight(sx, visible.right - visible.left, psoSrc->sizlBitmap.cx);
        source.rows = Straight(sy, visible.bottom - visible.top, psoSrc->sizlBitmap.cy);
        // When a bitmap is copied onto itself, painting could overwrite pixels that later
        // positions still have to read. Freezing comes after the maps are set and before any
        // painting.
        if (psoSrc == psoTrg) {
            source.Freeze();
        }
        painter.source = &source;
    }
    if (psoMask != nullptr) {
        if (BitmapOf(psoMask) == nullptr || psoMask->iBitmapFormat != BMF_1BPP) {
            return FALSE;
        }
        const POINTL at = pptlMask != nullptr ? *pptlMask : POINTL{0, 0};
        // Where column 0 of the mask falls on the target: with target.left 100 and a mask x of 8
        // it is 92, so target column 100 reads mask column 8.
        const int64_t left = int64_t{target.left} - at.x;
        const int64_t top = int64_t{target.top} - at.y;
        const bool placed =
            left >= INT32_MIN && left <= INT32_MAX && top >= INT32_MIN && top <= INT32_MAX;
        // An origin that does not fit a LONG cannot be stored, so the mask then gets zero width
        // and height instead of a truncated position.
        painter.mask = {Mask::Kind::Bits,
                        static_cast<const BYTE*>(psoMask->pvScan0),
                        placed ? static_cast<LONG>(left) : 0,
                        placed ? static_cast<LONG>(top) : 0,
                        placed ? psoMask->sizlBitmap.cx : 0,
                        placed ? psoMask->sizlBitmap.cy : 0,
                        psoMask->lDelta};
    }
    return PaintArea(psoTrg, pco, visible, painter) ? TRUE : FALSE;
}

BOOL StretchBlt(SURFOBJ* psoDest, SURFOBJ* psoSrc, SURFOBJ* psoMask, CLIPOBJ* pco, XLATEOBJ* pxlo,
                const RECTL* prclDest, const RECTL* prclSrc) {
    // A stretched mask is not supported: callers mask with EngBitBlt.
    if (BitmapOf(psoDest) == nullptr || BitmapOf(psoSrc) == nullptr || psoMask != nullptr ||
        prclDest == nullptr || prclSrc == nullptr) {
        return FALSE;
    }
    Source source;
    if (!XlateUsable(pxlo, &source.xlate)) {
        return FALSE;
    }
    const RECTL dest = Ordered(*prclDest);
    const RECTL from = Ordered(*prclSrc);
    const LONG width = dest.right - dest.left;
    const LONG height = dest.bottom - dest.top;
    RECTL visible;
    // A source without width or height has no pixel to sample, so it is treated like an invisible
    // target.
    if (!Visible(*psoDest, dest, &visible) || from.right == from.left || from.bottom == from.top) {
        return pco == nullptr || ClipOf(pco) != nullptr ? TRUE : FALSE;
    }
    // Reversed edges on one side mirror the image; reversed on both sides they cancel out.
    const bool mirrorX = (prclDest->left > prclDest->right) != (prclSrc->left > prclSrc->right);
    const bool mirrorY = (prclDest->top > prclDest->bottom) != (prclSrc->top > prclSrc->bottom);
    source.so = psoSrc;
    source.left = visible.left;
    source.top = visible.top;
    // The maps cover the visible part but are computed against the full target size, so clipping
    // does not shift or rescale the picture.
    source.columns =
        Stretched(from.left, from.right - from.left, width, mirrorX, visible.left - dest.left,
                  visible.right - visible.left, psoSrc->sizlBitmap.cx);
    source.rows =
        Stretched(from.top, from.bottom - from.top, height, mirrorY, visible.top - dest.top,
                  visible.bottom - visible.top, psoSrc->sizlBitmap.cy);
    if (psoSrc == psoDest) {
        source.Freeze();
    }
    Painter painter;
    painter.source = &source;
    return PaintArea(psoDest, pco, visible, painter) ? TRUE : FALSE;
}

} // namespace

extern "C" BOOL APIENTRY EngBitBlt(SURFOBJ* psoTrg, SURFOBJ* psoSrc, SURFOBJ* psoMask, CLIPOBJ* pco,
                                   XLATEOBJ* pxlo, RECTL* prclTrg, POINTL* pptlSrc,
                                   POINTL* pptlMask, BRUSHOBJ* pbo, POINTL* pptlBrush, ROP4 rop4) {
    // The position maps and rectangle lists are vectors. Running out of memory becomes FALSE here
    // so that no bad_alloc leaves through the C interface.
    try {
        return BitBlt(psoTrg, psoSrc, psoMask, pco, pxlo, prclTrg, pptlSrc, pptlMask, pbo,
                      pptlBrush, rop4);
    } catch (const std::bad_alloc&) {
        return FALSE;
    }
}

// Every stretching mode samples the nearest source pixel; the colour adjustment and halftone
// origin are GDI's halftoning inputs, which the engine does not do.
namespace {
// Holds the inputs of the latest EngStretchBlt for TzGdiLastStretch; each call overwrites the
// previous values.
COLORADJUSTMENT g_lastAdjustment = {};
ULONG g_lastStretchMode = 0;
} // namespace

extern "C" VOID WINAPI TzGdiLastStretch(COLORADJUSTMENT* adjustment, ULONG* mode) {
    *adjustment = g_lastAdjustment;
    *mode = g_lastStretchMode;
}

extern "C" BOOL APIENTRY EngStretchBlt(SURFOBJ* psoDest, SURFOBJ* psoSrc, SURFOBJ* psoMask,
                                       CLIPOBJ* pco, XLATEOBJ* pxlo, COLORADJUSTMENT* pca, POINTL*,
                                       RECTL* prclDest, RECTL* prclSrc, POINTL*, ULONG iMode) {
    // Recorded before any checks, so a refused stretch is reported too. A missing adjustment is
    // stored as all zeros.
    g_lastAdjustment = pca != nullptr ? *pca : COLORADJUSTMENT{};
    g_lastStretchMode = iMode;
    try {
        return StretchBlt(psoDest, psoSrc, psoMask, pco, pxlo, prclDest, prclSrc);
    } catch (const std::bad_alloc&) {
        return FALSE;
    }
}

extern "C" BOOL APIENTRY EngPaint(SURFOBJ* pso, CLIPOBJ* pco, BRUSHOBJ* pbo, POINTL* pptlBrushOrg,
                                  MIX mix) {
    Painter painter;
    // The order matters: Rop3OfMix fills in foreground, which UsesPattern then reads. A brush is
    // looked up only for a mix that needs one.
    if (BitmapOf(pso) == nullptr || !Rop3OfMix(mix, &painter.foreground) ||
        (UsesPattern(painter.foreground) && !PatternOf(pbo, pptlBrushOrg, &painter.pattern))) {
        return FALSE;
    }
    // Without a clip, or with a trivial one, the whole surface is painted. Otherwise the clip's
    // bounds are the starting area, and ClipRects works out the rectangles in PaintArea.
    const RECTL area = pco != nullptr && pco->iDComplexity != DC_TRIVIAL
                           ? pco->rclBounds
                           : RECTL{0, 0, pso->sizlBitmap.cx, pso->sizlBitmap.cy};
    try {
        return PaintArea(pso, pco, area, painter) ? TRUE : FALSE;
    } catch (const std::bad_alloc&) {
        return FALSE;
    }
}
