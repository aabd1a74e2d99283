/*
 * Reads and writes pixels by locating the scan line and then either masking bits within a byte,
 * for formats under 8 bits, or handling whole bytes with the lowest first. FillRows builds on
 * FillSpan, which hands packed formats to FillPacked and the others to Repeat. Coordinates are not
 * checked against the bitmap here, so callers must clip first.
 */
#include "pixels.h"

#include "bitmap.h"

#include <algorithm>
#include <cstring>

namespace tzgdi {
namespace {

// Widening y before the multiplication keeps large offsets out of 32-bit arithmetic, and a
// negative lDelta works too.
BYTE* Line(const SURFOBJ& so, LONG y) {
    return static_cast<BYTE*>(so.pvScan0) + static_cast<ptrdiff_t>(y) * so.lDelta;
}

// Pixels of fewer than 8 bits: the leftmost pixel in the high bits of its byte.
struct Packed {
    int bits;
    ULONG Read(const BYTE* line, LONG x) const {
        const LONG perByte = 8 / bits;
        // At 4 bits, x = 5 lies in byte 2 with shift 0, the low half; x = 4 has shift 4.
        const int shift = (perByte - 1 - x % perByte) * bits;
        return (line[x / perByte] >> shift) & ((1u << bits) - 1);
    }
    void Write(BYTE* line, LONG x, ULONG value) const {
        const LONG perByte = 8 / bits;
        const int shift = (perByte - 1 - x % perByte) * bits;
        // Only this pixel's bits change; its neighbours in the byte are kept and excess bits of
        // value are dropped.
        const BYTE mask = static_cast<BYTE>(((1u << bits) - 1) << shift);
        BYTE& b = line[x / perByte];
        b = static_cast<BYTE>((b & ~mask) | ((value << shift) & mask));
    }
};

// Pixels of `bytes` bytes from `to` on, `count` of them, each `value` in memory order: the
// first written, then the filled part copied after itself.
void Repeat(BYTE* to, size_t count, size_t bytes, ULONG value) {
    bool sameBytes = true;
    for (size_t i = 0; i < bytes; ++i) {
        to[i] = static_cast<BYTE>(value >> (8 * i));
        sameBytes = sameBytes && to[i] == to[0];
    }
    const size_t total = count * bytes;
    if (sameBytes) {
        std::memset(to, to[0], total);
        return;
    }
    // The filled part doubles each round and source and target do not overlap. Five 24-bit pixels
    // grow as 3, 6, 12 and then 15 bytes.
    for (size_t done = bytes; done < total;) {
        const size_t more = std::min(done, total - done);
        std::memcpy(to + done, to, more);
        done += more;
    }
}

// Packed pixels: the partial bytes at either end pixel by pixel, whole bytes between at once.
void FillPacked(BYTE* line, Packed packed, LONG x0, LONG x1, ULONG value) {
    const LONG perByte = 8 / packed.bits;
    LONG x = x0;
    // At 1 bit, the span [3, 21) writes pixels 3 to 7 here, sets 8 to 15 as one byte and leaves 16
    // to 20 to the last loop.
    for (; x < x1 && x % perByte != 0; ++x) {
        packed.Write(line, x, value);
    }
    const LONG wholeBytes = (x1 - x) / perByte;
    if (wholeBytes > 0) {
        BYTE repeated = 0;
        // Fills one byte with copies of the pixel: 0xA at 4 bits becomes 0xAA.
        for (LONG i = 0; i < perByte; ++i) {
            repeated =
                static_cast<BYTE>(repeated << packed.bits | (value & ((1u << packed.bits) - 1)));
        }
        std::memset(line + x / perByte, repeated, static_cast<size_t>(wholeBytes));
        x += wholeBytes * perByte;
    }
    for (; x < x1; ++x) {
        packed.Write(line, x, value);
    }
}

} // namespace

ULONG ReadPixel(const SURFOBJ& so, LONG x, LONG y) {
    const BYTE* line = Line(so, y);
    const int bits = BitsPerPixel(so.iBitmapFormat);
    if (bits < 8) {
        return Packed{bits}.Read(line, x);
    }
    const int bytes = bits / 8;
    ULONG value = 0;
    // Bytes 11 22 33 in memory read as 0x332211.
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
    if (x0 >= x1) {
        return;
    }
    BYTE* line = Line(so, y);
    const int bits = BitsPerPixel(so.iBitmapFormat);
    if (bits < 8) {
        FillPacked(line, Packed{bits}, x0, x1, value);
        return;
    }
    const size_t bytes = static_cast<size_t>(bits / 8);
    Repeat(line + static_cast<size_t>(x0) * bytes, static_cast<size_t>(x1 - x0), bytes, value);
}

void FillRows(SURFOBJ& so, const RECTL& rect, ULONG value) {
    if (rect.left >= rect.right || rect.top >= rect.bottom) {
        return;
    }
    FillSpan(so, rect.left, rect.right, rect.top, value);
    const int bits = BitsPerPixel(so.iBitmapFormat);
    if (bits < 8) {
        // Packed rows are filled one by one, since copying whole bytes would overwrite
        // neighbouring pixels that share the edge bytes.
        for (LONG y = rect.top + 1; y < rect.bottom; ++y) {
            FillSpan(so, rect.left, rect.right, y, value);
        }
        return;
    }
    const size_t first = static_cast<size_t>(rect.left) * static_cast<size_t>(bits / 8);
    const size_t bytes =
        static_cast<size_t>(rect.right - rect.left) * static_cast<size_t>(bits / 8);
    // The first row, already filled, serves as the source for the rest.
    const BYTE* filled = Line(so, rect.top) + first;
    for (LONG y = rect.top + 1; y < rect.bottom; ++y) {
        std::memcpy(Line(so, y) + first, filled, bytes);
    }
}

} // namespace tzgdi
