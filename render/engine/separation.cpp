#include "render/engine/separation.h"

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
constexpr uint32_t kOnes = 0x01010101;
constexpr int32_t kRunStep = 8; // pixels compared at once with the one before them

// Exact truncating division n / d for n < 2^27 and 0 < d <= 1024 by a multiply and a shift:
// m = ceil(2^37 / d) gives 2^37 <= m d <= 2^37 + 2^10. The numerators of the full separation
// are weighted sums of 16-bit amounts with weights adding up to d <= 1020, so below 2^27, and
// 0 when d is 0, which divides to 0 here.
constexpr int kReciprocalShift = 37;
constexpr std::array<uint64_t, kDensityEntries> kReciprocals = [] {
    std::array<uint64_t, kDensityEntries> r{};
    for (uint64_t d = 1; d < r.size(); ++d) {
        r[d] = ((uint64_t{1} << kReciprocalShift) + d - 1) / d;
    }
    return r;
}();

int32_t Divide(int32_t n, uint32_t d) {
    return static_cast<int32_t>((static_cast<uint64_t>(n) * kReciprocals[d]) >> kReciprocalShift);
}

int32_t NonNegative(int32_t v) {
    return v < 0 ? 0 : v;
}

uint32_t Density(const Separation& s, int channel, uint8_t byte) {
    return static_cast<uint32_t>(s.channel[channel][byte] & kField);
}

// The planes of the largest, middle and smallest density.
struct Ranking {
    int x, y, z;
};

// The written order, ties included, indexed by (r < g) << 2 | (r < b) << 1 | (g < b). Entries
// 2 and 5 cannot occur; they repeat the order the comparisons would take.
constexpr Ranking kRankings[8] = {
    {kPlaneCyan, kPlaneMagenta, kPlaneYellow}, // r >= g >= b
    {kPlaneCyan, kPlaneYellow, kPlaneMagenta}, // r >= b > g
    {kPlaneCyan, kPlaneMagenta, kPlaneYellow}, //
    {kPlaneYellow, kPlaneCyan, kPlaneMagenta}, // b > r >= g
    {kPlaneMagenta, kPlaneCyan, kPlaneYellow}, // g > r >= b
    {kPlaneMagenta, kPlaneCyan, kPlaneYellow}, //
    {kPlaneMagenta, kPlaneYellow, kPlaneCyan}, // g >= b > r
    {kPlaneYellow, kPlaneMagenta, kPlaneCyan}, // b > g > r
};

// Tables of one ink: its single-ink curve, its neutral table, its removal, and its amount in
// the mixture with each other ink (indexed by that ink's plane).
struct InkTables {
    const uint16_t* single;
    const uint16_t* neutral;
    const uint16_t* removal;
    const uint16_t* mixtureWith[4];
};

#if defined(__SSE2__)

// Cs[r] - Uc[n], Ms[g] - Um[n], Ys[b] - Uy[n], Kg[n] with n the smallest density, as four
// fields subtracted at once; the black comes out of the same subtraction as 0xFFFF - (0xFFFF -
// Kg[n]).
void Simple(const Separation& s, uint8_t red, uint8_t green, uint8_t blue, uint16_t* out) {
    const uint64_t r = s.channel[0][red], g = s.channel[1][green], b = s.channel[2][blue];
    const auto lowest =
        static_cast<uint32_t>(std::min(r & kField, std::min(g & kField, b & kField)));
    // The density fields add up to less than 3 x 1021 and give way to the black's 0xFFFF.
    const __m128i inks = _mm_set_epi64x(0, static_cast<int64_t>((r + g + b) | kField));
    const __m128i removal = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(&s.removal[lowest]));
    _mm_storel_epi64(reinterpret_cast<__m128i*>(out), _mm_subs_epu16(inks, removal));
}

#else

uint16_t Remove(uint16_t amount, uint16_t removal) {
    return static_cast<uint16_t>(amount > removal ? amount - removal : 0);
}

// Cs[r] - Uc[n], Ms[g] - Um[n], Ys[b] - Uy[n], Kg[n] with n the smallest density.
void Simple(const Separation& s, uint8_t red, uint8_t green, uint8_t blue, uint16_t* out) {
    const TransferTables& t = *s.tables;
    const int r = t.inputRed[red], g = t.inputGreen[green], b = t.inputBlue[blue];
    const int lowest = std::min(r, std::min(g, b));
    out[kPlaneBlack] = t.blackGeneration[lowest];
    out[kPlaneCyan] = Remove(t.inkC[r], t.cyanRemoval[lowest]);
    out[kPlaneMagenta] = Remove(t.inkM[g], t.magentaRemoval[lowest]);
    out[kPlaneYellow] = Remove(t.inkY[b], t.yellowRemoval[lowest]);
}

