// The host's side of the drawing objects: what GDI makes from a device context's state before
// it hands a drawing call to a driver or to the engine's renderers. Paths are made with the
// engine's own EngCreatePath and PATHOBJ_b* calls; clip regions are deleted with EngDeleteClip.
#pragma once

#include <windows.h>
#include <winddi.h>

extern "C" {

// A clip region: no rectangle clips to nothing but the surface (DC_TRIVIAL), one rectangle is
// DC_RECT, more are a DC_COMPLEX region of those non-overlapping rectangles.
CLIPOBJ* WINAPI TzGdiCreateClip(const RECTL* rects, ULONG count);

// Empties a path of EngCreatePath for the next drawing, as if it were new.
BOOL WINAPI TzGdiEmptyPath(PATHOBJ* path);

// A brush of one pixel value of the destination's format.
BRUSHOBJ* WINAPI TzGdiCreateSolidBrush(ULONG pixel);
// A brush of a pattern of destination pixel values, width x height, row by row.
BRUSHOBJ* WINAPI TzGdiCreatePatternBrush(const ULONG* pixels, LONG width, LONG height);
// A brush of the pattern bitmap's pixels (1, 4, 8 or 24 bits) through the translation into
// the destination's pixel values; the driver realises an indexed one from the bitmap itself.
BRUSHOBJ* WINAPI TzGdiCreateBitmapBrush(SURFOBJ* pattern, XLATEOBJ* toDestination);
// A hatch brush (HS_HORIZONTAL to HS_DIAGCROSS) of 8 x 8 pixels: line and background pixel
// values of the destination's format.
BRUSHOBJ* WINAPI TzGdiCreateHatchBrush(ULONG hatch, ULONG lines, ULONG background);
// The surface a pattern or hatch brush is drawn on: BRUSHOBJ_pvGetRbrush has the surface's
// driver realise it for that surface.
BOOL WINAPI TzGdiSetBrushTarget(BRUSHOBJ* brush, SURFOBJ* target);
VOID WINAPI TzGdiDeleteBrush(BRUSHOBJ* brush);

// Source pixel values through a table (an indexed source); no table is the trivial translation.
XLATEOBJ* WINAPI TzGdiCreateTableXlate(const ULONG* table, ULONG count);
// RGB source colours (0x00BBGGRR) into the destination's palette: the same for an RGB palette,
// red and blue exchanged for a BGR one, the nearest entry of an indexed one.
XLATEOBJ* WINAPI TzGdiCreateRgbXlate(HPALETTE destination);
VOID WINAPI TzGdiDeleteXlate(XLATEOBJ* xlate);

// The world-to-device transform of a geometric line (XFORMOBJ_iGetXform reads it back).
XFORMOBJ* WINAPI TzGdiCreateTransform(const XFORML* matrix);
VOID WINAPI TzGdiDeleteTransform(XFORMOBJ* transform);

// A string of glyphs at their device positions; the glyph bits stay the caller's and must
// outlive the string. The background rectangle is the string's opaque area.
STROBJ* WINAPI TzGdiCreateString(const GLYPHPOS* glyphs, ULONG count, const RECTL* background);
VOID WINAPI TzGdiDeleteString(STROBJ* string);
}
