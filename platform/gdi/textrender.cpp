// Text drawn into the engine's bitmaps from its glyph bits: the opaque rectangle first, then
// each glyph's set bits and the extra rectangles (underlines, strike-outs) in the foreground
// brush through the mix.
#include <windows.h>
#include <winddi.h>

#include "bitmap.h"
#include "painter.h"

#include <cstdint>
#include <new>

using namespace tzgdi;

namespace {

// A glyph image no larger than this per side is drawn; larger ones are refused.
constexpr LONG kGlyphLimit = 0x4000;

// Reduces the area to the rectangles the clip leaves and paints those with the painter as given.
bool PaintRect(SURFOBJ* pso, CLIPOBJ* pco, const RECTL& area, const Painter& painter) {
    std::vector<RECTL> rects;
    if (!ClipRects(*pso, pco, area, &rects)) {
        return false;
    }
    Paint(*pso, painter, rects);
    return true;
}

bool Glyph(SURFOBJ* pso, CLIPOBJ* pco, const GLYPHPOS& g, Painter painter) {
    // A glyph without bits fails the call, and TextOut then stops at it.
    if (g.pgdf == nullptr || g.pgdf->pgb == nullptr) {
        return false;
    }
    const GLYPHBITS& bits = *g.pgdf->pgb;
    const SIZEL size = bits.sizlBitmap;
    if (size.cx < 0 || size.cy < 0 || size.cx > kGlyphLimit || size.cy > kGlyphLimit) {
        return false;
    }
    // Position plus origin can exceed a LONG, so the sum is made in 64 bits and checked before
    // narrowing.
    const int64_t left = int64_t{g.ptl.x} + bits.ptlOrigin.x;
    const int64_t top = int64_t{g.ptl.y} + bits.ptlOrigin.y;
    // A glyph is at most 16384 pixels per side, so one starting at -16385 ends before pixel 0. At
    // the upper limit, 2147467263 + 16384 is exactly INT32_MAX, so the far edges below still fit a
    // LONG.
    if (left < -kGlyphLimit || top < -kGlyphLimit || left > INT32_MAX - kGlyphLimit ||
        top > INT32_MAX - kGlyphLimit) {
        return true; // nowhere near any surface
    }
    const RECTL area = {static_cast<LONG>(left), static_cast<LONG>(top),
                        static_cast<LONG>(left + size.cx), static_cast<LONG>(top + size.cy)};
    // Glyph rows are padded to whole bytes: 9 pixels take 2 bytes. The mask only points at the
    // glyph's bits.
    painter.mask = {Mask::Kind::Bits, bits.aj, area.left,        area.top,
                    size.cx,          size.cy, (size.cx + 7) / 8};
    return PaintRect(pso, pco, area, painter);
}

bool TextOut(SURFOBJ* pso, STROBJ* pstro, CLIPOBJ* pco, const RECTL* prclExtra,
             const RECTL* prclOpaque, BRUSHOBJ* pboFore, BRUSHOBJ* pboOpaque, POINTL* pptlOrg,
             MIX mix) {
    const GlyphString* string = StringOf(pstro);
    if (BitmapOf(pso) == nullptr || string == nullptr ||
        (pco != nullptr && ClipOf(pco) == nullptr)) {
        return false;
    }
    // The opaque rectangle replaces the destination with its brush whatever the mix is. It has to
    // come before the glyphs, which it would otherwise cover. Any failure after this leaves it
    // painted.
    if (prclOpaque != nullptr) {
        Painter opaque;
        opaque.foreground = kRopPattern;
        if (!PatternOf(pboOpaque, pptlOrg, &opaque.pattern) ||
            !PaintRect(pso, pco, *prclOpaque, opaque)) {
            return false;
        }
    }
    Painter fore;
    if (!Rop3OfMix(mix, &fore.foreground) ||
        (UsesPattern(fore.foreground) && !PatternOf(pboFore, pptlOrg, &fore.pattern))) {
        return false;
    }
    // Clear bits of a glyph leave the pixels beneath them unchanged.
    fore.background = kRopDestination;
    // Glyphs are painted separately, so where two overlap the mix applies twice; with R2_XORPEN
    // the second pass undoes the first.
    for (const GLYPHPOS& g : string->glyphs) {
        if (!Glyph(pso, pco, g, fore)) {
            return false;
        }
    }
    // The extra rectangles end with an all-zero one.
    for (const RECTL* r = prclExtra; r != nullptr && (r->left | r->top | r->right | r->bottom) != 0;
         ++r) {
        if (!PaintRect(pso, pco, *r, fore)) {
            return false;
        }
    }
    return true;
}

} // namespace

extern "C" BOOL APIENTRY EngTextOut(SURFOBJ* pso, STROBJ* pstro, FONTOBJ*, CLIPOBJ* pco,
                                    RECTL* prclExtra, RECTL* prclOpaque, BRUSHOBJ* pboFore,
                                    BRUSHOBJ* pboOpaque, POINTL* pptlOrg, MIX mix) {
    try {
        return TextOut(pso, pstro, pco, prclExtra, prclOpaque, pboFore, pboOpaque, pptlOrg, mix)
                   ? TRUE
                   : FALSE;
    } catch (const std::bad_alloc&) {
        return FALSE;
    }
}
