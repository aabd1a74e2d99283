// The drawing's fonts realised on the page from their logical fonts, kept while the drawing
// plays, and a text laid out in one of them as GDI lays it out: its glyphs along the
// baseline by their advances. Where the host has no fonts (the Windows lane) nothing is
// realised and text goes in the host's own glyphs.
#pragma once

#include <windows.h>
#include <winddi.h>

#include <string>
#include <utility>
#include <vector>

namespace tzhost::emf {

class FontCache {
public:
    FontCache() = default;
    ~FontCache();
    FontCache(const FontCache&) = delete;
    FontCache& operator=(const FontCache&) = delete;

    // The nearest font to the logical font, in page pixels; null when none can be realised.
    FONTOBJ* Realise(const LOGFONTW& font);

private:
    std::vector<std::pair<LOGFONTW, FONTOBJ*>> fonts_;
};

// The text's glyphs from (0, 0) along the font's baseline, with the text's unit each begins
// at, and the baseline's end after the last advance; false when the text cannot be laid out.
struct Layout {
    std::vector<GLYPHPOS> glyphs; // their bits belong to the font
    std::vector<std::size_t> units;
    double endX = 0, endY = 0;
};
bool LayOut(FONTOBJ* font, const std::u16string& text, Layout* layout);

} // namespace tzhost::emf
