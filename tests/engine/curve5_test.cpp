// Five-point curve expansion: exact lines, the quartic against a floating-point oracle, the
// points kept exactly, and the argument limits.
#include "render/engine/curve5.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

using tzengine::ExpandCurve5;

struct Scale {
    int32_t lastIndex;
    int32_t fullScale;
};
// The 1K LUT and balance curve, the contrast curve at both density scales, the ink tables.
constexpr Scale kScales[] = {{255, 255}, {1020, 1020}, {255, 4080}, {1020, 4080}};

std::vector<uint16_t> Expand(const std::vector<int32_t>& points, Scale scale) {
    std::vector<uint16_t> table(scale.lastIndex + 1, 0xFFFF);
    EXPECT_TRUE(ExpandCurve5(points.data(), scale.lastIndex, scale.fullScale, table.data()));
    return table;
}

TEST(ExpandCurve5, IdentityPointsGiveTheExactLine) {
    const std::vector<std::vector<int32_t>> rising = {{0, 64, 128, 192, 255},
                                                      {0, 64, 128, 191, 255}};
    for (const Scale scale : kScales) {
        for (const auto& points : rising) {
            SCOPED_TRACE(testing::Message() << "N " << scale.lastIndex << " S " << scale.fullScale
                                            << " y3 " << points[3]);
            const std::vector<uint16_t> up = Expand(points, scale);
            const std::vector<int32_t> falling(points.rbegin(), points.rend());
            const std::vector<uint16_t> down = Expand(falling, scale);
            for (int32_t i = 0; i <= scale.lastIndex; ++i) {
                const long exact = std::lround(1.0 * i * scale.fullScale / scale.lastIndex);
                ASSERT_EQ(up[i], exact) << "entry " << i;
                ASSERT_EQ(down[scale.lastIndex - i], up[i]) << "entry " << i;
            }
        }
    }
}

TEST(ExpandCurve5, Identity256KeepsTheNinthBit) {
    const std::vector<uint16_t> table = Expand({0, 64, 128, 192, 300}, {256, 256});
    for (int32_t i = 0; i <= 256; ++i) {
        ASSERT_EQ(table[i], i) << "entry " << i;
    }
}

