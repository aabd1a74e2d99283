// Brushes realised for HP-GL/2 fills: solid, hatched and pattern.
#pragma once

#include <windows.h>
#include <winddi.h>

#include "render/core/devdata.h"

namespace tzvector {

using tzrender::DevData;

BOOL RealizeBrush(BRUSHOBJ* pbo, SURFOBJ* psoTarget, SURFOBJ* psoPattern, SURFOBJ* psoMask,
                  XLATEOBJ* pxlo, ULONG iHatch);

// The colour a pen takes from the brush; false when the brush gives none.
bool BrushColour(const BRUSHOBJ* brush, ULONG* colour);

// Whether lines can be drawn with the brush: one colour or a hatch.
bool LineBrushAccepted(BRUSHOBJ* brush);

// The fill attributes for the brush, then the fill command (";FP", ";FP1", ";RR...").
void ComposeFill(DevData* dev, BRUSHOBJ* brush, const POINTL* brushOrigin, MIX mix,
                 const CHAR* fillCommand);

// The rectangle filled with the brush (";RR" after its fill attributes), or with whatever fill
// attributes are current when there is none; the thinnest rectangle fills at least one unit.
void FillRect(DevData* dev, const RECTL* rect, BRUSHOBJ* brush, const POINTL* brushOrigin, MIX mix);

} // namespace tzvector
