#include "render/engine/linearrecipe.h"

#include <algorithm>
#include <cstring>

namespace tzengine {
namespace {

constexpr int kInkCurves[] = {0, 5, 10, 15}; // K, C, M, Y
constexpr int kBlackFull = 4;
constexpr int kCyanFull = 9;
constexpr int kGeneration = 40;
constexpr int kCyanRemoval = 45;
constexpr int kCyanRemovalFull = 49;
constexpr uint8_t kStart = 128;
constexpr int kRemovalBelowBlack = 20; // removal ends this far below the black full scale

struct Range {
    int first;
    int end;
};
// Light inks, magenta and yellow removal, mixtures, neutrals.
constexpr Range kCleared[] = {{20, 30}, {50, 60}, {80, 110}, {120, 135}};

} // namespace

void LineariseSection(uint8_t* b) {
    for (int curve : kInkCurves) {
        const int step = b[curve + 4] / 4;
        b[curve] = 1;
        for (int j = 1; j <= 4; ++j) {
            b[curve + j] = static_cast<uint8_t>(step * j);
        }
    }
    b[kGeneration] = kStart;
    std::memcpy(b + kGeneration + 1, b + 1, 4);

    b[kCyanRemoval] = kStart;
    if (b[kBlackFull] < b[kCyanFull]) {
        // Cyan removal rescaled to end below the black; a removal without full-scale point
        // has nothing to scale and stays 0.
        const int end = std::max(0, b[kGeneration + 4] - kRemovalBelowBlack);
        const int full = b[kCyanRemovalFull];
        for (int j = 1; j <= 3; ++j) {
            b[kCyanRemoval + j] =
                full == 0 ? 0
                          : static_cast<uint8_t>(std::min(255, b[kCyanRemoval + j] * end / full));
        }
        b[kCyanRemovalFull] = static_cast<uint8_t>(end);
    } else {
        std::memcpy(b + kCyanRemoval + 1, b + kInkCurves[1] + 1, 4);
    }

    for (const Range& range : kCleared) {
        std::memset(b + range.first, 0, range.end - range.first);
    }
}

} // namespace tzengine
