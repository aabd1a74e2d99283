// Regions swept band by band: each band between two rectangle edges is a row of spans, the
// spans of the two regions combined by the mode, and a band that repeats the one above it
// lengthens that band's rectangles.
#include "emfregion.h"

#include <algorithm>
#include <cmath>

namespace tzhost::emf {
namespace {

using Span = std::pair<LONG, LONG>;
using Spans = std::vector<Span>;

// The page as a region: as far as page coordinates reach.
constexpr RECTL kPage = {-kMaxPagePixel, -kMaxPagePixel, kMaxPagePixel, kMaxPagePixel};
// Steps of a sweep beyond this many (damage, not drawings) give the result's bounds instead.
constexpr std::size_t kMaxSteps = std::size_t{1} << 26;

std::vector<RECTL> RectsOf(const Region& r) {
    return r.everywhere ? std::vector<RECTL>{kPage} : r.rects;
}

bool Empty(const RECTL& r) {
    return r.left >= r.right || r.top >= r.bottom;
}

RECTL BoundsOf(const std::vector<RECTL>& rects) {
    RECTL b = {0, 0, 0, 0};
    bool any = false;
    for (const RECTL& r : rects) {
        if (!Empty(r)) {
            b = any ? RECTL{std::min(b.left, r.left), std::min(b.top, r.top),
                            std::max(b.right, r.right), std::max(b.bottom, r.bottom)}
                    : r;
            any = true;
        }
    }
    return b;
}

// Two rectangles that lie apart come out reversed: lefts 0 and 6 with rights 4 and 9 give left 6
// and right 4, which Empty then reports.
RECTL Intersection(const RECTL& a, const RECTL& b) {
    return {std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right),
            std::min(a.bottom, b.bottom)};
}

// Spans sorted and joined where they overlap or touch.
void Normalise(Spans& spans) {
    std::sort(spans.begin(), spans.end());
    Spans out;
    for (const Span& s : spans) {
        // Sorted by start, a span can join just the last one out. [0,5) and [5,9) become [0,9);
        // the maximum below keeps a span inside the last one, as [2,4) in [0,9), from shortening
        // it.
        if (!out.empty() && s.first <= out.back().second) {
            out.back().second = std::max(out.back().second, s.second);
        } else {
            out.push_back(s);
        }
    }
    spans.swap(out);
}

bool Keep(bool inA, bool inB, uint32_t mode) {
    switch (mode) {
    case kRgnAnd:
        return inA && inB;
    case kRgnOr:
        return inA || inB;
    case kRgnXor:
        return inA != inB;
    default: // kRgnDiff
        return inA && !inB;
    }
}

// Cuts the line at the span ends of both lists, so each piece lies wholly in or out of either one,
// and Keep decides it. [0,10) less [4,6) has the cuts 0, 4, 6, 10 and gives [0,4) and [6,10). Both
// lists must be sorted and without overlaps, as Normalise leaves them.
Spans Apply(const Spans& a, const Spans& b, uint32_t mode) {
    std::vector<LONG> xs;
    for (const Spans* s : {&a, &b}) {
        for (const Span& span : *s) {
            xs.push_back(span.first);
            xs.push_back(span.second);
        }
    }
    std::sort(xs.begin(), xs.end());
    xs.erase(std::unique(xs.begin(), xs.end()), xs.end());
    Spans out;
    std::size_t ia = 0, ib = 0;
    for (std::size_t i = 0; i + 1 < xs.size(); ++i) {
        const LONG x0 = xs[i], x1 = xs[i + 1];
        while (ia < a.size() && a[ia].second <= x0) {
            ++ia;
        }
        while (ib < b.size() && b[ib].second <= x0) {
            ++ib;
        }
        const bool inA = ia < a.size() && a[ia].first <= x0;
        const bool inB = ib < b.size() && b[ib].first <= x0;
        if (!Keep(inA, inB, mode)) {
            continue;
        }
        // Kept pieces that touch are joined, so that equal cover gives equal lists, which
        // Bands::Add compares.
        if (!out.empty() && out.back().second == x0) {
            out.back().second = x1;
        } else {
            out.emplace_back(x0, x1);
        }
    }
    return out;
}

// Rectangles band by band from the top; a band with the spans of the band just above it
// lengthens that band's rectangles.
class Bands {
public:
    // Bands must come from the top down. An empty band adds nothing and leaves bottom_ where it
    // was, so the next band with spans does not touch it and starts rectangles of its own instead
    // of growing across the gap.
    void Add(LONG top, LONG bottom, const Spans& spans) {
        if (spans.empty()) {
            return;
        }
        if (top == bottom_ && spans == last_) {
            for (std::size_t i = first_; i < rects_.size(); ++i) {
                rects_[i].bottom = bottom;
            }
        } else {
            first_ = rects_.size();
            for (const Span& s : spans) {
                rects_.push_back({s.first, top, s.second, bottom});
            }
            last_ = spans;
        }
        bottom_ = bottom;
    }
    Region Take() { return Region::Of(std::move(rects_)); }

private:
    std::vector<RECTL> rects_;
    Spans last_;
    std::size_t first_ = 0;
    LONG bottom_ = 0;
};

// What the rectangles active over a band cover of it.
Spans SpansOver(const std::vector<const RECTL*>& active, LONG top, LONG bottom) {
    Spans spans;
    for (const RECTL* r : active) {
        if (r->top <= top && r->bottom >= bottom) {
            spans.emplace_back(r->left, r->right);
        }
    }
    Normalise(spans);
    return spans;
}

// The general combination: both regions swept over every band between their edges.
Region Sweep(const std::vector<RECTL>& a, const std::vector<RECTL>& b, uint32_t mode) {
    std::vector<LONG> ys;
    std::vector<const RECTL*> byTop[2];
    const std::vector<RECTL>* sides[2] = {&a, &b};
    for (int side = 0; side < 2; ++side) {
        for (const RECTL& r : *sides[side]) {
            if (!Empty(r)) {
                ys.push_back(r.top);
                ys.push_back(r.bottom);
                // These point into the caller's vectors, which must stay unchanged until the sweep
                // is over.
                byTop[side].push_back(&r);
            }
        }
        std::sort(byTop[side].begin(), byTop[side].end(),
                  [](const RECTL* x, const RECTL* y) { return x->top < y->top; });
    }
    std::sort(ys.begin(), ys.end());
    // Without repeats among the edges no band has zero height, and as no rectangle begins or ends
    // inside a band, one that is active covers its full height.
    ys.erase(std::unique(ys.begin(), ys.end()), ys.end());
    Bands bands;
    std::vector<const RECTL*> active[2];
    std::size_t next[2] = {0, 0};
    std::size_t steps = 0;
    for (std::size_t i = 0; i + 1 < ys.size(); ++i) {
        const LONG top = ys[i], bottom = ys[i + 1];
        Spans spans[2];
        for (int side = 0; side < 2; ++side) {
            auto& list = active[side];
            list.erase(std::remove_if(list.begin(), list.end(),
                                      [&](const RECTL* r) { return r->bottom <= top; }),
                       list.end());
            for (; next[side] < byTop[side].size() && byTop[side][next[side]]->top <= top;
                 ++next[side]) {
                list.push_back(byTop[side][next[side]]);
            }
            steps += list.size();
            spans[side] = SpansOver(list, top, bottom);
        }
        if (steps > kMaxSteps) {
            // Each fallback covers at least what the exact answer would: the common part of the
            // bounds for AND, the bounds of `a` for a difference and the bounds of both for the
            // rest.
            return Region::Of({mode == kRgnAnd    ? Intersection(BoundsOf(a), BoundsOf(b))
                               : mode == kRgnDiff ? BoundsOf(a)
                                                  : BoundsOf({BoundsOf(a), BoundsOf(b)})});
        }
        bands.Add(top, bottom, Apply(spans[0], spans[1], mode));
    }
    return bands.Take();
}

// Each rectangle of the region cut to one rectangle: the regions are already apart.
Region Within(const std::vector<RECTL>& rects, const RECTL& cut) {
    std::vector<RECTL> out;
    for (const RECTL& r : rects) {
        const RECTL i = Intersection(r, cut);
        if (!Empty(i)) {
            out.push_back(i);
        }
    }
    return Region::Of(std::move(out));
}

// A side of a figure with y0 above y1; direction is 1 where the figure runs down the page there
// and -1 where it runs up.
struct Edge {
    double x0, y0, x1, y1;
    int direction;
};

} // namespace

