#pragma once
// The threshold test of a run of dots, packed MSB-first: 16 dots per step where SSE2 is there.

#include <cstdint>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace tzengine {

// Thresholds are stored in groups of 8 dots, last dot first, the order in which the vector
// steps meet the dots.
inline constexpr int32_t ThresholdSlot(int32_t dot) {
    return dot ^ 7;
}

#if defined(__SSE2__)
namespace dotpack {

// Bits of 16 dots, first dot in bit 7 of the first byte, set where threshold < amount;
// `high` and `low` hold dots 15..8 and 7..0, last first.
inline void Put16(__m128i low, __m128i high, const uint16_t* thresholds, uint8_t* out) {
    const auto* t = reinterpret_cast<const __m128i*>(thresholds);
    const __m128i zero = _mm_setzero_si128();
    // threshold >= amount exactly when amount - threshold saturates to 0.
    const __m128i no0 = _mm_cmpeq_epi16(_mm_subs_epu16(low, _mm_loadu_si128(t)), zero);
    const __m128i no1 = _mm_cmpeq_epi16(_mm_subs_epu16(high, _mm_loadu_si128(t + 1)), zero);
    const unsigned bits = ~static_cast<unsigned>(_mm_movemask_epi8(_mm_packs_epi16(no0, no1)));
    out[0] = static_cast<uint8_t>(bits);
    out[1] = static_cast<uint8_t>(bits >> 8);
}

// Eight dots of one plane, last dot first.
inline __m128i Reversed(const uint16_t* amounts) {
    const __m128i a = _mm_loadu_si128(reinterpret_cast<const __m128i*>(amounts));
    return _mm_shuffle_epi32(_mm_shufflehi_epi16(_mm_shufflelo_epi16(a, 0x1B), 0x1B), 0x4E);
}

// Eight dots of four planes, each pixel's four amounts side by side, split into one vector per
// plane, last dot first.
inline void Transposed(const uint16_t* amounts, __m128i (&plane)[4]) {
    const auto* p = reinterpret_cast<const __m128i*>(amounts);
    // Each vector holds two dots; swapping them and taking the vectors from the last makes the
    // interleaving steps deliver the dots last first.
    const __m128i d76 = _mm_shuffle_epi32(_mm_loadu_si128(p + 3), 0x4E);
    const __m128i d54 = _mm_shuffle_epi32(_mm_loadu_si128(p + 2), 0x4E);
    const __m128i d32 = _mm_shuffle_epi32(_mm_loadu_si128(p + 1), 0x4E);
    const __m128i d10 = _mm_shuffle_epi32(_mm_loadu_si128(p), 0x4E);
    const __m128i a = _mm_unpacklo_epi16(d76, d54); // K7 K5 C7 C5 M7 M5 Y7 Y5
    const __m128i b = _mm_unpackhi_epi16(d76, d54); // K6 K4 ...
    const __m128i c = _mm_unpacklo_epi16(d32, d10); // K3 K1 ...
    const __m128i d = _mm_unpackhi_epi16(d32, d10); // K2 K0 ...
    const __m128i high0 = _mm_unpacklo_epi16(a, b); // K7 K6 K5 K4 C7 C6 C5 C4
    const __m128i high1 = _mm_unpackhi_epi16(a, b); // M7 .. M4 Y7 .. Y4
    const __m128i low0 = _mm_unpacklo_epi16(c, d);  // K3 .. K0 C3 .. C0
    const __m128i low1 = _mm_unpackhi_epi16(c, d);  // M3 .. M0 Y3 .. Y0
    plane[0] = _mm_unpacklo_epi64(high0, low0);
    plane[1] = _mm_unpackhi_epi64(high0, low0);
    plane[2] = _mm_unpacklo_epi64(high1, low1);
    plane[3] = _mm_unpackhi_epi64(high1, low1);
}

} // namespace dotpack
#endif

// Packs dots [0, 16 * pairs): dot j of plane p prints when thresholds[ThresholdSlot(j)] <
// amounts[Planes * j + p]; its bit is bit 7 - j % 8 of rows[p][offset + j / 8].
template <int Planes>
void PackDots(const uint16_t* thresholds, const uint16_t* amounts, int32_t pairs,
              uint8_t* const* rows, int32_t offset) {
    static_assert(Planes == 1 || Planes == 4);
#if defined(__SSE2__)
    for (int32_t i = 0; i < pairs; ++i) {
        const uint16_t* t = thresholds + 16 * i;
        const uint16_t* a = amounts + 16 * Planes * i;
        if constexpr (Planes == 1) {
            dotpack::Put16(dotpack::Reversed(a), dotpack::Reversed(a + 8), t,
                           rows[0] + offset + 2 * i);
        } else {
            __m128i low[4], high[4];
            dotpack::Transposed(a, low);
            dotpack::Transposed(a + 32, high);
            for (int p = 0; p < 4; ++p) {
                dotpack::Put16(low[p], high[p], t, rows[p] + offset + 2 * i);
            }
        }
    }
#else
    for (int32_t i = 0; i < 2 * pairs; ++i) {
        unsigned bits[Planes] = {};
        for (int32_t j = 8 * i; j < 8 * i + 8; ++j) {
            const uint16_t threshold = thresholds[ThresholdSlot(j)];
            for (int p = 0; p < Planes; ++p) {
                bits[p] = (bits[p] << 1) | (threshold < amounts[Planes * j + p] ? 1u : 0u);
            }
        }
        for (int p = 0; p < Planes; ++p) {
            rows[p][offset + i] = static_cast<uint8_t>(bits[p]);
        }
    }
#endif
}

} // namespace tzengine
