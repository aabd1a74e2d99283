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

// Amounts of dots [start, start + n), none past the white.
template <int Planes>
void ChunkAmounts(const BandState& b, int32_t white, int32_t start, int32_t n, uint16_t* amounts) {
    const int32_t lit = std::clamp(white - start, 0, n);
    if (lit > 0) {
        DotAmounts(b, start, lit, amounts);
    }
    std::memset(amounts + lit * Planes, 0, sizeof(uint16_t) * Planes * (n - lit));
}

// Plans the dots of a chunk in traversal order, each pixel smoothed once.
template <int Planes>
void PlanChunk(const BandState& b, Row<Planes>& row, const uint16_t* amounts, int32_t n,
               Plan* plans) {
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
}

// Where SSE2 holds the vectors, a dot's four planes are smoothed and diffused side by side;
// elsewhere one plane after the other.
#if defined(__SSE2__)
constexpr int kColour = 4;
// The most an amount, carry or level may be for the smoothing to run in 16-bit lanes: sums of
// two stay within them.
constexpr int32_t kLaneLimit = 16383;
constexpr int kLanes = 8; // two pixels' four planes
typedef int16_t Values __attribute__((vector_size(16)));
typedef int16_t Planes4 __attribute__((vector_size(8)));
typedef uint32_t Words4 __attribute__((vector_size(16)));

// A chunk's dots for the four planes side by side, in rising column order from the chunk's
// first: what diffusing a dot needs of its plan and its interval.
struct DotLanes {
    alignas(16) int16_t amount[kChunkDots * kColour];
    alignas(16) int16_t threshold[kChunkDots * kColour]; // the larger dot prints above it
    alignas(16) int16_t from[kChunkDots * kColour];
    alignas(16) int16_t span[kChunkDots * kColour];  // to - from
    alignas(16) int16_t below[kChunkDots * kColour]; // the smaller dot's code, 0 if suppressed
    alignas(16) int16_t flip[kChunkDots * kColour];  // below ^ the larger dot's code
};

void PutLanes(const PlaneSteps& steps, const Plan& plan, ptrdiff_t at, DotLanes& d) {
    const Step& s = steps.step[plan.interval];
    d.amount[at] = plan.amount;
    d.threshold[at] = static_cast<int16_t>(std::min(s.threshold - 1, int32_t{INT16_MAX}));
    d.from[at] = static_cast<int16_t>(s.from);
    d.span[at] = static_cast<int16_t>(s.to - s.from);
    d.below[at] = static_cast<int16_t>(s.below & plan.codes);
    d.flip[at] = static_cast<int16_t>((s.below ^ s.above) & plan.codes);
}

void CopyDot(const DotLanes& from, ptrdiff_t at, DotLanes& to, ptrdiff_t into) {
    using Field = int16_t(DotLanes::*)[kChunkDots * kColour];
    for (Field field : {&DotLanes::amount, &DotLanes::threshold, &DotLanes::from, &DotLanes::span,
                        &DotLanes::below, &DotLanes::flip}) {
        std::memcpy((to.*field) + into, (from.*field) + at, sizeof(int16_t) * kColour);
    }
}

// Plans in traversal order into lanes in column order.
void PlansToLanes(const Row<kColour>& row, const Plan* plans, int32_t n, DotLanes& d) {
    for (int32_t k = 0; k < n; ++k) {
        const int32_t j = row.leftToRight ? k : n - 1 - k;
        for (int p = 0; p < kColour; ++p) {
            PutLanes(row.steps[p], plans[k * kColour + p], ptrdiff_t{j} * kColour + p, d);
        }
    }
}

// An interval's values for two pixels' planes.
struct IntervalValues {
    Values from, to, threshold, cap, below, flip;
};

struct RowValues {
    IntervalValues interval[kLevelIntervals];
};

