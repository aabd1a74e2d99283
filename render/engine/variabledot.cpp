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
typedef uint16_t Planes8 __attribute__((vector_size(16))); // two dots' planes
typedef uint32_t Words4 __attribute__((vector_size(16)));

template <typename V>
V Load(const uint16_t* from) {
    V v;
    std::memcpy(&v, from, sizeof v);
    return v;
}

// Two dots' planes, each from its own place.
Planes8 LoadPair(const uint16_t* first, const uint16_t* second) {
    uint16_t pair[2 * kColour];
    std::memcpy(pair, first, sizeof(uint16_t) * kColour);
    std::memcpy(pair + kColour, second, sizeof(uint16_t) * kColour);
    return Load<Planes8>(pair);
}

template <typename V>
using Intervals = std::array<V, kLevelIntervals>;

// The planes' values of interval 1 where `one`, of interval 2 where `two`, else of interval 0.
template <typename V>
V Pick(const Intervals<V>& v, V one, V two) {
    return v[0] ^ (one & (v[0] ^ v[1])) ^ (two & (v[0] ^ v[2]));
}

// A row's interval values for every plane, for one dot and for two.
struct RowIntervals {
    uint16_t values[3][kLevelIntervals][2 * kColour]; // from, below, below ^ above
    const uint16_t* matrices[kLevelIntervals];

    explicit RowIntervals(const BandState& b) {
        for (int i = 0; i < kLevelIntervals; ++i) {
            for (int l = 0; l < 2 * kColour; ++l) {
                const PlaneIntervals& intervals = b.intervals[l % kColour];
                values[0][i][l] = intervals.from[i];
                values[1][i][l] = intervals.below[i];
                values[2][i][l] = intervals.below[i] ^ intervals.above[i];
            }
            matrices[i] = Thresholds(b, i, b.rowCounter * b.side);
        }
    }
    template <typename V>
    Intervals<V> Of(int k) const {
        return {Load<V>(values[k][0]), Load<V>(values[k][1]), Load<V>(values[k][2])};
    }
};

// The codes of dots whose amounts are `a` and interval thresholds `threshold`.
template <typename V>
V Codes(const Intervals<V> (&values)[3], V a, const Intervals<V>& threshold) {
    const V above1 = a > values[0][1], above2 = a > values[0][2];
    const V one = above1 ^ above2, two = above1 & above2;
    const V larger = Pick(threshold, one, two) < a;
    return Pick(values[1], one, two) ^ (larger & Pick(values[2], one, two));
}

template <>
void PlanesCodes<kColour>(BandState& b, int32_t first, int32_t n, const uint16_t* amounts) {
    const int mask = b.side - 1;
    const RowIntervals row(b);
    const Intervals<Planes4> one[3] = {row.Of<Planes4>(0), row.Of<Planes4>(1), row.Of<Planes4>(2)};
    const Intervals<Planes8> two[3] = {row.Of<Planes8>(0), row.Of<Planes8>(1), row.Of<Planes8>(2)};
    const uint16_t* const* m = row.matrices;
    const auto cell = [&](int32_t j) { return ptrdiff_t{(first + j) & mask} * kColour; };
    for (int32_t j = 0; j < n;) {
        const int32_t column = b.columnOffset + first + j;
        const int32_t end = j + std::min(16 - (column & 15), n - j);
        Words4 words{};
        for (; j + 1 < end; j += 2) {
            const ptrdiff_t at = cell(j), next = cell(j + 1);
            const Planes8 codes =
                Codes(two, Load<Planes8>(amounts + j * kColour),
                      {LoadPair(m[0] + at, m[0] + next), LoadPair(m[1] + at, m[1] + next),
                       LoadPair(m[2] + at, m[2] + next)});
            const Planes4 pair = __builtin_shufflevector(codes, codes, 0, 1, 2, 3) << 2 |
                                 __builtin_shufflevector(codes, codes, 4, 5, 6, 7);
            words = words << 4 | __builtin_convertvector(pair, Words4);
        }
        if (j < end) {
            const ptrdiff_t at = cell(j);
            const Planes4 code = Codes(
                one, Load<Planes4>(amounts + j * kColour),
                {Load<Planes4>(m[0] + at), Load<Planes4>(m[1] + at), Load<Planes4>(m[2] + at)});
            words = words << 2 | __builtin_convertvector(code, Words4);
            ++j;
        }
        const int32_t last = b.columnOffset + first + j - 1;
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
