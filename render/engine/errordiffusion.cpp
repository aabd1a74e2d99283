// Error diffusion: serpentine rows, two weights, smoothing against the row above, zero-ink
// suppression and primed error rows.

#include "render/engine/dotamounts.h"
#include "render/engine/kernel.h"
#include "render/engine/scratch.h"

#include <algorithm>
#include <cstddef>
#include <cstring>

namespace tzengine {
namespace {

constexpr int32_t kZeroInk = 16;      // stands in for an amount of 0; its dots are suppressed
constexpr int32_t kLightLimit = 1008; // light band: up to here
constexpr int32_t kDarkStart = 3072;  // dark band: from here to kDarkEnd
constexpr int32_t kDarkEnd = kInkFull - 1;
constexpr int32_t kPrimingRowsPerPlane = 20;
constexpr int kPrimingChains = 8;                      // stretches of a blank row run side by side
constexpr int32_t kChainedWidth = 64 * kPrimingChains; // narrower rows run as one stretch
constexpr int32_t kRowPad = 4;
constexpr int32_t kChunkDots = 256; // dots per pass of the fetch and dot loops
constexpr int32_t kSmoothLanes = 8; // values smoothed side by side
// Where SSE2 holds the vectors, a dot's four planes are diffused side by side; elsewhere one
// plane after the other is faster.
#if defined(__SSE2__)
constexpr bool kPlanesSideBySide = true;
#else
constexpr bool kPlanesSideBySide = false;
#endif

// The two error rows; entry e of plane p is at [e * planes + p].
int16_t* FirstRow(const BandState& b) {
    return b.errorRows;
}
int16_t* SecondRow(const BandState& b) {
    return b.errorRows + int64_t{b.dots + kRowPad} * b.planes;
}

struct Level {
    int32_t dot;       // D
    int32_t threshold; // T
};

Level LevelOf(const BandState& b, int plane) {
    const int32_t dot = b.tables->dotLevels[plane][0];
    return {dot, (dot + 1) >> 1};
}

// Variable dots prime every plane on its own with its smallest dot.
Level SmallestLevelOf(const BandState& b, int plane) {
    const PlaneIntervals& p = b.intervals[plane];
    int i = 0;
    while (i < kLevelIntervals - 1 && p.to[i] == 0) {
        ++i;
    }
    return {p.to[i], (p.from[i] + p.to[i] + 1) >> 1};
}

// Smooths amount `a` (0 when the plane has no ink here) against the carry `above` of the
// pixel above; returns the amount to diffuse and stores the new carry.
int16_t Smooth(int32_t a, uint16_t& above) {
    const int32_t b = above;
    const bool suppressed = a == 0;
    if (suppressed) {
        a = kZeroInk;
    }
    const int32_t d = (a + 3 * b) >> 2;
    const int32_t mixed = (d + 3 * a) >> 2;
    int32_t carry;
    if (suppressed || a > kLightLimit || (b != 0 && a >= b)) {
        if (a < kDarkStart || a > kDarkEnd || (b >= a && b != kInkFull)) {
            carry = a;
        } else if (b < kDarkStart || b == kInkFull) {
            a = (3 * a + kDarkStart) >> 2;
            carry = kDarkStart;
        } else {
            a = mixed;
            carry = d;
        }
    } else if (b != 0 && b <= kLightLimit) {
        a = mixed;
        carry = d;
    } else {
        a = (3 * a + kLightLimit) >> 2;
        carry = kLightLimit;
    }
    above = static_cast<uint16_t>(carry);
    return static_cast<int16_t>(a);
}

// Smooth for a run of values (each pixel's planes in turn): the amounts to diffuse go to
// `amount`, -1 for a value with ink and 0 for a suppressed one to `keep`, the new carries to
// `above`. With SSE2 the values go eight at a time while none of the eight exceeds full ink,
// which keeps every step within 16 bits (no shipped table exceeds it); from the first eight
// that do, one at a time. The arrays hold `count` rounded up to eight.
void SmoothValues(const uint16_t* inks, uint16_t* above, int16_t* amount, int16_t* keep,
                  int32_t count) {
    int32_t i = 0;
#if defined(__SSE2__)
    typedef int16_t Values __attribute__((vector_size(16)));
    for (; i < count; i += kSmoothLanes) {
        Values a, b;
        std::memcpy(&a, inks + i, sizeof a);
        std::memcpy(&b, above + i, sizeof b);
        const Values beyond = (a > kInkFull) | (a < 0) | (b > kInkFull) | (b < 0);
        uint64_t anyBeyond[2];
        std::memcpy(anyBeyond, &beyond, sizeof anyBeyond);
        if ((anyBeyond[0] | anyBeyond[1]) != 0) {
            break;
        }
        // Light (1..1008) and dark (3072..4079) amounts mix with a carry of their band that
        // lies between them and the band's inner edge, and move towards that edge when the
        // carry lies outside the band. Other amounts stay.
        const Values light = (a > 0) & (a < kLightLimit + 1);
        const Values dark = (a > kDarkStart - 1) & (a < kDarkEnd + 1);
        const Values inBand = (light & (b > 0) & (b < kLightLimit + 1)) |
                              (dark & (b > kDarkStart - 1) & (b < kDarkEnd + 1));
        const Values mixes = inBand & ((light & (b > a)) | (dark & (a > b)));
        const Values floors = (light | dark) & ~inBand;
        const Values edge = (dark & (kDarkStart - kLightLimit)) + kLightLimit;
        const Values suppressed = a == 0;
        a += suppressed & kZeroInk;
        const Values d = (a + 3 * b) >> 2;
        const Values mixed = (d + 3 * a) >> 2;
        const Values carry = mixes ? d : floors ? edge : a;
        const Values diffused = mixes ? mixed : floors ? (3 * a + edge) >> 2 : a;
        const Values printing = ~suppressed;
        std::memcpy(above + i, &carry, sizeof carry);
        std::memcpy(amount + i, &diffused, sizeof diffused);
        std::memcpy(keep + i, &printing, sizeof printing);
    }
#endif
    for (; i < count; ++i) {
        amount[i] = Smooth(inks[i], above[i]);
        keep[i] = inks[i] == 0 ? 0 : -1;
    }
}

// Moves the error passed beyond the row's last dot (`ahead`, not yet added to its entry) to
// where the next row's first dot reads.
void EndRow(int16_t* read, int16_t* write, bool leftToRight, int32_t width, int planes, int plane,
            int16_t ahead) {
    const int64_t from = (leftToRight ? width + 2 : 1) * int64_t{planes} + plane;
    const int64_t to = (leftToRight ? width + 1 : 2) * int64_t{planes} + plane;
    write[to] = static_cast<int16_t>(read[from] + ahead);
    read[from] = 0;
}

// One dot of a blank row: the zero-ink amount plus the error received; returns the error
// passed ahead and stores the one passed down.
inline int16_t PrimingDot(int16_t received, Level level, int16_t& down) {
    int16_t v = static_cast<int16_t>(kZeroInk + received);
    if (v >= level.threshold) {
        v = static_cast<int16_t>(v - level.dot);
    }
    const auto ahead = static_cast<int16_t>(v / 2);
    down = static_cast<int16_t>(v - ahead);
    return ahead;
}

// A blank row of one plane, nothing printed. The error passed ahead stays in `ahead` until the
// next dot reads its entry.
void PrimingRow(const BandState& b, int plane, int32_t index, Level level) {
    const bool leftToRight = (index & 1) == 0;
    int16_t* read = (leftToRight ? FirstRow(b) : SecondRow(b)) + plane;
    int16_t* write = (leftToRight ? SecondRow(b) : FirstRow(b)) + plane;
    const int64_t planes = b.planes;
    int16_t ahead = 0;
    if (leftToRight) {
        for (int64_t x = 0; x < b.dots; ++x) {
            const auto received = static_cast<int16_t>(read[(x + 2) * planes] + ahead);
            ahead = PrimingDot(received, level, write[(x + 1) * planes]);
        }
    } else {
        for (int64_t x = b.dots - 1; x >= 0; --x) {
            const auto received = static_cast<int16_t>(read[(x + 2) * planes] + ahead);
            ahead = PrimingDot(received, level, write[(x + 3) * planes]);
        }
    }
    EndRow(read - plane, write - plane, leftToRight, b.dots, b.planes, plane, ahead);
}

// A blank row of one plane as stretches run side by side: every stretch but the first from no
// error passed ahead, then each in turn run again from the error the stretch before really
// passed on, until a dot passes on what it passed the first time: from there the two runs
// agree. `passed` takes the error each dot passes ahead, in the row's order.
void ChainedPrimingRow(const BandState& b, int plane, int32_t index, Level level, int16_t* passed) {
    const bool leftToRight = (index & 1) == 0;
    int16_t* read = (leftToRight ? FirstRow(b) : SecondRow(b)) + plane;
    int16_t* write = (leftToRight ? SecondRow(b) : FirstRow(b)) + plane;
    const int32_t width = b.dots;
    // Dot i of the row's order reads entry x + 2 of its column x and writes x + 1 going right,
    // x + 3 going left.
    const ptrdiff_t step = leftToRight ? b.planes : -b.planes;
    const int16_t* readAt = read + (leftToRight ? 2 : width + 1) * ptrdiff_t{b.planes};
    int16_t* writeAt = write + (leftToRight ? 1 : width + 2) * ptrdiff_t{b.planes};
    const auto dot = [&](int32_t i, int16_t ahead) {
        return PrimingDot(static_cast<int16_t>(readAt[i * step] + ahead), level, writeAt[i * step]);
    };
    const int32_t length = width / kPrimingChains;
    int16_t ahead[kPrimingChains] = {};
    for (int32_t i = 0; i < length; ++i) {
        for (int k = 0; k < kPrimingChains; ++k) {
            ahead[k] = passed[k * length + i] = dot(k * length + i, ahead[k]);
        }
    }
    for (int32_t i = kPrimingChains * length; i < width; ++i) {
        ahead[kPrimingChains - 1] = passed[i] = dot(i, ahead[kPrimingChains - 1]);
    }
    int16_t entering = passed[length - 1];
    for (int k = 1; k < kPrimingChains; ++k) {
        const int32_t end = k == kPrimingChains - 1 ? width : (k + 1) * length;
        // The first run entered the stretch with no error.
        for (int32_t i = k * length; i < end && (i > k * length || entering != 0); ++i) {
            entering = dot(i, entering);
            const bool agrees = entering == passed[i];
            passed[i] = entering;
            if (agrees) {
                break;
            }
        }
        entering = passed[end - 1];
    }
    EndRow(read - plane, write - plane, leftToRight, width, b.planes, plane, passed[width - 1]);
}

// The row's progress between chunks.
template <int Planes>
struct RowState {
    bool leftToRight;
    int16_t* read;
    int16_t* write;
    int16_t threshold[Planes]; // T - 1: a dot prints above it
    int16_t dot[Planes];       // D, wrapped to 16 bits as the arithmetic is
    SourceStep step;
    int32_t fetched;       // the last pixel converted, -1 before the first
    int16_t ahead[Planes]; // error passed to the next dot's entry, not yet added
    uint16_t bits[Planes]; // dots of the current 16 columns, entering from the row's start
};

// Converted and smoothed pixels of one chunk, in rising pixel order from slot 1; slot 0 holds
// the pixel the chunk shares with the chunk before.
template <int Planes>
struct Chunk {
    alignas(16) int16_t amount[(kChunkDots + 1) * Planes + kSmoothLanes];
    alignas(16) int16_t keep[(kChunkDots + 1) * Planes + kSmoothLanes]; // -1 prints, 0 not
    ptrdiff_t slot[kChunkDots]; // per dot in traversal order: its slot times Planes
    int32_t pixel[kChunkDots];  // per dot in traversal order
};

// The pixels a chunk converts, in rising order.
struct FreshPixels {
    int32_t count;
    bool contiguous;           // pixels first, first + 1, ...
    int32_t pixel[kChunkDots]; // rising
};

// Maps dots [x, x + n) (traversal order from x) to slots and lists the pixels they use first.
template <int Planes>
void MapDots(const BandState& b, RowState<Planes>& row, Chunk<Planes>& chunk, int32_t x, int32_t n,
             FreshPixels& fresh) {
    if (b.scaleX == 100) {
        // One pixel per dot, none shared with another chunk.
        fresh.count = n;
        fresh.contiguous = true;
        fresh.pixel[0] = row.leftToRight ? x : x - n + 1;
        for (int32_t j = 0; j < n; ++j) {
            chunk.slot[j] = Planes * (row.leftToRight ? 1 + j : n - j);
            chunk.pixel[j] = row.leftToRight ? x + j : x - j;
        }
        return;
    }
    for (int32_t j = 0; j < n; ++j) {
        chunk.pixel[j] = row.step.pixel;
        if (row.leftToRight) {
            row.step.Forward();
        } else {
            row.step.Backward();
        }
    }
    if (b.scaleX < 100) {
        // Every dot has a pixel of its own.
        fresh.count = n;
        fresh.contiguous = false;
        for (int32_t j = 0; j < n; ++j) {
            const int32_t rising = row.leftToRight ? j : n - 1 - j;
            chunk.slot[j] = Planes * (1 + rising);
            fresh.pixel[rising] = chunk.pixel[j];
        }
        return;
    }
    // Repeated pixels: the chunk's pixels are a range, its first one perhaps fetched already.
    const int32_t first = chunk.pixel[0], last = chunk.pixel[n - 1];
    const int32_t shared = first == row.fetched ? 1 : 0;
    const int32_t lowest = row.leftToRight ? first + shared : last;
    fresh.count = (row.leftToRight ? last - first : first - last) + 1 - shared;
    fresh.contiguous = true;
    fresh.pixel[0] = lowest;
    for (int32_t j = 0; j < n; ++j) {
        const int32_t pixel = chunk.pixel[j];
        chunk.slot[j] = pixel == row.fetched ? 0 : Planes * (1 + pixel - lowest);
    }
}

int32_t FreshPixel(const FreshPixels& fresh, int32_t i) {
    return fresh.contiguous ? fresh.pixel[0] + i : fresh.pixel[i];
}

// Fetches the pixels first used by dots [x, x + n): converts them once, smooths every plane
// against its carry and fills the chunk's slots.
template <int Planes>
void Fetch(const BandState& b, RowState<Planes>& row, Chunk<Planes>& chunk, int32_t x, int32_t n) {
    FreshPixels fresh;
    MapDots(b, row, chunk, x, n, fresh);
    const int32_t count = fresh.count;
    if (count <= 0) {
        return;
    }
    // Pixels past the segment are white.
    const int32_t width = b.source[0] != nullptr ? b.sourceWidth : 0;
    int32_t inside = 0;
    if (fresh.contiguous) {
        inside = std::clamp(width - fresh.pixel[0], 0, count);
    } else {
        while (inside < count && fresh.pixel[inside] < width) {
            ++inside;
        }
    }
    const int32_t values = count * Planes;
    const int32_t padded = (values + kSmoothLanes - 1) / kSmoothLanes * kSmoothLanes;
    alignas(16) uint16_t inks[kChunkDots * Planes + kSmoothLanes];
    alignas(16) uint16_t above[kChunkDots * Planes + kSmoothLanes];
    std::memset(inks + inside * Planes, 0, sizeof(uint16_t) * (padded - inside * Planes));
    if (inside > 0 && fresh.contiguous) {
        SeparateSpan(b, fresh.pixel[0], inside, inks);
    } else if (inside > 0) {
        uint8_t gathered[3][kChunkDots];
        const uint8_t* rows[3] = {};
        for (int c = 0; c < (Planes == 1 ? 1 : 3); ++c) {
            for (int32_t i = 0; i < inside; ++i) {
                gathered[c][i] = b.source[c][fresh.pixel[i]];
            }
            rows[c] = gathered[c];
        }
        SeparateGathered(b, rows, inside, inks);
    }
    uint16_t* const carry = b.carry;
    const auto carryOf = [&](int32_t i) { return carry + int64_t{FreshPixel(fresh, i)} * Planes; };
    if (fresh.contiguous) {
        std::memcpy(above, carryOf(0), sizeof(uint16_t) * values);
    } else {
        for (int32_t i = 0; i < count; ++i) {
            std::memcpy(above + i * Planes, carryOf(i), sizeof(uint16_t) * Planes);
        }
    }
    std::memset(above + values, 0, sizeof(uint16_t) * (padded - values));
    SmoothValues(inks, above, chunk.amount + Planes, chunk.keep + Planes, values);
    if (fresh.contiguous) {
        std::memcpy(carryOf(0), above, sizeof(uint16_t) * values);
    } else {
        for (int32_t i = 0; i < count; ++i) {
            std::memcpy(carryOf(i), above + i * Planes, sizeof(uint16_t) * Planes);
        }
    }
}

// The last dot's pixel becomes slot 0 of the next chunk.
template <int Planes>
void KeepLast(RowState<Planes>& row, Chunk<Planes>& chunk, int32_t n) {
    const ptrdiff_t at = chunk.slot[n - 1];
    row.fetched = chunk.pixel[n - 1];
    std::memmove(chunk.amount, chunk.amount + at, sizeof(int16_t) * Planes);
    std::memmove(chunk.keep, chunk.keep + at, sizeof(int16_t) * Planes);
}

// Stores the dots of the 16 columns ending at column c in traversal order.
template <int Planes>
void PutBits(const BandState& b, RowState<Planes>& row, int32_t column) {
    const int shift = row.leftToRight ? 15 - (column & 15) : column & 15;
    for (int p = 0; p < Planes; ++p) {
        const unsigned bits =
            row.leftToRight ? unsigned{row.bits[p]} << shift : unsigned{row.bits[p]} >> shift;
        uint8_t* at = b.rows[p] + (column >> 4) * 2;
        at[0] = static_cast<uint8_t>(at[0] | (bits >> 8));
        at[1] = static_cast<uint8_t>(at[1] | bits);
        row.bits[p] = 0;
    }
}

// Dots of one group of 16 columns share a word of bits per plane; a group ends at its edge
// column or at the row's end.
template <bool LeftToRight>
struct Group {
    static constexpr int32_t kStep = LeftToRight ? 1 : -1;
    static constexpr int32_t kDown = LeftToRight ? 1 : 3; // write entry of dot x: x + kDown

