#pragma once
// Colour separation of one source pixel into black, cyan, magenta and yellow ink amounts.

#include "context.h"

#include <cstdint>

namespace tzengine {

inline constexpr int kPlaneBlack = 0;
inline constexpr int kPlaneCyan = 1;
inline constexpr int kPlaneMagenta = 2;
inline constexpr int kPlaneYellow = 3;

struct InkAmounts {
    int32_t ink[4]; // black, cyan, magenta, yellow, 0..4080
};

// Tables of one ink for the full separation: its single-ink curve, its neutral table, its
// removal, and its amount in the mixture with each other ink (indexed by that ink's plane).
struct InkTables {
    const uint16_t* single;
    const uint16_t* neutral;
    const uint16_t* removal;
    const uint16_t* mixtureWith[4];
};

struct Separation {
    const TransferTables* tables;
    InkTables inks[4]; // indexed by plane; black unused
    bool full;
    bool neutralToBlack;
};

Separation MakeSeparation(const TransferTables& tables, int separationKind, bool neutralToBlack);

inline int32_t NonNegative(int32_t v) {
    return v < 0 ? 0 : v;
}

inline InkAmounts SeparateSimple(const TransferTables& t, int r, int g, int b) {
    const int n = r < g ? (r < b ? r : b) : (g < b ? g : b);
    return {{t.blackGeneration[n], NonNegative(t.inkC[r] - t.cyanRemoval[n]),
             NonNegative(t.inkM[g] - t.magentaRemoval[n]),
             NonNegative(t.inkY[b] - t.yellowRemoval[n])}};
}

// Ranks the densities by the written order, ties included, into planes x (largest), y, z.
inline void Rank(int r, int g, int b, int& x, int& y, int& z) {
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

inline InkAmounts SeparateFull(const Separation& s, int r, int g, int b) {
    int x, y, z;
    Rank(r, g, b, x, y, z);
    const int density[4] = {0, r, g, b};
    const int dx = density[x], dy = density[y], dz = density[z];
    const InkTables& X = s.inks[x];
    const InkTables& Y = s.inks[y];
    const InkTables& Z = s.inks[z];
    InkAmounts out{};
    out.ink[kPlaneBlack] = s.tables->blackGeneration[dz];
    out.ink[z] = NonNegative(Z.neutral[dz] - Z.removal[dz]);
    out.ink[y] = dy == 0
                     ? 0
                     : NonNegative((Y.mixtureWith[x][dy] * (dy - dz) + dz * Y.neutral[dy]) / dy -
                                   Y.removal[dz]);
    out.ink[x] = dx == 0 ? 0
                         : NonNegative((X.single[dx] * (dx - dy) +
                                        X.mixtureWith[y][dx] * (dy - dz) + dz * X.neutral[dx]) /
                                           dx -
                                       X.removal[dz]);
    return out;
}

// One colour pixel: densities from the input tables, then the chosen separation.
inline InkAmounts SeparateColour(const Separation& s, uint8_t red, uint8_t green, uint8_t blue) {
    const TransferTables& t = *s.tables;
    const int r = t.inputRed[red], g = t.inputGreen[green], b = t.inputBlue[blue];
    if (s.neutralToBlack && red == green && green == blue) {
        return {{t.inkK[r], 0, 0, 0}};
    }
    return s.full ? SeparateFull(s, r, g, b) : SeparateSimple(t, r, g, b);
}

inline int32_t SeparateGray(const TransferTables& t, uint8_t black) {
    return t.inkK[t.inputRed[black]];
}

} // namespace tzengine
