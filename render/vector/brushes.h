// Brushes realised for HP-GL/2 fills: solid, hatched and pattern.
#pragma once

#include <windows.h>
#include <winddi.h>

#include "render/core/devdata.h"

namespace tzvector {

using tzrender::DevData;

// The brush as the driver realises it, in memory the platform allocates and frees with the
// brush. The data follows the record: a grid of one byte per cell (a colour list index) or the
// pattern's rows, then, from `colourOffset`, the colour list as the colour translation gives it.
struct RealisedBrush {
    ULONG hatch; // HS_* for hatch brushes, kPatternBrush and above for patterns
    ULONG width; // cells after rotation to the plotter's orientation
    ULONG height;
    ULONG format;  // BMF_* of the pattern; BMF_24BPP for 16- and 32-bit ones
    ULONG rowStep; // bytes per stored row, 0 for a grid
    ULONG colourCount;
    ULONG colourOffset; // from the record's start
    ULONG grid;         // 1 when the data is a grid of cells
};

constexpr ULONG kPatternBrush = HS_DDI_MAX;
// A hatch's colours as GDI translates its one-bit pattern: 0 the lines, 1 the background.
constexpr ULONG kHatchLines = 0;
constexpr ULONG kHatchBackground = 1;

inline const BYTE* BrushData(const RealisedBrush* brush) {
    return reinterpret_cast<const BYTE*>(brush + 1);
}
inline const ULONG* BrushColours(const RealisedBrush* brush) {
    return reinterpret_cast<const ULONG*>(reinterpret_cast<const BYTE*>(brush) +
                                          brush->colourOffset);
}

BOOL RealizeBrush(BRUSHOBJ* pbo, SURFOBJ* psoTarget, SURFOBJ* psoPattern, SURFOBJ* psoMask,
                  XLATEOBJ* pxlo, ULONG iHatch);

// The driver's realisation of a brush that is not a solid colour, made on first use; null
// when it cannot be had.
const RealisedBrush* Realised(BRUSHOBJ* brush);

// The colour a pen takes from the brush: a solid colour, a hatch's line colour, a one-colour
// pattern's colour; false when the brush gives none.
bool BrushColour(BRUSHOBJ* brush, ULONG* colour);

// Whether lines can be drawn with the brush: one colour or a hatch.
bool LineBrushAccepted(BRUSHOBJ* brush);
// Whether areas can be filled with the brush: what lines take, or a pattern of cells.
bool FillBrushAccepted(BRUSHOBJ* brush);

// The fill attributes for the brush, then the fill command (";FP", ";FP1", ";RR...");
// nothing at all for a brush that gives no fill. The mix's low byte is the foreground mix,
// the second byte the background mix (a hatch's background).
void ComposeFill(DevData* dev, BRUSHOBJ* brush, const POINTL* brushOrigin, MIX mix,
                 const CHAR* fillCommand);

// The rectangle filled with the brush (";RR" after its fill attributes), or with whatever fill
// attributes are current when there is none; the thinnest rectangle fills at least one unit.
void FillRect(DevData* dev, const RECTL* rect, BRUSHOBJ* brush, const POINTL* brushOrigin, MIX mix);

} // namespace tzvector