RowValues ValuesOf(const Row<kColour>& row) {
    RowValues r;
    for (int i = 0; i < kLevelIntervals; ++i) {
        IntervalValues& v = r.interval[i];
        for (int l = 0; l < kLanes; ++l) {
            const Step& s = row.steps[l % kColour].step[i];
            v.from[l] = static_cast<int16_t>(s.from);
            v.to[l] = static_cast<int16_t>(s.to);
            v.threshold[l] = static_cast<int16_t>(s.threshold);
            v.cap[l] = static_cast<int16_t>(std::min(s.cap, int32_t{INT16_MAX}));
            v.below[l] = s.below;
            v.flip[l] = static_cast<int16_t>(s.below ^ s.above);
        }
    }
    return r;
}

bool LevelsFitLanes(const Row<kColour>& row) {
    for (const PlaneSteps& steps : row.steps) {
        for (const Step& s : steps.step) {
            if (s.from > kLaneLimit || s.to > kLaneLimit) {
                return false;
            }
        }
    }
    return true;
}

// The interval's value of each lane: interval 1 where `one`, 2 where `two`, else 0.
template <Values IntervalValues::*Field>
Values Pick(const RowValues& r, Values one, Values two) {
    const Values v0 = r.interval[0].*Field;
    return v0 ^ (one & (v0 ^ r.interval[1].*Field)) ^ (two & (v0 ^ r.interval[2].*Field));
}

// Convert's smoothing and planning of eight values from value i on, into the lanes; returns
// the new carries.
Values SmoothLanes(const RowValues& r, Values a, Values u, int32_t i, DotLanes& d) {
    const Values suppressed = a == 0;
    a += suppressed & kZeroInk;
    const Values at1 = a >= r.interval[1].from, at2 = a >= r.interval[2].from;
    const Values one = at1 ^ at2, two = at1 & at2;
    const Values from = Pick<&IntervalValues::from>(r, one, two);
    const Values to = Pick<&IntervalValues::to>(r, one, two);
    const Values threshold = Pick<&IntervalValues::threshold>(r, one, two);
    const Values cap = Pick<&IntervalValues::cap>(r, one, two);
    // An amount equal to a level stays; below the middle it moves up towards a larger
    // carry, from the middle on down towards a smaller one.
    const Values moves = (a != from) & (a != to);
    const Values up = moves & (a < threshold) & (u > from) & (u > a);
    const Values down = moves & (a >= threshold) & (u < a);
    const Values t = up     ? (a + (u < cap ? u : cap)) >> 1
                     : down ? ((u > from ? u : from) + a + 1) >> 1
                            : a;
    const Values keep = ~suppressed;
    std::memcpy(d.amount + i, &t, sizeof t);
    const Values below = threshold - 1;
    std::memcpy(d.threshold + i, &below, sizeof below);
    std::memcpy(d.from + i, &from, sizeof from);
    const Values span = to - from;
    std::memcpy(d.span + i, &span, sizeof span);
    const Values code = Pick<&IntervalValues::below>(r, one, two) & keep;
    std::memcpy(d.below + i, &code, sizeof code);
    const Values flip = Pick<&IntervalValues::flip>(r, one, two) & keep;
    std::memcpy(d.flip + i, &flip, sizeof flip);
    return t;
}

// Smooths `values` amounts against the carries `above`, eight at a time, into the lanes; the
// new carries replace them.
void SmoothAll(const RowValues& r, const uint16_t* amounts, uint16_t* above, int32_t values,
               DotLanes& d) {
    const int32_t whole = values / kLanes * kLanes;
    for (int32_t i = 0; i < whole; i += kLanes) {
        Values a, u;
        std::memcpy(&a, amounts + i, sizeof a);
        std::memcpy(&u, above + i, sizeof u);
        const Values t = SmoothLanes(r, a, u, i, d);
        std::memcpy(above + i, &t, sizeof t);
    }
    // An odd pixel count leaves one pixel: the lanes past it are smoothed from nothing.
    if (whole < values) {
        Values a{}, u{};
        std::memcpy(&a, amounts + whole, sizeof(uint16_t) * kColour);
        std::memcpy(&u, above + whole, sizeof(uint16_t) * kColour);
        const Values t = SmoothLanes(r, a, u, whole, d);
        std::memcpy(above + whole, &t, sizeof(uint16_t) * kColour);
    }
}

