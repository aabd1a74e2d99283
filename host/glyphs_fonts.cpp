// Text lines in the platform's fonts: the face found by name, the glyphs laid out by the font's
// advances.
#include "glyphs.h"

#include "tzgdi/drawing.h"
#include "tzgdi/fonts.h"

#include <algorithm>
#include <vector>

namespace tzhost {
namespace {

// Builds a TextLine in steps that depend on each other: the height is checked, the text converted
// to UTF-16, a face chosen from its characters and the style, the font created, and the glyph
// string created on that font. The deleters hand both objects back to the drawing library.
constexpr LONG kLargest = 2000; // em height in pixels
constexpr char16_t kLatinFace[] = u"DejaVu Sans";
constexpr char16_t kJapaneseFace[] = u"IPAGothic";
constexpr char32_t kFirstJapanese = 0x2E80; // CJK radicals, kana, kanji, full-width forms

// The UTF-16 of `utf8`, as the platform's UTF-8 code page reads it.
std::u16string Utf16(const std::string& utf8) {
    const auto bytes = static_cast<int>(utf8.size());
    // The first call only measures. Empty or failed conversion gives 0 and so an empty string; no
    // terminator is counted because the length is explicit.
    const int units = MultiByteToWideChar(CP_UTF8, 0, utf8.data(), bytes, nullptr, 0);
    std::u16string text(static_cast<size_t>(std::max(units, 0)), u'\0');
    if (units > 0) {
        MultiByteToWideChar(CP_UTF8, 0, utf8.data(), bytes, reinterpret_cast<WCHAR*>(text.data()),
                            units);
    }
    return text;
}

} // namespace

void FontDeleter::operator()(FONTOBJ* font) const {
    TzGdiDeleteFont(font);
}

void StringDeleter::operator()(STROBJ* string) const {
    TzGdiDeleteString(string);
}

bool MakeTextLine(const std::string& utf8, LONG height, const TextStyle& style, POINTL origin,
                  TextLine* line, std::string* error) {
    if (height <= 0 || height > kLargest) {
        *error = "text height " + std::to_string(height) + " is outside 1 to " +
                 std::to_string(kLargest) + " pixels";
        return false;
    }
    const std::u16string text = Utf16(utf8);
    // One such unit switches the whole line to the Japanese face; surrogate halves, from 0xD800,
    // count too.
    const bool japanese =
        std::any_of(text.begin(), text.end(), [](char16_t c) { return c >= kFirstJapanese; });
    LOGFONTW logical = {};
    // A negative height asks GDI for the em height; a positive one would mean the cell height.
    logical.lfHeight = -height;
    logical.lfWeight = 400;
    logical.lfEscapement = logical.lfOrientation = style.escapement;
    logical.lfItalic = style.italic ? 1 : 0;
    // GDI selects a face's vertical form by a leading "@". Vertical text takes the Japanese face
    // even when it is all Latin.
    const std::u16string face = std::u16string(style.vertical ? u"@" : u"") +
                                (japanese || style.vertical ? kJapaneseFace : kLatinFace);
    face.copy(reinterpret_cast<char16_t*>(logical.lfFaceName), LF_FACESIZE - 1);
    // The old string goes before the font it was made on is replaced.
    line->string.reset();
    line->font.reset(TzGdiCreateFont(&logical));
    if (line->font == nullptr) {
        *error = "no face for the text can be opened";
        return false;
    }
    line->string.reset(TzGdiCreateText(line->font.get(),
                                       reinterpret_cast<const WCHAR*>(text.data()),
                                       static_cast<ULONG>(text.size()), origin));
    if (line->string == nullptr) {
        *error = "the text's glyphs cannot be rendered";
        return false;
    }
    return true;
}

} // namespace tzhost
