#pragma once
// The dot loop shared by the two threshold methods: one threshold per dot for all planes.

#include "render/engine/dotamounts.h"
#include "render/engine/dotpack.h"
#include "render/engine/kernel.h"

#include <algorithm>
#include <cstring>

namespace tzengine {

// The row runs in chunks of whole words; a chunk is a multiple of both matrix sides, so every
// chunk meets the same thresholds.
inline constexpr int32_t kThresholdChunk = 512;

template <int Planes>
void ThresholdRow(BandState& b) {
    alignas(16) uint16_t thresholds[kThresholdChunk];
    alignas(16) uint16_t amounts[kThresholdChunk * Planes];
    // Lanes are packed-row columns from the word holding the first dot; the column counter
    // starts at 0 on the first dot.
    const int32_t start = b.columnOffset & ~31;
    const int32_t end = (b.columnOffset + b.dots + 31) & ~31;
    const int mask = b.side - 1;
    const int32_t used = std::min(kThresholdChunk, end - start);
    for (int32_t j = 0; j < used; ++j) {
        const int column = (start + j - b.columnOffset) & mask;
        thresholds[ThresholdSlot(j)] = b.thresholds[column * b.side + b.rowCounter];
    }
    const int32_t white = FirstWhiteDot(b);
    for (int32_t lane = start; lane < end; lane += kThresholdChunk) {
        const int32_t lanes = std::min(kThresholdChunk, end - lane);
        const int32_t firstDot = lane - b.columnOffset;
        const int32_t from = std::clamp(-firstDot, 0, lanes);
        const int32_t to = std::clamp(white - firstDot, from, lanes);
        std::memset(amounts, 0, sizeof(uint16_t) * Planes * from);
        std::memset(amounts + Planes * to, 0, sizeof(uint16_t) * Planes * (lanes - to));
        if (to > from) {
            DotAmounts(b, firstDot + from, to - from, amounts + Planes * from);
        }
        PackDots<Planes>(thresholds, amounts, lanes / 16, b.rows, lane / 8);
    }
}

} // namespace tzengine