bool FitLanes(const uint16_t* amounts, const uint16_t* above, int32_t values) {
    uint16_t bits = 0;
    for (int32_t i = 0; i < values; ++i) {
        bits |= amounts[i] | above[i];
    }
    return bits <= kLaneLimit;
}

// Convert's smoothing and planning for pixels [start, start + n) at one dot each; false, with
// nothing changed, when a value is too large for the lanes.
bool SmoothInLanes(const BandState& b, const RowValues& r, const uint16_t* amounts, int32_t start,
                   int32_t n, DotLanes& d) {
    uint16_t* const carry = b.carry + int64_t{start} * kColour;
    if (!FitLanes(amounts, carry, n * kColour)) {
        return false;
    }
    SmoothAll(r, amounts, carry, n * kColour, d);
    return true;
}

// The same at any scale: each dot's pixel's carries gathered and put back, and the dots of the
// pixel the chunk before ended on keeping its plan (`before`, its last dot at `beforeLast`).
bool SmoothGathered(const BandState& b, Row<kColour>& row, const RowValues& r,
                    const uint16_t* amounts, int32_t n, const DotLanes& before,
                    ptrdiff_t beforeLast, DotLanes& d) {
    int32_t pixel[kChunkDots];
    SourceStep step = row.source;
    for (int32_t k = 0; k < n; ++k) {
        pixel[row.leftToRight ? k : n - 1 - k] = step.pixel;
        row.leftToRight ? step.Forward() : step.Backward();
    }
    uint16_t above[kChunkDots * kColour];
    for (int32_t j = 0; j < n; ++j) {
        std::memcpy(above + j * kColour, b.carry + int64_t{pixel[j]} * kColour,
                    sizeof(uint16_t) * kColour);
    }
    if (!FitLanes(amounts, above, n * kColour)) {
        return false;
    }
    SmoothAll(r, amounts, above, n * kColour, d);
    for (int32_t k = 0; k < n; ++k) {
        const int32_t j = row.leftToRight ? k : n - 1 - k;
        const ptrdiff_t at = ptrdiff_t{j} * kColour;
        if (pixel[j] == row.fetched) {
            CopyDot(before, beforeLast, d, at);
        } else {
            std::memcpy(b.carry + int64_t{pixel[j]} * kColour, above + at,
                        sizeof(uint16_t) * kColour);
        }
    }
    // The plain planning takes over from the last dot's plan.
    const int32_t last = row.leftToRight ? n - 1 : 0;
    for (int p = 0; p < kColour; ++p) {
        const ptrdiff_t at = ptrdiff_t{last} * kColour + p;
        const bool suppressed = amounts[at] == 0;
        const int interval = row.steps[p].IndexOf(suppressed ? kZeroInk : amounts[at]);
        row.last[p] = {d.amount[at], static_cast<uint8_t>(interval),
                       suppressed ? uint8_t{0} : uint8_t{3}};
    }
    row.fetched = pixel[last];
    row.source = step;
    return true;
}

