// The separation row loops, one per kind, against the rules applied pixel by pixel.

#include "render/engine/separation.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

namespace {

using tzengine::TransferTables;

// The order of the members is that of the four amounts the row loop writes for each pixel. They
// are int, so the rules can go below zero before they clamp.
struct Ink {
    int k, c, m, y;
    bool operator==(const Ink&) const = default;
};

// Table of ink `ink` (1 cyan, 2 magenta, 3 yellow) in its mixture with ink `other`: cyan and
// magenta make blue (CB, MB), magenta and yellow red (MR, YR), cyan and yellow green (CG, YG).
const uint16_t* Mixture(const TransferTables& t, int ink, int other) {
    // The sum identifies the pair whichever ink comes first: 1 + 2 = 3, 1 + 3 = 4, 2 + 3 = 5.
    const int pair = ink + other; // 3 blue, 4 green, 5 red
    switch (ink) {
    case 1:
        return pair == 3 ? t.cyanInBlue : t.cyanInGreen;
    case 2:
        return pair == 3 ? t.magentaInBlue : t.magentaInRed;
    default:
        return pair == 5 ? t.yellowInRed : t.yellowInGreen;
    }
}

// The reference for one pixel, written for clarity and not speed. The input tables turn the
// channels into densities, and the smallest density, the gray part shared by all three inks,
// selects the entries for black generation and removal.
Ink RulesColour(const TransferTables& t, bool full, bool neutralToBlack, uint8_t red, uint8_t green,
                uint8_t blue) {
    const int r = t.inputRed[red], g = t.inputGreen[green], b = t.inputBlue[blue];
    // Neutrality is judged on the raw channel values, not on the densities, which may differ
    // because each channel has its own table. Black then follows the density of red alone.
    if (neutralToBlack && red == green && green == blue) {
        return {t.inkK[r], 0, 0, 0};
    }
    const int n = std::min({r, g, b});
    if (!full) {
        return {t.blackGeneration[n], std::max(0, t.inkC[r] - t.cyanRemoval[n]),
                std::max(0, t.inkM[g] - t.magentaRemoval[n]),
                std::max(0, t.inkY[b] - t.yellowRemoval[n])};
    }
    // Ranks as written: ink 1 cyan from r, 2 magenta from g, 3 yellow from b.
    int x, y, z;
    // Sorts the inks so that z has the smallest density, y the middle and x the largest. Densities
    // 10, 20, 30 give z = 1, y = 2, x = 3. Ties matter, since they decide which mixture table is
    // read: with all three equal the result is z = 3, y = 2, x = 1.
    if (r < g) {
        if (r < b) {
            z = 1, y = g < b ? 2 : 3, x = g < b ? 3 : 2;
        } else {
            z = 3, y = 1, x = 2;
        }
    } else if (g < b) {
        z = 2, y = r < b ? 1 : 3, x = r < b ? 3 : 1;
    } else {
        z = 3, y = 2, x = 1;
    }
    const int density[4] = {0, r, g, b};
    const uint16_t* const single[4] = {nullptr, t.inkC, t.inkM, t.inkY};
    const uint16_t* const neutral[4] = {nullptr, t.cyanNeutral, t.magentaNeutral, t.yellowNeutral};
    const uint16_t* const removal[4] = {nullptr, t.cyanRemoval, t.magentaRemoval, t.yellowRemoval};
    const int dx = density[x], dy = density[y], dz = density[z];
    int ink[4] = {};
    ink[z] = neutral[z][dz] - removal[z][dz];
    // An average whose weights add up to dy, divided before the removal is subtracted; the order
    // matters because the division truncates. Zero density is handled apart to avoid dividing by
    // zero.
    ink[y] = dy == 0
                 ? 0
                 : (Mixture(t, y, x)[dy] * (dy - dz) + dz * neutral[y][dy]) / dy - removal[y][dz];
    // The strongest ink is split into the part it has alone, the part shared with y and the part
    // shared by all three. Densities 30, 20, 10 weigh the three tables with 10 each, over 30.
    ink[x] =
        dx == 0
            ? 0
            : (single[x][dx] * (dx - dy) + Mixture(t, x, y)[dx] * (dy - dz) + dz * neutral[x][dx]) /
                      dx -
                  removal[x][dz];
    // Removal can exceed the ink it is taken from, so the three colours are clamped at zero. Black
    // comes straight from an unsigned table and needs no clamp.
    return {t.blackGeneration[dz], std::max(0, ink[1]), std::max(0, ink[2]), std::max(0, ink[3])};
}

// Tables of any 16-bit content, with densities up to 255 or, as with a gamma, 1020.
TransferTables RandomTables(std::mt19937& rng, bool wide) {
    TransferTables t{};
    t.densityMax = wide ? 1020 : 255;
    const auto density = [&] { return static_cast<uint16_t>(rng() % (t.densityMax + 1u)); };
    // Half of the table sets stay within 0 to 4080, the others use the full 16-bit range to expose
    // overflow in the row loops.
    const uint32_t amountLimit = rng() % 2 == 0 ? 4081 : 65536;
    for (int i = 0; i < 256; ++i) {
        t.inputRed[i] = density();
        t.inputGreen[i] = density();
        t.inputBlue[i] = density();
    }
    for (uint16_t* table :
         {t.inkK, t.inkC, t.inkM, t.inkY, t.cyanInGreen, t.cyanInBlue, t.magentaInBlue,
          t.magentaInRed, t.yellowInRed, t.yellowInGreen, t.cyanNeutral, t.magentaNeutral,
          t.yellowNeutral, t.blackGeneration, t.cyanRemoval, t.magentaRemoval, t.yellowRemoval}) {
        for (int d = 0; d < tzengine::kDensityEntries; ++d) {
            table[d] = static_cast<uint16_t>(rng() % amountLimit);
        }
    }
    return t;
}

// Pixels with runs of repeats and neutral pixels among noise.
std::vector<uint8_t> RandomChannel(std::mt19937& rng, int count, const std::vector<uint8_t>* like) {
    std::vector<uint8_t> channel(static_cast<size_t>(count));
    for (size_t i = 0; i < channel.size(); ++i) {
        // A quarter of the draws repeat the previous value and a quarter copy the other channel.
        // Green and blue both copy red in about one pixel of sixteen, so neutral pixels occur
        // often enough to test.
        const unsigned kind = rng() % 4;
        if (kind == 0 && i > 0) {
            channel[i] = channel[i - 1];
        } else if (kind == 1 && like != nullptr) {
            channel[i] = (*like)[i];
        } else {
            channel[i] = static_cast<uint8_t>(rng());
        }
    }
    return channel;
}

TEST(SeparateRow, EveryKindFollowsTheRules) {
    struct {
        const char* name;
        int kind;
        bool neutralToBlack;
    } const cases[] = {
        {"simple", 4, false},
        {"simple, neutrals to black", 4, true},
        {"full", 5, false},
        {"full, neutrals to black", 5, true},
    };
    // One generator runs through all cases, so adding or reordering draws changes the data of
    // everything after it.
    std::mt19937 rng(4);
    for (const auto& c : cases) {
        for (int set = 0; set < 12; ++set) {
            SCOPED_TRACE(std::string(c.name) + ", tables " + std::to_string(set));
            const TransferTables t = RandomTables(rng, set % 2 == 1);
            tzengine::Separation s;
            tzengine::MakeSeparation(s, t, c.kind, c.neutralToBlack);
            const int count = 3000;
            const auto red = RandomChannel(rng, count, nullptr);
            const auto green = RandomChannel(rng, count, &red);
            const auto blue = RandomChannel(rng, count, &red);
            std::vector<uint16_t> amounts(4 * static_cast<size_t>(count));
            // The loop chosen by MakeSeparation gets its own Separation back as the first argument
            // and writes four amounts per pixel, hence the buffer of 4 x count.
            s.row(s, red.data(), green.data(), blue.data(), count, amounts.data());
            for (size_t i = 0; i < static_cast<size_t>(count); ++i) {
                const Ink got{amounts[4 * i], amounts[4 * i + 1], amounts[4 * i + 2],
                              amounts[4 * i + 3]};
                ASSERT_EQ(got,
                          RulesColour(t, c.kind == 5, c.neutralToBlack, red[i], green[i], blue[i]))
                    << "pixel " << i << ": " << int{red[i]} << ", " << int{green[i]} << ", "
                    << int{blue[i]};
            }
        }
    }
}

TEST(SeparateRow, GrayIsTheBlackCurveOfTheGrayDensity) {
    std::mt19937 rng(2);
    const TransferTables t = RandomTables(rng, true);
    tzengine::Separation s;
    tzengine::MakeGraySeparation(s, t);
    const auto gray = RandomChannel(rng, 1000, nullptr);
    std::vector<uint16_t> amounts(gray.size());
    // Gray reads a single channel, so the other two are null, and it writes one amount per pixel
    // instead of four.
    s.row(s, gray.data(), nullptr, nullptr, static_cast<int32_t>(gray.size()), amounts.data());
    for (size_t i = 0; i < gray.size(); ++i) {
        // The gray value goes through the red input table before it reaches the black curve.
        ASSERT_EQ(amounts[i], t.inkK[t.inputRed[gray[i]]]) << "pixel " << i;
    }
}

} // namespace
