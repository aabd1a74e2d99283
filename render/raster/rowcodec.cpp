/*
 * Encodes delta rows and decodes raw, run-length and delta transfers. DeltaRow alternates between
 * FirstChanged and FirstUnchanged to find the runs that differ from the seed, checks the room for
 * each one and lets PutDeltaRun write it. DecodeRow hands a transfer to the decoder for its
 * method; the decoders write through bounds checks against the row length but go on counting past
 * it. Row bytes that a transfer does not reach keep their old contents, which delta decoding
 * relies on.
 */
#include "render/raster/rowcodec.h"

#include "render/raster/bytescan.h"

#include <algorithm>
#include <climits>
#include <cstring>

namespace tzraster {
namespace {

// The count has three bits and is stored less one, so 1 to 8 fit.
constexpr size_t kMaxReplacement = 8;  // replacement bytes per delta command
// Also the mask of the command's five offset bits in DecodeDelta.
constexpr size_t kOffsetEscape = 31;   // offset field value that says "more bytes follow"
constexpr size_t kOffsetByteMax = 255; // an extra offset byte of this value continues

// Seed and current compared from `i`: first index of a differing byte, or `end`.
size_t FirstChanged(const uint8_t* a, const uint8_t* b, size_t i, size_t end) {
    // Equal bytes XOR to zero, so the first non-zero byte is the first difference. The loop stops
    // short of a partial word, and the bytes left are compared singly to avoid reading past the
    // end.
    while (i + 8 <= end) {
        unsigned k = FirstNonZeroByte(Load64(a + i) ^ Load64(b + i));
        if (k < 8) {
            return i + k;
        }
        i += 8;
    }
    while (i < end && a[i] == b[i]) {
        ++i;
    }
    return i;
}

size_t FirstUnchanged(const uint8_t* a, const uint8_t* b, size_t i, size_t end) {
    while (i + 8 <= end) {
        unsigned k = FirstZeroByte(Load64(a + i) ^ Load64(b + i));
        if (k < 8) {
            return i + k;
        }
        i += 8;
    }
    while (i < end && a[i] != b[i]) {
        ++i;
    }
    return i;
}

// Must agree with what PutDeltaRun writes: offset 30 needs no extra byte, 31 to 285 need one, and
// 286 needs two, 255 and then 0.
size_t OffsetExtraBytes(size_t offset) {
    return offset < kOffsetEscape ? 0 : (offset - kOffsetEscape) / kOffsetByteMax + 1;
}

// Writes the delta commands for current[start, end), `offset` unchanged bytes after the
// previous run.
uint8_t* PutDeltaRun(uint8_t* out, const uint8_t* current, size_t start, size_t end,
                     size_t offset) {
    // The run must not be empty, or count - 1 would wrap. Ten bytes at offset 40 become command
    // 255 (count 8, offset 31), extra byte 9, eight bytes, command 32 and the last two bytes.
    size_t count = std::min(end - start, kMaxReplacement);
    *out++ = static_cast<uint8_t>(((count - 1) << 5) | std::min(offset, kOffsetEscape));
    if (offset >= kOffsetEscape) {
        size_t rest = offset - kOffsetEscape;
        for (; rest >= kOffsetByteMax; rest -= kOffsetByteMax) {
            *out++ = static_cast<uint8_t>(kOffsetByteMax);
        }
        *out++ = static_cast<uint8_t>(rest);
    }
    for (;;) {
        std::memcpy(out, current + start, count);
        out += count;
        start += count;
        if (start == end) {
            return out;
        }
        // Follow-on commands continue right after the previous one, so their offset is 0.
        count = std::min(end - start, kMaxReplacement);
        *out++ = static_cast<uint8_t>((count - 1) << 5);
    }
}

// Result of a decoder: the bytes produced, -1 when the count does not fit the result.
int Produced(uint64_t count) {
    return count > INT_MAX ? -1 : static_cast<int>(count);
}

// Copies `count` bytes of `source` to row[at...], as far as the row reaches.
void PutBytes(uint8_t* row, size_t rowLength, uint64_t at, const uint8_t* source, size_t count) {
    // The test comes first because rowLength - at would wrap once at has passed the row's end.
    if (at < rowLength) {
        std::memcpy(row + at, source, std::min<uint64_t>(count, rowLength - at));
    }
}

int DecodeRaw(const uint8_t* data, size_t size, uint8_t* row, size_t rowLength) {
    PutBytes(row, rowLength, 0, data, size);
    return Produced(size);
}

int DecodePacked(const uint8_t* data, size_t size, uint8_t* row, size_t rowLength) {
    uint64_t at = 0;
    size_t i = 0;
    while (i < size) {
        // Read as signed, 5 announces six literal bytes and -3 four copies of the next byte; -128
        // is skipped and produces nothing.
        const int control = static_cast<int8_t>(data[i++]);
        if (control >= 0) {
            const size_t count = static_cast<size_t>(control) + 1;
            // Compared with what is left, so no sum can overflow. Bytes decoded before damage is
            // found stay in the row.
            if (count > size - i) {
                return -1;
            }
            PutBytes(row, rowLength, at, data + i, count);
            i += count;
            at += count;
        } else if (control != -128) {
            if (i == size) {
                return -1;
            }
            const size_t count = static_cast<size_t>(1 - control);
            if (at < rowLength) {
                std::memset(row + at, data[i], std::min<uint64_t>(count, rowLength - at));
            }
            ++i;
            at += count;
        }
    }
    return Produced(at);
}

int DecodeDelta(const uint8_t* data, size_t size, uint8_t* row, size_t rowLength) {
    uint64_t at = 0;
    uint64_t end = 0;
    size_t i = 0;
    while (i < size) {
        const uint8_t command = data[i++];
        const size_t count = static_cast<size_t>(command >> 5) + 1;
        uint64_t offset = command & kOffsetEscape;
        if (offset == kOffsetEscape) {
            uint8_t extra;
            // A value of 255 says another byte follows, so 31, 255 and 0 add up to offset 286.
            do {
                if (i == size) {
                    return -1;
                }
                extra = data[i++];
                offset += extra;
            } while (extra == kOffsetByteMax);
        }
        if (count > size - i) {
            return -1;
        }
        // Moving on without writing leaves the seed's bytes in place as the unchanged part of the
        // row.
        at += offset;
        PutBytes(row, rowLength, at, data + i, count);
        i += count;
        at += count;
        end = at;
    }
    return Produced(end);
}

} // namespace

int DeltaRow(uint8_t* destination, size_t capacity, const uint8_t* seed, const uint8_t* current,
             size_t seedLength, size_t currentLength) {
    // Only this stretch can be compared. Bytes of current beyond the seed are sent whatever they
    // hold.
    const size_t common = std::min(seedLength, currentLength);
    size_t written = 0;
    size_t previousEnd = 0;
    size_t i = FirstChanged(seed, current, 0, common);
    while (i < currentLength) {
        const size_t end = i < common ? FirstUnchanged(seed, current, i, common) : currentLength;
        // A run that reaches the end of the common part takes in the rest of the row, saving a
        // separate command for the tail.
        const size_t runEnd = end == common ? currentLength : end;
        const size_t length = runEnd - i;
        // Offsets count from the end of the previous run, not from the start of the row.
        const size_t offset = i - previousEnd;
        const size_t need =
            length + (length + kMaxReplacement - 1) / kMaxReplacement + OffsetExtraBytes(offset);
        // Checked before the run is written. Since written never exceeds capacity, the subtraction
        // cannot wrap; on -1 the destination may already hold earlier runs.
        if (need > capacity - written || written + need > INT_MAX) {
            return -1;
        }
        written = static_cast<size_t>(
            PutDeltaRun(destination + written, current, i, runEnd, offset) - destination);
        previousEnd = runEnd;
        i = runEnd < common ? FirstChanged(seed, current, runEnd, common) : currentLength;
    }
    return static_cast<int>(written);
}

int DecodeRow(int method, const uint8_t* data, size_t size, uint8_t* row, size_t rowLength) {
    switch (method) {
    case 0:
        return DecodeRaw(data, size, row, rowLength);
    case 2:
        return DecodePacked(data, size, row, rowLength);
    case 3:
        return DecodeDelta(data, size, row, rowLength);
    default:
        return -1;
    }
}

} // namespace tzraster
