// Paths as HP-GL/2: strokes as polyline-encoded pen moves, fills in polygon mode with the fill
// command and, for strokes and fills, the polygon's edge; a rectangular clip becomes the clip
// window. Complex clipping is refused for fills, so that GDI breaks the fill down, and
// ignored for strokes, which are drawn whole.
#include "render/vector/paths.h"

#include "render/output/writer.h"
#include "render/vector/attributes.h"
#include "render/vector/brushes.h"
#include "render/vector/pathrecords.h"

namespace tzvector {
namespace {

using tzrender::kPenDraw;
using tzrender::kPenMove;
using tzrender::kPenMoveNow;

constexpr LONG kLinePen = 2;
constexpr const CHAR* kBezierMarker = ";BLBezier\x03;BL;";

enum class Bounds { Stroke, Fill };

// The window for a drawing of these 28.4 bounds; false when it lies wholly outside the clip
// rectangle (touching edges count as outside) and draws nothing.
bool SetClipForBounds(DevData* dev, const CLIPOBJ* clip, const RECTFX& fx, Bounds kind) {
    const LONG grow = kind == Bounds::Fill ? 1 : 0;
    const LONG round = kind == Bounds::Stroke ? 16 : 0;
    const RECTL b = {fx.xLeft >> 4, fx.yTop >> 4, ((fx.xRight + round) >> 4) + grow,
                     ((fx.yBottom + round) >> 4) + grow};
    if (clip == nullptr || clip->iDComplexity != DC_RECT) {
        SetClipWindow(dev, nullptr);
        return true;
    }
    const RECTL& c = clip->rclBounds;
    if (b.right <= c.left || b.left >= c.right || b.bottom <= c.top || b.top >= c.bottom) {
        return false;
    }
    const bool inside =
        b.left >= c.left && b.right <= c.right && b.top >= c.top && b.bottom <= c.bottom;
    SetClipWindow(dev, inside ? nullptr : &c);
    return true;
}

bool InsideClip(DevData* dev, PATHOBJ* path, const CLIPOBJ* clip, Bounds kind) {
    RECTFX bounds = {};
    PATHOBJ_vGetBounds(path, &bounds);
    return SetClipForBounds(dev, clip, bounds, kind);
}

// Draws to the record's points from `first` on, after the Bezier marker for curves.
void DrawRecord(DevData* dev, const PATHDATA& record, ULONG first) {
    if ((record.flags & PD_BEZIERS) != 0) {
        tzrender::PutCmd(&dev->writer, kBezierMarker);
    }
    for (ULONG i = first; i < record.count; ++i) {
        tzrender::PenMove(&dev->writer, kPenDraw, record.pptfx[i]);
    }
}

void StrokeSegments(DevData* dev, PATHOBJ* path) {
    POINTFIX start = {};
    EachRecord(path, [&](const PATHDATA& record, bool) {
        ULONG first = 0;
        if ((record.flags & PD_BEGINSUBPATH) != 0) {
            start = record.pptfx[0];
            tzrender::PenMove(&dev->writer, kPenMove, start);
            first = 1;
        }
        DrawRecord(dev, record, first);
        if ((record.flags & PD_CLOSEFIGURE) != 0) {
            tzrender::PenMove(&dev->writer, kPenDraw, start);
        }
    });
}

struct Edge {
    BRUSHOBJ* brush;
    LINEATTRS* line;
    XFORMOBJ* transform;
};

void FillPolygons(DevData* dev, PATHOBJ* path, const Edge* edge, BRUSHOBJ* fill,
                  POINTL* brushOrigin, MIX mix, FLONG options) {
    bool polygonMode = false;
    SavedPen saved = {};
    EachRecord(path, [&](const PATHDATA& record, bool more) {
        ULONG first = 0;
        if ((record.flags & PD_BEGINSUBPATH) != 0) {
            if (!polygonMode) {
                saved = SavePenState(dev);
                tzrender::PutCmd(&dev->writer, ";PM0");
                polygonMode = true;
            }
            tzrender::PenMove(&dev->writer, kPenMoveNow, record.pptfx[0]);
            first = 1;
        }
        DrawRecord(dev, record, first);
        if ((record.flags & PD_ENDSUBPATH) != 0 && more) {
            tzrender::PutCmd(&dev->writer, ";PM1");
        }
    });
    tzrender::PutCmd(&dev->writer, ";PM2");
    if (fill != nullptr) {
        ComposeFill(dev, fill, brushOrigin, mix, (options & FP_WINDINGMODE) != 0 ? ";FP1" : ";FP");
    }
    if (edge != nullptr) {
        SetPenColour(dev, edge->brush, kLinePen);
        if (edge->line != nullptr) {
            SetLineAttributes(dev, edge->line, edge->transform);
        }
        SetMergeFromMix(dev, mix & 0xFF, true);
        SelectPen(dev, kLinePen);
        tzrender::PutCmd(&dev->writer, ";EP");
    }
    if (polygonMode) {
        RestorePenState(dev, saved);
    }
}

bool ComplexClip(const CLIPOBJ* clip) {
    return clip != nullptr && clip->iDComplexity == DC_COMPLEX;
}

} // namespace

BOOL StrokePath(DevData* dev, SURFOBJ*, PATHOBJ* ppo, CLIPOBJ* pco, XFORMOBJ* pxo, BRUSHOBJ* pbo,
                POINTL*, LINEATTRS* plineattrs, MIX mix) {
    if (ppo == nullptr || !LineBrushAccepted(pbo)) {
        return FALSE;
    }
    SetMergeFromMix(dev, mix & 0xFF, true);
    SetPenColour(dev, pbo, kLinePen);
    SetLineAttributes(dev, plineattrs, pxo);
    SelectPen(dev, kLinePen);
    if (InsideClip(dev, ppo, pco, Bounds::Stroke)) {
        StrokeSegments(dev, ppo);
    }
    return TRUE;
}

// Fill brushes the driver cannot compose are refused rather than leaving an unfilled polygon.
BOOL FillPath(DevData* dev, SURFOBJ*, PATHOBJ* ppo, CLIPOBJ* pco, BRUSHOBJ* pbo,
              POINTL* pptlBrushOrg, MIX mix, FLONG flOptions) {
    if (ppo == nullptr || ComplexClip(pco) || !FillBrushAccepted(pbo)) {
        return FALSE;
    }
    if (InsideClip(dev, ppo, pco, Bounds::Fill)) {
        FillPolygons(dev, ppo, nullptr, pbo, pptlBrushOrg, mix, flOptions);
    }
    return TRUE;
}

BOOL StrokeAndFillPath(DevData* dev, SURFOBJ*, PATHOBJ* ppo, CLIPOBJ* pco, XFORMOBJ* pxo,
                       BRUSHOBJ* pboStroke, LINEATTRS* plineattrs, BRUSHOBJ* pboFill,
                       POINTL* pptlBrushOrg, MIX mixFill, FLONG flOptions) {
    if (ppo == nullptr || ComplexClip(pco) || !LineBrushAccepted(pboStroke) ||
        !FillBrushAccepted(pboFill)) {
        return FALSE;
    }
    if (InsideClip(dev, ppo, pco, Bounds::Fill)) {
        const Edge edge = {pboStroke, plineattrs, pxo};
        FillPolygons(dev, ppo, &edge, pboFill, pptlBrushOrg, mixFill, flOptions);
    }
    return TRUE;
}

} // namespace tzvector
