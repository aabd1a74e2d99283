// Drawing entry points whose translation is not built yet: each refuses the call,
// so GDI reports the drawing as failed instead of losing it silently.
#include <windows.h>
#include <winddi.h>

extern "C" BOOL APIENTRY DrvRealizeBrush(BRUSHOBJ*, SURFOBJ*, SURFOBJ*, SURFOBJ*, XLATEOBJ*,
                                         ULONG) {
    return FALSE;
}

extern "C" BOOL APIENTRY DrvCopyBits(SURFOBJ*, SURFOBJ*, CLIPOBJ*, XLATEOBJ*, RECTL*, POINTL*) {
    return FALSE;
}

