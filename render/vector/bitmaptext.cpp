// Text of a bitmap font as one 1-bit picture of the text's background rectangle: the glyphs'
// bits combined into it, sent with a two-colour palette through the image transfer.
#include "render/vector/text.h"

#include "render/core/palettes.h"
#include "render/vector/attributes.h"
#include "render/vector/brushes.h"
#include "render/vector/glyphrun.h"
#include "render/vector/imageframe.h"
#include "render/vector/imagepixels.h"
#include "render/vector/images.h"

#include <cstdint>

namespace tzvector {
namespace {

constexpr MIX kCopyBoth = 0x0D0D;
constexpr ULONG kMixMergePen = 15; // white text merged onto the page
constexpr ULONG kMixCopy = 13;
constexpr ULONG kWhite = tzrender::PaletteEntry(255, 255, 255);
constexpr ULONG kBlack = tzrender::PaletteEntry(0, 0, 0);
constexpr int64_t kLargestPicture = 0x4000000; // bytes

// The picture's rows, cleared; a rectangle too large for memory gives none.
class GlyphPicture {
public:
    GlyphPicture(LONG width, LONG height)
        : width_(width), height_(height), rowBytes_(((width + 31) / 32) * 4) {
        const int64_t bytes = int64_t{rowBytes_} * height;
        if (width > 0 && height > 0 && bytes <= kLargestPicture) {
            bits_ = static_cast<BYTE*>(
                GlobalAlloc(GMEM_FIXED | GMEM_ZEROINIT, static_cast<SIZE_T>(bytes)));
        }
    }
    ~GlyphPicture() {
        if (bits_ != nullptr) {
            GlobalFree(bits_);
        }
    }
    GlyphPicture(const GlyphPicture&) = delete;
    GlyphPicture& operator=(const GlyphPicture&) = delete;

    bool Made() const { return bits_ != nullptr; }
    ImageSource Source() const { return {bits_, rowBytes_, BMF_1BPP, width_, height_}; }

    // ORs the glyph's bits in with their top left corner at (left, top); a glyph that does not
    // lie wholly inside is left out.
    void Combine(const GLYPHBITS& glyph, int64_t left, int64_t top) {
        const SIZEL size = glyph.sizlBitmap;
        if (size.cx <= 0 || size.cy <= 0 || left < 0 || top < 0 || left + size.cx > width_ ||
            top + size.cy > height_) {
            return;
        }
        const LONG glyphRow = (size.cx + 7) / 8;
        const auto shift = static_cast<int>(left % 8);
        for (LONG y = 0; y < size.cy; ++y) {
            const BYTE* from = glyph.aj + static_cast<ptrdiff_t>(y) * glyphRow;
            BYTE* to = bits_ + (top + y) * rowBytes_ + left / 8;
            for (LONG x = 0; x < glyphRow; ++x) {
                to[x] |= static_cast<BYTE>(from[x] >> shift);
                if (shift != 0 && left / 8 + x + 1 < rowBytes_) {
                    to[x + 1] |= static_cast<BYTE>(from[x] << (8 - shift));
                }
            }
        }
    }

private:
    LONG width_;
    LONG height_;
    LONG rowBytes_;
    BYTE* bits_ = nullptr;
};

const GLYPHBITS* GlyphBits(FONTOBJ* font, const GLYPHPOS& glyph) {
    if (glyph.pgdf != nullptr && glyph.pgdf->pgb != nullptr) {
        return glyph.pgdf->pgb;
    }
    HGLYPH handle = glyph.hg;
    GLYPHDATA* data = nullptr;
    return FONTOBJ_cGetGlyphs(font, FO_GLYPHBITS, 1, &handle, reinterpret_cast<PVOID*>(&data)) == 1
               ? data->gdf.pgb
               : nullptr;
}

// The text colour as the picture's palette takes it.
ULONG TextColour(const DevData* dev, BRUSHOBJ* fore) {
    ULONG colour = 0;
    if (!BrushColour(fore, &colour)) {
        return kBlack;
    }
    return SurfaceFormat(dev) == kColourModeRgb24 ? colour & 0xFFFFFF : TableColour(dev, colour);
}

} // namespace

BOOL WriteBitmapText(DevData* dev, STROBJ* string, FONTOBJ* font, const RECTL* opaque,
                     BRUSHOBJ* fore, BRUSHOBJ* opaqueBrush, const POINTL* brushOrigin, MIX) {
    if ((font->flFontType & FO_TYPE_RASTER) == 0) {
        return FALSE;
    }
    const RECTL area = string->rclBkGround;
    GlyphPicture picture(area.right - area.left, area.bottom - area.top);
    if (!picture.Made()) {
        return FALSE;
    }
    if (opaque != nullptr) {
        FillRect(dev, opaque, opaqueBrush, brushOrigin, kCopyBoth);
    }
    const bool enumerated = EachGlyph(string, [&](const GLYPHPOS& glyph) {
        if (const GLYPHBITS* bits = GlyphBits(font, glyph)) {
            picture.Combine(*bits, int64_t{glyph.ptl.x} + bits->ptlOrigin.x - area.left,
                            int64_t{glyph.ptl.y} + bits->ptlOrigin.y - area.top);
        }
    });
    if (!enumerated) {
        return FALSE;
    }
    const ULONG colour = TextColour(dev, fore);
    const bool white = colour == kWhite;
    // White text goes out opaque on black and merged (source OR page), so that the black leaves
    // the page as it was.
    const TwoColours colours =
        white ? TwoColours{{kBlack, kWhite}, false} : TwoColours{{kWhite, colour}, true};
    SetMergeFromMix(dev, white ? kMixMergePen : kMixCopy, false);
    const ImageRects rects = {area, {0, 0, area.right - area.left, area.bottom - area.top}};
    return ImageTwoColours(dev, picture.Source(), rects, colours);
}

} // namespace tzvector
