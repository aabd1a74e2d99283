#include "render/engine/dotamounts.h"

#include <algorithm>
#include <cstring>

namespace tzengine {
namespace {

constexpr int32_t kGatherDots = 256; // dots per call of the row loop

// Repeats each converted pixel over its dots: at a scale of 100 m every pixel has m dots, the
// first perhaps fewer; at other scales the step moves dot by dot, at most one pixel each.
// Leaves `step` at the dot after the n dots.
template <int Planes>
void Repeat(const uint16_t* converted, int32_t lowest, SourceStep& step, int32_t first, int32_t n,
            uint16_t* out) {
    const auto put = [&](int32_t i, int32_t pixel) {
        std::memcpy(out + Planes * i, converted + Planes * (pixel - lowest),
                    sizeof(uint16_t) * Planes);
    };
    if (step.scale % 100 == 0) {
        const int32_t repeat = step.scale / 100;
        int32_t pixel = step.pixel;
        int32_t left = repeat - first % repeat; // dots of the first pixel
        for (int32_t i = 0; i < n; ++i) {
            put(i, pixel);
            if (--left == 0) {
                ++pixel;
                left = repeat;
            }
        }
        step = SourceStep::At(first + n, step.scale);
        return;
    }
    for (int32_t i = 0; i < n; ++i) {
        put(i, step.pixel);
        step.rest += 100;
        const bool next = step.rest >= step.scale;
        step.pixel += next ? 1 : 0;
        step.rest -= next ? step.scale : 0;
    }
}

bool SamePixels(const BandState& b, const RowMemo& memo, int32_t first, int32_t count) {
    for (int c = 0; c < 3; ++c) {
        if (memo.above[c] != b.source[c] && std::memcmp(memo.above[c] + first, b.source[c] + first,
                                                        static_cast<size_t>(count)) != 0) {
            return false;
        }
    }
    return true;
}

} // namespace

void SeparateSpan(const BandState& b, int32_t first, int32_t count, uint16_t* amounts) {
    const Separation& s = b.separation;
    const uint8_t* rows[3] = {};
    for (int c = 0; c < (b.planes == 1 ? 1 : 3); ++c) {
        rows[c] = b.source[c] + first;
    }
    RowMemo* memo = b.memo;
    if (memo == nullptr || b.planes != kMaxPlanes) {
        s.row(s, rows[0], rows[1], rows[2], count, amounts);
        return;
    }
    uint16_t* kept = memo->amounts + int64_t{kMaxPlanes} * first;
    const size_t bytes = sizeof(uint16_t) * kMaxPlanes * static_cast<size_t>(count);
    if (memo->above[0] != nullptr && SamePixels(b, *memo, first, count)) {
        std::memcpy(amounts, kept, bytes);
        return;
    }
    s.row(s, rows[0], rows[1], rows[2], count, amounts);
    std::memcpy(kept, amounts, bytes);
}

void SeparateGathered(const BandState& b, const uint8_t* const* gathered, int32_t count,
                      uint16_t* amounts) {
    if (b.memo != nullptr) {
        b.memo->complete = false;
    }
    b.separation.row(b.separation, gathered[0], gathered[1], gathered[2], count, amounts);
}

int32_t FirstWhiteDot(const BandState& b) {
    if (b.source[0] == nullptr) {
        return 0;
    }
    // Dot k is white when (100 k + 99) / scale >= width, i.e. 100 k >= width * scale - 99.
    const int64_t limit = int64_t{b.sourceWidth} * b.scaleX - 99;
    const int64_t first = limit <= 0 ? 0 : (limit + 99) / 100;
    return static_cast<int32_t>(std::min<int64_t>(first, b.dots));
}

void DotAmounts(const BandState& b, int32_t first, int32_t count, uint16_t* amounts) {
    const uint8_t* const* source = b.source;
    const int channels = b.planes == 1 ? 1 : 3;
    if (b.scaleX == 100) {
        SeparateSpan(b, first, count, amounts);
        return;
    }
    uint8_t gathered[3][kGatherDots];
    alignas(16) uint16_t converted[kGatherDots * kMaxPlanes];
    const int planes = b.planes;
    SourceStep step = SourceStep::At(first, b.scaleX);
    for (int32_t done = 0; done < count; done += kGatherDots) {
        const int32_t n = std::min(kGatherDots, count - done);
        uint16_t* const out = amounts + int64_t{done} * planes;
        if (b.scaleX < 100) {
            // Every dot has a pixel of its own.
            for (int32_t i = 0; i < n; ++i) {
                for (int c = 0; c < channels; ++c) {
                    gathered[c][i] = source[c][step.pixel];
                }
                step.Forward();
            }
            const uint8_t* const rows[3] = {gathered[0], gathered[1], gathered[2]};
            SeparateGathered(b, rows, n, out);
            continue;
        }
        // Repeated pixels: convert the run of pixels under these dots once, then repeat them.
        const int32_t lowest = step.pixel;
        const int32_t highest = SourceStep::At(first + done + n - 1, b.scaleX).pixel;
        SeparateSpan(b, lowest, highest - lowest + 1, converted);
        (planes == 1 ? Repeat<1> : Repeat<kMaxPlanes>)(converted, lowest, step, first + done, n,
                                                       out);
    }
}

} // namespace tzengine
