// Pattern Dither: the generated 64 x 64 recursive matrix.

#include "render/engine/kernel.h"
#include "render/engine/threshold.h"

#include <array>
#include <cstring>

namespace tzengine {
namespace {

constexpr int kSide = 64;
constexpr int kBase[2][2] = {{0, 3}, {2, 1}};
constexpr int kCells = kSide * kSide;
constexpr int kLevels = kCells - 1; // 4095
constexpr int kTop = kInkFull - 1;  // 4079

// B_n[i][j] = 4 B_(n/2)[i mod n/2][j mod n/2] + P2[i / (n/2)][j / (n/2)], unrolled: the low
// bits of i and j give the most significant base-4 digits.
constexpr int Recursive(int i, int j) {
    int value = 0;
    for (int half = 1; half < kSide; half *= 2) {
        value = 4 * value + kBase[(i / half) & 1][(j / half) & 1];
    }
    return value;
}

constexpr std::array<uint16_t, kCells> kThresholds = [] {
    std::array<uint16_t, kCells> t{};
    for (int i = 0; i < kSide; ++i) {
        for (int j = 0; j < kSide; ++j) {
            t[i * kSide + j] =
                static_cast<uint16_t>((Recursive(i, j) * kTop + kLevels / 2) / kLevels);
        }
    }
    return t;
}();

} // namespace

void BuildOrderedThresholds(uint16_t* memory) {
    std::memcpy(memory, kThresholds.data(), sizeof kThresholds);
}

void OrderedColour(BandState& band) {
    ThresholdRow<4>(band);
}
void OrderedGray(BandState& band) {
    ThresholdRow<1>(band);
}

} // namespace tzengine
