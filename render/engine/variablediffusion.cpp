// Variable-dot error diffusion: each pixel's amount lies between two of its plane's levels; a
// dot prints the smaller or the larger of the two and diffuses the difference on the error
// rows, carry buffer and serpentine rows of the bilevel method.

#include "render/engine/dotamounts.h"
#include "render/engine/kernel.h"

#include <algorithm>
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
    bool top;          // the large dot's interval: amounts above it smooth without a cap
    uint8_t below;
    uint8_t above;
};

struct PlaneSteps {
    Step step[kLevelIntervals];

    const Step& Of(int32_t t) const {
        for (int i = kLevelIntervals - 1; i > 0; --i) {
            if (t >= step[i].from) {
                return step[i];
            }
        }
        return step[0];
    }
};

PlaneSteps StepsOf(const PlaneIntervals& p) {
    PlaneSteps s{};
    for (int i = 0; i < kLevelIntervals; ++i) {
        s.step[i] = {
            p.from[i],  p.to[i],   (p.from[i] + p.to[i] + 1) >> 1, i == kLevelIntervals - 1,
            p.below[i], p.above[i]};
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
        return (t + (s.top ? u : std::min(u, s.to))) >> 1;
    }
    if (t >= s.threshold && u < t) {
        return (std::max(u, s.from) + t + 1) >> 1;
    }
    return t;
}

struct Pixel {
    int32_t amount;
    bool suppressed;
};

template <int Planes>
struct Row {
    bool leftToRight;
    int16_t* read;
    int16_t* write;
    PlaneSteps steps[Planes];
    int16_t ahead[Planes];
    Pixel pixel[Planes];
    int32_t fetched;
    SourceStep source;
};

template <int Planes>
void Convert(const BandState& b, Row<Planes>& row, int32_t pixel, const uint16_t* amounts) {
    uint16_t* carry = b.carry + int64_t{pixel} * Planes;
    for (int p = 0; p < Planes; ++p) {
        const bool suppressed = amounts[p] == 0;
        const int32_t a = suppressed ? kZeroInk : amounts[p];
        const int32_t t = Smooth(row.steps[p].Of(a), a, carry[p]);
        carry[p] = static_cast<uint16_t>(t);
        row.pixel[p] = {t, suppressed};
    }
}

// One dot at column x of every plane.
template <int Planes>
void Diffuse(const BandState& b, Row<Planes>& row, int32_t x) {
    const int64_t readAt = int64_t{x + 2} * Planes;
    const int64_t writeAt = int64_t{row.leftToRight ? x + 1 : x + 3} * Planes;
    for (int p = 0; p < Planes; ++p) {
        const Pixel& pixel = row.pixel[p];
        const Step& s = row.steps[p].Of(pixel.amount);
        const auto v = static_cast<int16_t>(
            pixel.amount + static_cast<int16_t>(row.read[readAt + p] + row.ahead[p]));
        const bool larger = v >= s.threshold;
        const auto e = static_cast<int16_t>(v - (larger ? s.to : s.from));
        const int code = larger ? s.above : s.below;
        if (code != 0 && !pixel.suppressed) {
            PutDotCode(b.rows[p], b.columnOffset + x, code);
        }
        row.ahead[p] = static_cast<int16_t>(e / 2);
        row.write[writeAt + p] = static_cast<int16_t>(e - row.ahead[p]);
    }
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
    for (int32_t done = 0; done < b.dots; done += kChunkDots) {
        const int32_t n = std::min(kChunkDots, b.dots - done);
        const int32_t start = row.leftToRight ? done : b.dots - done - n;
        const int32_t lit = std::clamp(white - start, 0, n);
        if (lit > 0) {
            DotAmounts(b, start, lit, amounts);
        }
        std::memset(amounts + lit * Planes, 0, sizeof(uint16_t) * Planes * (n - lit));
        for (int32_t k = 0; k < n; ++k) {
            const int32_t j = row.leftToRight ? k : n - 1 - k;
            if (row.source.pixel != row.fetched) {
                row.fetched = row.source.pixel;
                Convert(b, row, row.fetched, amounts + j * Planes);
            }
            Diffuse(b, row, start + j);
            if (row.leftToRight) {
                row.source.Forward();
            } else {
                row.source.Backward();
            }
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
