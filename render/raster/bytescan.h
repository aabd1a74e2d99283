#pragma once
// Eight bytes at a time: loads and the first zero or non-zero byte of a word, for the scans of
// the row codecs.

#include <cstdint>
#include <cstring>

namespace tzraster {

inline constexpr uint64_t kOnes = 0x0101010101010101ULL;
inline constexpr uint64_t kHighs = 0x8080808080808080ULL;

inline uint64_t Load64(const uint8_t* p) {
    uint64_t v;
    std::memcpy(&v, p, sizeof v);
    return v;
}

// Index (0..7) of the lowest-addressed zero byte of a word loaded little-endian, or 8.
// The borrow trick can flag bytes above the first zero, never below it.
inline unsigned FirstZeroByte(uint64_t v) {
    const uint64_t flags = (v - kOnes) & ~v & kHighs;
    return flags ? static_cast<unsigned>(__builtin_ctzll(flags)) / 8 : 8;
}

inline unsigned FirstNonZeroByte(uint64_t v) {
    return v ? static_cast<unsigned>(__builtin_ctzll(v)) / 8 : 8;
}

} // namespace tzraster
