// Glyph images of a line of text, as GDI hands them to a driver: one bit per pixel, placed
// relative to the glyph's position on the baseline.
#pragma once

#include <windows.h>

#include <string>
#include <vector>

namespace tzhost {

struct GlyphImage {
    POINTL position; // on the baseline, from the start of the text
    POINTL origin;   // top left corner of the bits from the position
    SIZEL size;
    std::vector<BYTE> bits; // rows of (width + 7) / 8 bytes, leftmost pixel in the high bit
};

// The glyphs of `utf8` at an em height of `height` pixels; false with the reason when text
// cannot be rendered.
bool RenderGlyphs(const std::string& utf8, LONG height, std::vector<GlyphImage>* glyphs,
                  std::string* error);

} // namespace tzhost
