// Paths: figures begun by a move, continued by runs of lines or Bezier curves, and enumerated
// one run per record as drivers read them.
#include "drawobjects.h"

#include "tzgdi/drawing.h"

#include <algorithm>
#include <new>

namespace tzgdi {

// Drivers hold the address of the path's PATHOBJ, not its handle, so the lookup goes by public
// record and gives null for a record that is not registered.
Path* PathOf(const PATHOBJ* ppo) {
    return FindPartAs<Path>(ppo, Kind::Path);
}

namespace {

// The count must not be 0, since the last point becomes the current position; both callers handle
// 0 themselves. Beziers come in threes: two control points and an end point.
bool Append(Path* path, const POINTFIX* points, ULONG count, bool beziers) {
    if (path == nullptr || points == nullptr || (beziers && count % 3 != 0)) {
        return false;
    }
    // A figure is made only when the first points arrive, so a move alone adds none and every
    // figure has a run for PATHOBJ_bEnum to read.
    if (!path->open) {
        PathFigure figure;
        figure.start = path->current;
        path->figures.push_back(figure);
        path->open = true;
    }
    std::vector<PathRun>& runs = path->figures.back().runs;
    // Consecutive calls of the same type extend one run; a change between lines and curves starts
    // another.
    if (runs.empty() || runs.back().beziers != beziers) {
        runs.push_back(PathRun{beziers, {}});
    }
    runs.back().points.insert(runs.back().points.end(), points, points + count);
    path->current = points[count - 1];
    // Six points count as 2 curves for Beziers but as 6 for lines.
    path->po.cCurves += beziers ? count / 3 : count;
    if (beziers) {
        path->po.fl |= PO_BEZIERS;
    }
    return true;
}

} // namespace
} // namespace tzgdi

using namespace tzgdi;

extern "C" PATHOBJ* APIENTRY EngCreatePath(VOID) {
    auto* path = new (std::nothrow) Path;
    if (path == nullptr) {
        return nullptr;
    }
    Register(path);
    return &path->po;
}

extern "C" VOID APIENTRY EngDeletePath(PATHOBJ* ppo) {
    if (Path* path = PathOf(ppo)) {
        // Delete needs the object's own address; the record's address is not a handle.
        Delete(path, Kind::Path);
    }
}

// Returns the path to its empty state but keeps the object registered, so the caller's PATHOBJ
// pointer stays valid.
extern "C" BOOL WINAPI TzGdiEmptyPath(PATHOBJ* ppo) {
    Path* path = PathOf(ppo);
    if (path == nullptr) {
        return FALSE;
    }
    path->po = {};
    path->figures.clear();
    path->current = {};
    path->open = false;
    path->nextFigure = 0;
    path->nextRun = 0;
    path->record.clear();
    return TRUE;
}

extern "C" BOOL APIENTRY PATHOBJ_bMoveTo(PATHOBJ* ppo, POINTFIX ptfx) {
    Path* path = PathOf(ppo);
    if (path == nullptr) {
        return FALSE;
    }
    path->current = ptfx;
    path->open = false;
    return TRUE;
}

extern "C" BOOL APIENTRY PATHOBJ_bPolyLineTo(PATHOBJ* ppo, POINTFIX* pptfx, ULONG cptfx) {
    try {
        // No points is a success for a known path and neither opens a figure nor changes the
        // current position.
        return cptfx == 0 ? PathOf(ppo) != nullptr : Append(PathOf(ppo), pptfx, cptfx, false);
    } catch (const std::bad_alloc&) {
        return FALSE;
    }
}

extern "C" BOOL APIENTRY PATHOBJ_bPolyBezierTo(PATHOBJ* ppo, POINTFIX* pptfx, ULONG cptfx) {
    try {
        return cptfx == 0 ? PathOf(ppo) != nullptr : Append(PathOf(ppo), pptfx, cptfx, true);
    } catch (const std::bad_alloc&) {
        return FALSE;
    }
}

