/*
 * Turns a painter's description into pixels, rectangle by rectangle. ClipRects first reduces the
 * drawing area to rectangles inside the surface and the clip region; Paint then picks a fast path
 * for solid fills, plain copies and fills through a coverage image, or else evaluates the raster
 * operation pixel by pixel. The fast paths must give the same pixels as the general loop. Pattern
 * and source hold borrowed pointers, so the brush, surface and translation must outlive the
 * painting.
 */
#include "painter.h"

#include "bitmap.h"
#include "pixels.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

namespace tzgdi {
namespace {

// The remainder of a negative value is negative in C++, so it is moved up by one size: -2 with a
// size of 8 gives 6, which continues the tiling to the left of the origin.
LONG Wrap(int64_t value, LONG size) {
    const int64_t r = value % size;
    return static_cast<LONG>(r < 0 ? r + size : r);
}

ULONG ValueMask(const SURFOBJ& so) {
    const int bits = BitsPerPixel(so.iBitmapFormat);
    // A 32-bit value is handled apart because shifting a 32-bit one by 32 is undefined; 24 bits
    // give 0xFFFFFF.
    return bits >= 32 ? 0xFFFFFFFF : (ULONG{1} << bits) - 1;
}

bool Intersect(const RECTL& a, const RECTL& b, RECTL* out) {
    *out = {std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right),
            std::min(a.bottom, b.bottom)};
    // Right and bottom are exclusive, so rectangles that only touch do not intersect. The output
    // is written even when the result is false.
    return out->left < out->right && out->top < out->bottom;
}

// Whole rows of one value: the common case of a solid brush copied into a band.
bool FillsSolid(const Painter& p) {
    return p.mask.kind == Mask::Kind::All && p.foreground == kRopPattern &&
           p.pattern.brush == nullptr;
}

// A plain copy of the source: the common case of an image placed on a band.
bool CopiesSource(const Painter& p) {
    // A frozen source must take the general loop, because the line copiers read the surface itself
    // and would see pixels already painted over.
    return p.mask.kind == Mask::Kind::All && p.foreground == kRopSource && p.source != nullptr &&
           p.source->frozen.empty();
}

// A solid brush through a coverage image: the common case of a filled path.
bool FillsCovered(const Painter& p) {
    return p.mask.kind == Mask::Kind::Bytes && p.foreground == kRopPattern &&
           p.background == kRopDestination && p.pattern.brush == nullptr;
}

// Gathers neighbouring covered pixels into one fill. With the mask's left at 10 and bytes 0, 5, 5,
// 0, the single span starts at 11 and ends before 13. Pixels outside the mask need no work, since
// FillsCovered requires a background that keeps the destination.
void FillCoveredSpan(SURFOBJ& so, const Mask& mask, LONG y, LONG x0, LONG x1, ULONG value) {
    const LONG my = y - mask.top;
    if (my < 0 || my >= mask.height) {
        return;
    }
    const BYTE* covered = mask.data + static_cast<ptrdiff_t>(my) * mask.stride;
    const LONG from = std::max(x0, mask.left);
    const LONG to = std::min(x1, mask.left + mask.width);
    for (LONG x = from; x < to;) {
        if (covered[x - mask.left] == 0) {
            ++x;
            continue;
        }
        const LONG start = x;
        while (x < to && covered[x - mask.left] != 0) {
            ++x;
        }
        FillSpan(so, start, x, y, value);
    }
}

// Pixels of whole bytes, their bytes in memory order.
template <int Bytes>
struct Whole {
    static ULONG Read(const BYTE* line, LONG x) {
        const BYTE* p = line + static_cast<ptrdiff_t>(x) * Bytes;
        ULONG value = 0;
        for (int i = 0; i < Bytes; ++i) {
            // The first byte is the lowest: bytes 11, 22, 33 (hex) read as 0x332211, and Write
            // puts them back in the same order.
            value |= ULONG{p[i]} << (8 * i);
        }
        return value;
    }
    static void Write(BYTE* line, LONG x, ULONG value) {
        BYTE* p = line + static_cast<ptrdiff_t>(x) * Bytes;
        for (int i = 0; i < Bytes; ++i) {
            p[i] = static_cast<BYTE>(value >> (8 * i));
        }
    }
};

// One destination line of a plain copy: each source pixel read and translated once however
// many destination pixels repeat it.
template <typename From, typename To>
void CopyLine(SURFOBJ& so, const Source& s, const Translation& translate, LONG y, LONG x0, LONG x1,
              ULONG valueMask) {
    const LONG sy = s.rows[static_cast<size_t>(y - s.top)];
    const SURFOBJ& from = *s.so;
    const BYTE* source =
        static_cast<const BYTE*>(from.pvScan0) + static_cast<ptrdiff_t>(sy) * from.lDelta;
    BYTE* line = static_cast<BYTE*>(so.pvScan0) + static_cast<ptrdiff_t>(y) * so.lDelta;
    // Shifted so that the destination x indexes the table directly; only x from s.left onwards may
    // be used.
    const LONG* columns = s.columns.data() - s.left;
    // No real column equals -1, and negative columns are skipped before the comparison, so the
    // first pixel is always read.
    LONG last = -1;
    ULONG value = 0;
    for (LONG x = x0; x < x1; ++x) {
        const LONG sx = columns[x];
        if (sx < 0) {
            continue;
        }
        if (sx != last) {
            last = sx;
            value = translate(From::Read(source, sx)) & valueMask;
        }
        To::Write(line, x, value);
    }
}

// Any formats through the general pixel access.
void CopyAnyLine(SURFOBJ& so, const Source& s, const Translation& translate, LONG y, LONG x0,
                 LONG x1, ULONG valueMask) {
    const LONG sy = s.rows[static_cast<size_t>(y - s.top)];
    LONG last = -1;
    ULONG value = 0;
    for (LONG x = x0; x < x1; ++x) {
        const LONG sx = s.columns[static_cast<size_t>(x - s.left)];
        if (sx < 0) {
            continue;
        }
        if (sx != last) {
            last = sx;
            value = translate(ReadPixel(*s.so, sx, sy)) & valueMask;
        }
        WritePixel(so, x, y, value);
    }
}

using LineCopier = void (*)(SURFOBJ&, const Source&, const Translation&, LONG, LONG, LONG, ULONG);

LineCopier CopierOf(int fromBits, int toBits) {
    // Only these pairs have a copier of their own; every other pair gives the same result through
    // ReadPixel and WritePixel.
    if (fromBits == 24 && toBits == 24) {
        return CopyLine<Whole<3>, Whole<3>>;
    }
    if (fromBits == 24 && toBits == 8) {
        return CopyLine<Whole<3>, Whole<1>>;
    }
    if (fromBits == 8 && toBits == 8) {
        return CopyLine<Whole<1>, Whole<1>>;
    }
    if (fromBits == 32 && toBits == 24) {
        return CopyLine<Whole<4>, Whole<3>>;
    }
    return CopyAnyLine;
}

// The rows of a plain copy; a row that reads the same source row as the one above repeats its
// bytes when every pixel of the row comes from the source.
void CopyRows(SURFOBJ& so, const Source& s, const RECTL& r, ULONG valueMask) {
    const Translation translate(s.xlate);
    const int toBits = BitsPerPixel(so.iBitmapFormat);
    const LineCopier copy = CopierOf(BitsPerPixel(s.so->iBitmapFormat), toBits);
    const auto columns = s.columns.begin() + (r.left - s.left);
    // A column of -1 leaves the destination pixel as it was, so copying the row above would
    // overwrite it with that row's pixel. Below 8 bits a pixel does not fill a byte, and whole
    // bytes could reach past the rectangle's edges.
    const bool repeatable = toBits >= 8 && std::none_of(columns, columns + (r.right - r.left),
                                                        [](LONG sx) { return sx < 0; });
    // At 24 bits, a rectangle from 10 to 20 starts at byte 30 and spans 30 bytes.
    const size_t first = static_cast<size_t>(r.left) * static_cast<size_t>(toBits) / 8;
    const size_t bytes = static_cast<size_t>(r.right - r.left) * static_cast<size_t>(toBits) / 8;
    for (LONG y = r.top; y < r.bottom; ++y) {
        const LONG sy = s.rows[static_cast<size_t>(y - s.top)];
        if (sy < 0) {
            continue;
        }
        // The first row has no painted row above it within this rectangle, so it is never
        // repeated.
        if (repeatable && y > r.top && s.rows[static_cast<size_t>(y - 1 - s.top)] == sy) {
            BYTE* line = static_cast<BYTE*>(so.pvScan0) + static_cast<ptrdiff_t>(y) * so.lDelta;
            std::memcpy(line + first, line - so.lDelta + first, bytes);
            continue;
        }
        copy(so, s, translate, y, r.left, r.right, valueMask);
    }
}

} // namespace

