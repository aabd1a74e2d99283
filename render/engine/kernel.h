#pragma once
// The state a band driver hands to its kernel, and the kernel signature shared by all methods.

#include "render/engine/context.h"
#include "render/engine/dotlevels.h"
#include "render/engine/separation.h"

#include <cstdint>

namespace tzengine {

inline constexpr int kMaxPlanes = 4;

// Amounts of colour pixels kept from one row to the next within a band: a row whose pixels
// equal the row above copies their amounts instead of separating them again.
struct RowMemo {
    uint16_t* amounts = nullptr;  // per source pixel, its four planes
    const uint8_t* above[3] = {}; // the pixels they were separated from; null: none kept
    bool complete = false;        // every pixel separated in the row went through the memo
};

struct BandState {
    Separation separation;
    const TransferTables* tables;
    int planes;
    int32_t dots;              // destination dots of a row (PrintRect width)
    int32_t columnOffset;      // first dot's column within the packed row
    int scaleX;                // percent
    int32_t sourceWidth;       // pixels of the segment's rows
    const uint8_t* source[3];  // this row's pixels (red, green, blue, or gray); null: white
    uint8_t* rows[kMaxPlanes]; // this row's packed planes, MSB-first bytes, cleared
    int32_t row;               // destination row on the page
    // Threshold methods.
    const uint16_t* thresholds;
    int side;
    int rowCounter;
    // Variable dots: each plane's intervals; for the threshold methods their matrices, three of
    // side x side entries per plane.
    PlaneIntervals intervals[kMaxPlanes];
    const uint16_t* levelMatrices;
    // Error diffusion.
    uint16_t* carry;    // per source pixel, one value per plane
    int16_t* errorRows; // two rows of dots + 4 entries, one value per plane in each entry
    int32_t carryWidth;
    RowMemo* memo; // null: every row separated afresh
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

// Kernels, one per method and input.
void OrderedColour(BandState& band);
void OrderedGray(BandState& band);
void MatrixColour(BandState& band);
void MatrixGray(BandState& band);
void DiffusionColour(BandState& band);
void DiffusionGray(BandState& band);
// Variable dots: two bits per dot.
void OrderedVariableColour(BandState& band);
void OrderedVariableGray(BandState& band);
void MatrixVariableColour(BandState& band);
void MatrixVariableGray(BandState& band);
void DiffusionVariableColour(BandState& band);
void DiffusionVariableGray(BandState& band);
// Gray input of full and zero amounts only, under error diffusion with a full dot value: every
// full amount prints and every zero one stays blank whatever the errors, so the dots need no
// diffusion arithmetic.
void TwoLevelGray(BandState& band);

// Whether a gray page under error diffusion takes TwoLevelGray: input of 0 and 255 only, black
// amounts 0 and full for them, and a full dot value.
bool TakesTwoLevelDots(const HalftoneContext& context, const BandState& band);

// Set-ups at every band: fill the halftone memory with the method's thresholds. The matrix
// method needs the stored 128 x 128 array; false without it.
void BuildOrderedThresholds(uint16_t* memory);
bool CopyMatrixThresholds(const HalftoneContext& context, uint16_t* memory);
// Variable dots of a threshold method: each plane's intervals, and at the page's first band
// their matrices from the base matrix (side x side) into `memory`, three per plane; later
// bands find them there.
void BuildLevelMatrices(BandState& band, const uint16_t* base, int side, uint16_t* memory,
                        bool pageStart);

// Error diffusion at the page's first band: clears the rows and the carry buffer and primes
// the planes, with variable dots each on its own from its smallest dot (the band's intervals
// set). Returns 0, 1 when the owner's write failed, -1 on an invalid dot value.
int PrimeDiffusion(HalftoneContext& context, BandState& band, bool variableDots);

} // namespace tzengine
