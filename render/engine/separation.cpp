#include "separation.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace tzengine {
namespace {

// The 64-bit words of four 16-bit plane fields are stored as the four amounts of a pixel.
static_assert(std::endian::native == std::endian::little);

constexpr uint64_t kField = 0xFFFF;
constexpr uint64_t kOnes = 0x0101010101010101ULL;
constexpr int32_t kRunStep = 8; // pixels compared at once with the one before them

// Exact truncating division n / d for n < 2^27 and 0 < d <= 1024 by a multiply and a shift:
// m = ceil(2^37 / d) gives 2^37 <= m d <= 2^37 + 2^10. The numerators of the full separation
// are weighted sums of 16-bit amounts with weights adding up to d <= 1020, so below 2^27.
constexpr int kReciprocalShift = 37;
constexpr std::array<uint64_t, kDensityEntries> kReciprocals = [] {
    std::array<uint64_t, kDensityEntries> r{};
    for (uint64_t d = 1; d < r.size(); ++d) {
        r[d] = ((uint64_t{1} << kReciprocalShift) + d - 1) / d;
    }
    return r;
}();

int32_t Divide(int32_t n, int d) {
    return static_cast<int32_t>((static_cast<uint64_t>(n) * kReciprocals[d]) >> kReciprocalShift);
}

int32_t NonNegative(int32_t v) {
    return v < 0 ? 0 : v;
}

// Stores the four fields of `amounts` less those of `removal`, each at least 0.
void StoreRemoved(uint16_t* out, uint64_t amounts, const uint64_t& removal) {
#if defined(__SSE2__)
    const __m128i a = _mm_set_epi64x(0, static_cast<int64_t>(amounts));
    const __m128i r = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(&removal));
    _mm_storel_epi64(reinterpret_cast<__m128i*>(out), _mm_subs_epu16(a, r));
#else
    for (int p = 0; p < 4; ++p) {
        const auto a = static_cast<uint16_t>(amounts >> (16 * p));
        const auto r = static_cast<uint16_t>(removal >> (16 * p));
        out[p] = static_cast<uint16_t>(a > r ? a - r : 0);
    }
#endif
}

uint32_t Density(const Separation& s, int channel, uint8_t byte) {
    return static_cast<uint32_t>(s.channel[channel][byte] & kField);
}

// Ranks the densities by the written order, ties included, into planes x (largest), y, z.
void Rank(uint32_t r, uint32_t g, uint32_t b, int& x, int& y, int& z) {
    if (r < g) {
        if (r < b) {
            z = kPlaneCyan;
            if (g < b) {
                y = kPlaneMagenta, x = kPlaneYellow;
            } else {
                y = kPlaneYellow, x = kPlaneMagenta;
            }
        } else {
            z = kPlaneYellow, y = kPlaneCyan, x = kPlaneMagenta;
        }
    } else if (g < b) {
        z = kPlaneMagenta;
        if (r < b) {
            y = kPlaneCyan, x = kPlaneYellow;
        } else {
            y = kPlaneYellow, x = kPlaneCyan;
        }
    } else {
        z = kPlaneYellow, y = kPlaneMagenta, x = kPlaneCyan;
    }
}

// Cs[r] - Uc[n], Ms[g] - Um[n], Ys[b] - Uy[n], Kg[n] with n the smallest density; the black
// field comes out of the same subtraction as 0xFFFF - (0xFFFF - Kg[n]).
void Simple(const Separation& s, uint8_t red, uint8_t green, uint8_t blue, uint16_t* out) {
    const uint64_t r = s.channel[0][red], g = s.channel[1][green], b = s.channel[2][blue];
    const auto lowest =
        static_cast<uint32_t>(std::min(r & kField, std::min(g & kField, b & kField)));
    // The density fields add up to less than 3 x 1021 and give way to the black's 0xFFFF.
    StoreRemoved(out, (r + g + b) | kField, s.removal[lowest]);
}

// The mixture of the two strongest inks and the neutral part, by the ranked densities.
void Full(const Separation& s, uint8_t red, uint8_t green, uint8_t blue, uint16_t* ink) {
    const uint32_t density[4] = {0, Density(s, 0, red), Density(s, 1, green), Density(s, 2, blue)};
    int x, y, z;
    Rank(density[kPlaneCyan], density[kPlaneMagenta], density[kPlaneYellow], x, y, z);
    const int dx = static_cast<int>(density[x]);
    const int dy = static_cast<int>(density[y]);
    const int dz = static_cast<int>(density[z]);
    const InkTables& X = s.inks[x];
    const InkTables& Y = s.inks[y];
    const InkTables& Z = s.inks[z];
    ink[kPlaneBlack] = s.tables->blackGeneration[dz];
    ink[z] = static_cast<uint16_t>(NonNegative(Z.neutral[dz] - Z.removal[dz]));
    ink[y] = dy == 0 ? 0
                     : static_cast<uint16_t>(NonNegative(
                           Divide(Y.mixtureWith[x][dy] * (dy - dz) + dz * Y.neutral[dy], dy) -
                           Y.removal[dz]));
    ink[x] = dx == 0 ? 0
                     : static_cast<uint16_t>(NonNegative(
                           Divide(X.single[dx] * (dx - dy) + X.mixtureWith[y][dx] * (dy - dz) +
                                      dz * X.neutral[dx],
                                  dx) -
                           X.removal[dz]));
}

