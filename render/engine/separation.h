#pragma once
// Colour separation of source pixels into black, cyan, magenta and yellow ink amounts, a row
// of pixels at a time by the loop of the band's separation kind.

#include "render/engine/context.h"

#include <cstdint>

namespace tzengine {

inline constexpr int kPlaneBlack = 0;
inline constexpr int kPlaneCyan = 1;
inline constexpr int kPlaneMagenta = 2;
inline constexpr int kPlaneYellow = 3;

// The full separation's tables for one order of the densities: the planes of the largest (x),
// middle (y) and smallest (z) density, and the tables each of them reads.
struct RankedTables {
    int x, y, z;
    const uint16_t* xSingle;  // single-ink curve of ink x
    const uint16_t* xMixture; // ink x in its mixture with ink y
    const uint16_t* xNeutral;
    const uint16_t* xRemoval;
    const uint16_t* yMixture; // ink y in its mixture with ink x
    const uint16_t* yNeutral;
    const uint16_t* yRemoval;
    const uint16_t* zNeutral;
    const uint16_t* zRemoval;
};

struct Separation;
// Converts pixels [0, count) of three channel rows into `amounts`, one value per plane and pixel
// (black, cyan, magenta, yellow: amounts[4 i + plane]; gray input: amounts[i], its plane passed
// as `red`). Amounts are 0..4080 with the shipped tables.
using SeparateRowFn = void (*)(const Separation& s, const uint8_t* red, const uint8_t* green,
                               const uint8_t* blue, int32_t count, uint16_t* amounts);

// The band's separation: its row loop and the tables it reads, combined once per band so that
// a pixel costs a few lookups. Four 16-bit fields in a 64-bit word are the four planes.
struct Separation {
    SeparateRowFn row;
    const TransferTables* tables;
    RankedTables ranked[8];            // by (r < g) << 2 | (r < b) << 1 | (g < b)
    uint16_t black[256];               // Ks[T_R[byte]]: gray input and neutral pixels
    uint64_t channel[3][256];          // per channel byte: its density, and its single-ink amount
                                       // in its plane's field
    uint64_t removal[kDensityEntries]; // by the smallest density: 0xFFFF - Kg, Uc, Um, Uy (SSE2)
};

// Kinds: 4 simple, 5 full (with the mixture and neutral tables). The neutral-to-black rule
// prints pixels with equal channels in black alone.
void MakeSeparation(Separation& s, const TransferTables& tables, int separationKind,
                    bool neutralToBlack);
// Gray input: black only.
void MakeGraySeparation(Separation& s, const TransferTables& tables);

} // namespace tzengine
