// Brushes a driver realises: hatches of 8 x 8 pixels and patterns, realised on request through
// the DrvRealizeBrush of the surface's driver into memory the brush owns.
#include "bitmap.h"
#include "drawobjects.h"
#include "pixels.h"

#include "tzgdi/drawing.h"

#include <new>

using namespace tzgdi;

namespace {

constexpr LONG kHatchSide = 8;
// 65536 pixels, for example 256 x 256.
constexpr LONG kMaxPatternPixels = 0x10000;
// The iSolidColor value that marks a brush as having no single colour and so needing a
// realisation.
constexpr ULONG kNotSolid = 0xFFFFFFFF;
// In a one-bit pattern 0 takes the first colour of its translation (the hatch lines).
constexpr ULONG kLineBit = 0;
// These bit values index the two-entry table in BRUSHOBJ_pvGetRbrush, where the line colour comes
// first and the background second.
constexpr ULONG kBackgroundBit = 1;

bool OnHatch(ULONG hatch, LONG x, LONG y) {
    switch (hatch) {
    case HS_HORIZONTAL:
        return y == 0;
    case HS_VERTICAL:
        return x == 0;
    case HS_FDIAGONAL:
        return x == y;
    case HS_BDIAGONAL:
        // The rising diagonal: on an 8-pixel side, (7,0) down to (0,7).
        return x + y == kHatchSide - 1;
    case HS_CROSS:
        return x == 0 || y == 0;
    default: // HS_DIAGCROSS
        return x == y || x + y == kHatchSide - 1;
    }
}

// A bitmap of the brush's cells as the driver is handed it: the hatch as one bit per pixel,
// a bitmap brush's indices in its own format, another pattern in the target's format.
HSURF PatternBitmap(const Brush& brush) {
    const bool hatched = brush.hatch < HS_DDI_MAX;
    const bool indexed = brush.sourceFormat != 0;
    const ULONG format = hatched   ? BMF_1BPP
                         : indexed ? brush.sourceFormat
                                   : brush.target->iBitmapFormat;
    const int bits = BitsPerPixel(format);
    if (bits == 0) {
        return nullptr;
    }
    const SIZEL size = {brush.patternWidth, brush.patternHeight};
    // Rows are padded to 4 bytes, as (bits + 31) / 32 * 4: a hatch row of 8 bits takes 4 bytes,
    // and 10 pixels of 24 bits take 32.
    auto bitmap = reinterpret_cast<HSURF>(
        EngCreateBitmap(size, (size.cx * bits + 31) / 32 * 4, format, BMF_TOPDOWN, nullptr));
    SURFOBJ* so = EngLockSurface(bitmap);
    if (so == nullptr) {
        EngDeleteSurface(bitmap);
        return nullptr;
    }
    for (LONG y = 0; y < size.cy; ++y) {
        for (LONG x = 0; x < size.cx; ++x) {
            const auto i = static_cast<size_t>(y * size.cx + x);
            const ULONG value = indexed ? brush.sourceIndices[i] : brush.pattern[i];
            WritePixel(*so, x, y,
                       hatched ? (OnHatch(brush.hatch, x, y) ? kLineBit : kBackgroundBit) : value);
        }
    }
    EngUnlockSurface(so);
    return bitmap;
}

} // namespace

extern "C" BRUSHOBJ* WINAPI TzGdiCreateHatchBrush(ULONG hatch, ULONG lines, ULONG background) {
    if (hatch >= HS_DDI_MAX) {
        return nullptr;
    }
    auto* brush = new (std::nothrow) Brush;
    if (brush == nullptr) {
        return nullptr;
    }
    try {
        brush->pattern.resize(kHatchSide * kHatchSide);
    } catch (const std::bad_alloc&) {
        delete brush;
        return nullptr;
    }
    for (LONG y = 0; y < kHatchSide; ++y) {
        for (LONG x = 0; x < kHatchSide; ++x) {
            // The cells hold the final colours, while PatternBitmap redraws the hatch as bits from
            // the hatch number.
            brush->pattern[static_cast<size_t>(y * kHatchSide + x)] =
                OnHatch(hatch, x, y) ? lines : background;
        }
    }
    brush->bo.iSolidColor = kNotSolid;
    brush->patternWidth = kHatchSide;
    brush->patternHeight = kHatchSide;
    brush->hatch = hatch;
    brush->lines = lines;
    brush->background = background;
    // Registered once all fields are set. The caller receives the embedded BRUSHOBJ, from which
    // BrushOf finds the brush again.
    Register(brush);
    return &brush->bo;
}

