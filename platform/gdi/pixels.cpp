#include "pixels.h"

#include "bitmap.h"

#include <cstring>

namespace tzgdi {
namespace {

BYTE* Line(const SURFOBJ& so, LONG y) {
    return static_cast<BYTE*>(so.pvScan0) + static_cast<ptrdiff_t>(y) * so.lDelta;
}

// Pixels of fewer than 8 bits: the leftmost pixel in the high bits of its byte.
struct Packed {
    int bits;
    ULONG Read(const BYTE* line, LONG x) const {
        const LONG perByte = 8 / bits;
        const int shift = (perByte - 1 - x % perByte) * bits;
        return (line[x / perByte] >> shift) & ((1u << bits) - 1);
    }
    void Write(BYTE* line, LONG x, ULONG value) const {
        const LONG perByte = 8 / bits;
        const int shift = (perByte - 1 - x % perByte) * bits;
        const BYTE mask = static_cast<BYTE>(((1u << bits) - 1) << shift);
        BYTE& b = line[x / perByte];
        b = static_cast<BYTE>((b & ~mask) | ((value << shift) & mask));
    }
};

} // namespace

ULONG ReadPixel(const SURFOBJ& so, LONG x, LONG y) {
    const BYTE* line = Line(so, y);
    const int bits = BitsPerPixel(so.iBitmapFormat);
    if (bits < 8) {
        return Packed{bits}.Read(line, x);
    }
    const int bytes = bits / 8;
    ULONG value = 0;
    for (int i = 0; i < bytes; ++i) {
        value |= ULONG{line[x * bytes + i]} << (8 * i);
    }
    return value;
}

void WritePixel(SURFOBJ& so, LONG x, LONG y, ULONG value) {
    BYTE* line = Line(so, y);
    const int bits = BitsPerPixel(so.iBitmapFormat);
    if (bits < 8) {
        Packed{bits}.Write(line, x, value);
        return;
    }
    const int bytes = bits / 8;
    for (int i = 0; i < bytes; ++i) {
        line[x * bytes + i] = static_cast<BYTE>(value >> (8 * i));
    }
}

void FillSpan(SURFOBJ& so, LONG x0, LONG x1, LONG y, ULONG value) {
    if (BitsPerPixel(so.iBitmapFormat) == 8) {
        std::memset(Line(so, y) + x0, static_cast<int>(value & 0xFF), static_cast<size_t>(x1 - x0));
        return;
    }
    for (LONG x = x0; x < x1; ++x) {
        WritePixel(so, x, y, value);
    }
}

} // namespace tzgdi