    // Dots from column `column` to the group's edge.
    static int32_t ToEdge(int32_t column) {
        return LeftToRight ? 16 - (column & 15) : (column & 15) + 1;
    }
    static bool RowEnd(const BandState& b, int32_t x) {
        return x == (LeftToRight ? b.dots - 1 : 0);
    }
};

// Diffuses dots [x, x + n) in traversal order from x, all four planes side by side.
template <bool LeftToRight>
void DiffuseColour(const BandState& b, RowState<4>& row, const Chunk<4>& chunk, int32_t x,
                   int32_t n) {
    using G = Group<LeftToRight>;
    typedef int16_t Lanes __attribute__((vector_size(8)));
    typedef uint16_t Bits __attribute__((vector_size(8)));
    Lanes threshold, dot, ahead;
    Bits bits;
    std::memcpy(&threshold, row.threshold, sizeof threshold);
    std::memcpy(&dot, row.dot, sizeof dot);
    std::memcpy(&ahead, row.ahead, sizeof ahead);
    std::memcpy(&bits, row.bits, sizeof bits);
    const int16_t* const read = row.read;
    int16_t* const write = row.write;
    const int32_t columnOffset = b.columnOffset;
    for (int32_t j = 0; j < n;) {
        const int32_t toEdge = G::ToEdge(columnOffset + x);
        const int32_t run = std::min(toEdge, n - j);
        for (const int32_t end = j + run; j < end; ++j, x += G::kStep) {
            const ptrdiff_t at = chunk.slot[j];
            Lanes amount, keep, received;
            std::memcpy(&amount, chunk.amount + at, sizeof amount);
            std::memcpy(&keep, chunk.keep + at, sizeof keep);
            std::memcpy(&received, read + (x + 2) * 4, sizeof received);
            Lanes v = amount + received + ahead;
            const Lanes printed = v > threshold;
            v -= printed & dot;
            ahead = (v - (v >> 15)) >> 1;
            const Lanes down = v - ahead;
            std::memcpy(write + (x + G::kDown) * 4, &down, sizeof down);
            const Bits set = reinterpret_cast<Bits>(printed & keep);
            bits = LeftToRight ? (bits << 1) - set : (bits >> 1) | (set & 0x8000);
        }
        const int32_t last = x - G::kStep;
        if (run == toEdge || G::RowEnd(b, last)) {
            std::memcpy(row.bits, &bits, sizeof bits);
            PutBits(b, row, columnOffset + last);
            bits = Bits{};
        }
    }
    std::memcpy(row.ahead, &ahead, sizeof ahead);
    std::memcpy(row.bits, &bits, sizeof bits);
}

// Diffuses dots [x, x + n) in traversal order from x, one plane after the other.
template <int Planes, bool LeftToRight>
void DiffusePlanes(const BandState& b, RowState<Planes>& row, const Chunk<Planes>& chunk, int32_t x,
                   int32_t n) {
    using G = Group<LeftToRight>;
    const int16_t* const read = row.read;
    int16_t* const write = row.write;
    const int32_t columnOffset = b.columnOffset;
    for (int32_t j = 0; j < n;) {
        const int32_t toEdge = G::ToEdge(columnOffset + x);
        const int32_t run = std::min(toEdge, n - j);
        const int32_t first = x;
        for (int p = 0; p < Planes; ++p) {
            const int16_t threshold = row.threshold[p];
            const int16_t dot = row.dot[p];
            int16_t ahead = row.ahead[p];
            unsigned bits = row.bits[p];
            x = first;
            for (int32_t k = j; k < j + run; ++k, x += G::kStep) {
                // Masks instead of branches: whether a dot prints follows the picture, which a
                // branch predictor cannot. Only `ahead` links one dot to the next.
                const ptrdiff_t at = chunk.slot[k] + p;
                const auto received =
                    static_cast<int16_t>(chunk.amount[at] + read[(x + 2) * Planes + p]);
                const int32_t blank = static_cast<int16_t>(received + ahead);
                const int32_t printed = (threshold - blank) >> 31; // -1 above the threshold
                const auto v = static_cast<int16_t>(blank - (printed & dot));
                ahead = static_cast<int16_t>(v / 2);
                write[(x + G::kDown) * Planes + p] = static_cast<int16_t>(v - ahead);
                const auto set = static_cast<unsigned>(printed & chunk.keep[at]) & 1u;
                bits = LeftToRight ? (bits << 1) | set : (bits >> 1) | (set << 15);
            }
            row.ahead[p] = ahead;
            row.bits[p] = static_cast<uint16_t>(bits);
        }
        j += run;
        const int32_t last = x - G::kStep;
        if (run == toEdge || G::RowEnd(b, last)) {
            PutBits(b, row, columnOffset + last);
        }
    }
}

template <int Planes>
void Diffuse(const BandState& b, RowState<Planes>& row, const Chunk<Planes>& chunk, int32_t x,
             int32_t n) {
    if constexpr (Planes == 4 && kPlanesSideBySide) {
        (row.leftToRight ? DiffuseColour<true> : DiffuseColour<false>)(b, row, chunk, x, n);
    } else {
        (row.leftToRight ? DiffusePlanes<Planes, true> : DiffusePlanes<Planes, false>)(b, row,
                                                                                       chunk, x, n);
    }
}

template <int Planes>
void DiffusionRow(BandState& b) {
    RowState<Planes> row{};
    row.leftToRight = (b.row & 1) == 0;
    row.read = row.leftToRight ? FirstRow(b) : SecondRow(b);
    row.write = row.leftToRight ? SecondRow(b) : FirstRow(b);
    for (int p = 0; p < Planes; ++p) {
        const Level level = LevelOf(b, p);
        row.threshold[p] = static_cast<int16_t>(level.threshold - 1);
        row.dot[p] = static_cast<int16_t>(level.dot);
    }
    row.step = SourceStep::At(row.leftToRight ? 0 : b.dots - 1, b.scaleX);
    row.fetched = -1;
    Chunk<Planes> chunk;
    for (int32_t done = 0; done < b.dots; done += kChunkDots) {
        const int32_t n = std::min(kChunkDots, b.dots - done);
        const int32_t x = row.leftToRight ? done : b.dots - 1 - done;
        Fetch(b, row, chunk, x, n);
        Diffuse(b, row, chunk, x, n);
        KeepLast(row, chunk, n);
    }
    for (int p = 0; p < Planes; ++p) {
        EndRow(row.read, row.write, row.leftToRight, b.dots, Planes, p, row.ahead[p]);
    }
}

} // namespace

int PrimeDiffusion(HalftoneContext& context, BandState& b, bool variableDots) {
    const int64_t entries = int64_t{b.dots + kRowPad} * b.planes;
    std::memset(b.errorRows, 0, sizeof(int16_t) * 2 * static_cast<size_t>(entries));
    std::memset(b.carry, 0, sizeof(uint16_t) * static_cast<size_t>(b.planes) * b.carryWidth);
    const ScratchMemory chained(b.dots >= kChainedWidth ? int64_t{b.dots} * sizeof(int16_t) : 0);
    int16_t* const passed = chained.As<int16_t>();
    for (int p = 0; p < b.planes; ++p) {
        const Level level = variableDots ? SmallestLevelOf(b, p) : LevelOf(b, p);
        if (level.dot < kZeroInk) {
            return -1;
        }
        int32_t rows = b.dots & ~1;
        if (p > 0 && !variableDots) {
            int16_t* first = FirstRow(b);
            for (int64_t e = 0; e < entries; e += b.planes) {
                first[e + p] = first[e + p - 1];
            }
            rows = kPrimingRowsPerPlane;
        }
        for (int32_t i = 0; i < rows; ++i) {
            const int failed = context.OwnerFailed(&context);
            if (failed != 0) {
                return failed;
            }
            if (passed != nullptr) {
                ChainedPrimingRow(b, p, i, level, passed);
            } else {
                PrimingRow(b, p, i, level);
            }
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
