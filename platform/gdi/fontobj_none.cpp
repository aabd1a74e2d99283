// Windows lane: the engine host has no font rasteriser, so a font object it is handed is none of
// its own and has no glyphs, transform or metrics.
#include <windows.h>
#include <winddi.h>

extern "C" ULONG APIENTRY FONTOBJ_cGetGlyphs(FONTOBJ*, ULONG, ULONG, HGLYPH*, PVOID*) {
    return 0;
}

extern "C" ULONG APIENTRY FONTOBJ_cGetAllGlyphHandles(FONTOBJ*, HGLYPH*) {
    return 0;
}

extern "C" XFORMOBJ* APIENTRY FONTOBJ_pxoGetXform(FONTOBJ*) {
    return nullptr;
}

extern "C" PIFIMETRICS APIENTRY FONTOBJ_pifi(FONTOBJ*) {
    return nullptr;
}
