// The host's side of the engine services: the device contexts a host (playing GDI) creates,
// the job abort it signals, and what it and the tests can see of the objects a driver made.
// Plain C calls, so the Windows lane's host DLL exports them as they are.
#pragma once

#include <windows.h>
#include <winddi.h>

extern "C" {

// The engine side of one device context (GDI's HDEV).
HDEV WINAPI TzGdiCreateDevice(void);
VOID WINAPI TzGdiDeleteDevice(HDEV device);

// The driver's instance behind the device: surfaces associated with the device hand it to the
// driver as their dhpdev.
BOOL WINAPI TzGdiSetDeviceInstance(HDEV device, DHPDEV instance);

// The device's style step (GDIINFO's xStyleStep, yStyleStep, denStyleStep): the pixels of a
// cosmetic line's style unit. FALSE for an unknown device or steps that are not positive.
BOOL WINAPI TzGdiSetDeviceStyleStep(HDEV device, LONG x, LONG y, LONG den);

// The driver's DrvRealizeBrush, which BRUSHOBJ_pvGetRbrush calls for brushes realised for the
// device's surfaces (null: brushes are not realised).
BOOL WINAPI TzGdiSetDeviceRealizeBrush(HDEV device,
                                       BOOL(APIENTRY* realize)(BRUSHOBJ*, SURFOBJ*, SURFOBJ*,
                                                               SURFOBJ*, XLATEOBJ*, ULONG));

// The job of the device was cancelled: EngCheckAbort reports it from now on.
BOOL WINAPI TzGdiAbortDevice(HDEV device);

// Objects a driver or the host created and has not deleted (palettes, surfaces, paths, clip
// regions, brushes, colour translations, transforms, glyph strings).
ULONG WINAPI TzGdiLiveObjects(void);

// While set, every EngCreatePalette fails, as when the engine is out of resources.
VOID WINAPI TzGdiFailPalettes(BOOL fail);

// The colour adjustment (zero when none was given) and stretching mode of the last
// EngStretchBlt call: the stretching itself is by nearest pixel and uses neither.
VOID WINAPI TzGdiLastStretch(COLORADJUSTMENT* adjustment, ULONG* mode);

// A palette's mode and entries (up to capacity of them); FALSE for an unknown handle.
BOOL WINAPI TzGdiPaletteColours(HPALETTE palette, ULONG* mode, ULONG* count, ULONG* colours,
                                ULONG capacity);

struct TzGdiSurface {
    DHSURF dhsurf;
    HDEV device; // null until associated
    FLONG hooks;
    ULONG format;
    SIZEL size;
    ULONG type; // STYPE_*
};

// What is known of a surface; FALSE for an unknown handle.
BOOL WINAPI TzGdiSurfaceInfo(HSURF surface, TzGdiSurface* info);
}