template <bool FullKind, bool NeutralToBlack>
void Convert(const Separation& s, uint8_t r, uint8_t g, uint8_t b, uint16_t* out) {
    if (NeutralToBlack && r == g && g == b) {
        out[kPlaneBlack] = s.black[r];
        out[kPlaneCyan] = out[kPlaneMagenta] = out[kPlaneYellow] = 0;
    } else if (FullKind) {
        Full(s, r, g, b, out);
    } else {
        Simple(s, r, g, b, out);
    }
}

// Whether bytes [i, i + kRunStep) of `channel` all equal byte i - 1.
bool Repeats(const uint8_t* channel, int32_t i) {
    uint64_t bytes;
    std::memcpy(&bytes, channel + i, sizeof bytes);
    return bytes == kOnes * channel[i - 1];
}

// Flat areas are converted once: a step of pixels equal to the one before it copies that
// pixel's amounts.
template <bool FullKind, bool NeutralToBlack>
void ColourRow(const Separation& s, const uint8_t* red, const uint8_t* green, const uint8_t* blue,
               int32_t count, uint16_t* amounts) {
    const auto convert = [&](int32_t i) {
        Convert<FullKind, NeutralToBlack>(s, red[i], green[i], blue[i], amounts + 4 * i);
    };
    int32_t i = 0;
    if (count > 0) {
        convert(i++);
    }
    for (; i + kRunStep <= count; i += kRunStep) {
        if (Repeats(red, i) && Repeats(green, i) && Repeats(blue, i)) {
            for (int32_t k = i; k < i + kRunStep; ++k) {
                std::memcpy(amounts + 4 * k, amounts + 4 * (i - 1), 4 * sizeof(uint16_t));
            }
        } else {
            for (int32_t k = i; k < i + kRunStep; ++k) {
                convert(k);
            }
        }
    }
    for (; i < count; ++i) {
        convert(i);
    }
}

void GrayRow(const Separation& s, const uint8_t* gray, const uint8_t*, const uint8_t*,
             int32_t count, uint16_t* amounts) {
    for (int32_t i = 0; i < count; ++i) {
        amounts[i] = s.black[gray[i]];
    }
}

// Indexed by [full kind][neutral-to-black].
constexpr SeparateRowFn kColourRows[2][2] = {
    {ColourRow<false, false>, ColourRow<false, true>},
    {ColourRow<true, false>, ColourRow<true, true>},
};

void FillShared(Separation& s, const TransferTables& t) {
    s.tables = &t;
    for (int i = 0; i < 256; ++i) {
        s.black[i] = t.inkK[t.inputRed[i]];
    }
}

} // namespace

void MakeSeparation(Separation& s, const TransferTables& t, int separationKind,
                    bool neutralToBlack) {
    FillShared(s, t);
    s.row = kColourRows[separationKind == 5][neutralToBlack];
    const uint16_t* const densities[3] = {t.inputRed, t.inputGreen, t.inputBlue};
    const uint16_t* const singles[3] = {t.inkC, t.inkM, t.inkY};
    for (int c = 0; c < 3; ++c) {
        for (int i = 0; i < 256; ++i) {
            const uint16_t d = densities[c][i];
            s.channel[c][i] = d | uint64_t{singles[c][d]} << (16 * (1 + c));
        }
    }
    for (int n = 0; n < kDensityEntries; ++n) {
        s.removal[n] = (kField - t.blackGeneration[n]) | uint64_t{t.cyanRemoval[n]} << 16 |
                       uint64_t{t.magentaRemoval[n]} << 32 | uint64_t{t.yellowRemoval[n]} << 48;
    }
    s.inks[kPlaneCyan] = {
        t.inkC, t.cyanNeutral, t.cyanRemoval, {nullptr, nullptr, t.cyanInBlue, t.cyanInGreen}};
    s.inks[kPlaneMagenta] = {t.inkM,
                             t.magentaNeutral,
                             t.magentaRemoval,
                             {nullptr, t.magentaInBlue, nullptr, t.magentaInRed}};
    s.inks[kPlaneYellow] = {t.inkY,
                            t.yellowNeutral,
                            t.yellowRemoval,
                            {nullptr, t.yellowInGreen, t.yellowInRed, nullptr}};
}

void MakeGraySeparation(Separation& s, const TransferTables& t) {
    FillShared(s, t);
    s.row = GrayRow;
}

} // namespace tzengine
