// Page placement: how a form lies on the media (upright or turned) and where its printable
// area is, for the render module's job set-up and the interface module's page display.
#pragma once

#include <windows.h>

#include "tz455dat.h"
#include "tzdataaccess/formrec.h"

namespace tzaccess {

// Placement code bits.
constexpr WORD kPlacementMask = 0xC000;
constexpr WORD kPlacedUpright = 0x4000;
constexpr WORD kPlacedTurned = 0x8000;
constexpr WORD kPlacementHasSize = 0x0800; // the ";PS" size is given
constexpr WORD kShapeMask = 0x000F;        // shape nibble, 1 or 2

// Media codes with this bit are sheet media (0x110); the others roll media.
constexpr WORD kSheetMediaBit = 0x0010;
// Added to the orientation code and the page kind on sheet media.
constexpr DWORD kSheetMark = 0xFF000000u;

enum PlaceRotate : INT {
    kPreferUpright = 0,
    kPreferTurned = 1,
};

// All lengths in 0.1 mm.
struct PlacementResult {
    DWORD orientation; // 1, 2, 16 or 32 (+ kSheetMark)
    DWORD pageKind;    // 1 or 2 (+ kSheetMark)
    LONG psLength;
    LONG psWidth;
    LONG extentX; // paper extent
    LONG extentY;
    LONG offsetX;
    LONG offsetY;
    LONG printableX;
    LONG printableY;
    LONG extraMargins[3]; // beyond the margin set: bottom, left, right
};
static_assert(sizeof(PlacementResult) == 52);

// The placement code of the form on this media.
WORD PlaceOnMedia(const MediaRec* media, const FormRec* form, INT rotate);

// Fills *result (zeroed first) and sets the form's placement code. `scale` in percent
// decides the placement on the enlarged paper; `orientation` is DMORIENT_PORTRAIT or
// DMORIENT_LANDSCAPE.
void PlacePage(FormRec* form, const MarginRec* margin, const MediaRec* media, INT rotate, INT scale,
               INT orientation, PlacementResult* result);

} // namespace tzaccess
