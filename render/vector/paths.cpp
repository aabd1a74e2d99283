// Not translated yet: each call refuses, so GDI reports the drawing as failed instead of
// losing it silently.
#include "render/vector/paths.h"

namespace tzvector {

BOOL StrokePath(DevData*, SURFOBJ*, PATHOBJ*, CLIPOBJ*, XFORMOBJ*, BRUSHOBJ*, POINTL*, LINEATTRS*,
                MIX) {
    return FALSE;
}

BOOL FillPath(DevData*, SURFOBJ*, PATHOBJ*, CLIPOBJ*, BRUSHOBJ*, POINTL*, MIX, FLONG) {
    return FALSE;
}

BOOL StrokeAndFillPath(DevData*, SURFOBJ*, PATHOBJ*, CLIPOBJ*, XFORMOBJ*, BRUSHOBJ*, LINEATTRS*,
                       BRUSHOBJ*, POINTL*, MIX, FLONG) {
    return FALSE;
}

} // namespace tzvector
