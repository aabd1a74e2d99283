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

// Where the font's baseline ends after the text's advances, from (0, 0); false when the text
// cannot be laid out.
bool Measure(FONTOBJ* font, const std::u16string& text, double* x, double* y);

// The text's glyphs from `origin` along the font's baseline, the string keeping the text; null
// when it cannot be made. The glyphs belong to the font.
STROBJ* MakeText(FONTOBJ* font, const std::u16string& text, POINTL origin);
// The same into *string, made the first time and laid out again after; false when it cannot be
// made.
bool LayText(STROBJ** string, FONTOBJ* font, const std::u16string& text, POINTL origin);
void DeleteText(STROBJ* string);

} // namespace tzhost::emf
