// The axes of a stretched transfer: the destination and source spans clipped in proportion,
// and the share of the source each slice of a sliced stretch takes.
#pragma once

#include <windows.h>

#include <algorithm>

namespace tzvector {

// One axis: the destination runs backwards where the picture is mirrored, the source always
// forwards (after Orient).
struct Span {
    LONG from;
    LONG to;
    bool Backwards() const { return to < from; }
    LONG Low() const { return std::min(from, to); }
    LONG Length() const { return Backwards() ? from - to : to - from; }
};

// Coordinates beyond what GDI's 28.4 space holds are held at its edge.
constexpr LONG kFarthest = 1 << 27;

// A source given backwards mirrors the destination instead; both are held within kFarthest.
void Orient(Span* dest, Span* source);

// The source limited to [0, size) and the destination to [low, high), each cut shrinking the
// other by the ratio of their sizes (single precision, truncated); false when nothing is left.
bool ClipSpans(Span* dest, Span* source, LONG size, LONG low, LONG high);

// The source of the slice of `length` destination pixels `offset` pixels from the
// destination's low end: its accumulated share of the source, counted from the source's end
// where the picture is mirrored; never empty.
Span SliceSource(const Span& dest, const Span& source, LONG offset, LONG length);

} // namespace tzvector
