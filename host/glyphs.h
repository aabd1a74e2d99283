// A line of text as GDI hands it to a driver: the font realised on the device and the string of
// its glyphs at their device positions.
#pragma once

#include <windows.h>
#include <winddi.h>

#include "tzhost/gdisurface.h"

#include <memory>
#include <string>

namespace tzhost {

struct FontDeleter {
    void operator()(FONTOBJ* font) const;
};
struct StringDeleter {
    void operator()(STROBJ* string) const;
};

struct TextLine {
    std::unique_ptr<FONTOBJ, FontDeleter> font;
    std::unique_ptr<STROBJ, StringDeleter> string; // declared last: freed before its font
};

// `utf8` at an em height of `height` pixels with its baseline starting at `origin`, in the sans
// serif face (a Japanese one when the text holds Japanese characters) set as `style` says;
// false with the reason when the text cannot be drawn.
bool MakeTextLine(const std::string& utf8, LONG height, const TextStyle& style, POINTL origin,
                  TextLine* line, std::string* error);

} // namespace tzhost
