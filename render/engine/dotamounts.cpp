#include "dotamounts.h"

#include <algorithm>

namespace tzengine {
namespace {

constexpr int32_t kGatherDots = 256; // source bytes gathered per call of the row loop

} // namespace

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
    const Separation& s = b.separation;
    const uint8_t* const* source = b.source;
    const int channels = b.planes == 1 ? 1 : 3;
    if (b.scaleX == 100) {
        const uint8_t* rows[3] = {};
        for (int c = 0; c < channels; ++c) {
            rows[c] = source[c] + first;
        }
        s.row(s, rows[0], rows[1], rows[2], count, amounts);
        return;
    }
    // Repeated pixels gather as equal bytes, which the row loop converts once.
    uint8_t gathered[3][kGatherDots];
    SourceStep step = SourceStep::At(first, b.scaleX);
    for (int32_t done = 0; done < count; done += kGatherDots) {
        const int32_t n = std::min(kGatherDots, count - done);
        for (int32_t i = 0; i < n; ++i) {
            for (int c = 0; c < channels; ++c) {
                gathered[c][i] = source[c][step.pixel];
            }
            step.Forward();
        }
        s.row(s, gathered[0], gathered[1], gathered[2], n, amounts + int64_t{done} * b.planes);
    }
}

} // namespace tzengine
