#pragma once
// The dot loop shared by the two threshold methods: one threshold per dot for all planes.

#include "kernel.h"

namespace tzengine {

// Accumulates dots MSB-first into host-order words of the packed rows.
struct BitWriter {
    uint32_t* words;
    uint32_t word;
    int filled;
    int32_t index;

    void Start(uint32_t* row, int32_t firstColumn) {
        words = row;
        word = 0;
        filled = firstColumn & 31;
        index = firstColumn >> 5;
    }
    void Put(uint32_t bit) {
        word = (word << 1) | bit;
        if (++filled == 32) {
            words[index++] |= word;
            word = 0;
            filled = 0;
        }
    }
    void Finish() {
        if (filled > 0) {
            words[index] |= word << (32 - filled);
        }
    }
};

template <int Planes>
void ThresholdRow(BandState& b) {
    const int mask = b.side - 1;
    uint16_t rowThresholds[128];
    for (int column = 0; column < b.side; ++column) {
        rowThresholds[column] = b.thresholds[column * b.side + b.rowCounter];
    }
    BitWriter out[Planes];
    for (int p = 0; p < Planes; ++p) {
        out[p].Start(b.words[p], b.columnOffset);
    }
    SourceStep step = SourceStep::At(0, b.scaleX);
    int32_t converted = -1;
    int32_t amount[Planes] = {};
    int column = 0;
    for (int32_t k = 0; k < b.dots; ++k) {
        if (step.pixel != converted) {
            converted = step.pixel;
            if constexpr (Planes == 1) {
                amount[0] = GrayAt(b, converted);
            } else {
                const InkAmounts inks = ColourAt(b, converted);
                for (int p = 0; p < Planes; ++p) {
                    amount[p] = inks.ink[p];
                }
            }
        }
        const int32_t t = rowThresholds[column];
        for (int p = 0; p < Planes; ++p) {
            out[p].Put(t < amount[p] ? 1u : 0u);
        }
        column = (column + 1) & mask;
        step.Forward();
    }
    for (int p = 0; p < Planes; ++p) {
        out[p].Finish();
    }
}

} // namespace tzengine