// Straight lines fill h*y0 + (N/2 + i*d*h)/N with truncating division, then keep the points.
TEST(ExpandCurve5, StraightLinesRisingAndFalling) {
    struct Case {
        std::vector<int32_t> points;
        Scale scale;
        std::vector<std::pair<int32_t, uint16_t>> entries;
    };
    const Case cases[] = {
        {{0, 32, 64, 96, 128}, {255, 255}, {{1, 1}, {2, 1}, {3, 2}, {127, 64}, {254, 127}}},
        {{20, 70, 120, 170, 220}, {255, 4080}, {{1, 333}, {100, 1575}, {254, 3507}}},
        {{10, 10, 10, 10, 10}, {1020, 4080}, {{1, 160}, {700, 160}, {1019, 160}}},
        // Falling: d = -200, the quarter points by truncating division.
        {{200, 151, 101, 51, 0}, {255, 255}, {{1, 200}, {2, 199}, {254, 2}, {255, 0}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "points " << c.points[0] << ".." << c.points[4]);
        const std::vector<uint16_t> table = Expand(c.points, c.scale);
        for (const auto& [index, value] : c.entries) {
            EXPECT_EQ(table[index], value) << "entry " << index;
        }
    }
}

// The quartic through (k, y_k), k = 0..4, evaluated where the integer code samples entry i,
// scaled by S/255 and clamped to 0..S.
double Oracle(const std::vector<int32_t>& y, Scale scale, int32_t i) {
    const int32_t n = scale.lastIndex;
    const int32_t quarter = (n + 2) / 4;
    const double s = static_cast<double>((n / 2 + 4 * quarter * i) / n) / quarter;
    double value = 0;
    for (int k = 0; k < 5; ++k) {
        double basis = 1;
        for (int m = 0; m < 5; ++m) {
            if (m != k) {
                basis *= (s - m) / (k - m);
            }
        }
        value += y[k] * basis;
    }
    const double h = scale.fullScale / 255;
    return std::clamp(value * h, 0.0, static_cast<double>(scale.fullScale));
}

// Every term is rounded on its own, and where A^k / L^k would leave 31 bits the dividend is
// divided early, so the result is near the true quartic rather than equal to it: within one
// unit of the table, or of the points' 8-bit scale where the early divisions set in (ink
// tables at the fine density scale); within three units of the 8-bit scale for curves that
// swing between the extremes, whose coefficients are largest.
TEST(ExpandCurve5, QuarticMatchesFloatingPoint) {
    struct Case {
        Scale scale;
        double tolerance;      // irregular curves, in table units
        double swingTolerance; // swinging curves
    };
    const Case cases[] = {
        {{255, 255}, 1, 3}, {{1020, 1020}, 1, 12}, {{255, 4080}, 1, 48}, {{1020, 4080}, 16, 48}};
    const std::vector<std::vector<int32_t>> irregular = {
        {0, 40, 140, 200, 255},  {0, 90, 160, 215, 250}, {0, 12, 50, 118, 210},
        {30, 90, 100, 110, 250}, {255, 180, 60, 40, 0},  {128, 0, 0, 0, 128},
        {0, 5, 30, 90, 255},     {0, 120, 200, 240, 255}};
    const std::vector<std::vector<int32_t>> swinging = {
        {10, 200, 60, 230, 20}, {255, 0, 255, 0, 255}, {0, 255, 0, 255, 0}};
    for (const Case& c : cases) {
        for (const bool swings : {false, true}) {
            for (const auto& y : swings ? swinging : irregular) {
                SCOPED_TRACE(testing::Message()
                             << "N " << c.scale.lastIndex << " S " << c.scale.fullScale
                             << " points " << y[0] << " " << y[1] << " " << y[2] << " " << y[3]
                             << " " << y[4]);
                const std::vector<uint16_t> table = Expand(y, c.scale);
                const int32_t n = c.scale.lastIndex;
                for (int32_t i = 1; i < n; ++i) {
                    if (i == (n + 2) / 4 || i == (2 * n + 2) / 4 || i == (3 * n + 2) / 4) {
                        continue; // the points themselves, kept exactly
                    }
                    ASSERT_NEAR(table[i], Oracle(y, c.scale, i),
                                swings ? c.swingTolerance : c.tolerance)
                        << "entry " << i;
                }
            }
        }
    }
}

TEST(ExpandCurve5, KeepsTheFivePointsExactly) {
    const std::vector<int32_t> y = {3, 90, 160, 215, 250};
    for (const Scale scale : kScales) {
        SCOPED_TRACE(testing::Message() << "N " << scale.lastIndex << " S " << scale.fullScale);
        const int32_t n = scale.lastIndex;
        const int32_t h = scale.fullScale == 255 ? 1 : scale.fullScale / 255;
        const std::vector<uint16_t> table = Expand(y, scale);
        const int32_t at[5] = {0, (n + 2) / 4, (2 * n + 2) / 4, (3 * n + 2) / 4, n};
        for (int k = 0; k < 5; ++k) {
            EXPECT_EQ(table[at[k]], y[k] * h) << "point " << k;
        }
    }
}

TEST(ExpandCurve5, ClampsPointsAbove255) {
    EXPECT_EQ(Expand({0, 64, 128, 192, 400}, {255, 255}),
              Expand({0, 64, 128, 192, 255}, {255, 255}));
    EXPECT_EQ(Expand({0, 300, 300, 300, 300}, {255, 4080}),
              Expand({0, 255, 255, 255, 255}, {255, 4080}));
}

TEST(ExpandCurve5, RefusesScalesOutsideItsRange) {
    const int32_t points[5] = {0, 40, 140, 200, 255};
    const Scale bad[] = {{7, 255}, {4097, 255}, {255, 0}, {255, 65536}};
    for (const Scale scale : bad) {
        SCOPED_TRACE(testing::Message() << "N " << scale.lastIndex << " S " << scale.fullScale);
        std::vector<uint16_t> table(scale.lastIndex + 1, 0xABCD);
        EXPECT_FALSE(ExpandCurve5(points, scale.lastIndex, scale.fullScale, table.data()));
        EXPECT_EQ(std::count(table.begin(), table.end(), 0xABCD), scale.lastIndex + 1);
    }
}

} // namespace
