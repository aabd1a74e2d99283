// Text of a vector page as HP-GL/2 labels, outlines or glyph bitmaps.
#pragma once

#include <windows.h>
#include <winddi.h>

#include "render/core/devdata.h"

namespace tzvector {

using tzrender::DevData;

BOOL WriteText(DevData* dev, SURFOBJ* pso, STROBJ* pstro, FONTOBJ* pfo, CLIPOBJ* pco,
               RECTL* prclExtra, RECTL* prclOpaque, BRUSHOBJ* pboFore, BRUSHOBJ* pboOpaque,
               POINTL* pptlOrg, MIX mix);

} // namespace tzvector
