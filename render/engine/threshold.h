#pragma once
// The dot loop shared by the two threshold methods: one threshold per dot for all planes.

#include "kernel.h"

#include <algorithm>

namespace tzengine {

template <int Planes>
void ThresholdRow(BandState& b) {
    const int mask = b.side - 1;
    uint16_t rowThresholds[128];
    for (int column = 0; column < b.side; ++column) {
        rowThresholds[column] = b.thresholds[column * b.side + b.rowCounter];
    }
    uint32_t* words[Planes];
    for (int p = 0; p < Planes; ++p) {
        words[p] = b.words[p];
    }
    const RowSource src(b);
    SourceStep step = SourceStep::At(0, b.scaleX);
    int32_t converted = -1;
    int32_t amount[Planes] = {};
    int column = 0;
    int32_t k = 0;
    int32_t word = b.columnOffset >> 5;
    int bit = b.columnOffset & 31;
    // 32 dots per word; the first word may already hold the dots of an earlier column.
    while (k < b.dots) {
        const int n = static_cast<int>(std::min<int32_t>(32 - bit, b.dots - k));
        uint32_t bits[Planes] = {};
        for (int i = 0; i < n; ++i) {
            if (step.pixel != converted) {
                converted = step.pixel;
                if constexpr (Planes == 1) {
                    amount[0] = src.Gray(converted);
                } else {
                    const InkAmounts inks = src.Colour(converted);
                    for (int p = 0; p < Planes; ++p) {
                        amount[p] = inks.ink[p];
                    }
                }
            }
            const int32_t t = rowThresholds[column];
            for (int p = 0; p < Planes; ++p) {
                bits[p] = (bits[p] << 1) | (t < amount[p] ? 1u : 0u);
            }
            column = (column + 1) & mask;
            step.Forward();
        }
        for (int p = 0; p < Planes; ++p) {
            words[p][word] |= bits[p] << (32 - bit - n);
        }
        k += n;
        ++word;
        bit = 0;
    }
}

} // namespace tzengine
