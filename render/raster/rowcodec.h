#pragma once
// Row codecs of HP RTL raster transfers: method 0 (unencoded), 2 (run-length) and 3 (delta row).
// Pure byte functions, shared by the render module and the job viewer.

#include <cstddef>
#include <cstdint>

namespace tzraster {

// The most PackRow writes for a row of n bytes. Every equal pair becomes a repeat run, so a
// lone byte between pairs costs a control byte of its own: "A B B" grows to four bytes.
constexpr size_t PackRowBound(size_t n) {
    return n + (n + 2) / 3;
}

// Run-length encodes n bytes of `source` into `destination` (at least PackRowBound(n) bytes).
// Returns the number of bytes written.
size_t PackRow(uint8_t* destination, const uint8_t* source, size_t n);

// Delta-encodes `current` against `seed`. Returns the number of bytes written, or -1 when the
// commands would not fit in `capacity` bytes (the row then goes out raw).
int DeltaRow(uint8_t* destination, size_t capacity, const uint8_t* seed, const uint8_t* current,
             size_t seedLength, size_t currentLength);

// Decodes one transfer of method 0, 2 or 3 into `row` (rowLength bytes; for method 3 it holds
// the seed row on entry). Returns the number of bytes the data produced, or -1 when the data is
// damaged (a count past the end of the data). Bytes produced past rowLength are dropped; the
// result still counts them. Any other method, and a result beyond 31 bits, also give -1.
int DecodeRow(int method, const uint8_t* data, size_t size, uint8_t* row, size_t rowLength);

} // namespace tzraster
