// The glyphs of a text call in order, and what every text method reads of them.
#pragma once

#include <windows.h>
#include <winddi.h>

namespace tzvector {

// Calls visit(position) for every glyph: the string's own position array, or the platform's
// enumeration when it gives none. False when the enumeration fails.
template <typename Visit>
bool EachGlyph(STROBJ* string, Visit visit) {
    if (string->pgp != nullptr) {
        for (ULONG i = 0; i < string->cGlyphs; ++i) {
            visit(string->pgp[i]);
        }
        return true;
    }
    STROBJ_vEnumStart(string);
    BOOL more = TRUE;
    while (more == TRUE) {
        ULONG count = 0;
        GLYPHPOS* glyphs = nullptr;
        more = STROBJ_bEnum(string, &count, &glyphs);
        if (more == static_cast<BOOL>(DDI_ERROR)) {
            return false;
        }
        for (ULONG i = 0; glyphs != nullptr && i < count; ++i) {
            visit(glyphs[i]);
        }
    }
    return true;
}

// A device pixel position as 28.4 fixed point.
inline POINTFIX FixOf(POINTL point) {
    return {static_cast<FIX>(static_cast<ULONG>(point.x) << 4),
            static_cast<FIX>(static_cast<ULONG>(point.y) << 4)};
}

// Calls fill(rect) for each extra rectangle (underline, strike-out) up to the all-zero one.
template <typename Fill>
void EachExtraRect(const RECTL* extra, Fill fill) {
    for (const RECTL* r = extra; r != nullptr && (r->left | r->top | r->right | r->bottom) != 0;
         ++r) {
        fill(r);
    }
}

} // namespace tzvector
