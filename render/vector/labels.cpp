// A text call as labels: the string in the system's ANSI code page, each glyph's byte or
// Shift-JIS pair a label at the glyph's origin, sized by the glyph's advance.
#include "render/vector/labels.h"

#include "render/output/writer.h"
#include "render/vector/attributes.h"
#include "render/vector/brushes.h"
#include "render/vector/glyphrun.h"

#include <algorithm>

namespace tzvector {
namespace {

// Writes a text call as plotter labels, one glyph at a time. AnsiText converts the whole string up
// front, and WriteLabels then walks the glyphs and the converted bytes side by side, `at` moving
// one or two bytes per glyph. For each glyph the pen goes to the origin first, then the font is
// sized from the advance, then the label is put. The order of the call is opaque rectangle,
// characters, extra rectangles, so later parts land on top of earlier ones.
constexpr LONG kTextPen = 3;
constexpr MIX kCopyBoth = 0x0D0D;

// The call's text in the ANSI code page, at most two bytes a glyph.
class AnsiText {
public:
    // An empty string still asks for two bytes, so the allocation is never of size zero. Five
    // glyphs get ten bytes, enough for a string made wholly of two-byte characters.
    explicit AnsiText(const STROBJ* string)
        : text_(string->pwszOrg != nullptr), capacity_(std::max<ULONG>(string->cGlyphs, 1) * 2),
          bytes_(static_cast<BYTE*>(GlobalAlloc(GMEM_FIXED, capacity_))) {
        if (bytes_ == nullptr || !text_) {
            return;
        }
        USHORT oem = 0;
        USHORT ansi = 0;
        EngGetCurrentCodePage(&oem, &ansi);
        const INT written = EngWideCharToMultiByte(
            ansi, string->pwszOrg, static_cast<INT>(string->cGlyphs * sizeof(WCHAR)),
            reinterpret_cast<LPSTR>(bytes_), static_cast<INT>(capacity_));
        // A failed conversion leaves the length at 0: no character is drawn, yet Ready() still
        // holds and the call goes on.
        length_ = written > 0 ? static_cast<ULONG>(written) : 0;
    }
    ~AnsiText() {
        if (bytes_ != nullptr) {
            GlobalFree(bytes_);
        }
    }
    AnsiText(const AnsiText&) = delete;
    AnsiText& operator=(const AnsiText&) = delete;

    // False without a buffer or without the string's characters, which the labels are made of.
    bool Ready() const { return bytes_ != nullptr && text_; }
    ULONG Length() const { return length_; }
    BYTE operator[](ULONG i) const { return bytes_[i]; }

private:
    bool text_;
    // Must stay declared before bytes_, whose initialiser reads it.
    ULONG capacity_;
    BYTE* bytes_;
    ULONG length_ = 0;
};

// Asked for here only to learn the glyph's advance. The data belongs to the font and is not freed.
const GLYPHDATA* GlyphData(FONTOBJ* font, HGLYPH glyph) {
    GLYPHDATA* data = nullptr;
    return FONTOBJ_cGetGlyphs(font, FO_GLYPHBITS, 1, &glyph, reinterpret_cast<PVOID*>(&data)) == 1
               ? data
               : nullptr;
}

} // namespace

BOOL WriteLabels(DevData* dev, STROBJ* string, FONTOBJ* font, const RECTL* extra,
                 const RECTL* opaque, BRUSHOBJ* fore, BRUSHOBJ* opaqueBrush,
                 const POINTL* brushOrigin, MIX mix) {
    if (opaque != nullptr) {
        FillRect(dev, opaque, opaqueBrush, brushOrigin, kCopyBoth);
    }
    SetPenColour(dev, fore, kTextPen);
    SelectPen(dev, kTextPen);
    SetMergeFromMix(dev, mix & 0xFF, true);
    const LabelFont labelFont = FontSetUp(dev, font, FONTOBJ_pxoGetXform(font));
    const AnsiText text(string);
    if (!text.Ready()) {
        return FALSE;
    }
    ULONG at = 0;
    const bool enumerated = EachGlyph(string, [&](const GLYPHPOS& glyph) {
        // Glyphs beyond the converted bytes are skipped without failing the call.
        if (at >= text.Length()) {
            return;
        }
        const BYTE first = text[at];
        const CharKind kind = CharKindOf(first);
        const ULONG consumed = kind == CharKind::Double ? 2 : 1;
        const GLYPHDATA* data = GlyphData(font, glyph.hg);
        if (data != nullptr) {
            tzrender::PenMove(&dev->writer, tzrender::kPenMoveNow, FixOf(glyph.ptl));
            const LONG advance = TenthsMmOfFixed(dev, data->fxD);
            if (kind != CharKind::Double) {
                if (SetLabelFont(dev, kind, labelFont, advance)) {
                    PutLabelSingle(dev, first);
                }
            } else if (at + 1 < text.Length() && SetLabelFont(dev, kind, labelFont, advance)) {
                PutLabelDouble(dev, first, text[at + 1]);
            }
        }
        // Runs for undrawn glyphs too, which keeps later ones in step: for bytes 41 83 41 the
        // first glyph takes one byte and the second takes two.
        at += consumed;
    });
    if (!enumerated) {
        return FALSE;
    }
    EachExtraRect(extra, [&](const RECTL* r) { FillRect(dev, r, fore, brushOrigin, kCopyBoth); });
    return TRUE;
}

} // namespace tzvector
