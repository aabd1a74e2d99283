// Not translated yet: each call refuses, so GDI reports the drawing as failed instead of
// losing it silently.
#include "render/vector/blocktransfers.h"

namespace tzvector {

BOOL BitBlt(DevData*, SURFOBJ*, SURFOBJ*, SURFOBJ*, CLIPOBJ*, XLATEOBJ*, RECTL*, POINTL*, POINTL*,
            BRUSHOBJ*, POINTL*, ROP4) {
    return FALSE;
}

BOOL CopyBits(SURFOBJ*, SURFOBJ*, CLIPOBJ*, XLATEOBJ*, RECTL*, POINTL*) {
    return FALSE;
}

BOOL StretchBlt(DevData*, SURFOBJ*, SURFOBJ*, SURFOBJ*, CLIPOBJ*, XLATEOBJ*, COLORADJUSTMENT*,
                POINTL*, RECTL*, RECTL*, POINTL*, ULONG) {
    return FALSE;
}

BOOL Paint(DevData*, SURFOBJ*, CLIPOBJ*, BRUSHOBJ*, POINTL*, MIX) {
    return FALSE;
}

} // namespace tzvector
