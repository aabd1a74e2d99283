/*
 * Picks the bytes to send for a raster row by encoding it and comparing sizes. SendIn checks the
 * chosen method against the caller's mode and updates it, so one mode variable has to follow one
 * output stream. The result points into the row or the encoding buffer, and neither may change
 * until it is written.
 */
#include "render/raster/rowchoice.h"

#include "render/raster/rowcodec.h"

#include <algorithm>

namespace tzraster {
namespace {

constexpr int kRaw = 0;
constexpr int kPacked = 2;
constexpr int kDelta = 3;

// Selects `method`, noting a switch only when the writer is in another one.
RowTransfer SendIn(int method, const uint8_t* data, size_t size, int& mode) {
    const int switchTo = mode == method ? kNoMethod : method;
    mode = method;
    return {switchTo, data, size};
}

bool HasInk(const uint8_t* row, size_t n) {
    return std::any_of(row, row + n, [](uint8_t b) { return b != 0; });
}

} // namespace

RowTransfer ChooseEngineRow(const uint8_t* row, size_t n, bool compress, uint8_t* packed,
                            int& mode) {
    if (compress && n > 0) {
        const size_t p = PackRow(packed, row, n);
        // From raw mode with n = 100, 94 packed bytes cost 99 and win, while 95 cost 100 and lose
        // the tie. In packed mode the raw row bears the 5 instead.
        const size_t packedCost = p + (mode == kPacked ? 0 : kMethodCommandLength);
        const size_t rawCost = n + (mode == kRaw ? 0 : kMethodCommandLength);
        if (packedCost < rawCost) {
            return SendIn(kPacked, packed, p, mode);
        }
    }
    return SendIn(kRaw, row, n, mode);
}

RowTransfer ChoosePictureRow(const uint8_t* row, size_t n, uint8_t* packed, int& mode) {
    if (!HasInk(row, n)) {
        return {kNoMethod, row, 0};
    }
    const size_t p = PackRow(packed, row, n);
    if (n < p) {
        return SendIn(kRaw, row, n, mode);
    }
    return SendIn(kPacked, packed, p, mode);
}

RowTransfer ChooseDirectColourRow(const uint8_t* seed, const uint8_t* row, size_t n, uint8_t* delta,
                                  size_t capacity, int& mode) {
    // Names the raw method even when mode already holds it, so the first row states its method
    // outright.
    if (seed == nullptr) {
        mode = kRaw;
        return {kRaw, row, n};
    }
    const int d = DeltaRow(delta, capacity, seed, row, n, n);
    // A row equal to its seed gives 0 and goes out as an empty delta transfer.
    if (d >= 0 && static_cast<size_t>(d) <= n) {
        return SendIn(kDelta, delta, static_cast<size_t>(d), mode);
    }
    return SendIn(kRaw, row, n, mode);
}

} // namespace tzraster