#endif

// The mixture of the two strongest inks and the neutral part, by the ranked densities.
void Full(const Separation& s, uint8_t red, uint8_t green, uint8_t blue, uint16_t* ink) {
    const uint32_t r = Density(s, 0, red), g = Density(s, 1, green), b = Density(s, 2, blue);
    const uint32_t density[4] = {0, r, g, b};
    const RankedTables& t = s.ranked[(r < g) << 2 | (r < b) << 1 | (g < b)];
    const uint32_t dx = density[t.x], dy = density[t.y], dz = density[t.z];
    const auto weightX = static_cast<int32_t>(dx - dy), weightY = static_cast<int32_t>(dy - dz);
    const auto weightZ = static_cast<int32_t>(dz);
    ink[kPlaneBlack] = s.tables->blackGeneration[dz];
    ink[t.z] = static_cast<uint16_t>(NonNegative(t.zNeutral[dz] - t.zRemoval[dz]));
    ink[t.y] = static_cast<uint16_t>(NonNegative(
        Divide(t.yMixture[dy] * weightY + weightZ * t.yNeutral[dy], dy) - t.yRemoval[dz]));
    ink[t.x] = static_cast<uint16_t>(NonNegative(
        Divide(t.xSingle[dx] * weightX + t.xMixture[dx] * weightY + weightZ * t.xNeutral[dx], dx) -
        t.xRemoval[dz]));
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
    uint32_t bytes[2];
    std::memcpy(bytes, channel + i, sizeof bytes);
    const uint32_t pattern = kOnes * channel[i - 1];
    return ((bytes[0] ^ pattern) | (bytes[1] ^ pattern)) == 0;
}

// Repeated pixels are converted once: a pixel equal to the one before it copies that pixel's
// amounts, and from there eight at a time while the run goes on, so that the pixels of a
// picture that changes at every pixel or every other are not compared by eights.
template <bool FullKind, bool NeutralToBlack>
void ColourRow(const Separation& s, const uint8_t* red, const uint8_t* green, const uint8_t* blue,
               int32_t count, uint16_t* amounts) {
    const auto copyPrevious = [&](int32_t i) {
        std::memcpy(amounts + 4 * i, amounts + 4 * (i - 1), 4 * sizeof(uint16_t));
    };
    if (count <= 0) {
        return;
    }
    Convert<FullKind, NeutralToBlack>(s, red[0], green[0], blue[0], amounts);
    for (int32_t i = 1; i < count;) {
        if (red[i] != red[i - 1] || green[i] != green[i - 1] || blue[i] != blue[i - 1]) {
            Convert<FullKind, NeutralToBlack>(s, red[i], green[i], blue[i], amounts + 4 * i);
            ++i;
            continue;
        }
        copyPrevious(i++);
        while (i + kRunStep <= count && Repeats(red, i) && Repeats(green, i) && Repeats(blue, i)) {
            for (const int32_t end = i + kRunStep; i < end; ++i) {
                copyPrevious(i);
            }
        }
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
#if defined(__SSE2__)
    for (int n = 0; n < kDensityEntries; ++n) {
        s.removal[n] = (kField - t.blackGeneration[n]) | uint64_t{t.cyanRemoval[n]} << 16 |
                       uint64_t{t.magentaRemoval[n]} << 32 | uint64_t{t.yellowRemoval[n]} << 48;
    }
#endif
    InkTables inks[4] = {};
    inks[kPlaneCyan] = {
        t.inkC, t.cyanNeutral, t.cyanRemoval, {nullptr, nullptr, t.cyanInBlue, t.cyanInGreen}};
    inks[kPlaneMagenta] = {t.inkM,
                           t.magentaNeutral,
                           t.magentaRemoval,
                           {nullptr, t.magentaInBlue, nullptr, t.magentaInRed}};
    inks[kPlaneYellow] = {t.inkY,
                          t.yellowNeutral,
                          t.yellowRemoval,
                          {nullptr, t.yellowInGreen, t.yellowInRed, nullptr}};
    for (int order = 0; order < 8; ++order) {
        const Ranking& rank = kRankings[order];
        const InkTables& x = inks[rank.x];
        const InkTables& y = inks[rank.y];
        const InkTables& z = inks[rank.z];
        s.ranked[order] = {rank.x,
                           rank.y,
                           rank.z,
                           x.single,
                           x.mixtureWith[rank.y],
                           x.neutral,
                           x.removal,
                           y.mixtureWith[rank.x],
                           y.neutral,
                           y.removal,
                           z.neutral,
                           z.removal};
    }
}

void MakeGraySeparation(Separation& s, const TransferTables& t) {
    FillShared(s, t);
    s.row = GrayRow;
}

} // namespace tzengine
