// Random Dither: the stored 128 x 128 stochastic array.

#include "render/engine/kernel.h"
#include "render/engine/threshold.h"

#include <algorithm>

namespace tzengine {
namespace {

constexpr int kSide = kMatrixMethodSide;
constexpr int kTopStored = 254;
constexpr int kStep = 16;

} // namespace

bool CopyMatrixThresholds(const HalftoneContext& context, uint16_t* memory) {
    // The loop reads kSide * kSide entries, so an array of another size is refused before anything
    // is written.
    if (context.Matrix == nullptr || context.MatrixSize != kSide) {
        return false;
    }
    for (int i = 0; i < kSide * kSide; ++i) {
        // A stored 255 counts as 254, which makes the highest threshold 254 * 16 = 4064, still
        // below the full ink amount of 4080.
        memory[i] = static_cast<uint16_t>(std::min<int>(context.Matrix[i], kTopStored) * kStep);
    }
    return true;
}

void MatrixColour(BandState& band) {
    ThresholdRow<4>(band);
}
void MatrixGray(BandState& band) {
    ThresholdRow<1>(band);
}

} // namespace tzengine
