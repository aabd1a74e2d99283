// A text call on a vector page: the clip window, then the method the job's output method and
// the font ask for, with labels whenever that method cannot write the call.
#include "render/vector/text.h"

#include "render/vector/attributes.h"
#include "render/vector/labels.h"

namespace tzvector {

TextMethod ChooseTextMethod(DWORD outputMethod, const FONTOBJ* font) {
    if ((outputMethod & kOutputVectorSubVariant) != 0) {
        return TextMethod::Labels;
    }
    if ((outputMethod & kOutputVectorVariant) != 0) {
        return (font->flFontType & FO_TYPE_RASTER) != 0 ? TextMethod::Bitmaps : TextMethod::Labels;
    }
    return TextMethod::Outlines;
}

BOOL WriteText(DevData* dev, SURFOBJ*, STROBJ* pstro, FONTOBJ* pfo, CLIPOBJ* pco, RECTL* prclExtra,
               RECTL* prclOpaque, BRUSHOBJ* pboFore, BRUSHOBJ* pboOpaque, POINTL* pptlOrg,
               MIX mix) {
    SetClipWindow(dev, pco->iDComplexity == DC_RECT ? &pco->rclBounds : nullptr);
    switch (ChooseTextMethod(dev->outputMethod, pfo)) {
    case TextMethod::Outlines:
        if (WriteOutlineText(dev, pstro, pfo, prclExtra, prclOpaque, pboFore, pboOpaque, pptlOrg,
                             mix)) {
            return TRUE;
        }
        break;
    case TextMethod::Bitmaps:
        if (WriteBitmapText(dev, pstro, pfo, prclOpaque, pboFore, pboOpaque, pptlOrg, mix)) {
            return TRUE;
        }
        break;
    case TextMethod::Labels:
        break;
    }
    return WriteLabels(dev, pstro, pfo, prclExtra, prclOpaque, pboFore, pboOpaque, pptlOrg, mix);
}

} // namespace tzvector
