// Drawing on the band bitmap of a host-rasterised page: each call goes to the engine's renderer
// for bitmaps, with the brush origin moved by the band origin so that patterns join across
// bands, under a guard so that a call the engine makes back to the driver passes straight
// through.
#pragma once

#include <windows.h>
#include <winddi.h>

#include "render/core/devdata.h"

namespace tzrender {

// Whether `surface` is the band bitmap of the instance's host-rasterised page.
bool IsBandSurface(const DevData* dev, const SURFOBJ* surface);

BOOL BandStrokePath(DevData* dev, SURFOBJ* pso, PATHOBJ* ppo, CLIPOBJ* pco, XFORMOBJ* pxo,
                    BRUSHOBJ* pbo, POINTL* pptlBrushOrg, LINEATTRS* plineattrs, MIX mix);
BOOL BandFillPath(DevData* dev, SURFOBJ* pso, PATHOBJ* ppo, CLIPOBJ* pco, BRUSHOBJ* pbo,
                  POINTL* pptlBrushOrg, MIX mix, FLONG flOptions);
BOOL BandStrokeAndFillPath(DevData* dev, SURFOBJ* pso, PATHOBJ* ppo, CLIPOBJ* pco, XFORMOBJ* pxo,
                           BRUSHOBJ* pboStroke, LINEATTRS* plineattrs, BRUSHOBJ* pboFill,
                           POINTL* pptlBrushOrg, MIX mixFill, FLONG flOptions);
BOOL BandTextOut(DevData* dev, SURFOBJ* pso, STROBJ* pstro, FONTOBJ* pfo, CLIPOBJ* pco,
                 RECTL* prclExtra, RECTL* prclOpaque, BRUSHOBJ* pboFore, BRUSHOBJ* pboOpaque,
                 POINTL* pptlOrg, MIX mix);
// A 24-bit source of a special document is drawn from a copy with red and blue exchanged.
BOOL BandBitBlt(DevData* dev, SURFOBJ* psoTrg, SURFOBJ* psoSrc, SURFOBJ* psoMask, CLIPOBJ* pco,
                XLATEOBJ* pxlo, RECTL* prclTrg, POINTL* pptlSrc, POINTL* pptlMask, BRUSHOBJ* pbo,
                POINTL* pptlBrush, ROP4 rop4);
// Either rectangle may run backwards (a mirrored transfer) but not be empty. One-bit
// destinations are halftoned, others take the nearest colour.
BOOL BandStretchBlt(SURFOBJ* psoDest, SURFOBJ* psoSrc, SURFOBJ* psoMask, CLIPOBJ* pco,
                    XLATEOBJ* pxlo, COLORADJUSTMENT* pca, POINTL* pptlHTOrg, RECTL* prclDest,
                    RECTL* prclSrc, POINTL* pptlMask);
BOOL BandPaint(DevData* dev, SURFOBJ* pso, CLIPOBJ* pco, BRUSHOBJ* pbo, POINTL* pptlBrushOrg,
               MIX mix);

} // namespace tzrender
