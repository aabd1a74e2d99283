// Variable-dot error diffusion: each pixel's amount lies between two of its plane's levels; a
// dot prints the smaller or the larger of the two and diffuses the difference on the error
// rows, carry buffer and serpentine rows of the bilevel method.

#include "render/engine/dotamounts.h"
#include "render/engine/kernel.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

namespace tzengine {
namespace {

constexpr int32_t kZeroInk = 16; // stands in for an amount of 0; its dots are suppressed
constexpr int32_t kChunkDots = 256;
constexpr int32_t kRowPad = 4;

// A plane's interval between two levels: amounts from `from` up take it.
struct Step {
    int32_t from;
    int32_t to;
    int32_t threshold; // the larger dot prints from here
    int32_t cap;       // the most a carry above counts when smoothing up: no cap for the top
    uint8_t below;
    uint8_t above;
};

struct PlaneSteps {
    Step step[kLevelIntervals];

    // The intervals rise, so an amount takes as many steps up as starts it reaches.
    int IndexOf(int32_t t) const {
        return (t >= step[1].from ? 1 : 0) + (t >= step[2].from ? 1 : 0);
    }
};

PlaneSteps StepsOf(const PlaneIntervals& p) {
    static_assert(kLevelIntervals == 3);
    PlaneSteps s{};
    for (int i = 0; i < kLevelIntervals; ++i) {
        const int32_t cap = i == kLevelIntervals - 1 ? INT32_MAX : p.to[i];
        s.step[i] = {p.from[i], p.to[i],    (p.from[i] + p.to[i] + 1) >> 1,
                     cap,       p.below[i], p.above[i]};
    }
    return s;
}

// Moves the amount towards the carry `u` of the pixel above when both lie on the same side of
// the interval's middle; an amount equal to a level stays.
int32_t Smooth(const Step& s, int32_t t, int32_t u) {
    if (t == s.from || t == s.to) {
        return t;
    }
    if (t < s.threshold && u > s.from && u > t) {
        return (t + std::min(u, s.cap)) >> 1;
    }
    if (t >= s.threshold && u < t) {
        return (std::max(u, s.from) + t + 1) >> 1;
    }
    return t;
}

// What a dot of a pixel's plane does: its smoothed amount, the interval it diffuses in (the
// smoothing keeps an amount inside its interval) and a mask of the codes it may print (none
// where the plane's dots are suppressed).
struct Plan {
    int16_t amount;
    uint8_t interval;
    uint8_t codes;
};

template <int Planes>
struct Row {
    bool leftToRight;
    int16_t* read;
    int16_t* write;
    PlaneSteps steps[Planes];
    int16_t ahead[Planes];
    Plan last[Planes]; // of the previous chunk's last dot
    int32_t fetched;
    SourceStep source;
};

// Smooths the pixel's planes against their carries and plans their dots into `out`.
template <int Planes>
void Convert(const BandState& b, const Row<Planes>& row, int32_t pixel, const uint16_t* amounts,
             Plan* out) {
    uint16_t* carry = b.carry + int64_t{pixel} * Planes;
    for (int p = 0; p < Planes; ++p) {
        const bool suppressed = amounts[p] == 0;
        const int32_t a = suppressed ? kZeroInk : amounts[p];
        const int interval = row.steps[p].IndexOf(a);
        const int32_t t = Smooth(row.steps[p].step[interval], a, carry[p]);
        carry[p] = static_cast<uint16_t>(t);
        out[p] = {static_cast<int16_t>(t), static_cast<uint8_t>(interval),
                  suppressed ? uint8_t{0} : uint8_t{3}};
    }
}

// Dots [x, x + n) of plane p in traversal order from x, their plans in `plans` (Planes apart).
template <int Planes, bool LeftToRight>
void DiffusePlane(const BandState& b, Row<Planes>& row, int p, const Plan* plans, int32_t x,
                  int32_t n) {
    constexpr int32_t kStep = LeftToRight ? 1 : -1;
    constexpr int32_t kDown = LeftToRight ? 1 : 3; // write entry of dot x: x + kDown
    const int16_t* read = row.read + int64_t{x + 2} * Planes + p;
    int16_t* write = row.write + int64_t{x + kDown} * Planes + p;
    const Step* const steps = row.steps[p].step;
    uint8_t* const codes = b.rows[p];
    int32_t column = b.columnOffset + x;
    int16_t ahead = row.ahead[p];
    CodeWord word;
    for (int32_t k = 0; k < n; ++k) {
        const Plan& plan = plans[k * Planes + p];
        const Step& s = steps[plan.interval];
        const auto v = static_cast<int16_t>(plan.amount + static_cast<int16_t>(*read + ahead));
        const bool larger = v >= s.threshold;
        const auto e = static_cast<int16_t>(v - (larger ? s.to : s.from));
        const uint32_t code = (larger ? s.above : s.below) & plan.codes;
        word.Put(column, code);
        ahead = static_cast<int16_t>(e / 2);
        *write = static_cast<int16_t>(e - ahead);
        if ((column & 15) == (LeftToRight ? 15 : 0)) {
            word.Store(codes, column);
        }
        read += kStep * Planes;
        write += kStep * Planes;
        column += kStep;
    }
    if (word.bits != 0) {
        word.Store(codes, column - kStep);
    }
    row.ahead[p] = ahead;
}

template <int Planes>
void EndRow(const BandState& b, Row<Planes>& row) {
    const int64_t from = int64_t{row.leftToRight ? b.dots + 2 : 1} * Planes;
    const int64_t to = int64_t{row.leftToRight ? b.dots + 1 : 2} * Planes;
    for (int p = 0; p < Planes; ++p) {
        row.write[to + p] = static_cast<int16_t>(row.read[from + p] + row.ahead[p]);
        row.read[from + p] = 0;
    }
}

template <int Planes>
void VariableDiffusionRow(BandState& b) {
    Row<Planes> row{};
    int16_t* first = b.errorRows;
    int16_t* second = b.errorRows + int64_t{b.dots + kRowPad} * Planes;
    row.leftToRight = (b.row & 1) == 0;
    row.read = row.leftToRight ? first : second;
    row.write = row.leftToRight ? second : first;
    for (int p = 0; p < Planes; ++p) {
        row.steps[p] = StepsOf(b.intervals[p]);
    }
    row.fetched = -1;
    row.source = SourceStep::At(row.leftToRight ? 0 : b.dots - 1, b.scaleX);
    const int32_t white = FirstWhiteDot(b);
    uint16_t amounts[kChunkDots * Planes];
    Plan plans[kChunkDots * Planes];
    for (int32_t done = 0; done < b.dots; done += kChunkDots) {
        const int32_t n = std::min(kChunkDots, b.dots - done);
        const int32_t start = row.leftToRight ? done : b.dots - done - n;
        const int32_t lit = std::clamp(white - start, 0, n);
        if (lit > 0) {
            DotAmounts(b, start, lit, amounts);
        }
        std::memset(amounts + lit * Planes, 0, sizeof(uint16_t) * Planes * (n - lit));
        // The pixels' smoothing depends on the row above only: the whole chunk first.
        for (int32_t k = 0; k < n; ++k) {
            const int32_t j = row.leftToRight ? k : n - 1 - k;
            if (row.source.pixel != row.fetched) {
                row.fetched = row.source.pixel;
                Convert(b, row, row.fetched, amounts + j * Planes, plans + k * Planes);
            } else {
                std::memcpy(plans + k * Planes, k > 0 ? plans + (k - 1) * Planes : row.last,
                            sizeof row.last);
            }
            if (row.leftToRight) {
                row.source.Forward();
            } else {
                row.source.Backward();
            }
        }
        std::memcpy(row.last, plans + (n - 1) * Planes, sizeof row.last);
        const int32_t x = row.leftToRight ? start : start + n - 1;
        for (int p = 0; p < Planes; ++p) {
            (row.leftToRight ? DiffusePlane<Planes, true>
                             : DiffusePlane<Planes, false>)(b, row, p, plans, x, n);
        }
    }
    EndRow(b, row);
}

} // namespace

void DiffusionVariableColour(BandState& band) {
    VariableDiffusionRow<4>(band);
}
void DiffusionVariableGray(BandState& band) {
    VariableDiffusionRow<1>(band);
}

} // namespace tzengine
