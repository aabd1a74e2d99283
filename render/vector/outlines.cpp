// Text as the glyphs' own outlines: every glyph's path, asked of the font whatever kind the font
// is, filled in polygon mode at the glyph's origin; stroke fonts drawn as lines. Curves are
// followed by short segments, so that a glyph keeps its shape.
#include "render/output/writer.h"
#include "render/vector/attributes.h"
#include "render/vector/brushes.h"
#include "render/vector/glyphrun.h"
#include "render/vector/pathrecords.h"
#include "render/vector/text.h"

#include <algorithm>
#include <cmath>

namespace tzvector {
namespace {

using tzrender::kPenDraw;
using tzrender::kPenMove;
using tzrender::kPenMoveNow;

// Draws text from the outlines the font supplies, not from the plotter's fonts. WriteOutlineText
// asks once whether the font gives strokes, then fetches each glyph's path, sets up the pen and
// passes the path to StrokeGlyph or FillGlyph. Both walk the path's records through DrawRecord and
// carry the current point from one record to the next, because a curve record starts where the
// previous record ended. Path points are relative to the glyph, so its origin is added to them
// before they reach the writer.
constexpr LONG kFillPen = 1;
constexpr LONG kStrokePen = 2;
constexpr double kFixedPerSegment = 32; // a curve segment spans about two device pixels
constexpr int kMostSegments = 64;

PATHOBJ* GlyphPath(FONTOBJ* font, HGLYPH glyph) {
    GLYPHDATA* data = nullptr;
    if (FONTOBJ_cGetGlyphs(font, FO_PATHOBJ, 1, &glyph, reinterpret_cast<PVOID*>(&data)) != 1 ||
        data == nullptr) {
        return nullptr;
    }
    // The path stays the font's own; callers only read it.
    return data->gdf.ppo;
}

POINTFIX Moved(POINTFIX p, POINTFIX by) {
    return {p.x + by.x, p.y + by.y};
}

double Distance(POINTFIX a, POINTFIX b) {
    // Widened to double before subtracting, so that distant points cannot overflow the integer
    // type.
    return std::hypot(static_cast<double>(b.x) - a.x, static_cast<double>(b.y) - a.y);
}

// Draws the cubic curve from `from` through the two control points to `to`.
void DrawCurve(DevData* dev, POINTFIX from, const POINTFIX* c) {
    const double span = Distance(from, c[0]) + Distance(c[0], c[1]) + Distance(c[1], c[2]);
    // The span is the length of the control polygon, never shorter than the curve. A span of 320
    // gives 10 segments; a span of 0 still gives one, so the end point is drawn; from 2048 up the
    // count stays at 64 and the segments grow longer.
    const int segments =
        std::clamp(static_cast<int>(std::ceil(span / kFixedPerSegment)), 1, kMostSegments);
    // Starts at 1 because the pen already stands at `from`. On the last pass t is exactly 1 and
    // the other weights are 0, so the curve ends on its end point without a gap.
    for (int i = 1; i <= segments; ++i) {
        const double t = static_cast<double>(i) / segments;
        const double u = 1 - t;
        const double w0 = u * u * u, w1 = 3 * u * u * t, w2 = 3 * u * t * t, w3 = t * t * t;
        const POINTFIX p = {
            static_cast<FIX>(std::lround(w0 * from.x + w1 * c[0].x + w2 * c[1].x + w3 * c[2].x)),
            static_cast<FIX>(std::lround(w0 * from.y + w1 * c[0].y + w2 * c[1].y + w3 * c[2].y))};
        tzrender::PenMove(&dev->writer, kPenDraw, p);
    }
}

// Draws to the record's points from `first` on, moved by `origin`; returns the last point.
POINTFIX DrawRecord(DevData* dev, const PATHDATA& record, ULONG first, POINTFIX origin,
                    POINTFIX current) {
    if ((record.flags & PD_BEZIERS) != 0) {
        // Curves take three points each, the start being the current point. With `first` 1 and
        // seven points, the curves use points 1 to 3 and 4 to 6; an incomplete group at the end is
        // not drawn.
        for (ULONG i = first; i + 2 < record.count; i += 3) {
            const POINTFIX c[3] = {Moved(record.pptfx[i], origin),
                                   Moved(record.pptfx[i + 1], origin),
                                   Moved(record.pptfx[i + 2], origin)};
            DrawCurve(dev, current, c);
            current = c[2];
        }
        return current;
    }
    for (ULONG i = first; i < record.count; ++i) {
        current = Moved(record.pptfx[i], origin);
        tzrender::PenMove(&dev->writer, kPenDraw, current);
    }
    return current;
}

// All subpaths of the glyph go into one polygon, which is filled once at the end. A path that
// begins no subpath never enters polygon mode and sends no fill.
void FillGlyph(DevData* dev, PATHOBJ* path, POINTFIX origin) {
    bool polygonMode = false;
    SavedPen saved = {};
    POINTFIX current = origin;
    EachRecord(path, [&](const PATHDATA& record, bool more) {
        ULONG first = 0;
        if ((record.flags & PD_BEGINSUBPATH) != 0) {
            if (!polygonMode) {
                // Saved before polygon mode starts and restored after the fill; `saved` holds a
                // real state only once polygonMode is set.
                saved = SavePenState(dev);
                tzrender::PutCmd(&dev->writer, ";PM0");
                polygonMode = true;
            }
            current = Moved(record.pptfx[0], origin);
            tzrender::PenMove(&dev->writer, kPenMoveNow, current);
            first = 1;
        }
        current = DrawRecord(dev, record, first, origin, current);
        // PM1 closes this subpolygon and keeps the polygon open for the next. After the last
        // record it is left out, since PM2 closes the subpolygon and ends polygon mode.
        if ((record.flags & PD_ENDSUBPATH) != 0 && more) {
            tzrender::PutCmd(&dev->writer, ";PM1");
        }
    });
    if (polygonMode) {
        tzrender::PutCmd(&dev->writer, ";PM2");
        // FT without parameters selects solid fill, and FP without parameters fills by the
        // even-odd rule, so an inner contour such as the inside of an "o" stays open.
        tzrender::PutCmd(&dev->writer, ";FTFP");
        RestorePenState(dev, saved);
    }
}

void StrokeGlyph(DevData* dev, PATHOBJ* path, POINTFIX origin) {
    // Kept outside the visitor because a figure can span several records, and the closing line
    // must return to where the figure began.
    POINTFIX start = origin;
    POINTFIX current = origin;
    EachRecord(path, [&](const PATHDATA& record, bool) {
        ULONG first = 0;
        if ((record.flags & PD_BEGINSUBPATH) != 0) {
            start = current = Moved(record.pptfx[0], origin);
            tzrender::PenMove(&dev->writer, kPenMove, start);
            first = 1;
        }
        current = DrawRecord(dev, record, first, origin, current);
        if ((record.flags & PD_CLOSEFIGURE) != 0) {
            tzrender::PenMove(&dev->writer, kPenDraw, start);
            current = start;
        }
    });
}

// A font without metrics counts as an outline font and is filled.
bool ReturnsStrokes(FONTOBJ* font) {
    const IFIMETRICS* metrics = FONTOBJ_pifi(font);
    return metrics != nullptr && (metrics->flInfo & FM_INFO_RETURNS_STROKES) != 0;
}

void SetUpPen(DevData* dev, BRUSHOBJ* fore, bool strokes) {
    SetMergeFromMix(dev, R2_COPYPEN, true);
    if (strokes) {
        // Zeroed attributes carry no dash style, so the strokes are plain lines.
        const LINEATTRS plain = {};
        SetPenColour(dev, fore, kStrokePen);
        SetLineAttributes(dev, &plain, nullptr);
        SelectPen(dev, kStrokePen);
    } else {
        SetPenColour(dev, fore, kFillPen);
        SelectPen(dev, kFillPen);
    }
}

} // namespace

BOOL WriteOutlineText(DevData* dev, STROBJ* string, FONTOBJ* font, const RECTL* extra,
                      const RECTL* opaque, BRUSHOBJ* fore, BRUSHOBJ* opaqueBrush,
                      const POINTL* brushOrigin, MIX mix) {
    if (opaque != nullptr) {
        FillRect(dev, opaque, opaqueBrush, brushOrigin, R2_COPYPEN);
    }
    const bool strokes = ReturnsStrokes(font);
    const bool enumerated = EachGlyph(string, [&](const GLYPHPOS& glyph) {
        PATHOBJ* path = GlyphPath(font, glyph.hg);
        if (path == nullptr) {
            return;
        }
        // Set only once a path is at hand, so glyphs without an outline send nothing.
        SetUpPen(dev, fore, strokes);
        if (strokes) {
            StrokeGlyph(dev, path, FixOf(glyph.ptl));
        } else {
            FillGlyph(dev, path, FixOf(glyph.ptl));
        }
    });
    // Glyphs already sent stay on the page; only the extra rectangles are left out.
    if (!enumerated) {
        return FALSE;
    }
    // The extra rectangles follow the caller's mix, while the opaque rectangle and the glyphs use
    // R2_COPYPEN.
    EachExtraRect(extra, [&](const RECTL* r) { FillRect(dev, r, fore, brushOrigin, mix); });
    return TRUE;
}

} // namespace tzvector
