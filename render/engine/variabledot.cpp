// Variable dots of the threshold methods: each dot's amount falls into one interval between
// two of its plane's levels, and the interval's matrix picks the smaller or the larger dot.

#include "render/engine/dotamounts.h"
#include "render/engine/kernel.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>

namespace tzengine {
namespace {

constexpr int32_t kChunk = 512;

// Interval i's thresholds of a row's cell for every plane, the planes side by side.
const uint16_t* Thresholds(const BandState& b, int i, int cell) {
    return b.levelMatrices + (int64_t{i} * b.side * b.side + cell) * b.planes;
}

// Dots [first, first + n) of plane p, their amounts `Planes` apart.
template <int Planes>
void PlaneCodes(BandState& b, int p, int32_t first, int32_t n, const uint16_t* amounts) {
    const int mask = b.side - 1;
    const PlaneIntervals& intervals = b.intervals[p];
    const uint16_t* matrices[kLevelIntervals];
    for (int i = 0; i < kLevelIntervals; ++i) {
        matrices[i] = Thresholds(b, i, b.rowCounter * b.side) + p;
    }
    uint8_t* const row = b.rows[p];
    CodeWord word;
    for (int32_t j = 0; j < n; ++j) {
        const int32_t dot = first + j;
        const int32_t column = b.columnOffset + dot;
        const int cell = dot & mask;
        const int a = amounts[Planes * j];
        // The intervals rise: an amount lies in the highest one it exceeds the start of.
        const int i = (a > intervals.from[1] ? 1 : 0) + (a > intervals.from[2] ? 1 : 0);
        word.Put(column, matrices[i][cell * Planes] < a ? intervals.above[i] : intervals.below[i]);
        if ((column & 15) == 15) {
            word.Store(row, column);
        }
    }
    if (word.bits != 0) {
        word.Store(row, b.columnOffset + first + n - 1);
    }
}

template <int Planes>
void PlanesCodes(BandState& b, int32_t first, int32_t n, const uint16_t* amounts) {
    for (int p = 0; p < Planes; ++p) {
        PlaneCodes<Planes>(b, p, first, n, amounts + p);
    }
}

// Where SSE2 holds the vectors, a dot's four planes go side by side; elsewhere one plane after
// the other.
#if defined(__SSE2__)
constexpr int kColour = 4;
typedef uint16_t Planes4 __attribute__((vector_size(8)));
typedef uint32_t Words4 __attribute__((vector_size(16)));

Planes4 Load(const uint16_t* from) {
    Planes4 v;
    std::memcpy(&v, from, sizeof v);
    return v;
}

// The planes' values of interval 1 where `one`, of interval 2 where `two`, else of interval 0.
Planes4 Pick(const std::array<Planes4, kLevelIntervals>& v, Planes4 one, Planes4 two) {
    return v[0] ^ (one & (v[0] ^ v[1])) ^ (two & (v[0] ^ v[2]));
}

template <>
void PlanesCodes<kColour>(BandState& b, int32_t first, int32_t n, const uint16_t* amounts) {
    const int mask = b.side - 1;
    uint16_t planes[3][kLevelIntervals][kColour];
    const uint16_t* matrices[kLevelIntervals];
    for (int i = 0; i < kLevelIntervals; ++i) {
        for (int p = 0; p < kColour; ++p) {
            const PlaneIntervals& intervals = b.intervals[p];
            planes[0][i][p] = intervals.from[i];
            planes[1][i][p] = intervals.below[i];
            planes[2][i][p] = intervals.below[i] ^ intervals.above[i];
        }
        matrices[i] = Thresholds(b, i, b.rowCounter * b.side);
    }
    const auto lanes = [&](int k) {
        return std::array<Planes4, kLevelIntervals>{Load(planes[k][0]), Load(planes[k][1]),
                                                    Load(planes[k][2])};
    };
    const auto from = lanes(0), below = lanes(1), flip = lanes(2);
    for (int32_t j = 0; j < n;) {
        const int32_t column = b.columnOffset + first + j;
        const int32_t run = std::min(16 - (column & 15), n - j);
        Words4 words{};
        for (const int32_t end = j + run; j < end; ++j) {
            const Planes4 a = Load(amounts + j * kColour);
            const Planes4 above1 = a > from[1], above2 = a > from[2];
            const Planes4 one = above1 ^ above2, two = above1 & above2;
            const ptrdiff_t at = ptrdiff_t{(first + j) & mask} * kColour;
            const std::array<Planes4, kLevelIntervals> threshold{
                Load(matrices[0] + at), Load(matrices[1] + at), Load(matrices[2] + at)};
            const Planes4 larger = Pick(threshold, one, two) < a;
            const Planes4 code = Pick(below, one, two) ^ (larger & Pick(flip, one, two));
            words = (words << 2) | __builtin_convertvector(code, Words4);
        }
        const int32_t last = column + run - 1;
        for (int p = 0; p < kColour; ++p) {
            CodeWord word{words[p] << 2 * (15 - (last & 15))};
            word.Store(b.rows[p], last);
        }
    }
}
#endif

template <int Planes>
void VariableThresholdRow(BandState& b) {
    uint16_t amounts[kChunk * Planes];
    const int32_t white = FirstWhiteDot(b);
    for (int32_t first = 0; first < white; first += kChunk) {
        const int32_t n = std::min(kChunk, white - first);
        DotAmounts(b, first, n, amounts);
        PlanesCodes<Planes>(b, first, n, amounts);
    }
}

} // namespace

// The base matrices run down the columns; a row's dots read the level matrices along their
// rows, each cell's planes side by side.
void BuildLevelMatrices(BandState& b, const uint16_t* base, int side, uint16_t* memory,
                        bool pageStart) {
    const int cells = side * side;
    b.levelMatrices = memory;
    for (int p = 0; p < b.planes; ++p) {
        b.intervals[p] = IntervalsOf(b.tables->dotLevels[p]);
        if (!pageStart) {
            continue;
        }
        for (int i = 0; i < kLevelIntervals; ++i) {
            uint16_t* matrix = memory + int64_t{i} * cells * b.planes + p;
            for (int x = 0; x < side; ++x) {
                for (int y = 0; y < side; ++y) {
                    matrix[(y * side + x) * b.planes] =
                        IntervalThreshold(b.intervals[p], i, base[x * side + y]);
                }
            }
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