Region Combine(const Region& a, const Region& b, uint32_t mode) {
    if (mode == kRgnCopy || (mode == kRgnAnd && a.everywhere)) {
        return b;
    }
    if (mode == kRgnAnd && b.everywhere) {
        return a;
    }
    if (mode == kRgnOr && (a.everywhere || b.everywhere)) {
        return Region::Anywhere();
    }
    if (mode == kRgnAnd && b.rects.size() == 1) {
        return Within(a.rects, b.rects[0]);
    }
    Region r = Sweep(RectsOf(a), RectsOf(b), mode);
    // A result of the full page becomes Anywhere again, so that later calls can take the short
    // ways above.
    if (r.rects.size() == 1 && r.rects[0].left == kPage.left && r.rects[0].top == kPage.top &&
        r.rects[0].right == kPage.right && r.rects[0].bottom == kPage.bottom) {
        return Region::Anywhere();
    }
    return r;
}

Region AreaOf(const Outline& outline, int32_t fillMode) {
    std::vector<Edge> edges;
    double top = 0, bottom = 0;
    for (const Figure& f : outline) {
        for (std::size_t i = 0; i < f.points.size(); ++i) {
            const DPoint p = f.points[i], q = f.points[(i + 1) % f.points.size()];
            top = edges.empty() ? std::min(p.y, q.y) : std::min({top, p.y, q.y});
            bottom = edges.empty() ? std::max(p.y, q.y) : std::max({bottom, p.y, q.y});
            // Level sides are left out: no row centre crosses them, and the slope below would
            // divide by zero.
            if (p.y != q.y) {
                edges.push_back(p.y < q.y ? Edge{p.x, p.y, q.x, q.y, 1}
                                          : Edge{q.x, q.y, p.x, p.y, -1});
            }
        }
    }
    const LONG first = PagePixel(std::floor(top)), last = PagePixel(std::ceil(bottom));
    const double rows = double(last) - first;
    // Rows times edges bounds the work. Past the limit the answer is the box around the edges, and
    // without edges it has no rectangles.
    if (edges.empty() || rows * double(edges.size()) > double(kMaxSteps)) {
        std::vector<RECTL> box;
        if (!edges.empty()) {
            double l = edges[0].x0, r = l;
            for (const Edge& e : edges) {
                l = std::min({l, e.x0, e.x1}), r = std::max({r, e.x0, e.x1});
            }
            box.push_back({PagePixel(l), first, PagePixel(r), last});
        }
        return Region::Of(std::move(box));
    }
    Bands bands;
    std::vector<std::pair<double, int>> crossings;
    for (LONG y = first; y < last; ++y) {
        const double centre = y + 0.5;
        crossings.clear();
        for (const Edge& e : edges) {
            // The upper end counts and the lower does not, so where two sides running the same way
            // meet on a centre, say 0 to 2.5 and 2.5 to 5, the row gets one crossing and not two.
            if (centre >= e.y0 && centre < e.y1) {
                crossings.emplace_back(e.x0 + (centre - e.y0) * (e.x1 - e.x0) / (e.y1 - e.y0),
                                       e.direction);
            }
        }
        std::sort(crossings.begin(), crossings.end());
        Spans spans;
        int winding = 0;
        for (std::size_t i = 0; i + 1 < crossings.size(); ++i) {
            winding += crossings[i].second;
            // Mode 2 counts signed crossings, so a figure inside another that runs the same way
            // stays filled; otherwise the spaces are filled by turns, the first, third and so on.
            const bool inside = fillMode == 2 ? winding != 0 : (i % 2) == 0;
            // The first pixel whose centre is at or right of the crossing: 3.5 gives 3 and 3.6
            // gives 4. Both ends round alike, so shapes sharing a side do not share pixels.
            const LONG from = PagePixel(std::ceil(crossings[i].first - 0.5));
            const LONG to = PagePixel(std::ceil(crossings[i + 1].first - 0.5));
            if (inside && from < to) {
                spans.emplace_back(from, to);
            }
        }
        // With winding, neighbouring spans can touch at an inner crossing; joining them lets equal
        // rows merge into one band.
        Normalise(spans);
        bands.Add(y, y + 1, spans);
    }
    return bands.Take();
}

// Works on its own copy. Just the rectangles shift, so a region that is everywhere stays so.
Region Moved(Region region, LONG dx, LONG dy) {
    for (RECTL& r : region.rects) {
        r = {r.left + dx, r.top + dy, r.right + dx, r.bottom + dy};
    }
    return region;
}

} // namespace tzhost::emf
