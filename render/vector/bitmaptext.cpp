// Text of a bitmap font as one 1-bit picture. The picture is written by the image transfer;
// without it the call is refused here and its text goes out as labels.
#include "render/vector/text.h"

namespace tzvector {

BOOL WriteBitmapText(DevData*, STROBJ*, FONTOBJ*, const RECTL*, BRUSHOBJ*, BRUSHOBJ*, const POINTL*,
                     MIX) {
    return FALSE;
}

} // namespace tzvector