ULONG Pattern::At(LONG x, LONG y) const {
    if (brush == nullptr) {
        return solid;
    }
    // Widened to 64 bits, as the difference of two LONG values may overflow. With x 1, origin 3
    // and width 8, the difference -2 wraps to column 6.
    const LONG px = Wrap(int64_t{x} - origin.x, brush->patternWidth);
    const LONG py = Wrap(int64_t{y} - origin.y, brush->patternHeight);
    return brush->pattern[static_cast<size_t>(py) * brush->patternWidth + px];
}

bool PatternOf(const BRUSHOBJ* pbo, const POINTL* origin, Pattern* pattern) {
    *pattern = {};
    if (pbo == nullptr) {
        return false;
    }
    // 0xFFFFFFFF in iSolidColor marks a brush that is not solid, whose pixels must come from the
    // Brush behind the record.
    if (pbo->iSolidColor != 0xFFFFFFFF) {
        pattern->solid = pbo->iSolidColor;
        return true;
    }
    const Brush* brush = BrushOf(pbo);
    if (brush == nullptr || brush->pattern.empty()) {
        return false;
    }
    pattern->brush = brush;
    pattern->origin = origin != nullptr ? *origin : POINTL{0, 0};
    return true;
}

// The point must lie within the columns and rows tables; nothing here checks that. When the result
// is false, the value is left untouched.
bool Source::At(LONG x, LONG y, ULONG* value) const {
    const LONG cx = x - left;
    const LONG cy = y - top;
    const LONG sx = columns[static_cast<size_t>(cx)];
    const LONG sy = rows[static_cast<size_t>(cy)];
    if (sx < 0 || sy < 0) {
        return false;
    }
    if (!frozen.empty()) {
        *value = frozen[static_cast<size_t>(cy) * columns.size() + static_cast<size_t>(cx)];
        return true;
    }
    *value = Translation(xlate)(ReadPixel(*so, sx, sy));
    return true;
}

