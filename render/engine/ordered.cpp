// Pattern Dither: the generated 64 x 64 recursive matrix.

#include "render/engine/kernel.h"
#include "render/engine/orderedrank.h"
#include "render/engine/threshold.h"

#include <array>
#include <cstring>

namespace tzengine {
namespace {

constexpr int kSide = kOrderedMatrixSide;
constexpr int kCells = kSide * kSide;
constexpr int kLevels = kCells - 1; // 4095
constexpr int kTop = kInkFull - 1;  // 4079

constexpr std::array<uint16_t, kCells> kThresholds = [] {
    std::array<uint16_t, kCells> t{};
    for (int i = 0; i < kSide; ++i) {
        for (int j = 0; j < kSide; ++j) {
            // Scales ranks 0..4095 to thresholds 0..4079 with rounding: rank 2048 gives 2040 and
            // rank 4095 gives 4079. The 4096 cells share 4080 values, so a few thresholds occur
            // twice.
            t[i * kSide + j] =
                static_cast<uint16_t>((OrderedRank(kSide, i, j) * kTop + kLevels / 2) / kLevels);
        }
    }
    return t;
}();

} // namespace

// The memory must hold all 4096 entries; the table itself is computed at compile time, so a band
// costs one copy.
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
