#include "rowcodec.h"

#include <algorithm>
#include <climits>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace tzraster {
namespace {

constexpr size_t kMaxPiece = 128;      // bytes per run-length control byte
constexpr size_t kMaxReplacement = 8;  // replacement bytes per delta command
constexpr size_t kOffsetEscape = 31;   // offset field value that says "more bytes follow"
constexpr size_t kOffsetByteMax = 255; // an extra offset byte of this value continues
constexpr uint64_t kOnes = 0x0101010101010101ULL;
constexpr uint64_t kHighs = 0x8080808080808080ULL;
constexpr size_t kBlock = 64;     // bytes whose pair bits fill a word
constexpr size_t kShortCopy = 16; // runs copied as one block of this many bytes

uint64_t Load64(const uint8_t* p) {
    uint64_t v;
    std::memcpy(&v, p, sizeof v);
    return v;
}

// Index (0..7) of the lowest-addressed zero byte of a word loaded little-endian, or 8.
// The borrow trick can flag bytes above the first zero, never below it.
unsigned FirstZeroByte(uint64_t v) {
    uint64_t flags = (v - kOnes) & ~v & kHighs;
    return flags ? static_cast<unsigned>(__builtin_ctzll(flags)) / 8 : 8;
}

unsigned FirstNonZeroByte(uint64_t v) {
    return v ? static_cast<unsigned>(__builtin_ctzll(v)) / 8 : 8;
}

// Bit i: p[i] == p[i + 1], for the 64 bytes at p; reads p[64].
uint64_t EqualPairs(const uint8_t* p) {
#if defined(__SSE2__)
    uint64_t bits = 0;
    for (size_t k = 0; k < kBlock; k += 16) {
        const __m128i a = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + k));
        const __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + k + 1));
        bits |= uint64_t{static_cast<uint16_t>(_mm_movemask_epi8(_mm_cmpeq_epi8(a, b)))} << k;
    }
    return bits;
#else
    constexpr uint64_t kLows = 0x7F7F7F7F7F7F7F7FULL;
    constexpr uint64_t kGatherLowBits = 0x0102040810204080ULL; // takes bit 8k to bit 56 + k
    uint64_t bits = 0;
    for (size_t k = 0; k < kBlock; k += 8) {
        const uint64_t x = Load64(p + k) ^ Load64(p + k + 1);
        const uint64_t zero = ~(((x & kLows) + kLows) | x) & kHighs; // exactly the zero bytes
        bits |= ((zero >> 7) * kGatherLowBits) >> 56 << k;
    }
    return bits;
#endif
}

// The pair bits of the row's block `block`: bit k set when byte 64 block + k equals the byte
// after it; the last byte has no pair.
uint64_t BlockPairs(const uint8_t* s, size_t n, size_t block) {
    const size_t start = block * kBlock;
    if (start + kBlock < n) {
        return EqualPairs(s + start);
    }
    uint64_t bits = 0;
    for (size_t i = start; i + 1 < n && i < start + kBlock; ++i) {
        bits |= uint64_t{s[i] == s[i + 1]} << (i - start);
    }
    return bits;
}

// Writes one run: `repeat` runs of equal bytes as pieces of at most 128 with the byte, literal
// runs as pieces of at most 128 bytes.
uint8_t* PutRun(uint8_t* out, const uint8_t* s, size_t start, size_t end, bool repeat) {
    size_t length = end - start;
    if (repeat) {
        for (; length > kMaxPiece; length -= kMaxPiece) {
            *out++ = static_cast<uint8_t>(1 - static_cast<int>(kMaxPiece));
            *out++ = s[start];
        }
        *out++ = static_cast<uint8_t>(1 - static_cast<int>(length));
        *out++ = s[start];
        return out;
    }
    for (size_t at = start; at < end;) {
        const size_t piece = std::min(end - at, kMaxPiece);
        *out++ = static_cast<uint8_t>(piece - 1);
        std::memcpy(out, s + at, piece);
        out += piece;
        at += piece;
    }
    return out;
}

