/*
 * Fits a scaled copy to its source and its visible window, one axis at a time, then shares the
 * source out among destination slices. Orient has to run first, because ClipSpans and SliceSource
 * take the source as running forwards and leave the direction to the destination. A true result
 * from ClipSpans also means the destination length SliceSource divides by is not zero.
 */
#include "render/vector/stretchspans.h"

#include <cstdint>

namespace tzvector {
namespace {

LONG Truncated(float value) {
    return static_cast<LONG>(
        std::clamp(value, -static_cast<float>(kFarthest), static_cast<float>(kFarthest)));
}

LONG Held(LONG v) {
    return std::clamp(v, -kFarthest, kFarthest);
}

} // namespace

void Orient(Span* dest, Span* source) {
    *dest = {Held(dest->from), Held(dest->to)};
    *source = {Held(source->from), Held(source->to)};
    if (source->Backwards()) {
        std::swap(source->from, source->to);
        std::swap(dest->from, dest->to);
    }
}

bool ClipSpans(Span* dest, Span* source, LONG size, LONG low, LONG high) {
    if (source->from == source->to || dest->from == dest->to) {
        return false;
    }
    // Taken before either cut, and negative for a mirrored destination. With source -10 to 90 and
    // destination 0 to 200 it is 2, so dropping 10 source pixels moves dest->from to 20.
    const float ratio =
        static_cast<float>(dest->to - dest->from) / static_cast<float>(source->to - source->from);
    if (source->from < 0) {
        dest->from += Truncated(-static_cast<float>(source->from) * ratio);
        source->from = 0;
    }
    if (source->to > size) {
        dest->to -= Truncated(static_cast<float>(source->to - size) * ratio);
        source->to = size;
    }
    const bool forwards = !dest->Backwards();
    const float scale = forwards ? ratio : -ratio;
    // Worked in 64 bits because low and high are not held within kFarthest.
    const int64_t nearCut = forwards ? int64_t{low} - dest->from : int64_t{dest->from} - high;
    if (nearCut > 0) {
        dest->from = forwards ? low : high;
        source->from += Truncated(static_cast<float>(nearCut) / scale);
    }
    const int64_t farCut = forwards ? int64_t{dest->to} - high : int64_t{low} - dest->to;
    if (farCut > 0) {
        dest->to = forwards ? high : low;
        source->to -= Truncated(static_cast<float>(farCut) / scale);
    }
    return source->from < source->to && (forwards ? dest->from < dest->to : dest->from > dest->to);
}

Span SliceSource(const Span& dest, const Span& source, LONG offset, LONG length) {
    const float perPixel =
        static_cast<float>(source.to - source.from) / static_cast<float>(dest.Length());
    // Neighbouring slices meet without gaps: 5 source pixels over 2 destination pixels give 0 to
    // 2, then 2 to 5.
    const LONG start = Truncated(static_cast<float>(offset) * perPixel);
    const LONG end = Truncated(static_cast<float>(offset + length) * perPixel);
    Span s = dest.Backwards() ? Span{source.to - end, source.to - start}
                              : Span{source.from + start, source.from + end};
    s.to = std::max(s.to, s.from + 1);
    return s;
}

} // namespace tzvector