extern "C" BOOL APIENTRY PATHOBJ_bCloseFigure(PATHOBJ* ppo) {
    Path* path = PathOf(ppo);
    if (path == nullptr || !path->open) {
        return FALSE;
    }
    path->figures.back().closed = true;
    // Drawing on without a move begins a new figure at the start point of the closed one.
    path->current = path->figures.back().start;
    path->open = false;
    return TRUE;
}

extern "C" VOID APIENTRY PATHOBJ_vEnumStart(PATHOBJ* ppo) {
    if (Path* path = PathOf(ppo)) {
        path->nextFigure = 0;
        path->nextRun = 0;
    }
}

// One run per record; a figure's first record begins with its start point.
extern "C" BOOL APIENTRY PATHOBJ_bEnum(PATHOBJ* ppo, PATHDATA* ppd) {
    Path* path = PathOf(ppo);
    if (ppd == nullptr) {
        return FALSE;
    }
    *ppd = {};
    if (path == nullptr || path->nextFigure >= path->figures.size()) {
        return FALSE;
    }
    const PathFigure& figure = path->figures[path->nextFigure];
    const PathRun& run = figure.runs[path->nextRun];
    const bool first = path->nextRun == 0;
    const bool last = path->nextRun + 1 == figure.runs.size();
    try {
        // The points handed out live in this buffer, so they hold only until the next enumeration
        // call, or until the path is emptied or deleted.
        path->record.clear();
        if (first) {
            path->record.push_back(figure.start);
        }
        path->record.insert(path->record.end(), run.points.begin(), run.points.end());
    } catch (const std::bad_alloc&) {
        return FALSE;
    }
    // A closed figure of lines followed by curves gives two records: the first has PD_BEGINSUBPATH
    // and PD_RESETSTYLE, the second PD_ENDSUBPATH, PD_CLOSEFIGURE and PD_BEZIERS.
    ppd->flags = (first ? PD_BEGINSUBPATH | PD_RESETSTYLE : 0) | (last ? PD_ENDSUBPATH : 0) |
                 (last && figure.closed ? PD_CLOSEFIGURE : 0) | (run.beziers ? PD_BEZIERS : 0);
    ppd->count = static_cast<ULONG>(path->record.size());
    ppd->pptfx = path->record.data();
    // The position moves only after the points are copied, so a call that ran out of memory can be
    // repeated for the same run.
    if (last) {
        ++path->nextFigure;
        path->nextRun = 0;
    } else {
        ++path->nextRun;
    }
    // Tells whether more records follow. The last record also comes with FALSE, so a caller must
    // use the data before testing the result; an empty path gives FALSE with a count of 0.
    return path->nextFigure < path->figures.size() ? TRUE : FALSE;
}

extern "C" VOID APIENTRY PATHOBJ_vGetBounds(PATHOBJ* ppo, PRECTFX prectfx) {
    const Path* path = PathOf(ppo);
    if (prectfx == nullptr) {
        return;
    }
    *prectfx = {};
    bool any = false;
    // The first point sets all four sides; starting from the zeroed rectangle would wrongly draw
    // the origin into the bounds. Bezier control points are included, so the box may be larger
    // than the curve.
    auto take = [&](const POINTFIX& p) {
        if (!any) {
            *prectfx = {p.x, p.y, p.x, p.y};
            any = true;
            return;
        }
        prectfx->xLeft = std::min(prectfx->xLeft, p.x);
        prectfx->yTop = std::min(prectfx->yTop, p.y);
        prectfx->xRight = std::max(prectfx->xRight, p.x);
        prectfx->yBottom = std::max(prectfx->yBottom, p.y);
    };
    for (const PathFigure& figure : path != nullptr ? path->figures : std::vector<PathFigure>{}) {
        take(figure.start);
        for (const PathRun& run : figure.runs) {
            std::for_each(run.points.begin(), run.points.end(), take);
        }
    }
}
