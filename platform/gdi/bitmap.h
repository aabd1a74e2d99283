// Engine-managed bitmaps: surfaces whose pixels the engine holds (or the caller lent it), drawn
// into by the engine's own renderers.
#pragma once

#include <windows.h>
#include <winddi.h>

#include "objects.h"

namespace tzgdi {

struct Bitmap : Surface {
    Bitmap() = default;
    Bitmap(const Bitmap&) = delete;
    Bitmap& operator=(const Bitmap&) = delete;
    ~Bitmap() override;
    HGLOBAL memory = nullptr; // null when the caller supplied the bits
    bool banding = false;
};

// The bitmap behind a locked surface, or null for a device surface or an unknown one.
Bitmap* BitmapOf(const SURFOBJ* so);

// Bits per pixel of a bitmap format, 0 for an unknown format.
int BitsPerPixel(ULONG format);

// Touches the surface's stamp: its pixels changed.
void MarkDrawn(SURFOBJ& so);

} // namespace tzgdi