extern "C" BRUSHOBJ* WINAPI TzGdiCreateBitmapBrush(SURFOBJ* pattern, XLATEOBJ* toDestination) {
    if (pattern == nullptr || pattern->pvScan0 == nullptr) {
        return nullptr;
    }
    const ULONG format = pattern->iBitmapFormat;
    const int bits = BitsPerPixel(format);
    const LONG w = pattern->sizlBitmap.cx;
    const LONG h = pattern->sizlBitmap.cy;
    // Dividing instead of multiplying keeps w * h from overflowing: for a height of 256 the widest
    // pattern is 65536 / 256 = 256. Formats of 16 and 32 bits are refused.
    if ((bits != 1 && bits != 4 && bits != 8 && bits != 24) || w <= 0 || h <= 0 ||
        w > kMaxPatternPixels / h) {
        return nullptr;
    }
    auto* brush = new (std::nothrow) Brush;
    if (brush == nullptr) {
        return nullptr;
    }
    const Translation translate(XlateOf(toDestination));
    try {
        // Indexed patterns keep their raw indices and the translated colour of each possible index
        // (2, 16 or 256), so the driver can be given the original format with a table. At 24 bits
        // sourceFormat is not set, and the translated pixels are used instead.
        if (bits <= 8) {
            brush->sourceFormat = format;
            for (ULONG i = 0; i < 1u << bits; ++i) {
                brush->sourceColours.push_back(translate(i));
            }
        }
        for (LONG y = 0; y < h; ++y) {
            for (LONG x = 0; x < w; ++x) {
                const ULONG value = ReadPixel(*pattern, x, y);
                if (bits <= 8) {
                    brush->sourceIndices.push_back(value);
                }
                // Colours are translated and copied now, so the brush reads neither the pattern
                // surface nor the translation later.
                brush->pattern.push_back(translate(value));
            }
        }
    } catch (const std::bad_alloc&) {
        delete brush;
        return nullptr;
    }
    brush->bo.iSolidColor = kNotSolid;
    brush->patternWidth = w;
    brush->patternHeight = h;
    Register(brush);
    return &brush->bo;
}

extern "C" BOOL WINAPI TzGdiSetBrushTarget(BRUSHOBJ* pbo, SURFOBJ* target) {
    Brush* brush = BrushOf(pbo);
    if (brush == nullptr || target == nullptr) {
        return FALSE;
    }
    // Just the pointer is stored, so the surface must stay valid while the brush may be realised.
    // An earlier realisation is kept until BRUSHOBJ_pvGetRbrush finds that the target has changed.
    brush->target = target;
    return TRUE;
}

extern "C" PVOID APIENTRY BRUSHOBJ_pvAllocRbrush(BRUSHOBJ* pbo, ULONG cj) {
    Brush* brush = BrushOf(pbo);
    if (brush == nullptr || cj == 0) {
        return nullptr;
    }
    try {
        // Rounds up to whole ULONGs, zero-filled: 10 bytes become 3 elements, or 12 bytes. A
        // further call replaces the block, so pointers from an earlier one must not be kept.
        brush->realisation.assign((cj + sizeof(ULONG) - 1) / sizeof(ULONG), 0);
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
    pbo->pvRbrush = brush->realisation.data();
    return pbo->pvRbrush;
}

// The driver's realisation, made the first time it is asked for on each surface the brush is
// drawn on; null when the brush is solid, has no target or the driver cannot realise it.
extern "C" PVOID APIENTRY BRUSHOBJ_pvGetRbrush(BRUSHOBJ* pbo) {
    Brush* brush = BrushOf(pbo);
    if (brush == nullptr) {
        return nullptr;
    }
    // The realisation is reused only for the surface it was made for, because its pixels may
    // depend on that surface's format.
    if (pbo->pvRbrush != nullptr && brush->realisedFor == brush->target) {
        return pbo->pvRbrush;
    }
    pbo->pvRbrush = nullptr;
    // The realising test stops recursion: a driver that asks for the realisation from within its
    // own realizeBrush gets null.
    if (pbo->iSolidColor != kNotSolid || brush->target == nullptr || brush->realising) {
        return nullptr;
    }
    const Device* device = FindAs<Device>(brush->target->hdev, Kind::Device);
    if (device == nullptr || device->realizeBrush == nullptr) {
        return nullptr;
    }
    const HSURF pattern = PatternBitmap(*brush);
    // The order must match kLineBit and kBackgroundBit.
    const ULONG colours[] = {brush->lines, brush->background};
    // Matches the bitmap from PatternBitmap: two colours for a hatch, the saved palette for an
    // indexed pattern, and an empty table for pixels that are already translated.
    XLATEOBJ* xlate = brush->hatch < HS_DDI_MAX ? TzGdiCreateTableXlate(colours, 2)
                      : brush->sourceFormat != 0
                          ? TzGdiCreateTableXlate(brush->sourceColours.data(),
                                                  static_cast<ULONG>(brush->sourceColours.size()))
                          : TzGdiCreateTableXlate(nullptr, 0);
    SURFOBJ* so = EngLockSurface(pattern);
    if (so != nullptr && xlate != nullptr) {
        brush->realising = true;
        // The driver is expected to get its memory through BRUSHOBJ_pvAllocRbrush, which sets
        // pvRbrush. On failure the pointer is cleared even if memory was allocated, so the next
        // request tries again although realisedFor is set.
        if (!device->realizeBrush(pbo, brush->target, so, nullptr, xlate, brush->hatch)) {
            pbo->pvRbrush = nullptr;
        }
        brush->realisedFor = brush->target;
        brush->realising = false;
    }
    // The pattern and translation exist just for the driver's call, so a realisation must not
    // point into them.
    TzGdiDeleteXlate(xlate);
    EngDeleteSurface(pattern);
    return pbo->pvRbrush;
}
