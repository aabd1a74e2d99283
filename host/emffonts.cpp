/*
 * Realises logical fonts through the TzGdi calls and lays out and measures text in them. FontCache
 * owns each font until it is destroyed, while strings belong to whoever made them and go back
 * through DeleteText. Measure makes a string of its own, walks its glyphs and deletes it again, so
 * it needs only the font.
 */
#include "emffonts.h"

#include "tzgdi/drawing.h"
#include "tzgdi/fonts.h"

#include <cstring>

namespace tzhost::emf {
namespace {

// Advances of GLYPHDATA are 32.32 fixed point.
constexpr double kAdvanceOne = 4294967296.0;

// The whole name array is compared, including what follows the terminator, so callers must clear
// it or equal fonts will not match.
bool Same(const LOGFONTW& a, const LOGFONTW& b) {
    return a.lfHeight == b.lfHeight && a.lfWidth == b.lfWidth && a.lfEscapement == b.lfEscapement &&
           a.lfOrientation == b.lfOrientation && a.lfWeight == b.lfWeight &&
           a.lfItalic == b.lfItalic &&
           std::memcmp(a.lfFaceName, b.lfFaceName, sizeof a.lfFaceName) == 0;
}

} // namespace

FontCache::~FontCache() {
    for (auto& [logical, font] : fonts_) {
        TzGdiDeleteFont(font);
    }
}

FONTOBJ* FontCache::Realise(const LOGFONTW& font) {
    for (const auto& [logical, realised] : fonts_) {
        if (Same(logical, font)) {
            return realised;
        }
    }
    FONTOBJ* realised = TzGdiCreateFont(&font);
    // A null result is kept too, so a font that failed is not tried again.
    fonts_.emplace_back(font, realised);
    return realised;
}

STROBJ* MakeText(FONTOBJ* font, const std::u16string& text, POINTL origin) {
    const std::vector<WCHAR> units(text.begin(), text.end());
    return TzGdiCreateText(font, units.data(), static_cast<ULONG>(units.size()), origin);
}

bool LayText(STROBJ** string, FONTOBJ* font, const std::u16string& text, POINTL origin) {
    if (*string == nullptr) {
        *string = MakeText(font, text, origin);
        return *string != nullptr;
    }
    static_assert(sizeof(WCHAR) == sizeof(char16_t), "UTF-16 units");
    return TzGdiSetText(*string, font, reinterpret_cast<const WCHAR*>(text.data()),
                        static_cast<ULONG>(text.size()), origin) != FALSE;
}

void DeleteText(STROBJ* string) {
    TzGdiDeleteString(string);
}

bool Measure(FONTOBJ* font, const std::u16string& text, double* x, double* y) {
    STROBJ* string = MakeText(font, text, POINTL{0, 0});
    if (string == nullptr) {
        return false;
    }
    // The last glyph's position and its advance.
    GLYPHPOS last = {};
    STROBJ_vEnumStart(string);
    ULONG count = 0;
    GLYPHPOS* glyphs = nullptr;
    bool any = false;
    // The last batch can come with FALSE, so the count is looked at before the loop ends.
    for (BOOL more = TRUE; more;) {
        more = STROBJ_bEnum(string, &count, &glyphs);
        if (count > 0) {
            // Copied, because the string is deleted before the glyph is used.
            last = glyphs[count - 1];
            any = true;
        }
    }
    DeleteText(string);
    *x = *y = 0;
    if (!any) {
        return true;
    }
    void* data = nullptr;
    // A last glyph at x = 40 with an advance of 8.5 ends the text at 48.5.
    if (FONTOBJ_cGetGlyphs(font, FO_GLYPHBITS, 1, &last.hg, &data) != 1) {
        return false;
    }
    const auto* glyph = static_cast<const GLYPHDATA*>(data);
    *x = last.ptl.x + static_cast<double>(glyph->ptqD.x.QuadPart) / kAdvanceOne;
    *y = last.ptl.y + static_cast<double>(glyph->ptqD.y.QuadPart) / kAdvanceOne;
    return true;
}

} // namespace tzhost::emf
