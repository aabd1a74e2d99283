// The host's side of fonts (native lane): GDI's realisation of a logical font on a device, its
// glyphs read with FONTOBJ_cGetGlyphs, and the string of a text at its device positions.
#pragma once

#include <windows.h>
#include <winddi.h>

extern "C" {

// The font nearest to `font` among the system's faces, at device pixels: lfHeight below zero is
// the em height, above zero the cell height (ascent and descent); lfWidth the average character
// width (0 keeps the face's proportions); lfEscapement the baseline's and lfOrientation the
// glyphs' angle in tenths of a degree anticlockwise. A face name beginning with "@" is its
// vertical form: full-width characters turned a quarter anticlockwise, advancing by the em. Weight
// 600 and above is bold and lfItalic italic, simulated (FO_SIM_BOLD, FO_SIM_ITALIC) where the face
// has neither. Null when no face can be opened.
FONTOBJ* WINAPI TzGdiCreateFont(const LOGFONTW* font);
VOID WINAPI TzGdiDeleteFont(FONTOBJ* font);

// The family of the face chosen, as UTF-8: what a missing face fell back to.
const char* WINAPI TzGdiFontFamily(FONTOBJ* font);

// The glyphs of `count` UTF-16 units of `text` with the first glyph's origin at `origin`, each
// following the advance of the one before along the baseline; the string keeps the text
// (pwszOrg) and the glyphs' ink bounds as its background rectangle. Delete with TzGdiDeleteString;
// the glyphs' bits belong to the font, which must outlive the string.
STROBJ* WINAPI TzGdiCreateText(FONTOBJ* font, const WCHAR* text, ULONG count, POINTL origin);
// The same laid out again into a string of TzGdiCreateText, as if it were new; false, with the
// string empty, when the glyphs cannot be made.
BOOL WINAPI TzGdiSetText(STROBJ* string, FONTOBJ* font, const WCHAR* text, ULONG count,
                         POINTL origin);

} // extern "C"
