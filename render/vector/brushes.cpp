// Not translated yet: each call refuses, so GDI reports the drawing as failed instead of
// losing it silently.
#include "render/vector/brushes.h"

namespace tzvector {

BOOL RealizeBrush(BRUSHOBJ*, SURFOBJ*, SURFOBJ*, SURFOBJ*, XLATEOBJ*, ULONG) {
    return FALSE;
}

} // namespace tzvector
