// Enumeration of a glyph string: the whole string is one batch.
#include "drawobjects.h"

extern "C" VOID APIENTRY STROBJ_vEnumStart(STROBJ* pstro) {
    if (tzgdi::GlyphString* string = tzgdi::StringOf(pstro)) {
        string->enumerated = false;
    }
}

// The first call hands out all glyphs, still owned by the string, and returns FALSE for no more.
// Later calls give a count of 0 until STROBJ_vEnumStart resets the flag.
extern "C" BOOL APIENTRY STROBJ_bEnum(STROBJ* pstro, ULONG* pc, PGLYPHPOS* ppgpos) {
    tzgdi::GlyphString* string = tzgdi::StringOf(pstro);
    if (string == nullptr || pc == nullptr || ppgpos == nullptr) {
        return DDI_ERROR;
    }
    *pc = string->enumerated ? 0 : string->so.cGlyphs;
    *ppgpos = string->glyphs.data();
    string->enumerated = true;
    return FALSE;
}
