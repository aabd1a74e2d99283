/*
 * Sends each drawing call for a band on to the matching Eng function and corrects only what
 * differs between page and band coordinates, the brush origin. Most entry points wrap their engine
 * call in a lambda and give it to Forward, which shifts the origin and holds dev->raster.drawing
 * set while the engine runs. A nested call finds the flag set and keeps its origin, so the shift
 * is applied once. Paths, clips, strings and rectangles go on as they came. Bit transfers first
 * decide whether a pattern takes part at all, and stretched transfers bypass Forward entirely.
 */
#include "render/core/banddraw.h"

namespace tzrender {
namespace {

constexpr BYTE kPatternBits = 0xF0;

// In a ROP3 code the high nibble holds the results for pattern bit 1 and the low nibble those for
// pattern bit 0, so the pattern matters exactly when the nibbles differ. 0xCC (source copy) gives
// C against C and needs no brush; 0xF0 (pattern copy) gives F against 0 and does.
bool NeedsBrush(BYTE rop3) {
    return (((rop3 >> 4) ^ rop3) & (kPatternBits >> 4)) != 0;
}

// Runs `call` with the brush origin in band pixels under the guard; inside the guard the call
// gets the origin as it came.
template <typename Call>
BOOL Forward(DevData* dev, POINTL* brushOrigin, Call call) {
    RasterSurface& r = dev->raster;
    if (r.drawing) {
        return call(brushOrigin);
    }
    // A null origin counts as page position (0, 0), so it is shifted too. With band.top at 512 it
    // becomes row -512, and band row 0 then shows pattern row 512 just as the page would. The
    // caller's POINTL is not written.
    const POINTL page = brushOrigin != nullptr ? *brushOrigin : POINTL{0, 0};
    POINTL moved = {page.x - r.band.left, page.y - r.band.top};
    r.drawing = true;
    const BOOL result = call(&moved);
    r.drawing = false;
    return result;
}

// A copy of a 24-bit source with the first and third byte of every pixel exchanged; the
// caller's bitmap stays as it is, since GDI hands the same source to every band.
HSURF ExchangedCopy(const SURFOBJ* source) {
    // Rows are padded to a multiple of four bytes: 5 pixels take 15 bytes and get a row of 16.
    const LONG row = (source->sizlBitmap.cx * 3 + 3) & ~3;
    auto copy = reinterpret_cast<HSURF>(
        EngCreateBitmap(source->sizlBitmap, row, BMF_24BPP, BMF_TOPDOWN, nullptr));
    SURFOBJ* so = EngLockSurface(copy);
    if (so == nullptr) {
        EngDeleteSurface(copy);
        return nullptr;
    }
    for (LONG y = 0; y < source->sizlBitmap.cy; ++y) {
        // pvScan0 is the topmost scan line and lDelta is negative for a bottom-up bitmap, so the
        // signed product reads either orientation from the top down.
        const BYTE* from = static_cast<const BYTE*>(source->pvScan0) + y * source->lDelta;
        BYTE* to = static_cast<BYTE*>(so->pvScan0) + y * so->lDelta;
        for (LONG x = 0; x < source->sizlBitmap.cx; ++x) {
            to[3 * x] = from[3 * x + 2];
            to[3 * x + 1] = from[3 * x + 1];
            to[3 * x + 2] = from[3 * x];
        }
    }
    // The copy goes back unlocked; the caller locks it for the transfer and has to delete it.
    EngUnlockSurface(so);
    return copy;
}

} // namespace

bool IsBandSurface(const DevData* dev, const SURFOBJ* surface) {
    // Handles are compared, not SURFOBJ addresses. Without the null test a surface that has no
    // handle would match an instance that has no band bitmap.
    return HostRasterises(dev) && dev->raster.bandBitmap != nullptr &&
           surface->hsurf == dev->raster.bandBitmap;
}

BOOL BandStrokePath(DevData* dev, SURFOBJ* pso, PATHOBJ* ppo, CLIPOBJ* pco, XFORMOBJ* pxo,
                    BRUSHOBJ* pbo, POINTL* pptlBrushOrg, LINEATTRS* plineattrs, MIX mix) {
    return Forward(dev, pptlBrushOrg, [&](POINTL* origin) {
        return EngStrokePath(pso, ppo, pco, pxo, pbo, origin, plineattrs, mix);
    });
}

BOOL BandFillPath(DevData* dev, SURFOBJ* pso, PATHOBJ* ppo, CLIPOBJ* pco, BRUSHOBJ* pbo,
                  POINTL* pptlBrushOrg, MIX mix, FLONG flOptions) {
    return Forward(dev, pptlBrushOrg, [&](POINTL* origin) {
        return EngFillPath(pso, ppo, pco, pbo, origin, mix, flOptions);
    });
}

BOOL BandStrokeAndFillPath(DevData* dev, SURFOBJ* pso, PATHOBJ* ppo, CLIPOBJ* pco, XFORMOBJ* pxo,
                           BRUSHOBJ* pboStroke, LINEATTRS* plineattrs, BRUSHOBJ* pboFill,
                           POINTL* pptlBrushOrg, MIX mixFill, FLONG flOptions) {
    // One shifted origin serves both the stroke and the fill brush.
    return Forward(dev, pptlBrushOrg, [&](POINTL* origin) {
        return EngStrokeAndFillPath(pso, ppo, pco, pxo, pboStroke, plineattrs, pboFill, origin,
                                    mixFill, flOptions);
    });
}

BOOL BandTextOut(DevData* dev, SURFOBJ* pso, STROBJ* pstro, FONTOBJ* pfo, CLIPOBJ* pco,
                 RECTL* prclExtra, RECTL* prclOpaque, BRUSHOBJ* pboFore, BRUSHOBJ* pboOpaque,
                 POINTL* pptlOrg, MIX mix) {
    return Forward(dev, pptlOrg, [&](POINTL* origin) {
        return EngTextOut(pso, pstro, pfo, pco, prclExtra, prclOpaque, pboFore, pboOpaque, origin,
                          mix);
    });
}

BOOL BandBitBlt(DevData* dev, SURFOBJ* psoTrg, SURFOBJ* psoSrc, SURFOBJ* psoMask, CLIPOBJ* pco,
                XLATEOBJ* pxlo, RECTL* prclTrg, POINTL* pptlSrc, POINTL* pptlMask, BRUSHOBJ* pbo,
                POINTL* pptlBrush, ROP4 rop4) {
    HSURF exchanged = nullptr;
    // The copy reads the source bytes directly, so a source without addressable bits is passed on
    // unchanged.
    if (dev->specialDocument != 0 && psoSrc != nullptr && psoSrc->iBitmapFormat == BMF_24BPP &&
        psoSrc->pvScan0 != nullptr) {
        exchanged = ExchangedCopy(psoSrc);
        if (exchanged == nullptr) {
            return FALSE;
        }
        psoSrc = EngLockSurface(exchanged);
    }
    auto blt = [&](POINTL* origin) {
        return EngBitBlt(psoTrg, psoSrc, psoMask, pco, pxlo, prclTrg, pptlSrc, pptlMask, pbo,
                         origin, rop4);
    };
    // The low byte of a ROP4 applies where the mask is set and the next byte where it is clear; a
    // pattern in either one needs the shifted origin.
    const bool brush =
        NeedsBrush(static_cast<BYTE>(rop4)) || NeedsBrush(static_cast<BYTE>(rop4 >> 8));
    // Without a brush the transfer runs outside Forward, so its origin stays unshifted and the
    // drawing flag is not raised.
    const BOOL result =
        brush && !dev->raster.drawing ? Forward(dev, pptlBrush, blt) : blt(pptlBrush);
    // psoSrc points at the copy by now, not at the caller's surface; the lock is released before
    // the copy is deleted.
    if (exchanged != nullptr) {
        EngUnlockSurface(psoSrc);
        EngDeleteSurface(exchanged);
    }
    return result;
}

BOOL BandStretchBlt(SURFOBJ* psoDest, SURFOBJ* psoSrc, SURFOBJ* psoMask, CLIPOBJ* pco,
                    XLATEOBJ* pxlo, COLORADJUSTMENT* pca, POINTL* pptlHTOrg, RECTL* prclDest,
                    RECTL* prclSrc, POINTL* pptlMask) {
    // Only equal edges are refused. A right edge left of the left one is a mirrored transfer and
    // goes through.
    if (prclDest == nullptr || prclSrc == nullptr || prclDest->right == prclDest->left ||
        prclDest->bottom == prclDest->top || prclSrc->right == prclSrc->left ||
        prclSrc->bottom == prclSrc->top) {
        return FALSE;
    }
    const ULONG mode = psoDest->iBitmapFormat == BMF_1BPP ? HALFTONE : COLORONCOLOR;
    return EngStretchBlt(psoDest, psoSrc, psoMask, pco, pxlo, pca, pptlHTOrg, prclDest, prclSrc,
                         pptlMask, mode);
}

BOOL BandPaint(DevData* dev, SURFOBJ* pso, CLIPOBJ* pco, BRUSHOBJ* pbo, POINTL* pptlBrushOrg,
               MIX mix) {
    return Forward(dev, pptlBrushOrg,
                   [&](POINTL* origin) { return EngPaint(pso, pco, pbo, origin, mix); });
}

} // namespace tzrender