// Stores one value per destination pixel, row after row: with 3 columns, row 1 and column 2 go to
// index 5. Places without a source pixel keep 0, which At never returns because it tests for -1
// first. It must run before the first pixel is painted.
void Source::Freeze() {
    std::vector<ULONG> copy(columns.size() * rows.size(), 0);
    const Translation translate(xlate);
    for (size_t r = 0; r < rows.size(); ++r) {
        for (size_t c = 0; c < columns.size() && rows[r] >= 0; ++c) {
            if (columns[c] >= 0) {
                copy[r * columns.size() + c] = translate(ReadPixel(*so, columns[c], rows[r]));
            }
        }
    }
    frozen.swap(copy);
}

bool Mask::At(LONG x, LONG y) const {
    if (kind == Kind::All) {
        return true;
    }
    const int64_t mx = int64_t{x} - left;
    const int64_t my = int64_t{y} - top;
    // Pixels beyond the mask count as unset and so take the background operation.
    if (mx < 0 || my < 0 || mx >= width || my >= height) {
        return false;
    }
    const BYTE* line = data + static_cast<ptrdiff_t>(my) * stride;
    // For Bits, column 10 is in byte 1 at shift 7 - 2 = 5.
    return kind == Kind::Bytes ? line[mx] != 0 : (line[mx / 8] >> (7 - mx % 8) & 1) != 0;
}

bool ClipRects(const SURFOBJ& so, const CLIPOBJ* pco, const RECTL& area, std::vector<RECTL>* out) {
    out->clear();
    RECTL bounds;
    if (!Intersect(area, RECTL{0, 0, so.sizlBitmap.cx, so.sizlBitmap.cy}, &bounds)) {
        // An empty area is a success with no rectangles, yet a clip object the engine does not
        // know is still refused.
        return pco == nullptr || ClipOf(pco) != nullptr;
    }
    if (pco == nullptr || pco->iDComplexity == DC_TRIVIAL) {
        if (pco != nullptr && ClipOf(pco) == nullptr) {
            return false;
        }
        out->push_back(bounds);
        return true;
    }
    const Clip* clip = ClipOf(pco);
    if (clip == nullptr) {
        return false;
    }
    RECTL piece;
    // Any clip that is neither trivial nor complex is taken as its bounding rectangle alone.
    if (pco->iDComplexity != DC_COMPLEX) {
        if (Intersect(bounds, pco->rclBounds, &piece)) {
            out->push_back(piece);
        }
        return true;
    }
    for (const RECTL& r : clip->rects) {
        if (Intersect(bounds, r, &piece)) {
            out->push_back(piece);
        }
    }
    return true;
}

// Each rectangle is painted on its own, so a pixel covered by two of them gets the operation
// twice; with one that inverts the destination, that would undo the first.
void Paint(SURFOBJ& so, const Painter& p, const std::vector<RECTL>& rects) {
    const ULONG valueMask = ValueMask(so);
    for (const RECTL& r : rects) {
        if (FillsSolid(p)) {
            FillRows(so, r, p.pattern.solid & valueMask);
            continue;
        }
        if (CopiesSource(p)) {
            CopyRows(so, *p.source, r, valueMask);
            continue;
        }
        for (LONG y = r.top; y < r.bottom; ++y) {
            if (FillsCovered(p)) {
                FillCoveredSpan(so, p.mask, y, r.left, r.right, p.pattern.solid & valueMask);
                continue;
            }
            for (LONG x = r.left; x < r.right; ++x) {
                const BYTE rop = p.mask.At(x, y) ? p.foreground : p.background;
                if (rop == kRopDestination) {
                    continue;
                }
                ULONG source = 0;
                // When the operation needs a source and there is none here, the pixel stays as it
                // is.
                if (UsesSource(rop) && (p.source == nullptr || !p.source->At(x, y, &source))) {
                    continue;
                }
                const ULONG pattern = UsesPattern(rop) ? p.pattern.At(x, y) : 0;
                // The destination is read only for operations that depend on it, and an unused
                // operand is passed as 0.
                const ULONG destination = UsesDestination(rop) ? ReadPixel(so, x, y) : 0;
                WritePixel(so, x, y, ApplyRop3(rop, pattern, source, destination) & valueMask);
            }
        }
    }
    MarkDrawn(so);
}

} // namespace tzgdi
