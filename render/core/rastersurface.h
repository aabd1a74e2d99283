// Raster mode's drawing surface: the banding bitmap GDI draws a page into strip by strip, the
// halftone engine's buffers and context, and the band loop's state.
#pragma once

#include <windows.h>
#include <winddi.h>

#include "render/band/bandconvert.h"
#include "render/engine/context.h"

namespace tzrender {

struct DevData;

struct RasterSurface {
    HSURF bandBitmap;
    tzband::BandRoutine bandRoutine; // chosen by DrvStartBanding
    RECTL band;                      // current band on the page, GDI pixels
    LONG bandStep;                   // negative when bands run backwards
    WORD copiesDone;
    BYTE* planes[3]; // red, green, blue; the grey formats use the first only
    LONG planeWidth;
    LONG planeRows;
    LONG planeStride;
    DWORD planeSize;
    BYTE* outBuffer;
    DWORD outCapacity;
    BYTE* workArea;
    LONG workSize;
    tzengine::HalftoneContext engine;
    ULONG bandStamp; // iUniq of the band bitmap at the last band
    BOOL drawing;    // a drawing call is on its way to the engine's renderer
};

// Band bitmaps hook every drawing call but the copies, which GDI does itself.
constexpr FLONG kBandHooks = HOOK_BITBLT | HOOK_STRETCHBLT | HOOK_TEXTOUT | HOOK_PAINT |
                             HOOK_STROKEPATH | HOOK_FILLPATH | HOOK_STROKEANDFILLPATH;
static_assert(kBandHooks == 0xFB);

// The raster branch of DrvEnableSurface, once the spool buffer is there: the band bitmap sized
// from the band memory budget, the engine set up, the bitmap marked for banding and hooked.
// Null on failure, with everything it allocated freed again.
HSURF EnableBandSurface(DevData* dev, ULONG format);

// Frees the band bitmap and the engine's buffers.
void DisableBandSurface(DevData* dev);

// The document end of a joined raster plot: the engine closes the raster left open.
void CloseJoinedRaster(DevData* dev);

} // namespace tzrender
