#pragma once
// The rules that pick the compression method of one raster row, for the halftone engine and for
// the two kinds of RTL picture. Each rule updates the writer's method state (-1 none yet, 0, 2
// or 3) and says what to send; the caller writes the bytes.

#include <cstddef>
#include <cstdint>

namespace tzraster {

constexpr int kNoMethod = -1;
constexpr size_t kMethodCommandLength = 5; // "\e*b2M"

struct RowTransfer {
    int switchTo;        // method to select with "\e*b<m>M" before the transfer, or kNoMethod
    const uint8_t* data; // the source row itself or the encoded buffer
    size_t size;
};

// The engine's rule: counts the method command a switch costs; a tie keeps the row raw.
// `packed` holds at least PackRowBound(n) bytes.
RowTransfer ChooseEngineRow(const uint8_t* row, size_t n, bool compress, uint8_t* packed,
                            int& mode);

// Dithered pictures: a row without ink is an empty transfer in the current method; otherwise
// raw only when strictly shorter than encoded. No switch cost is counted.
RowTransfer ChoosePictureRow(const uint8_t* row, size_t n, uint8_t* packed, int& mode);

// Direct-colour pictures: the first row (no seed) raw; later rows delta-encoded against the
// previous source row when that is no longer than raw, else raw. `delta` holds `capacity` bytes.
RowTransfer ChooseDirectColourRow(const uint8_t* seed, const uint8_t* row, size_t n, uint8_t* delta,
                                  size_t capacity, int& mode);

} // namespace tzraster
