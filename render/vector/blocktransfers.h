// Bit-block transfers, stretching and area paints of a vector page.
#pragma once

#include <windows.h>
#include <winddi.h>

#include "render/core/devdata.h"

namespace tzvector {

using tzrender::DevData;

BOOL BitBlt(DevData* dev, SURFOBJ* psoTrg, SURFOBJ* psoSrc, SURFOBJ* psoMask, CLIPOBJ* pco,
            XLATEOBJ* pxlo, RECTL* prclTrg, POINTL* pptlSrc, POINTL* pptlMask, BRUSHOBJ* pbo,
            POINTL* pptlBrush, ROP4 rop4);
BOOL CopyBits(SURFOBJ* psoDest, SURFOBJ* psoSrc, CLIPOBJ* pco, XLATEOBJ* pxlo, RECTL* prclDest,
              POINTL* pptlSrc);
BOOL StretchBlt(DevData* dev, SURFOBJ* psoDest, SURFOBJ* psoSrc, SURFOBJ* psoMask, CLIPOBJ* pco,
                XLATEOBJ* pxlo, COLORADJUSTMENT* pca, POINTL* pptlHTOrg, RECTL* prclDest,
                RECTL* prclSrc, POINTL* pptlMask, ULONG iMode);
BOOL Paint(DevData* dev, SURFOBJ* pso, CLIPOBJ* pco, BRUSHOBJ* pbo, POINTL* pptlBrushOrg, MIX mix);

} // namespace tzvector
