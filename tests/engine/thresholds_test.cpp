// The stored threshold arrays the render module carries.
#include "render/engine/thresholds.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <complex>
#include <numbers>
#include <vector>

namespace {

using tzengine::kStochasticSide;
using tzengine::kStochasticThresholds;
using tzengine::kStoredOrderedSide;
using tzengine::kStoredOrderedThresholds;

// For a side of 128 this is 16384 cells, which is 64 for each of 256 levels; the level counts and
// the spectrum's normalisation below both rest on it.
constexpr int kCells = kStochasticSide * kStochasticSide;

TEST(StochasticArray, HoldsEveryLevelSixtyFourTimesWith255StoredAs254) {
    std::array<int, 256> count{};
    for (uint8_t value : kStochasticThresholds) {
        ++count[value];
    }
    for (int value = 0; value < 254; ++value) {
        EXPECT_EQ(count[value], 64) << "value " << value;
    }
    // The 64 cells that would hold 255 are merged into 254: 254 x 64 + 128 = 16384, so no cell is
    // unaccounted for. Under the rule that cells below the level print, level 255 then prints the
    // whole array.
    EXPECT_EQ(count[254], 128);
    EXPECT_EQ(count[255], 0);
}

TEST(StochasticArray, BeginsWithTheQuotedLines) {
    constexpr uint8_t kLine0[] = {38,  194, 48,  93,  61,  208, 58, 240, 94, 158, 88,
                                  172, 56,  82,  211, 178, 251, 37, 162, 69, 194, 38,
                                  22,  6,   108, 134, 31,  245, 47, 117, 22, 227};
    constexpr uint8_t kLine1[] = {107, 168, 80,  0,   237, 149, 104, 154,
                                  27,  220, 203, 140, 234, 66,  28,  76};
    for (size_t column = 0; column < std::size(kLine0); ++column) {
        EXPECT_EQ(kStochasticThresholds[column], kLine0[column]) << "line 0 column " << column;
    }
    for (size_t column = 0; column < std::size(kLine1); ++column) {
        EXPECT_EQ(kStochasticThresholds[kStochasticSide + column], kLine1[column])
            << "line 1 column " << column;
    }
}

// Power spectrum of the dot pattern printed at one threshold level (cells below it print),
// in units of what white noise of the same density gives on average at every frequency.
class Spectrum {
public:
    // The level must leave some cells printed and some blank, here 1 to 254; otherwise the density
    // is 0 or 1 and the division by white is a division by zero. Level 64 prints 4096 cells,
    // density 0.25, so white is 16384 x 0.25 x 0.75 = 3072.
    explicit Spectrum(int level) {
        std::vector<std::complex<double>> cells(kCells);
        int printed = 0;
        for (int i = 0; i < kCells; ++i) {
            const bool dot = kStochasticThresholds[i] < level;
            printed += dot;
            cells[i] = dot ? 1.0 : 0.0;
        }
        const double density = static_cast<double>(printed) / kCells;
        // The two-dimensional DFT is separable: transforming the rows in place and then the
        // columns of that result gives the full spectrum. The mean is not subtracted, so entry 0
        // holds the large constant term, which both readers below leave out.
        Transform(cells, 1);
        Transform(cells, kStochasticSide);
        const double white = kCells * density * (1 - density);
        for (int i = 0; i < kCells; ++i) {
            power_[i] = std::norm(cells[i]) / white;
        }
    }

    // Mean relative power over the frequencies 0 < |f| <= limit (in cycles per array side).
    double LowBand(double limit) const {
        double sum = 0;
        int count = 0;
        for (int v = 0; v < kStochasticSide; ++v) {
            for (int u = 0; u < kStochasticSide; ++u) {
                const double radius = std::hypot(Signed(u), Signed(v));
                // Radius 0 is the constant term, which reflects density and not texture. The
                // smallest other radius is 1, so a limit under 1 would leave count at 0 and the
                // mean undefined.
                if (radius > 0 && radius <= limit) {
                    sum += power_[v * kStochasticSide + u];
                    ++count;
                }
            }
        }
        return sum / count;
    }

    double Peak() const {
        double peak = 0;
        for (int i = 1; i < kCells; ++i) {
            peak = std::max(peak, power_[i]);
        }
        return peak;
    }

private:
    // The upper half of the DFT indices stands for negative frequencies: 64 stays 64, 65 becomes
    // -63 and 127 becomes -1. Without this, slow waves would be taken for fast ones.
    static int Signed(int k) { return k <= kStochasticSide / 2 ? k : k - kStochasticSide; }

