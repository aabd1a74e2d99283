/*
 * Turns five clamped points into a full lookup table by one of three routes. Identity lines,
 * rising or falling, are filled by rounded proportion and returned at once. Other straight lines
 * are interpolated between their end points, and the rest go to FillQuartic, which adds up
 * LinearTerm and PowerTerm results. These two routes then have the five given points written over
 * the computed entries.
 */
#include "render/engine/curve5.h"

#include <algorithm>
#include <cstdlib>

namespace tzengine {
namespace {

constexpr int32_t kInt32Max = 0x7FFFFFFF;
constexpr int kPoints = 5;

bool IsRising(const int32_t y[kPoints]) {
    return y[0] == 0 && y[1] == 64 && y[2] == 128 && (y[3] == 191 || y[3] == 192) &&
           (y[4] == 255 || y[4] == 256);
}

bool IsFalling(const int32_t y[kPoints]) {
    return (y[0] == 255 || y[0] == 256) && (y[1] == 191 || y[1] == 192) && y[2] == 128 &&
           y[3] == 64 && y[4] == 0;
}

// Each inner point must equal the rounded interpolation exactly: 10 to 110 needs 35, 60 and 85
// between. A flat curve passes too.
bool IsStraight(const int32_t y[kPoints]) {
    const int32_t d = y[4] - y[0];
    return y[1] == y[0] + (d + 2) / 4 && y[2] == y[0] + (2 * d + 2) / 4 &&
           y[3] == y[0] + (3 * d + 2) / 4;
}

// One rounded division by the quarter length with a half-quarter bias, kept in 64 bits so
// that the bias cannot overflow.
int32_t ShrinkByQuarter(int32_t value, int32_t quarter, int32_t halfQuarter) {
    return static_cast<int32_t>((static_cast<int64_t>(halfQuarter) + value) / quarter);
}

// sign(coefficient) * round(|coefficient| * A^power / L^power). The divisor grows by L per
// power; when the product or the divisor would leave 31 bits the dividend is divided by L
// instead (and further, trading divisor for dividend, until the product fits).
int32_t PowerTerm(int32_t coefficient, int power, int32_t a, int32_t quarter, int32_t half) {
    if (coefficient == 0) {
        return 0;
    }
    int32_t e = std::abs(coefficient);
    int32_t f = 1;
    for (int round = 0; round < power; ++round) {
        // Tested by division, because the product quarter * f could itself overflow.
        const bool divisorFull = kInt32Max / quarter < f;
        int32_t g = divisorFull ? f : quarter * f;
        if (divisorFull || (kInt32Max - g / 2) / a < e) {
            // Dividing the dividend has already applied this power's L, so the divisor stays as it
            // was.
            g = f;
            e = ShrinkByQuarter(e, quarter, half);
            while ((kInt32Max - g / 2) / a < e) {
                e = ShrinkByQuarter(e, quarter, half);
                if (g >= quarter) {
                    g /= quarter;
                }
            }
        }
        e *= a;
        f = g;
    }
    const int32_t term = (e + f / 2) / f;
    return coefficient < 0 ? -term : term;
}

// sign(coefficient) * round(|coefficient| * A / L), with the same overflow guard.
int32_t LinearTerm(int32_t coefficient, int32_t a, int32_t quarter, int32_t half) {
    int32_t j = std::abs(coefficient);
    int32_t k = quarter;
    if ((kInt32Max - half) / a < j) {
        j = ShrinkByQuarter(j, quarter, half);
        // The quarter length has already been divided out of j, leaving a divisor of 1.
        k = 1;
        while ((kInt32Max - k / 2) / a < j) {
            j = ShrinkByQuarter(j, quarter, half);
            if (k >= quarter) {
                k /= quarter;
            }
        }
    }
    const int32_t term = (a * j + k / 2) / k;
    return coefficient < 0 ? -term : term;
}

void FillQuartic(const int32_t y[kPoints], int32_t n, int32_t s, uint16_t* table) {
    const int32_t h = s / 255;
    // 24 * P(x) = 24 y0 + a1 x + a2 x^2 + a3 x^3 + a4 x^4 through (k, y_k), k = 0..4.
    const int32_t a4 = y[0] - 4 * y[1] + 6 * y[2] - 4 * y[3] + y[4];
    const int32_t a3 = -10 * y[0] + 36 * y[1] - 48 * y[2] + 28 * y[3] - 6 * y[4];
    const int32_t a2 = 35 * y[0] - 104 * y[1] + 114 * y[2] - 56 * y[3] + 11 * y[4];
    const int32_t a1 = -50 * y[0] + 96 * y[1] - 72 * y[2] + 32 * y[3] - 6 * y[4];
    const int32_t quarter = (n + 2) / 4;
    const int32_t half = (n + 2) / 8;
    // Starts at 1 because a would be 0 at entry 0 and the overflow guards divide by it;
    // ExpandCurve5 fills entry 0 afterwards.
    for (int32_t i = 1; i <= n; ++i) {
        // a / quarter is the position in quarter steps, 0 to 4. With n = 255, quarter is 64 and
        // the last entry gives a = 256, thus 4.
        const int32_t a = (n / 2 + 4 * quarter * i) / n;
        const int32_t sum = 24 * h * y[0] + LinearTerm(h * a1, a, quarter, half) +
                            PowerTerm(h * a2, 2, a, quarter, half) +
                            PowerTerm(h * a3, 3, a, quarter, half) +
                            PowerTerm(h * a4, 4, a, quarter, half);
        // Adding 12 rounds the division by 24. The quartic can overshoot between its points, so
        // the clamp must come before the narrowing cast.
        table[i] = static_cast<uint16_t>(std::clamp((sum + 12) / 24, 0, s));
    }
}

} // namespace

bool ExpandCurve5(const int32_t points[5], int32_t lastIndex, int32_t fullScale, uint16_t* table) {
    const int32_t n = lastIndex;
    const int32_t s = fullScale;
    // The lower limit on n keeps quarter, half and a above zero, and the upper limits keep i * s
    // within 31 bits.
    if (n < kCurveMinLastIndex || n > kCurveMaxLastIndex || s < 1 || s > kCurveMaxFullScale) {
        return false;
    }
    const int32_t top = (n == 256 && s == 256) ? 256 : 255;
    int32_t y[kPoints];
    for (int k = 0; k < kPoints; ++k) {
        y[k] = std::clamp(points[k], 0, top);
    }

    // Returning here skips the exact points below, which would bend the line: with n = 1020 and s
    // = 4080, entry 255 gets 1020, not 64 * 16 = 1024.
    if (IsRising(y) || IsFalling(y)) {
        const bool falling = IsFalling(y);
        for (int32_t i = 0; i <= n; ++i) {
            table[falling ? n - i : i] = static_cast<uint16_t>((n / 2 + i * s) / n);
        }
        return true;
    }

    const int32_t h = s / 255;
    if (IsStraight(y)) {
        const int32_t d = y[4] - y[0];
        for (int32_t i = 0; i <= n; ++i) {
            table[i] = static_cast<uint16_t>(h * y[0] + (n / 2 + i * d * h) / n);
        }
    } else {
        FillQuartic(y, n, s, table);
    }

    // The five points themselves are kept exactly.
    const int32_t scale = (s == 255 || s == 256) ? 1 : h;
    // For n = 255 these are entries 0, 64, 128, 191 and 255.
    const int32_t at[kPoints] = {0, (n + 2) / 4, (2 * n + 2) / 4, (3 * n + 2) / 4, n};
    for (int k = 0; k < kPoints; ++k) {
        table[at[k]] = static_cast<uint16_t>(y[k] * scale);
    }
    return true;
}

} // namespace tzengine
