// Not translated yet: each call refuses, so GDI reports the drawing as failed instead of
// losing it silently.
#include "render/vector/text.h"

namespace tzvector {

BOOL WriteText(DevData*, SURFOBJ*, STROBJ*, FONTOBJ*, CLIPOBJ*, RECTL*, RECTL*, BRUSHOBJ*,
               BRUSHOBJ*, POINTL*, MIX) {
    return FALSE;
}

} // namespace tzvector
