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

enum class TextMethod { Labels, Outlines, Bitmaps };

// How the job's output method writes text of the font; labels are also what the other two
// fall back to.
TextMethod ChooseTextMethod(DWORD outputMethod, const FONTOBJ* font);

// The glyphs' outlines filled in polygon mode; false when nothing could be written.
BOOL WriteOutlineText(DevData* dev, STROBJ* string, FONTOBJ* font, const RECTL* extra,
                      const RECTL* opaque, BRUSHOBJ* fore, BRUSHOBJ* opaqueBrush,
                      const POINTL* brushOrigin, MIX mix);

// The glyphs of a bitmap font as one 1-bit picture; false for other fonts and when the
// picture cannot be made.
BOOL WriteBitmapText(DevData* dev, STROBJ* string, FONTOBJ* font, const RECTL* opaque,
                     BRUSHOBJ* fore, BRUSHOBJ* opaqueBrush, const POINTL* brushOrigin, MIX mix);

} // namespace tzvector
