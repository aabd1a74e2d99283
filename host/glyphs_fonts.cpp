// Text lines in the platform's fonts: the face found by name, the glyphs laid out by the font's
// advances.
#include "glyphs.h"

#include "tzgdi/drawing.h"
#include "tzgdi/fonts.h"

#include <algorithm>
#include <vector>

namespace tzhost {
namespace {

constexpr LONG kLargest = 2000; // em height in pixels
constexpr char16_t kLatinFace[] = u"DejaVu Sans";
constexpr char16_t kJapaneseFace[] = u"IPAGothic";
constexpr char32_t kFirstJapanese = 0x2E80; // CJK radicals, kana, kanji, full-width forms

// The UTF-16 of `utf8`; malformed sequences become U+FFFD.
std::u16string Utf16(const std::string& utf8) {
    std::u16string text;
    for (size_t i = 0; i < utf8.size();) {
        const auto lead = static_cast<unsigned char>(utf8[i]);
        const size_t length = lead < 0x80 ? 1 : lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : 2;
        char32_t c = length == 1 ? lead : lead & (0x7F >> length);
        bool valid = (lead < 0x80 || lead >= 0xC2) && lead < 0xF5 && i + length <= utf8.size();
        for (size_t k = 1; valid && k < length; ++k) {
            const auto next = static_cast<unsigned char>(utf8[i + k]);
            valid = (next & 0xC0) == 0x80;
            c = c << 6 | (next & 0x3F);
        }
        i += valid ? length : 1;
        if (!valid || c > 0x10FFFF || (c >= 0xD800 && c < 0xE000)) {
            c = 0xFFFD;
        }
        if (c >= 0x10000) {
            text += static_cast<char16_t>(0xD800 + ((c - 0x10000) >> 10));
            text += static_cast<char16_t>(0xDC00 + ((c - 0x10000) & 0x3FF));
        } else {
            text += static_cast<char16_t>(c);
        }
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

bool MakeTextLine(const std::string& utf8, LONG height, POINTL origin, TextLine* line,
                  std::string* error) {
    if (height <= 0 || height > kLargest) {
        *error = "text height " + std::to_string(height) + " is outside 1 to " +
                 std::to_string(kLargest) + " pixels";
        return false;
    }
    const std::u16string text = Utf16(utf8);
    const bool japanese =
        std::any_of(text.begin(), text.end(), [](char16_t c) { return c >= kFirstJapanese; });
    LOGFONTW logical = {};
    logical.lfHeight = -height;
    logical.lfWeight = 400;
    std::u16string(japanese ? kJapaneseFace : kLatinFace)
        .copy(reinterpret_cast<char16_t*>(logical.lfFaceName), LF_FACESIZE - 1);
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
