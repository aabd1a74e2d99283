// Bit-block transfers, stretching and area paints of a vector page: every ROP3 as its steps of
// rectangle fills and pictures, stretched bitmaps scaled by the plotter or by the platform.
#pragma once

#include <windows.h>
#include <winddi.h>

#include "render/core/devdata.h"
#include "render/vector/images.h"
#include "render/vector/ropsteps.h"

namespace tzvector {

using tzrender::DevData;

// On a page the host rasterises, drawing happens only on its band: these refuse.
BOOL BitBlt(DevData* dev, SURFOBJ* psoTrg, SURFOBJ* psoSrc, SURFOBJ* psoMask, CLIPOBJ* pco,
            XLATEOBJ* pxlo, RECTL* prclTrg, POINTL* pptlSrc, POINTL* pptlMask, BRUSHOBJ* pbo,
            POINTL* pptlBrush, ROP4 rop4);
BOOL CopyBits(DevData* dev, SURFOBJ* psoDest, SURFOBJ* psoSrc, CLIPOBJ* pco, XLATEOBJ* pxlo,
              RECTL* prclDest, POINTL* pptlSrc);
// A device surface keeps no bits of the page: what GDI copies from it is white.
BOOL CopyFromDevice(SURFOBJ* psoDest, RECTL* prclDest);
BOOL StretchBlt(DevData* dev, SURFOBJ* psoDest, SURFOBJ* psoSrc, SURFOBJ* psoMask, CLIPOBJ* pco,
                XLATEOBJ* pxlo, COLORADJUSTMENT* pca, POINTL* pptlHTOrg, RECTL* prclDest,
                RECTL* prclSrc, POINTL* pptlMask, ULONG iMode);
BOOL Paint(DevData* dev, SURFOBJ* pso, CLIPOBJ* pco, BRUSHOBJ* pbo, POINTL* pptlBrushOrg, MIX mix);

// Whether the page takes pictures (the output method's primary vector variant).
bool PageAcceptsImages(const DevData* dev);

// The source at its own size as one picture per clip rectangle, its top left corner at
// `dest`'s, from source point `from`, each pixel first combined with the brush colour by the
// step's pixel operation, under the step's merge.
void SendPicture(DevData* dev, const ImageSource& source, CLIPOBJ* clip, XLATEOBJ* translation,
                 const RECTL& dest, POINTL from, BRUSHOBJ* brush, RopStep step);

} // namespace tzvector
