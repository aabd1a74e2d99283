// The host's view of the bitmaps a driver made with EngCreateBitmap.
#pragma once

#include <windows.h>
#include <winddi.h>

extern "C" {

// TRUE when the surface is a bitmap that its driver marked for banding: the host then draws
// every page band by band into it.
BOOL WINAPI TzGdiIsBandingSurface(HSURF surface);
}
