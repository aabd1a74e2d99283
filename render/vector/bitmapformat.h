// Bits per pixel of the platform's bitmap formats.
#pragma once

#include <windows.h>
#include <winddi.h>

namespace tzvector {

// 1 to 32 for BMF_1BPP to BMF_32BPP; 0 for any other format.
constexpr int FormatBits(ULONG format) {
    switch (format) {
    case BMF_1BPP:
        return 1;
    case BMF_4BPP:
        return 4;
    case BMF_8BPP:
        return 8;
    case BMF_16BPP:
        return 16;
    case BMF_24BPP:
        return 24;
    case BMF_32BPP:
        return 32;
    default:
        return 0;
    }
}

} // namespace tzvector
