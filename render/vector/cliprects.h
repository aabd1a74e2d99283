// The rectangles a transfer or paint draws in: the area within a rectangular clip, or each
// piece of it within a complex clip, visited in the direction the plotter scans the page.
#pragma once

#include <windows.h>
#include <winddi.h>

#include "render/core/devdata.h"

#include <algorithm>

namespace tzvector {

using tzrender::DevData;

inline bool ComplexClip(const CLIPOBJ* clip) {
    return clip != nullptr && clip->iDComplexity == DC_COMPLEX;
}

// The common part of two rectangles; false when they do not overlap.
inline bool Intersect(const RECTL& a, const RECTL& b, RECTL* common) {
    *common = {std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right),
               std::min(a.bottom, b.bottom)};
    return common->left < common->right && common->top < common->bottom;
}

// The clip enumeration that follows the page kind's scan order.
ULONG ClipDirection(const DevData* dev);

// Calls draw(rect) for every non-empty part of `area` inside the clip.
template <typename Draw>
void EachClipRect(const DevData* dev, CLIPOBJ* clip, const RECTL& area, Draw draw) {
    RECTL part = {};
    if (clip == nullptr || clip->iDComplexity == DC_TRIVIAL) {
        if (area.left < area.right && area.top < area.bottom) {
            draw(area);
        }
        return;
    }
    if (clip->iDComplexity == DC_RECT) {
        if (Intersect(area, clip->rclBounds, &part)) {
            draw(part);
        }
        return;
    }
    constexpr ULONG kBatch = 16;
    struct {
        ULONG c;
        RECTL arcl[kBatch];
    } batch;
    CLIPOBJ_cEnumStart(clip, FALSE, CT_RECTANGLES, ClipDirection(dev), 0);
    BOOL more = TRUE;
    while (more) {
        batch.c = 0;
        more = CLIPOBJ_bEnum(clip, sizeof batch, reinterpret_cast<ULONG*>(&batch));
        for (ULONG i = 0; i < batch.c && i < kBatch; ++i) {
            if (Intersect(area, batch.arcl[i], &part)) {
                draw(part);
            }
        }
    }
}

} // namespace tzvector
