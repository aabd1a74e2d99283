// Raster operations: GDI's ternary operations of pattern, source and destination, applied bit
// by bit to pixel values, and the binary mixes of pen and destination that paths and text use.
#pragma once

#include <windows.h>
#include <winddi.h>

namespace tzgdi {

// Operand truth-table patterns: bit i of an operation is its result for the operand bits of i.
constexpr BYTE kRopPattern = 0xF0;
constexpr BYTE kRopSource = 0xCC;
constexpr BYTE kRopDestination = 0xAA;

constexpr bool UsesPattern(BYTE rop3) {
    return (((rop3 >> 4) ^ rop3) & 0x0F) != 0;
}
constexpr bool UsesSource(BYTE rop3) {
    return (((rop3 >> 2) ^ rop3) & 0x33) != 0;
}
constexpr bool UsesDestination(BYTE rop3) {
    return (((rop3 >> 1) ^ rop3) & 0x55) != 0;
}

ULONG ApplyRop3(BYTE rop3, ULONG pattern, ULONG source, ULONG destination);

// The foreground mix (low byte, R2_BLACK .. R2_WHITE) as the ternary operation that ignores the
// source; false for a value outside that range.
bool Rop3OfMix(MIX mix, BYTE* rop3);

} // namespace tzgdi