// Dots [start, start + n) in traversal order, the four planes side by side; each run to the
// edge of a group of 16 columns gathers its codes in a word per plane.
template <bool LeftToRight>
void DiffuseInLanes(const BandState& b, Row<kColour>& row, const DotLanes& d, int32_t start,
                    int32_t n) {
    constexpr int32_t kStep = LeftToRight ? 1 : -1;
    constexpr int32_t kDown = LeftToRight ? 1 : 3; // write entry of dot x: x + kDown
    const auto load = [](const int16_t* from) {
        Planes4 v;
        std::memcpy(&v, from, sizeof v);
        return v;
    };
    Planes4 ahead = load(row.ahead);
    int32_t x = LeftToRight ? start : start + n - 1;
    for (int32_t k = 0; k < n;) {
        const int32_t column = b.columnOffset + x;
        const int32_t run = std::min(LeftToRight ? 16 - (column & 15) : (column & 15) + 1, n - k);
        Words4 words{};
        for (const int32_t end = k + run; k < end; ++k, x += kStep) {
            const ptrdiff_t at = ptrdiff_t{x - start} * kColour;
            const Planes4 v = load(d.amount + at) + load(row.read + (x + 2) * kColour) + ahead;
            const Planes4 larger = v > load(d.threshold + at);
            const Planes4 e = v - load(d.from + at) - (larger & load(d.span + at));
            ahead = (e - (e >> 15)) >> 1;
            const Planes4 down = e - ahead;
            std::memcpy(row.write + (x + kDown) * kColour, &down, sizeof down);
            const Words4 code =
                __builtin_convertvector(load(d.below + at) ^ (larger & load(d.flip + at)), Words4);
            words = LeftToRight ? (words << 2) | code : (words >> 2) | (code << 30);
        }
        const int32_t last = b.columnOffset + x - kStep;
        const int shift = 2 * (LeftToRight ? 15 - (last & 15) : last & 15);
        for (int p = 0; p < kColour; ++p) {
            CodeWord word{LeftToRight ? words[p] << shift : words[p] >> shift};
            word.Store(b.rows[p], last);
        }
    }
    std::memcpy(row.ahead, &ahead, sizeof ahead);
}

// Colour rows with the planes side by side, smoothed in lanes too where the values fit them.
void ColourRow(BandState& b, Row<kColour>& row, int32_t white) {
    const bool fits = LevelsFitLanes(row);
    const bool oneToOne = b.scaleX == 100;
    const RowValues values = ValuesOf(row);
    uint16_t amounts[kChunkDots * kColour];
    Plan plans[kChunkDots * kColour];
    DotLanes lanes[2]; // this chunk's and the one's before
    ptrdiff_t beforeLast = 0;
    for (int32_t done = 0, which = 0; done < b.dots; done += kChunkDots, which ^= 1) {
        const int32_t n = std::min(kChunkDots, b.dots - done);
        const int32_t start = row.leftToRight ? done : b.dots - done - n;
        DotLanes& d = lanes[which];
        ChunkAmounts<kColour>(b, white, start, n, amounts);
        if (fits && oneToOne && SmoothInLanes(b, values, amounts, start, n, d)) {
            // The chunk's last pixel, and the next chunk's first.
            row.fetched = row.leftToRight ? start + n - 1 : start;
            row.source = SourceStep::At(row.leftToRight ? start + n : std::max(start - 1, 0), 100);
        } else if (!fits || oneToOne ||
                   !SmoothGathered(b, row, values, amounts, n, lanes[which ^ 1], beforeLast, d)) {
            PlanChunk(b, row, amounts, n, plans);
            PlansToLanes(row, plans, n, d);
        }
        (row.leftToRight ? DiffuseInLanes<true> : DiffuseInLanes<false>)(b, row, d, start, n);
        beforeLast = ptrdiff_t{row.leftToRight ? n - 1 : 0} * kColour;
    }
}
#endif

template <int Planes>
void PlaneRow(BandState& b, Row<Planes>& row, int32_t white) {
    uint16_t amounts[kChunkDots * Planes];
    Plan plans[kChunkDots * Planes];
    for (int32_t done = 0; done < b.dots; done += kChunkDots) {
        const int32_t n = std::min(kChunkDots, b.dots - done);
        const int32_t start = row.leftToRight ? done : b.dots - done - n;
        ChunkAmounts<Planes>(b, white, start, n, amounts);
        // The pixels' smoothing depends on the row above only: the whole chunk first.
        PlanChunk(b, row, amounts, n, plans);
        const int32_t x = row.leftToRight ? start : start + n - 1;
        for (int p = 0; p < Planes; ++p) {
            (row.leftToRight ? DiffusePlane<Planes, true>
                             : DiffusePlane<Planes, false>)(b, row, p, plans, x, n);
        }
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
#if defined(__SSE2__)
    if constexpr (Planes == kColour) {
        ColourRow(b, row, white);
    } else {
        PlaneRow(b, row, white);
    }
#else
    PlaneRow(b, row, white);
#endif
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
