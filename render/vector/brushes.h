// Brushes realised for HP-GL/2 fills: solid, hatched and pattern.
#pragma once

#include <windows.h>
#include <winddi.h>

namespace tzvector {

BOOL RealizeBrush(BRUSHOBJ* pbo, SURFOBJ* psoTarget, SURFOBJ* psoPattern, SURFOBJ* psoMask,
                  XLATEOBJ* pxlo, ULONG iHatch);

} // namespace tzvector
