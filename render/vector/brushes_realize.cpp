// Realising a brush for the plotter: a hatch by its style alone; a pattern of 1, 4 or 8 bits
// with sides of 8 to 64 pixels as a grid of colour indices turned to the plotter's orientation
// (an 8-bit one reduced to the colours it uses), any other pattern as rows; then the colours.
#include "render/vector/brushes.h"

#include "render/vector/bitmapformat.h"

#include <array>
#include <cstdint>
#include <cstring>

namespace tzvector {
namespace {

constexpr ULONG kMaxColours = 256;
constexpr uint64_t kMaxRecord = 0x7FFFFFFF;

bool GridSide(LONG side) {
    return side == 8 || side == 16 || side == 32 || side == 64;
}

ULONG PixelAt(const SURFOBJ& pattern, int bits, LONG x, LONG y) {
    const BYTE* row = static_cast<const BYTE*>(pattern.pvScan0) + intptr_t{y} * pattern.lDelta;
    switch (bits) {
    case 1:
        return row[x / 8] >> (7 - x % 8) & 1;
    case 4:
        return row[x / 2] >> (x % 2 == 0 ? 4 : 0) & 0xF;
    case 8:
        return row[x];
    case 16:
        return row[2 * x] | row[2 * x + 1] << 8;
    case 24:
        return row[3 * x] | row[3 * x + 1] << 8 | static_cast<ULONG>(row[3 * x + 2]) << 16;
    default:
        return row[4 * x] | row[4 * x + 1] << 8 | static_cast<ULONG>(row[4 * x + 2]) << 16 |
               static_cast<ULONG>(row[4 * x + 3]) << 24;
    }
}

// Codes whose plotter axes run along the page's y and x.
bool Transposed(DWORD orientation) {
    return orientation == 1 || orientation == 32 || orientation == 0xFF000001 ||
           orientation == 0xFF000020;
}

// The grid cell of pattern pixel (x, y) of a w x h pattern, row by row in the turned grid.
size_t CellOf(DWORD orientation, LONG w, LONG h, LONG x, LONG y) {
    switch (orientation) {
    case 2:
    case 0xFF000010:
        return static_cast<size_t>(y * w + x);
    case 16:
    case 0xFF000002:
        return static_cast<size_t>((h - 1 - y) * w + (w - 1 - x));
    case 0xFF000001:
    case 0xFF000020:
        return static_cast<size_t>(x * h + (h - 1 - y));
    default: // 1 and 32
        return static_cast<size_t>((w - 1 - x) * h + y);
    }
}

// The colours of the translation: its table, or for a trivial one the first `trivial` values
// themselves (an indexed pattern's indices).
class Colours {
public:
    Colours(XLATEOBJ* xlate, ULONG trivial) : xlate_(xlate), count_(trivial) {
        if (xlate != nullptr && xlate->cEntries != 0) {
            count_ = xlate->cEntries < kMaxColours ? xlate->cEntries : kMaxColours;
        }
    }
    ULONG Count() const { return count_; }
    ULONG operator[](ULONG index) const {
        return xlate_ != nullptr ? XLATEOBJ_iXlate(xlate_, index) : index;
    }

private:
    XLATEOBJ* xlate_;
    ULONG count_;
};

ULONG Indices(int bits) {
    return bits <= 8 ? 1u << bits : 0;
}

// The record of `data` bytes and `colours` list entries, allocated with the brush.
RealisedBrush* Allocate(BRUSHOBJ* brush, uint64_t data, ULONG colours) {
    const uint64_t offset = sizeof(RealisedBrush) + (colours != 0 ? (data + 3) / 4 * 4 : data);
    const uint64_t size = offset + uint64_t{colours} * sizeof(ULONG);
    if (size > kMaxRecord) {
        return nullptr;
    }
    auto* realised =
        static_cast<RealisedBrush*>(BRUSHOBJ_pvAllocRbrush(brush, static_cast<ULONG>(size)));
    if (realised != nullptr) {
        std::memset(realised, 0, static_cast<size_t>(size));
        realised->colourCount = colours;
        realised->colourOffset = static_cast<ULONG>(offset);
    }
    return realised;
}

ULONG* ColourList(RealisedBrush* brush) {
    return reinterpret_cast<ULONG*>(reinterpret_cast<BYTE*>(brush) + brush->colourOffset);
}

BYTE* DataOf(RealisedBrush* brush) {
    return reinterpret_cast<BYTE*>(brush + 1);
}

BOOL RealizeHatch(BRUSHOBJ* brush, XLATEOBJ* xlate, ULONG hatch) {
    const Colours colours(xlate, 0);
    RealisedBrush* realised = Allocate(brush, 0, colours.Count());
    if (realised == nullptr) {
        return FALSE;
    }
    realised->hatch = hatch;
    for (ULONG i = 0; i < colours.Count(); ++i) {
        ColourList(realised)[i] = colours[i];
    }
    return TRUE;
}

// Cells of the colour list's indices: for 1 and 4 bits the pixel values and the whole
// translation; for 8 bits only the colours used, renumbered in index order (a value beyond
// the translation takes the first of them).
BOOL RealizeGrid(BRUSHOBJ* brush, const SURFOBJ& pattern, int bits, XLATEOBJ* xlate,
                 DWORD orientation) {
    const LONG w = pattern.sizlBitmap.cx;
    const LONG h = pattern.sizlBitmap.cy;
    const Colours colours(xlate, Indices(bits));
    std::array<ULONG, kMaxColours> kept = {};
    std::array<BYTE, kMaxColours> renumbered = {};
    ULONG count = colours.Count();
    if (bits == 8) {
        std::array<bool, kMaxColours> used = {};
        for (LONG y = 0; y < h; ++y) {
            for (LONG x = 0; x < w; ++x) {
                used[PixelAt(pattern, bits, x, y)] = true;
            }
        }
        count = 0;
        for (ULONG i = 0; i < colours.Count(); ++i) {
            if (used[i]) {
                renumbered[i] = static_cast<BYTE>(count);
                kept[count++] = i;
            }
        }
    } else {
        for (ULONG i = 0; i < count; ++i) {
            kept[i] = i;
        }
    }
    RealisedBrush* realised = Allocate(brush, uint64_t(w) * h, count);
    if (realised == nullptr) {
        return FALSE;
    }
    const bool transposed = Transposed(orientation);
    realised->hatch = kPatternBrush;
    realised->width = static_cast<ULONG>(transposed ? h : w);
    realised->height = static_cast<ULONG>(transposed ? w : h);
    realised->format = pattern.iBitmapFormat;
    realised->grid = 1;
    BYTE* cells = DataOf(realised);
    for (LONG y = 0; y < h; ++y) {
        for (LONG x = 0; x < w; ++x) {
            const ULONG value = PixelAt(pattern, bits, x, y);
            cells[CellOf(orientation, w, h, x, y)] =
                static_cast<BYTE>(bits == 8 ? renumbered[value] : value);
        }
    }
    for (ULONG i = 0; i < count; ++i) {
        ColourList(realised)[i] = colours[kept[i]];
    }
    return TRUE;
}

// Rows as they are, 16- and 32-bit ones translated to 24-bit colours.
BOOL RealizeRows(BRUSHOBJ* brush, const SURFOBJ& pattern, int bits, XLATEOBJ* xlate) {
    const LONG w = pattern.sizlBitmap.cx;
    const LONG h = pattern.sizlBitmap.cy;
    const bool translated = bits == 16 || bits == 32;
    const int stored = translated ? 24 : bits;
    const uint64_t step = (uint64_t(w) * stored + 31) / 32 * 4;
    if (step * h > kMaxRecord) {
        return FALSE;
    }
    const Colours colours(xlate, Indices(bits));
    RealisedBrush* realised = Allocate(brush, step * h, colours.Count());
    if (realised == nullptr) {
        return FALSE;
    }
    realised->hatch = kPatternBrush;
    realised->width = static_cast<ULONG>(w);
    realised->height = static_cast<ULONG>(h);
    realised->format = translated ? BMF_24BPP : pattern.iBitmapFormat;
    realised->rowStep = static_cast<ULONG>(step);
    for (LONG y = 0; y < h; ++y) {
        BYTE* row = DataOf(realised) + step * y;
        if (!translated) {
            std::memcpy(row,
                        static_cast<const BYTE*>(pattern.pvScan0) + intptr_t{y} * pattern.lDelta,
                        (uint64_t(w) * bits + 7) / 8);
            continue;
        }
        for (LONG x = 0; x < w; ++x) {
            const ULONG colour = colours[PixelAt(pattern, bits, x, y)];
            row[3 * x] = static_cast<BYTE>(colour);
            row[3 * x + 1] = static_cast<BYTE>(colour >> 8);
            row[3 * x + 2] = static_cast<BYTE>(colour >> 16);
        }
    }
    for (ULONG i = 0; i < colours.Count(); ++i) {
        ColourList(realised)[i] = colours[i];
    }
    return TRUE;
}

} // namespace

BOOL RealizeBrush(BRUSHOBJ* pbo, SURFOBJ* psoTarget, SURFOBJ* psoPattern, SURFOBJ*, XLATEOBJ* pxlo,
                  ULONG iHatch) {
    const DevData* dev = tzrender::ValidDev(psoTarget);
    if (pbo == nullptr || dev == nullptr) {
        return FALSE;
    }
    if (iHatch < kPatternBrush) {
        return RealizeHatch(pbo, pxlo, iHatch);
    }
    if (psoPattern == nullptr || psoPattern->pvScan0 == nullptr) {
        return FALSE;
    }
    const int bits = FormatBits(psoPattern->iBitmapFormat);
    const LONG w = psoPattern->sizlBitmap.cx;
    const LONG h = psoPattern->sizlBitmap.cy;
    if (bits == 0 || w <= 0 || h <= 0) {
        return FALSE;
    }
    if (bits <= 8 && GridSide(w) && GridSide(h)) {
        return RealizeGrid(pbo, *psoPattern, bits, pxlo, dev->writer.transform.orientation);
    }
    return RealizeRows(pbo, *psoPattern, bits, pxlo);
}

} // namespace tzvector
