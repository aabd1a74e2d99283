// Drawing entry points whose translation is not built yet: each refuses the call,
// so GDI reports the drawing as failed instead of losing it silently.
#include <windows.h>
#include <winddi.h>

extern "C" BOOL APIENTRY DrvStrokePath(SURFOBJ*, PATHOBJ*, CLIPOBJ*, XFORMOBJ*, BRUSHOBJ*, POINTL*,
                                       LINEATTRS*, MIX) {
    return FALSE;
}

extern "C" BOOL APIENTRY DrvFillPath(SURFOBJ*, PATHOBJ*, CLIPOBJ*, BRUSHOBJ*, POINTL*, MIX, FLONG) {
    return FALSE;
}

extern "C" BOOL APIENTRY DrvStrokeAndFillPath(SURFOBJ*, PATHOBJ*, CLIPOBJ*, XFORMOBJ*, BRUSHOBJ*,
                                              LINEATTRS*, BRUSHOBJ*, POINTL*, MIX, FLONG) {
    return FALSE;
}

extern "C" BOOL APIENTRY DrvTextOut(SURFOBJ*, STROBJ*, FONTOBJ*, CLIPOBJ*, RECTL*, RECTL*,
                                    BRUSHOBJ*, BRUSHOBJ*, POINTL*, MIX) {
    return FALSE;
}

extern "C" BOOL APIENTRY DrvRealizeBrush(BRUSHOBJ*, SURFOBJ*, SURFOBJ*, SURFOBJ*, XLATEOBJ*,
                                         ULONG) {
    return FALSE;
}

extern "C" BOOL APIENTRY DrvBitBlt(SURFOBJ*, SURFOBJ*, SURFOBJ*, CLIPOBJ*, XLATEOBJ*, RECTL*,
                                   POINTL*, POINTL*, BRUSHOBJ*, POINTL*, ROP4) {
    return FALSE;
}

extern "C" BOOL APIENTRY DrvStretchBlt(SURFOBJ*, SURFOBJ*, SURFOBJ*, CLIPOBJ*, XLATEOBJ*,
                                       COLORADJUSTMENT*, POINTL*, RECTL*, RECTL*, POINTL*, ULONG) {
    return FALSE;
}

extern "C" BOOL APIENTRY DrvCopyBits(SURFOBJ*, SURFOBJ*, CLIPOBJ*, XLATEOBJ*, RECTL*, POINTL*) {
    return FALSE;
}

extern "C" BOOL APIENTRY DrvPaint(SURFOBJ*, CLIPOBJ*, BRUSHOBJ*, POINTL*, MIX) {
    return FALSE;
}
