#include "painter.h"

#include "bitmap.h"
#include "pixels.h"

#include <algorithm>
#include <cstdint>

namespace tzgdi {
namespace {

LONG Wrap(int64_t value, LONG size) {
    const int64_t r = value % size;
    return static_cast<LONG>(r < 0 ? r + size : r);
}

ULONG ValueMask(const SURFOBJ& so) {
    const int bits = BitsPerPixel(so.iBitmapFormat);
    return bits >= 32 ? 0xFFFFFFFF : (ULONG{1} << bits) - 1;
}

bool Intersect(const RECTL& a, const RECTL& b, RECTL* out) {
    *out = {std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right),
            std::min(a.bottom, b.bottom)};
    return out->left < out->right && out->top < out->bottom;
}

// Whole rows of one value: the common case of a solid brush copied into a band.
bool FillsSolid(const Painter& p) {
    return p.mask.kind == Mask::Kind::All && p.foreground == kRopPattern &&
           p.pattern.brush == nullptr;
}

// A plain copy of the source: the common case of an image placed on a band.
bool CopiesSource(const Painter& p) {
    return p.mask.kind == Mask::Kind::All && p.foreground == kRopSource && p.source != nullptr &&
           p.source->frozen.empty();
}

ULONG ReadFast(const BYTE* line, int bits, const SURFOBJ& so, LONG x, LONG y) {
    if (bits == 24) {
        const BYTE* p = line + 3 * static_cast<ptrdiff_t>(x);
        return ULONG{p[0]} | ULONG{p[1]} << 8 | ULONG{p[2]} << 16;
    }
    return bits == 8 ? line[x] : ReadPixel(so, x, y);
}

void WriteFast(BYTE* line, int bits, SURFOBJ& so, LONG x, LONG y, ULONG value) {
    if (bits == 24) {
        BYTE* p = line + 3 * static_cast<ptrdiff_t>(x);
        p[0] = static_cast<BYTE>(value);
        p[1] = static_cast<BYTE>(value >> 8);
        p[2] = static_cast<BYTE>(value >> 16);
    } else if (bits == 8) {
        line[x] = static_cast<BYTE>(value);
    } else {
        WritePixel(so, x, y, value);
    }
}

// A solid brush through a coverage image: the common case of a filled path.
bool FillsCovered(const Painter& p) {
    return p.mask.kind == Mask::Kind::Bytes && p.foreground == kRopPattern &&
           p.background == kRopDestination && p.pattern.brush == nullptr;
}

void FillCoveredSpan(SURFOBJ& so, const Mask& mask, LONG y, LONG x0, LONG x1, ULONG value) {
    const LONG my = y - mask.top;
    if (my < 0 || my >= mask.height) {
        return;
    }
    const int bits = BitsPerPixel(so.iBitmapFormat);
    const BYTE* covered = mask.data + static_cast<ptrdiff_t>(my) * mask.stride;
    BYTE* line = static_cast<BYTE*>(so.pvScan0) + static_cast<ptrdiff_t>(y) * so.lDelta;
    const LONG from = std::max(x0, mask.left);
    const LONG to = std::min(x1, mask.left + mask.width);
    for (LONG x = from; x < to; ++x) {
        if (covered[x - mask.left] != 0) {
            WriteFast(line, bits, so, x, y, value);
        }
    }
}

void CopySpan(SURFOBJ& so, const Source& s, LONG y, LONG x0, LONG x1, ULONG valueMask) {
    const LONG sy = s.rows[static_cast<size_t>(y - s.top)];
    if (sy < 0) {
        return;
    }
    const SURFOBJ& from = *s.so;
    const int fromBits = BitsPerPixel(from.iBitmapFormat);
    const int toBits = BitsPerPixel(so.iBitmapFormat);
    const BYTE* source =
        static_cast<const BYTE*>(from.pvScan0) + static_cast<ptrdiff_t>(sy) * from.lDelta;
    BYTE* line = static_cast<BYTE*>(so.pvScan0) + static_cast<ptrdiff_t>(y) * so.lDelta;
    for (LONG x = x0; x < x1; ++x) {
        const LONG sx = s.columns[static_cast<size_t>(x - s.left)];
        if (sx >= 0) {
            const ULONG value = Translate(s.xlate, ReadFast(source, fromBits, from, sx, sy));
            WriteFast(line, toBits, so, x, y, value & valueMask);
        }
    }
}

} // namespace

ULONG Pattern::At(LONG x, LONG y) const {
    if (brush == nullptr) {
        return solid;
    }
    const LONG px = Wrap(int64_t{x} - origin.x, brush->patternWidth);
    const LONG py = Wrap(int64_t{y} - origin.y, brush->patternHeight);
    return brush->pattern[static_cast<size_t>(py) * brush->patternWidth + px];
}

bool PatternOf(const BRUSHOBJ* pbo, const POINTL* origin, Pattern* pattern) {
    *pattern = {};
    if (pbo == nullptr) {
        return false;
    }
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
    *value = Translate(xlate, ReadPixel(*so, sx, sy));
    return true;
}

void Source::Freeze() {
    std::vector<ULONG> copy(columns.size() * rows.size(), 0);
    for (size_t r = 0; r < rows.size(); ++r) {
        for (size_t c = 0; c < columns.size() && rows[r] >= 0; ++c) {
            if (columns[c] >= 0) {
                copy[r * columns.size() + c] =
                    Translate(xlate, ReadPixel(*so, columns[c], rows[r]));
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
    if (mx < 0 || my < 0 || mx >= width || my >= height) {
        return false;
    }
    const BYTE* line = data + static_cast<ptrdiff_t>(my) * stride;
    return kind == Kind::Bytes ? line[mx] != 0 : (line[mx / 8] >> (7 - mx % 8) & 1) != 0;
}

bool ClipRects(const SURFOBJ& so, const CLIPOBJ* pco, const RECTL& area, std::vector<RECTL>* out) {
    out->clear();
    RECTL bounds;
    if (!Intersect(area, RECTL{0, 0, so.sizlBitmap.cx, so.sizlBitmap.cy}, &bounds)) {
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

void Paint(SURFOBJ& so, const Painter& p, const std::vector<RECTL>& rects) {
    const ULONG valueMask = ValueMask(so);
    for (const RECTL& r : rects) {
        for (LONG y = r.top; y < r.bottom; ++y) {
            if (FillsSolid(p)) {
                FillSpan(so, r.left, r.right, y, p.pattern.solid & valueMask);
                continue;
            }
            if (FillsCovered(p)) {
                FillCoveredSpan(so, p.mask, y, r.left, r.right, p.pattern.solid & valueMask);
                continue;
            }
            if (CopiesSource(p)) {
                CopySpan(so, *p.source, y, r.left, r.right, valueMask);
                continue;
            }
            for (LONG x = r.left; x < r.right; ++x) {
                const BYTE rop = p.mask.At(x, y) ? p.foreground : p.background;
                if (rop == kRopDestination) {
                    continue;
                }
                ULONG source = 0;
                if (UsesSource(rop) && (p.source == nullptr || !p.source->At(x, y, &source))) {
                    continue;
                }
                const ULONG pattern = UsesPattern(rop) ? p.pattern.At(x, y) : 0;
                const ULONG destination = UsesDestination(rop) ? ReadPixel(so, x, y) : 0;
                WritePixel(so, x, y, ApplyRop3(rop, pattern, source, destination) & valueMask);
            }
        }
    }
    MarkDrawn(so);
}

} // namespace tzgdi
