#pragma once
// The state a band driver hands to its kernel, and the kernel signature shared by all methods.

#include "context.h"
#include "separation.h"

#include <cstdint>

namespace tzengine {

inline constexpr int kMaxPlanes = 4;

struct BandState {
    const TransferTables* tables;
    Separation separation;
    int planes;
    int32_t dots;                // destination dots of a row (PrintRect width)
    int32_t columnOffset;        // first dot's column within the packed row
    int scaleX;                  // percent
    int32_t sourceWidth;         // pixels of the segment's rows
    const uint8_t* source[3];    // this row's pixels (red, green, blue, or gray); null: white
    uint32_t* words[kMaxPlanes]; // this row's packed planes, host-order words, cleared
    int32_t row;                 // destination row on the page
    // Threshold methods.
    const uint16_t* thresholds;
    int side;
    int rowCounter;
    // Error diffusion.
    uint16_t* carry;    // per source pixel, one value per plane
    int16_t* errorRows; // per plane two rows of dots + 4 entries
    int32_t carryWidth;
};

using Kernel = void (*)(BandState& band);

// Source pixel of destination dot k: floor((100 k + 99) / scale), stepped one dot at a time.
struct SourceStep {
    int32_t pixel;
    int32_t rest;
    int32_t scale;

    static SourceStep At(int32_t dot, int32_t scale) {
        const int64_t n = int64_t{100} * dot + 99;
        return {static_cast<int32_t>(n / scale), static_cast<int32_t>(n % scale), scale};
    }
    void Forward() {
        rest += 100;
        while (rest >= scale) {
            rest -= scale;
            ++pixel;
        }
    }
    void Backward() {
        rest -= 100;
        while (rest < 0) {
            rest += scale;
            --pixel;
        }
    }
};

// The current row's source pixels with what converts them, held in locals by the kernels so
// that nothing is reloaded per pixel. Pixels outside the segment are white.
struct RowSource {
    const uint8_t* first; // red, or gray
    const uint8_t* green;
    const uint8_t* blue;
    int32_t width; // 0 for a row without pixels
    Separation separation;
    const TransferTables* tables;

    explicit RowSource(const BandState& b)
        : first(b.source[0]), green(b.source[1]), blue(b.source[2]),
          width(b.source[0] != nullptr ? b.sourceWidth : 0), separation(b.separation),
          tables(b.tables) {}

    InkAmounts Colour(int32_t x) const {
        if (x >= width) {
            return {};
        }
        return SeparateColour(separation, first[x], green[x], blue[x]);
    }
    int32_t Gray(int32_t x) const { return x < width ? SeparateGray(*tables, first[x]) : 0; }
};

// Kernels, one per method and input.
void OrderedColour(BandState& band);
void OrderedGray(BandState& band);
void MatrixColour(BandState& band);
void MatrixGray(BandState& band);
void DiffusionColour(BandState& band);
void DiffusionGray(BandState& band);

// Set-ups at every band: fill the halftone memory with the method's thresholds. The matrix
// method needs the stored 128 x 128 array; false without it.
void BuildOrderedThresholds(uint16_t* memory);
bool CopyMatrixThresholds(const HalftoneContext& context, uint16_t* memory);

// Error diffusion at the page's first band: clears the rows and the carry buffer and primes
// the planes. Returns 0, 1 when the owner's write failed, -1 on an invalid dot value.
int PrimeDiffusion(HalftoneContext& context, BandState& band);

} // namespace tzengine
