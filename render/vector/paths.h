// Paths and clipping of a vector page as HP-GL/2.
#pragma once

#include <windows.h>
#include <winddi.h>

#include "render/core/devdata.h"

namespace tzvector {

using tzrender::DevData;

// Declares the stroke, fill and combined drawing of a path, each returning FALSE when it refuses
// the call.
BOOL StrokePath(DevData* dev, SURFOBJ* pso, PATHOBJ* ppo, CLIPOBJ* pco, XFORMOBJ* pxo,
                BRUSHOBJ* pbo, POINTL* pptlBrushOrg, LINEATTRS* plineattrs, MIX mix);
// TRUE can also mean that nothing was drawn, the path lying outside the clip rectangle.
BOOL FillPath(DevData* dev, SURFOBJ* pso, PATHOBJ* ppo, CLIPOBJ* pco, BRUSHOBJ* pbo,
              POINTL* pptlBrushOrg, MIX mix, FLONG flOptions);
// `mixFill` governs the edge too.
BOOL StrokeAndFillPath(DevData* dev, SURFOBJ* pso, PATHOBJ* ppo, CLIPOBJ* pco, XFORMOBJ* pxo,
                       BRUSHOBJ* pboStroke, LINEATTRS* plineattrs, BRUSHOBJ* pboFill,
                       POINTL* pptlBrushOrg, MIX mixFill, FLONG flOptions);

} // namespace tzvector
