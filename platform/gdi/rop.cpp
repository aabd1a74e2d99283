/*
 * Evaluates ternary operations on whole pixel values and converts binary mixes into that same
 * 8-bit truth-table form, so both kinds go through ApplyRop3.
 */
#include "rop.h"

namespace tzgdi {

ULONG ApplyRop3(BYTE rop3, ULONG pattern, ULONG source, ULONG destination) {
    switch (rop3) {
    case 0x00:
        return 0;
    case 0xFF:
        return 0xFFFFFFFF;
    case kRopPattern:
        return pattern;
    case kRopSource:
        return source;
    case kRopDestination:
        return destination;
    default:
        break;
    }
    ULONG result = 0;
    // Each set bit i adds the positions where pattern, source and destination match bits 2, 1 and
    // 0 of i.
    for (int i = 0; i < 8; ++i) {
        if ((rop3 >> i & 1) != 0) {
            result |= ((i & 4) != 0 ? pattern : ~pattern) & ((i & 2) != 0 ? source : ~source) &
                      ((i & 1) != 0 ? destination : ~destination);
        }
    }
    return result;
}

bool Rop3OfMix(MIX mix, BYTE* rop3) {
    const ULONG r2 = mix & 0xFF;
    if (r2 < R2_BLACK || r2 > R2_WHITE) {
        return false;
    }
    // Bit (pen << 1 | destination) of r2 - 1 is the mix's result for those bits.
    const ULONG table = r2 - 1;
    BYTE rop = 0;
    // R2_XORPEN is 7, so table is 0110 in binary and the result is 0x5A.
    for (int i = 0; i < 8; ++i) {
        const int pen = i >> 2 & 1;
        const int destination = i & 1;
        rop |= static_cast<BYTE>((table >> (pen << 1 | destination) & 1) << i);
    }
    *rop3 = rop;
    return true;
}

} // namespace tzgdi
