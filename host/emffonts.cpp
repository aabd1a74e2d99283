#include "emffonts.h"

#include "tzgdi/drawing.h"
#include "tzgdi/fonts.h"

#include <cstring>

namespace tzhost::emf {
namespace {

// Advances of GLYPHDATA are 32.32 fixed point.
constexpr double kAdvanceOne = 4294967296.0;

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
    fonts_.emplace_back(font, realised);
    return realised;
}

bool LayOut(FONTOBJ* font, const std::u16string& text, Layout* layout) {
    std::vector<WCHAR> units(text.begin(), text.end());
    STROBJ* string =
        TzGdiCreateText(font, units.data(), static_cast<ULONG>(units.size()), POINTL{0, 0});
    if (string == nullptr) {
        return false;
    }
    layout->glyphs.clear();
    STROBJ_vEnumStart(string);
    ULONG count = 0;
    GLYPHPOS* glyphs = nullptr;
    for (BOOL more = TRUE; more;) {
        more = STROBJ_bEnum(string, &count, &glyphs);
        layout->glyphs.insert(layout->glyphs.end(), glyphs, glyphs + count);
    }
    TzGdiDeleteString(string);
    // Each glyph begins at a unit; the second unit of a surrogate pair has none of its own.
    layout->units.clear();
    for (std::size_t i = 0; i < text.size(); ++i) {
        layout->units.push_back(i);
        const bool pair = text[i] >= 0xD800 && text[i] < 0xDC00 && i + 1 < text.size() &&
                          text[i + 1] >= 0xDC00 && text[i + 1] < 0xE000;
        i += pair ? 1 : 0;
    }
    if (layout->units.size() != layout->glyphs.size()) {
        return false;
    }
    layout->endX = layout->endY = 0;
    if (!layout->glyphs.empty()) {
        GLYPHPOS& last = layout->glyphs.back();
        HGLYPH handle = last.hg;
        void* data = nullptr;
        if (FONTOBJ_cGetGlyphs(font, FO_GLYPHBITS, 1, &handle, &data) != 1) {
            return false;
        }
        const auto* glyph = static_cast<const GLYPHDATA*>(data);
        layout->endX = last.ptl.x + static_cast<double>(glyph->ptqD.x.QuadPart) / kAdvanceOne;
        layout->endY = last.ptl.y + static_cast<double>(glyph->ptqD.y.QuadPart) / kAdvanceOne;
    }
    return true;
}

} // namespace tzhost::emf
