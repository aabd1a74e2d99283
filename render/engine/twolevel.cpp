// Monochrome pages under error diffusion. With a full dot value D every error a dot receives
// lies in [T - D, T) (T = (D + 1) / 2): the priming's blank amounts and the zero and full
// amounts all keep v - D below T after a dot and v at or above T - D after none. So a full
// amount always reaches T and prints, and a zero one is suppressed: the dots are those of the
// full amounts, and the errors, which no dot of such a page depends on, are not kept.
#include "render/engine/dotamounts.h"
#include "render/engine/kernel.h"

namespace tzengine {
namespace {

constexpr uint8_t kInkPixel = 255;

} // namespace

bool TakesTwoLevelDots(const HalftoneContext& c, const BandState& b) {
    return c.TwoLevelInput != 0 && c.InputFormat == kInputGray &&
           b.tables->dotLevels[0][0] == kInkFull && b.separation.black[0] == 0 &&
           b.separation.black[kInkPixel] == kInkFull;
}

void TwoLevelGray(BandState& b) {
    const int32_t white = FirstWhiteDot(b);
    const uint8_t* source = b.source[0];
    uint8_t* row = b.rows[0];
    SourceStep step = SourceStep::At(0, b.scaleX);
    for (int32_t dot = 0; dot < white; ++dot, step.Forward()) {
        if (b.separation.black[source[step.pixel]] == kInkFull) {
            const int32_t column = b.columnOffset + dot;
            row[column >> 3] |= static_cast<uint8_t>(0x80 >> (column & 7));
        }
    }
}

} // namespace tzengine
