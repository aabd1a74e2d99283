// Variable dots of the threshold methods: each dot's amount falls into one interval between
// two of its plane's levels, and the interval's matrix picks the smaller or the larger dot.

#include "render/engine/dotamounts.h"
#include "render/engine/kernel.h"

#include <algorithm>
#include <utility>

namespace tzengine {
namespace {

constexpr int32_t kChunk = 512;

// The base matrices run down the columns; a row's dots read the level matrices along their
// rows.
void Transpose(uint16_t* m, int side) {
    for (int x = 0; x < side; ++x) {
        for (int y = x + 1; y < side; ++y) {
            std::swap(m[x * side + y], m[y * side + x]);
        }
    }
}

// Dots [first, first + n) of plane p, their amounts `Planes` apart.
template <int Planes>
void PlaneCodes(BandState& b, int p, int32_t first, int32_t n, const uint16_t* amounts) {
    const int cells = b.side * b.side;
    const int mask = b.side - 1;
    const PlaneIntervals& intervals = b.intervals[p];
    const uint16_t* matrices[kLevelIntervals];
    for (int i = 0; i < kLevelIntervals; ++i) {
        matrices[i] = b.levelMatrices + (int64_t{p} * kLevelIntervals + i) * cells;
    }
    uint8_t* const row = b.rows[p];
    CodeWord word;
    for (int32_t j = 0; j < n; ++j) {
        const int32_t dot = first + j;
        const int32_t column = b.columnOffset + dot;
        const int cell = b.rowCounter * b.side + (dot & mask);
        const int a = amounts[Planes * j];
        // The intervals rise: an amount lies in the highest one it exceeds the start of.
        const int i = (a > intervals.from[1] ? 1 : 0) + (a > intervals.from[2] ? 1 : 0);
        word.Put(column, matrices[i][cell] < a ? intervals.above[i] : intervals.below[i]);
        if ((column & 15) == 15) {
            word.Store(row, column);
        }
    }
    if (word.bits != 0) {
        word.Store(row, b.columnOffset + first + n - 1);
    }
}

template <int Planes>
void VariableThresholdRow(BandState& b) {
    uint16_t amounts[kChunk * Planes];
    const int32_t white = FirstWhiteDot(b);
    for (int32_t first = 0; first < white; first += kChunk) {
        const int32_t n = std::min(kChunk, white - first);
        DotAmounts(b, first, n, amounts);
        for (int p = 0; p < Planes; ++p) {
            PlaneCodes<Planes>(b, p, first, n, amounts + p);
        }
    }
}

} // namespace

void BuildLevelMatrices(BandState& b, const uint16_t* base, int side, uint16_t* memory,
                        bool pageStart) {
    const int cells = side * side;
    b.levelMatrices = memory;
    for (int p = 0; p < b.planes; ++p) {
        b.intervals[p] = IntervalsOf(b.tables->dotLevels[p]);
        if (!pageStart) {
            continue;
        }
        uint16_t* matrices = memory + int64_t{p} * kLevelIntervals * cells;
        BuildIntervalMatrices(b.intervals[p], base, cells, matrices);
        for (int i = 0; i < kLevelIntervals; ++i) {
            Transpose(matrices + int64_t{i} * cells, side);
        }
    }
}

void OrderedVariableColour(BandState& band) {
    VariableThresholdRow<4>(band);
}
void OrderedVariableGray(BandState& band) {
    VariableThresholdRow<1>(band);
}
void MatrixVariableColour(BandState& band) {
    VariableThresholdRow<4>(band);
}
void MatrixVariableGray(BandState& band) {
    VariableThresholdRow<1>(band);
}

} // namespace tzengine