// Seed and current compared from `i`: first index of a differing byte, or `end`.
size_t FirstChanged(const uint8_t* a, const uint8_t* b, size_t i, size_t end) {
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

size_t OffsetExtraBytes(size_t offset) {
    return offset < kOffsetEscape ? 0 : (offset - kOffsetEscape) / kOffsetByteMax + 1;
}

// Writes the delta commands for current[start, end), `offset` unchanged bytes after the
// previous run.
uint8_t* PutDeltaRun(uint8_t* out, const uint8_t* current, size_t start, size_t end,
                     size_t offset) {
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
        const int control = static_cast<int8_t>(data[i++]);
        if (control >= 0) {
            const size_t count = static_cast<size_t>(control) + 1;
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
        at += offset;
        PutBytes(row, rowLength, at, data + i, count);
        i += count;
        at += count;
        end = at;
    }
    return Produced(end);
}

// The open run of PackRow: where it starts and whether it repeats a byte.
struct OpenRun {
    size_t start;
    uint64_t repeat;
};

// Longest run that takes the short way, by kind: literal, repeat.
constexpr size_t kShortRun[2] = {kShortCopy, kMaxPiece};

// Closes the open run at each set bit of `starts` (positions from `base`) and opens the next.
// Away from the row's end a run may take the short way: its control byte and one copy of 16
// bytes, those past the run overwritten by the runs after it. The output so far encodes the
// bytes before the open run, so it keeps within their bound, at least 17 bytes short of the
// row's.
template <bool Roomy>
uint8_t* CloseRuns(uint8_t* out, const uint8_t* s, size_t base, uint64_t starts, uint64_t pairs,
                   OpenRun& run) {
    for (; starts != 0; starts &= starts - 1) {
        const unsigned at = static_cast<unsigned>(__builtin_ctzll(starts));
        const size_t next = base + at;
        const size_t length = next - run.start;
        if (Roomy && length <= kShortRun[run.repeat]) {
            // Without branches on the kind, which halftoned rows change at random: a repeat's
            // control is 1 - length, the negation of a literal's, and it takes two bytes.
            const uint64_t repeatMask = 0 - run.repeat;
            *out = static_cast<uint8_t>(((length - 1) ^ repeatMask) + run.repeat);
            std::memcpy(out + 1, s + run.start, kShortCopy);
            out += 1 + ((length & ~repeatMask) | run.repeat);
        } else {
            out = PutRun(out, s, run.start, next, run.repeat != 0);
        }
        run = {next, (pairs >> at) & 1};
    }
    return out;
}

} // namespace

// Each byte's pair bit says whether it equals the byte after it. A run starts where the bit
// before it is clear and either its own bit is set (a repeat: the set bits and the byte after
// them) or the bit two before is set (just past a repeat: a literal up to the next repeat).
// The runs are the set bits of these start words, 64 bytes at a time.
size_t PackRow(uint8_t* destination, const uint8_t* source, size_t n) {
    if (n == 0) {
        return 0;
    }
    uint8_t* out = destination;
    OpenRun run{0, 0};
    uint64_t before = 0; // pair bits of the previous block
    for (size_t block = 0; block * kBlock < n; ++block) {
        const uint64_t pairs = BlockPairs(source, n, block);
        const uint64_t previous = pairs << 1 | before >> 63;
        const uint64_t second = pairs << 2 | before >> 62;
        uint64_t starts = ~previous & (pairs | second);
        if (block == 0) {
            run.repeat = pairs & 1;
            starts &= ~uint64_t{1}; // the first run is open already
        }
        const size_t base = block * kBlock;
        if (n - base < kBlock) {
            starts &= (uint64_t{1} << (n - base)) - 1;
        }
        before = pairs;
        out = base + kBlock + kShortCopy < n
                  ? CloseRuns<true>(out, source, base, starts, pairs, run)
                  : CloseRuns<false>(out, source, base, starts, pairs, run);
    }
    return static_cast<size_t>(PutRun(out, source, run.start, n, run.repeat != 0) - destination);
}

int DeltaRow(uint8_t* destination, size_t capacity, const uint8_t* seed, const uint8_t* current,
             size_t seedLength, size_t currentLength) {
    const size_t common = std::min(seedLength, currentLength);
    size_t written = 0;
    size_t previousEnd = 0;
    size_t i = FirstChanged(seed, current, 0, common);
    while (i < currentLength) {
        const size_t end = i < common ? FirstUnchanged(seed, current, i, common) : currentLength;
        const size_t runEnd = end == common ? currentLength : end;
        const size_t length = runEnd - i;
        const size_t offset = i - previousEnd;
        const size_t need =
            length + (length + kMaxReplacement - 1) / kMaxReplacement + OffsetExtraBytes(offset);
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
