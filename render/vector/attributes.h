// The HP-GL/2 attributes of lines and fills, each sent only when it differs from the cache:
// merge control from GDI's mixes, pen colours through the tone tables, pen selection, width,
// line type, ends, joins and miter limit, the clip window, and the pen state kept across
// polygon mode.
#pragma once

#include <windows.h>
#include <winddi.h>

#include "render/core/devdata.h"

#include <cstdint>

namespace tzvector {

using tzrender::DevData;

// The smallest n with n * n >= value: lengths of device vectors, rounded up.
LONG CeilSqrt(int64_t value);

// Mix code 1-16 (R2_*); the pen form for lines and fills, the source form for transfers.
void SetMergeFromMix(DevData* dev, ULONG mix, bool penForm);
// A raster operation 0-255, or -1 for no merge.
void SetMerge(DevData* dev, LONG rop);
// Pen 1-3 takes the brush's colour; other pens are ignored.
void SetPenColour(DevData* dev, BRUSHOBJ* brush, LONG pen);
// The same with a colour of the surface: RGB on a 24-bit surface, else a colour table index.
void SetPenColourOf(DevData* dev, ULONG colour, LONG pen);
// A pattern's pen takes a colour of the surface (white for an index beyond the colour table),
// always sent and not cached.
void SendPatternPen(DevData* dev, LONG pen, ULONG colour);
// Pens 1-3 were given other colours behind the cache: their next colours are sent again.
void ForgetPenColours(DevData* dev);
void SelectPen(DevData* dev, LONG pen);
// Always sent: the width in tenths of a device pixel, as millimetres.
void SetPenWidth(DevData* dev, LONG tenths);
// Dash and gap lengths in device pixels; none is a solid line.
void SetLineType(DevData* dev, const LONG* dashes, LONG count);
// 0 butt, 1 square, 2 triangular, 3 round.
void SetLineEnd(DevData* dev, LONG end);
// 0 mitered, 1 mitered-bevelled (both with the miter limit in hundredths), 2 triangular,
// 3 round, 4 bevelled, 5 none.
void SetLineJoin(DevData* dev, LONG join, LONG miterLimit);
// Ends, joins, width and line type of GDI's line attributes under the world transform.
void SetLineAttributes(DevData* dev, const LINEATTRS* line, XFORMOBJ* transform);
// Later drawing inside the rectangle of device pixels; null removes the window.
void SetClipWindow(DevData* dev, const RECTL* rect);

// The pen's last action and position, kept across a polygon-mode sequence.
struct SavedPen {
    WORD lastAction;
    POINTL position;
};
SavedPen SavePenState(const DevData* dev);
// Back to the saved state; the next coordinate reopens the polyline-encoded instruction.
void RestorePenState(DevData* dev, const SavedPen& saved);

} // namespace tzvector
