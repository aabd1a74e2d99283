// Brushes, colour translations and glyph strings as the host hands them to drawing calls.
#include "drawobjects.h"

#include "tzgdi/control.h"
#include "tzgdi/drawing.h"

#include <new>

namespace tzgdi {

// Builds and frees the brushes, colour translations and glyph strings that drawing calls take, and
// translates single colours. A creator fills its object, calls Register as its last step and
// returns the address of the public record inside it, so a failed allocation before that point
// needs just a plain delete. The lookups here turn such a record back into its object, and the
// delete functions do nothing when no object is found.
Brush* BrushOf(const BRUSHOBJ* pbo) {
    return FindPartAs<Brush>(pbo, Kind::Brush);
}

Xlate* XlateOf(const XLATEOBJ* pxlo) {
    return FindPartAs<Xlate>(pxlo, Kind::Xlate);
}

GlyphString* StringOf(const STROBJ* pstro) {
    return FindPartAs<GlyphString>(pstro, Kind::String);
}

// The order of the tests sets the precedence: a non-empty table, then the nearest-entry search,
// then the red and blue swap; with none of them colours pass unchanged. The table and search are
// borrowed by pointer, so the Xlate must outlive this object and its table must not be resized
// meanwhile.
Translation::Translation(Xlate* xlate) {
    if (xlate == nullptr) {
        return;
    }
    if (!xlate->table.empty()) {
        kind_ = Kind::Table;
        table_ = xlate->table.data();
        tableSize_ = xlate->table.size();
    } else if (xlate->nearest) {
        kind_ = Kind::Nearest;
        nearest_ = &*xlate->nearest;
    } else if (xlate->swapRedBlue) {
        kind_ = Kind::SwapRedBlue;
    }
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
    // Limits a pattern to 65536 pixels without multiplying first, which also keeps width * height
    // below from overflowing. With height 256 the widest pattern accepted is 256.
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
    // This value in iSolidColor tells a driver that the brush is not a solid colour.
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
    // Points into the object's own copy of the table, so the caller's array may go after the call.
    xlate->xo.pulXlate = count == 0 ? nullptr : xlate->table.data();
    xlate->xo.iUniq = 1;
    Register(xlate);
    return &xlate->xo;
}

extern "C" XLATEOBJ* WINAPI TzGdiCreateRgbXlate(HPALETTE destination) {
    ULONG mode = 0;
    ULONG count = 0;
    // The first call asks for the mode and entry count alone; the entries are fetched further
    // down, once a vector of that size exists.
    if (!TzGdiPaletteColours(destination, &mode, &count, nullptr, 0)) {
        return nullptr;
    }
    auto* xlate = new (std::nothrow) Xlate;
    if (xlate == nullptr) {
        return nullptr;
    }
    try {
        if (mode == PAL_INDEXED) {
            std::vector<ULONG> entries(count);
            TzGdiPaletteColours(destination, &mode, &count, entries.data(), count);
            xlate->nearest.emplace(std::move(entries));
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
    return Translation(XlateOf(pxlo))(iColor);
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
    // The record borrows the vector's storage, so the vector must not grow without pgp being set
    // again.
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
