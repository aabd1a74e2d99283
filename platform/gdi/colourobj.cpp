// Brushes, colour translations and glyph strings as the host hands them to drawing calls.
#include "drawobjects.h"

#include "tzgdi/control.h"
#include "tzgdi/drawing.h"

#include <new>

namespace tzgdi {

Brush* BrushOf(const BRUSHOBJ* pbo) {
    return FindPartAs<Brush>(pbo, Kind::Brush);
}

Xlate* XlateOf(const XLATEOBJ* pxlo) {
    return FindPartAs<Xlate>(pxlo, Kind::Xlate);
}

GlyphString* StringOf(const STROBJ* pstro) {
    return FindPartAs<GlyphString>(pstro, Kind::String);
}

namespace {

constexpr int kCacheBits = 5;

int Distance(ULONG a, ULONG b) {
    int sum = 0;
    for (int shift = 0; shift < 24; shift += 8) {
        const int d = static_cast<int>((a >> shift) & 0xFF) - static_cast<int>((b >> shift) & 0xFF);
        sum += d * d;
    }
    return sum;
}

ULONG Nearest(const std::vector<ULONG>& entries, ULONG colour) {
    ULONG best = 0;
    int bestDistance = Distance(entries[0], colour);
    for (ULONG i = 1; i < entries.size() && bestDistance != 0; ++i) {
        const int d = Distance(entries[i], colour);
        if (d < bestDistance) {
            best = i;
            bestDistance = d;
        }
    }
    return best;
}

// A BGR palette's values hold blue in the low byte.
ULONG SwapRedBlue(ULONG c) {
    return ((c & 0xFF) << 16) | (c & 0xFF00) | ((c >> 16) & 0xFF);
}

} // namespace

ULONG Translate(Xlate* xlate, ULONG colour) {
    if (xlate == nullptr) {
        return colour;
    }
    if (!xlate->table.empty()) {
        return colour < xlate->table.size() ? xlate->table[colour] : 0;
    }
    if (xlate->destination.empty()) {
        return xlate->swapRedBlue ? SwapRedBlue(colour) : colour;
    }
    const ULONG key = ((colour >> 3) & 0x1F) | ((colour >> 6) & 0x3E0) | ((colour >> 9) & 0x7C00);
    USHORT& cached = xlate->nearest[key];
    if (cached == 0) {
        cached = static_cast<USHORT>(Nearest(xlate->destination, colour) + 1);
    }
    return cached - 1u;
}

} // namespace tzgdi

using namespace tzgdi;

extern "C" BRUSHOBJ* WINAPI TzGdiCreateSolidBrush(ULONG pixel) {
    auto* brush = new (std::nothrow) Brush;
    if (brush == nullptr) {
        return nullptr;
    }
    brush->bo.iSolidColor = pixel;
    Register(brush);
    return &brush->bo;
}

extern "C" BRUSHOBJ* WINAPI TzGdiCreatePatternBrush(const ULONG* pixels, LONG width, LONG height) {
    if (pixels == nullptr || width <= 0 || height <= 0 || width > 0x10000 / height) {
        return nullptr;
    }
    auto* brush = new (std::nothrow) Brush;
    if (brush == nullptr) {
        return nullptr;
    }
    try {
        brush->pattern.assign(pixels, pixels + width * height);
    } catch (const std::bad_alloc&) {
        delete brush;
        return nullptr;
    }
    brush->bo.iSolidColor = 0xFFFFFFFF;
    brush->patternWidth = width;
    brush->patternHeight = height;
    Register(brush);
    return &brush->bo;
}

extern "C" VOID WINAPI TzGdiDeleteBrush(BRUSHOBJ* pbo) {
    if (Brush* brush = BrushOf(pbo)) {
        Delete(brush, Kind::Brush);
    }
}

extern "C" XLATEOBJ* WINAPI TzGdiCreateTableXlate(const ULONG* table, ULONG count) {
    if (count != 0 && table == nullptr) {
        return nullptr;
    }
    auto* xlate = new (std::nothrow) Xlate;
    if (xlate == nullptr) {
        return nullptr;
    }
    try {
        xlate->table.assign(table, table + count);
    } catch (const std::bad_alloc&) {
        delete xlate;
        return nullptr;
    }
    xlate->xo.flXlate = count == 0 ? XO_TRIVIAL : XO_TABLE;
    xlate->xo.iSrcType = count == 0 ? PAL_RGB : PAL_INDEXED;
    xlate->xo.cEntries = count;
    xlate->xo.pulXlate = count == 0 ? nullptr : xlate->table.data();
    xlate->xo.iUniq = 1;
    Register(xlate);
    return &xlate->xo;
}

extern "C" XLATEOBJ* WINAPI TzGdiCreateRgbXlate(HPALETTE destination) {
    ULONG mode = 0;
    ULONG count = 0;
    if (!TzGdiPaletteColours(destination, &mode, &count, nullptr, 0)) {
        return nullptr;
    }
    auto* xlate = new (std::nothrow) Xlate;
    if (xlate == nullptr) {
        return nullptr;
    }
    try {
        if (mode == PAL_INDEXED) {
            xlate->destination.resize(count);
            TzGdiPaletteColours(destination, &mode, &count, xlate->destination.data(), count);
            xlate->nearest.assign(size_t{1} << (3 * kCacheBits), 0);
        }
    } catch (const std::bad_alloc&) {
        delete xlate;
        return nullptr;
    }
    xlate->swapRedBlue = mode == PAL_BGR;
    xlate->xo.flXlate = mode == PAL_RGB ? XO_TRIVIAL : 0;
    xlate->xo.iSrcType = PAL_RGB;
    xlate->xo.iDstType = static_cast<USHORT>(mode);
    xlate->xo.iUniq = 1;
    Register(xlate);
    return &xlate->xo;
}

extern "C" VOID WINAPI TzGdiDeleteXlate(XLATEOBJ* pxlo) {
    if (Xlate* xlate = XlateOf(pxlo)) {
        Delete(xlate, Kind::Xlate);
    }
}

extern "C" ULONG APIENTRY XLATEOBJ_iXlate(XLATEOBJ* pxlo, ULONG iColor) {
    return Translate(XlateOf(pxlo), iColor);
}

extern "C" STROBJ* WINAPI TzGdiCreateString(const GLYPHPOS* glyphs, ULONG count,
                                            const RECTL* background) {
    if (count != 0 && glyphs == nullptr) {
        return nullptr;
    }
    auto* string = new (std::nothrow) GlyphString;
    if (string == nullptr) {
        return nullptr;
    }
    try {
        string->glyphs.assign(glyphs, glyphs + count);
    } catch (const std::bad_alloc&) {
        delete string;
        return nullptr;
    }
    string->so.cGlyphs = count;
    string->so.pgp = string->glyphs.data();
    if (background != nullptr) {
        string->so.rclBkGround = *background;
    }
    Register(string);
    return &string->so;
}

extern "C" VOID WINAPI TzGdiDeleteString(STROBJ* pstro) {
    if (GlyphString* string = StringOf(pstro)) {
        Delete(string, Kind::String);
    }
}
