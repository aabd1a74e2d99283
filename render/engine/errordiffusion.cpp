// Error diffusion: serpentine rows, two weights, smoothing against the row above, zero-ink
// suppression and primed error rows.

#include "kernel.h"

#include <cstring>

namespace tzengine {
namespace {

constexpr int32_t kZeroInk = 16;      // stands in for an amount of 0; its dots are suppressed
constexpr int32_t kLightLimit = 1008; // light band: up to here
constexpr int32_t kDarkStart = 3072;  // dark band: from here to kDarkEnd
constexpr int32_t kDarkEnd = kInkFull - 1;
constexpr int32_t kPrimingRowsPerPlane = 20;
constexpr int32_t kRowPad = 4;

struct PlaneRows {
    int16_t* first;  // read by left-to-right rows
    int16_t* second; // read by right-to-left rows
};

PlaneRows RowsOf(const BandState& b, int plane) {
    int16_t* first = b.errorRows + int64_t{plane} * 2 * (b.dots + kRowPad);
    return {first, first + b.dots + kRowPad};
}

struct Level {
    int32_t dot;       // D
    int32_t threshold; // T
};

Level LevelOf(const BandState& b, int plane) {
    const int32_t dot = b.tables->dotLevels[plane][0];
    return {dot, (dot + 1) >> 1};
}

// Smooths amount `a` against the carry of the pixel above and returns the new carry.
uint16_t Smooth(int32_t& a, bool suppressed, int32_t above) {
    int32_t carry;
    if (suppressed || a > kLightLimit || (above != 0 && a >= above)) {
        if (a < kDarkStart || a > kDarkEnd || (above >= a && above != kInkFull)) {
            carry = a;
        } else if (above < kDarkStart || above == kInkFull) {
            a = (3 * a + kDarkStart) >> 2;
            carry = kDarkStart;
        } else {
            const int32_t d = (a + 3 * above) >> 2;
            a = (d + 3 * a) >> 2;
            carry = d;
        }
    } else if (above != 0 && above <= kLightLimit) {
        const int32_t d = (a + 3 * above) >> 2;
        a = (d + 3 * a) >> 2;
        carry = d;
    } else {
        a = (3 * a + kLightLimit) >> 2;
        carry = kLightLimit;
    }
    return static_cast<uint16_t>(carry);
}

// One dot: adds the received error, decides the dot and passes the error ahead and down.
inline bool Diffuse(int32_t amount, Level level, int16_t* read, int16_t* write, int32_t in,
                    int32_t ahead, int32_t down) {
    int16_t v = static_cast<int16_t>(amount + read[in]);
    const bool dot = v >= level.threshold;
    if (dot) {
        v = static_cast<int16_t>(v - level.dot);
    }
    const int16_t half = static_cast<int16_t>(v / 2);
    read[ahead] = static_cast<int16_t>(read[ahead] + half);
    write[down] = static_cast<int16_t>(v - half);
    return dot;
}

// Moves the error passed beyond the row's last dot to where the next row's first dot reads.
void EndRow(int16_t* read, int16_t* write, bool leftToRight, int32_t width) {
    const int32_t from = leftToRight ? width + 2 : 1;
    const int32_t to = leftToRight ? width + 1 : 2;
    write[to] = read[from];
    read[from] = 0;
}

void PrimingRow(const BandState& b, int plane, int32_t index, Level level) {
    const PlaneRows rows = RowsOf(b, plane);
    const bool leftToRight = (index & 1) == 0;
    int16_t* read = leftToRight ? rows.first : rows.second;
    int16_t* write = leftToRight ? rows.second : rows.first;
    if (leftToRight) {
        for (int32_t x = 0; x < b.dots; ++x) {
            Diffuse(kZeroInk, level, read, write, x + 2, x + 3, x + 1);
        }
    } else {
        for (int32_t x = b.dots - 1; x >= 0; --x) {
            Diffuse(kZeroInk, level, read, write, x + 2, x + 1, x + 3);
        }
    }
    EndRow(read, write, leftToRight, b.dots);
}

struct Pixel {
    int32_t amount;
    bool suppressed;
};

// Converts source pixel `x`, smooths every plane against its carry and updates the carry.
template <int Planes>
void Fetch(const RowSource& src, uint16_t* carries, int32_t x, Pixel (&pixel)[Planes]) {
    int32_t amounts[Planes];
    if constexpr (Planes == 1) {
        amounts[0] = src.Gray(x);
    } else {
        const InkAmounts inks = src.Colour(x);
        for (int p = 0; p < Planes; ++p) {
            amounts[p] = inks.ink[p];
        }
    }
    uint16_t* carry = carries + int64_t{x} * Planes;
    for (int p = 0; p < Planes; ++p) {
        Pixel& px = pixel[p];
        px.suppressed = amounts[p] == 0;
        px.amount = px.suppressed ? kZeroInk : amounts[p];
        carry[p] = Smooth(px.amount, px.suppressed, carry[p]);
    }
}

template <int Planes>
void DiffusionRow(BandState& b) {
    const bool leftToRight = (b.row & 1) == 0;
    int16_t* read[Planes];
    int16_t* write[Planes];
    Level level[Planes];
    for (int p = 0; p < Planes; ++p) {
        const PlaneRows rows = RowsOf(b, p);
        read[p] = leftToRight ? rows.first : rows.second;
        write[p] = leftToRight ? rows.second : rows.first;
        level[p] = LevelOf(b, p);
    }
    const RowSource src(b);
    uint16_t* const carries = b.carry;
    uint32_t* words[Planes];
    for (int p = 0; p < Planes; ++p) {
        words[p] = b.words[p];
    }
    Pixel pixel[Planes] = {};
    int32_t fetched = -1;
    const int32_t width = b.dots;
    SourceStep step = SourceStep::At(leftToRight ? 0 : width - 1, b.scaleX);
    for (int32_t i = 0; i < width; ++i) {
        const int32_t x = leftToRight ? i : width - 1 - i;
        if (step.pixel != fetched) {
            fetched = step.pixel;
            Fetch<Planes>(src, carries, fetched, pixel);
        }
        const int32_t column = b.columnOffset + x;
        const uint32_t bit = 0x80000000u >> (column & 31);
        const int32_t ahead = leftToRight ? x + 3 : x + 1;
        const int32_t down = leftToRight ? x + 1 : x + 3;
        for (int p = 0; p < Planes; ++p) {
            if (Diffuse(pixel[p].amount, level[p], read[p], write[p], x + 2, ahead, down) &&
                !pixel[p].suppressed) {
                words[p][column >> 5] |= bit;
            }
        }
        if (leftToRight) {
            step.Forward();
        } else {
            step.Backward();
        }
    }
    for (int p = 0; p < Planes; ++p) {
        EndRow(read[p], write[p], leftToRight, width);
    }
}

} // namespace

int PrimeDiffusion(HalftoneContext& context, BandState& b) {
    std::memset(b.errorRows, 0,
                sizeof(int16_t) * 2 * static_cast<size_t>(b.planes) * (b.dots + kRowPad));
    std::memset(b.carry, 0, sizeof(uint16_t) * static_cast<size_t>(b.planes) * b.carryWidth);
    for (int p = 0; p < b.planes; ++p) {
        const Level level = LevelOf(b, p);
        if (level.dot < kZeroInk) {
            return -1;
        }
        int32_t rows = b.dots & ~1;
        if (p > 0) {
            std::memcpy(RowsOf(b, p).first, RowsOf(b, p - 1).first,
                        sizeof(int16_t) * (b.dots + kRowPad));
            rows = kPrimingRowsPerPlane;
        }
        for (int32_t i = 0; i < rows; ++i) {
            const int failed = context.OwnerFailed(&context);
            if (failed != 0) {
                return failed;
            }
            PrimingRow(b, p, i, level);
        }
    }
    return 0;
}

void DiffusionColour(BandState& band) {
    DiffusionRow<4>(band);
}
void DiffusionGray(BandState& band) {
    DiffusionRow<1>(band);
}

} // namespace tzengine
