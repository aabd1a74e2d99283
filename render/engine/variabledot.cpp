// Variable dots of the threshold methods: each dot's amount falls into one interval between
// two of its plane's levels, and the interval's matrix picks the smaller or the larger dot.

#include "render/engine/dotamounts.h"
#include "render/engine/kernel.h"

#include <algorithm>

namespace tzengine {
namespace {

constexpr int32_t kChunk = 512;

template <int Planes>
void VariableThresholdRow(BandState& b) {
    uint16_t amounts[kChunk * Planes];
    const int cells = b.side * b.side;
    const int mask = b.side - 1;
    const uint16_t* matrices[Planes][kLevelIntervals];
    for (int p = 0; p < Planes; ++p) {
        for (int i = 0; i < kLevelIntervals; ++i) {
            matrices[p][i] = b.levelMatrices + (int64_t{p} * kLevelIntervals + i) * cells;
        }
    }
    const int32_t white = FirstWhiteDot(b);
    for (int32_t first = 0; first < white; first += kChunk) {
        const int32_t n = std::min(kChunk, white - first);
        DotAmounts(b, first, n, amounts);
        for (int32_t j = 0; j < n; ++j) {
            const int32_t dot = first + j;
            const int cell = (dot & mask) * b.side + b.rowCounter;
            for (int p = 0; p < Planes; ++p) {
                const int code =
                    DotCode(b.intervals[p], amounts[Planes * j + p], matrices[p], cell);
                if (code != 0) {
                    PutDotCode(b.rows[p], b.columnOffset + dot, code);
                }
            }
        }
    }
}

} // namespace

void BuildLevelMatrices(BandState& b, const uint16_t* base, int side, uint16_t* memory) {
    const int cells = side * side;
    for (int p = 0; p < b.planes; ++p) {
        b.intervals[p] = IntervalsOf(b.tables->dotLevels[p]);
        BuildIntervalMatrices(b.intervals[p], base, cells,
                              memory + int64_t{p} * kLevelIntervals * cells);
    }
    b.levelMatrices = memory;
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
