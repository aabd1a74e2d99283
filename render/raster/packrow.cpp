// The run-length encoder. With SSE2 it finds the runs from pair masks of 64 bytes, without
// branches on the runs' kinds, which halftoned rows change at random; elsewhere, where the
// masks would cost more than they save, it scans 8 bytes at a time from run to run.

#include "render/raster/rowcodec.h"

#include "render/raster/bytescan.h"

#include <algorithm>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace tzraster {
namespace {

constexpr size_t kMaxPiece = 128; // bytes per run-length control byte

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

#if defined(__SSE2__)

constexpr size_t kBlock = 64;     // bytes whose pair bits fill a word
constexpr size_t kShortCopy = 16; // runs copied as one block of this many bytes

// Bit i: p[i] == p[i + 1], for the 64 bytes at p; reads p[64].
uint64_t EqualPairs(const uint8_t* p) {
    uint64_t bits = 0;
    for (size_t k = 0; k < kBlock; k += 16) {
        const __m128i a = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + k));
        const __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + k + 1));
        bits |= uint64_t{static_cast<uint16_t>(_mm_movemask_epi8(_mm_cmpeq_epi8(a, b)))} << k;
    }
    return bits;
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

#else

// First index at or after `i` whose byte differs from `value`, or n.
size_t RunEnd(const uint8_t* s, size_t i, size_t n, uint8_t value) {
    const uint64_t pattern = kOnes * value;
    for (; i + 8 <= n; i += 8) {
        const unsigned k = FirstNonZeroByte(Load64(s + i) ^ pattern);
        if (k < 8) {
            return i + k;
        }
    }
    while (i < n && s[i] == value) {
        ++i;
    }
    return i;
}

// First index at or after `i` that starts a pair of equal bytes, or n.
size_t NextPair(const uint8_t* s, size_t i, size_t n) {
    for (; i + 9 <= n; i += 8) {
        const unsigned k = FirstZeroByte(Load64(s + i) ^ Load64(s + i + 1));
        if (k < 8) {
            return i + k;
        }
    }
    while (i + 1 < n && s[i] != s[i + 1]) {
        ++i;
    }
    return i + 1 < n ? i : n;
}

#endif

} // namespace

#if defined(__SSE2__)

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

#else

size_t PackRow(uint8_t* destination, const uint8_t* source, size_t n) {
    uint8_t* out = destination;
    size_t i = 0;
    while (i < n) {
        const bool repeat = i + 1 < n && source[i] == source[i + 1];
        const size_t end =
            repeat ? RunEnd(source, i + 2, n, source[i]) : NextPair(source, i + 1, n);
        out = PutRun(out, source, i, end, repeat);
        i = end;
    }
    return static_cast<size_t>(out - destination);
}

#endif

} // namespace tzraster