    // One-dimensional DFTs along rows (stride 1) or columns (stride = side).
    static void Transform(std::vector<std::complex<double>>& cells, int stride) {
        // One period of factors is enough because they repeat every side length: k = 100, n = 3
        // gives 300, which wraps to entry 44.
        std::vector<std::complex<double>> twiddle(kStochasticSide);
        for (int k = 0; k < kStochasticSide; ++k) {
            twiddle[k] = std::polar(1.0, -2 * std::numbers::pi * k / kStochasticSide);
        }
        const int step = stride == 1 ? kStochasticSide : 1;
        // Each output needs the whole input line, so results are gathered here and written back
        // after the last k.
        std::vector<std::complex<double>> line(kStochasticSide);
        for (int start = 0; start < kStochasticSide; ++start) {
            const int first = start * step;
            for (int k = 0; k < kStochasticSide; ++k) {
                std::complex<double> sum = 0;
                for (int n = 0; n < kStochasticSide; ++n) {
                    sum += cells[first + n * stride] * twiddle[k * n % kStochasticSide];
                }
                line[k] = sum;
            }
            for (int k = 0; k < kStochasticSide; ++k) {
                cells[first + k * stride] = line[k];
            }
        }
    }

    // The parentheses matter: a braced kCells would make a vector with one element of that value,
    // and the constructor indexes all cells.
    std::vector<double> power_ = std::vector<double>(kCells);
};

// Dispersed dots leave the low frequencies (up to 16 cycles per side, an eighth of the
// band) nearly empty at every level; white noise fills them evenly, clustered patterns
// overfill them, ordered patterns concentrate their power in a few peaks.
TEST(StochasticArray, IsBlueNoiseAtEveryLevel) {
    constexpr int kLevels[] = {8, 32, 64, 128, 192, 224, 248};
    for (int level : kLevels) {
        SCOPED_TRACE(testing::Message() << "level " << level);
        const Spectrum spectrum(level);
        // White noise would score about 1 here.
        EXPECT_LT(spectrum.LowBand(16), 0.25);
        // An ordered pattern with one dot in each 2 x 2 block would reach 4096 x 4096 / 3072,
        // about 5461, at its peaks.
        EXPECT_LT(spectrum.Peak(), 40.0);
    }
}

// The four 8 x 8 quadrants share one pattern of multiples of 4 and add 0, 3 (right), 2 (below) and
// 1 (diagonal). The top right corner would be 252 + 3 = 255 but is held as 254, so 254 occurs
// twice.
TEST(OrderedMatrix, IsTheRecursiveSixteenBySixteenTable) {
    constexpr uint8_t kTable[kStoredOrderedSide][kStoredOrderedSide] = {
        {0, 192, 48, 240, 12, 204, 60, 252, 3, 195, 51, 243, 15, 207, 63, 254},
        {128, 64, 176, 112, 140, 76, 188, 124, 131, 67, 179, 115, 143, 79, 191, 127},
        {32, 224, 16, 208, 44, 236, 28, 220, 35, 227, 19, 211, 47, 239, 31, 223},
        {160, 96, 144, 80, 172, 108, 156, 92, 163, 99, 147, 83, 175, 111, 159, 95},
        {8, 200, 56, 248, 4, 196, 52, 244, 11, 203, 59, 251, 7, 199, 55, 247},
        {136, 72, 184, 120, 132, 68, 180, 116, 139, 75, 187, 123, 135, 71, 183, 119},
        {40, 232, 24, 216, 36, 228, 20, 212, 43, 235, 27, 219, 39, 231, 23, 215},
        {168, 104, 152, 88, 164, 100, 148, 84, 171, 107, 155, 91, 167, 103, 151, 87},
        {2, 194, 50, 242, 14, 206, 62, 254, 1, 193, 49, 241, 13, 205, 61, 253},
        {130, 66, 178, 114, 142, 78, 190, 126, 129, 65, 177, 113, 141, 77, 189, 125},
        {34, 226, 18, 210, 46, 238, 30, 222, 33, 225, 17, 209, 45, 237, 29, 221},
        {162, 98, 146, 82, 174, 110, 158, 94, 161, 97, 145, 81, 173, 109, 157, 93},
        {10, 202, 58, 250, 6, 198, 54, 246, 9, 201, 57, 249, 5, 197, 53, 245},
        {138, 74, 186, 122, 134, 70, 182, 118, 137, 73, 185, 121, 133, 69, 181, 117},
        {42, 234, 26, 218, 38, 230, 22, 214, 41, 233, 25, 217, 37, 229, 21, 213},
        {170, 106, 154, 90, 166, 102, 150, 86, 169, 105, 153, 89, 165, 101, 149, 85},
    };
    for (int i = 0; i < kStoredOrderedSide; ++i) {
        for (int j = 0; j < kStoredOrderedSide; ++j) {
            EXPECT_EQ(kStoredOrderedThresholds[i * kStoredOrderedSide + j], kTable[i][j])
                << "line " << i << " position " << j;
        }
    }
}

} // namespace
