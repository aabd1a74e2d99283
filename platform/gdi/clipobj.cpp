// Clip regions: trivial, one rectangle, or a list of rectangles, enumerated in chunks.
#include "drawobjects.h"

#include "tzgdi/drawing.h"

#include <algorithm>
#include <new>

namespace tzgdi {

Clip* ClipOf(const CLIPOBJ* pco) {
    return FindPartAs<Clip>(pco, Kind::Clip);
}

} // namespace tzgdi

using namespace tzgdi;

namespace {

RECTL Bounds(const RECTL* rects, ULONG count) {
    RECTL bounds = rects[0];
    for (ULONG i = 1; i < count; ++i) {
        bounds.left = std::min(bounds.left, rects[i].left);
        bounds.top = std::min(bounds.top, rects[i].top);
        bounds.right = std::max(bounds.right, rects[i].right);
        bounds.bottom = std::max(bounds.bottom, rects[i].bottom);
    }
    return bounds;
}

constexpr LONG kEverywhere = 0x7FFFFFFF;

} // namespace

extern "C" CLIPOBJ* WINAPI TzGdiCreateClip(const RECTL* rects, ULONG count) {
    if (count != 0 && rects == nullptr) {
        return nullptr;
    }
    auto* clip = new (std::nothrow) Clip;
    if (clip == nullptr) {
        return nullptr;
    }
    try {
        if (count > 1) {
            clip->rects.assign(rects, rects + count);
        }
    } catch (const std::bad_alloc&) {
        delete clip;
        return nullptr;
    }
    CLIPOBJ& co = clip->co;
    co.iDComplexity = count == 0 ? DC_TRIVIAL : count == 1 ? DC_RECT : DC_COMPLEX;
    co.iFComplexity = count > 1 ? FC_COMPLEX : FC_RECT;
    co.rclBounds = count == 0 ? RECTL{-kEverywhere, -kEverywhere, kEverywhere, kEverywhere}
                              : Bounds(rects, count);
    co.iUniq = 1;
    Register(clip);
    return &clip->co;
}

extern "C" CLIPOBJ* APIENTRY EngCreateClip(VOID) {
    return TzGdiCreateClip(nullptr, 0);
}

extern "C" VOID APIENTRY EngDeleteClip(CLIPOBJ* pco) {
    if (Clip* clip = ClipOf(pco)) {
        Delete(clip, Kind::Clip);
    }
}

// The region's rectangles in the direction asked for: rows from the top (CD_RIGHTDOWN,
// CD_LEFTDOWN) or from the bottom, each row from the left or from the right; CD_ANY keeps the
// order they were given in. More rectangles than a nonzero cLimit are counted as 0xFFFFFFFF.
extern "C" ULONG APIENTRY CLIPOBJ_cEnumStart(CLIPOBJ* pco, BOOL, ULONG iType, ULONG iDirection,
                                             ULONG cLimit) {
    Clip* clip = ClipOf(pco);
    if (clip == nullptr || iType != CT_RECTANGLES || iDirection > CD_ANY) {
        return 0xFFFFFFFF;
    }
    clip->next = 0;
    std::vector<RECTL>& rects = clip->rects;
    if (iDirection != CD_ANY) {
        const bool leftwards = (iDirection & CD_LEFTWARDS) != 0;
        const bool upwards = (iDirection & CD_UPWARDS) != 0;
        std::sort(rects.begin(), rects.end(), [&](const RECTL& a, const RECTL& b) {
            if (a.top != b.top) {
                return upwards ? a.top > b.top : a.top < b.top;
            }
            return leftwards ? a.left > b.left : a.left < b.left;
        });
    }
    const ULONG count = clip->co.iDComplexity == DC_COMPLEX ? static_cast<ULONG>(rects.size()) : 1;
    return cLimit != 0 && count > cLimit ? 0xFFFFFFFF : count;
}

// Fills an ENUMRECTS of cj bytes with as many rectangles as fit; TRUE while more follow.
extern "C" BOOL APIENTRY CLIPOBJ_bEnum(CLIPOBJ* pco, ULONG cj, ULONG* pul) {
    Clip* clip = ClipOf(pco);
    if (clip == nullptr || pul == nullptr || cj < sizeof(ENUMRECTS)) {
        return FALSE;
    }
    auto* out = reinterpret_cast<ENUMRECTS*>(pul);
    const size_t room = (cj - sizeof(ULONG)) / sizeof(RECTL);
    const bool complex = clip->co.iDComplexity == DC_COMPLEX;
    const size_t total = complex ? clip->rects.size() : 1;
    const size_t n = std::min(room, total - std::min(clip->next, total));
    for (size_t i = 0; i < n; ++i) {
        out->arcl[i] = complex ? clip->rects[clip->next + i] : clip->co.rclBounds;
    }
    out->c = static_cast<ULONG>(n);
    clip->next += n;
    return clip->next < total ? TRUE : FALSE;
}

// The region's outline as a path the caller deletes with EngDeletePath: one closed figure per
// rectangle, all running the same way, so that the winding rule fills their union.
extern "C" PATHOBJ* APIENTRY CLIPOBJ_ppoGetPath(CLIPOBJ* pco) {
    Clip* clip = ClipOf(pco);
    if (clip == nullptr || clip->co.iDComplexity == DC_TRIVIAL) {
        return nullptr;
    }
    PATHOBJ* path = EngCreatePath();
    if (path == nullptr) {
        return nullptr;
    }
    const bool complex = clip->co.iDComplexity == DC_COMPLEX;
    const RECTL* rects = complex ? clip->rects.data() : &clip->co.rclBounds;
    const size_t count = complex ? clip->rects.size() : 1;
    for (size_t i = 0; i < count; ++i) {
        const RECTL& r = rects[i];
        POINTFIX corners[3] = {{r.right * 16, r.top * 16},
                               {r.right * 16, r.bottom * 16},
                               {r.left * 16, r.bottom * 16}};
        if (!PATHOBJ_bMoveTo(path, POINTFIX{r.left * 16, r.top * 16}) ||
            !PATHOBJ_bPolyLineTo(path, corners, 3) || !PATHOBJ_bCloseFigure(path)) {
            EngDeletePath(path);
            return nullptr;
        }
    }
    return path;
}
