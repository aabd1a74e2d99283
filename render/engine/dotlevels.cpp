#include "render/engine/dotlevels.h"

namespace tzengine {
namespace {

constexpr int kBaseTop = kInkFull - 1; // 4079
constexpr int kRounding = kBaseTop / 2;

} // namespace

PlaneIntervals IntervalsOf(const uint16_t (&levels)[3]) {
    // Levels from the smallest dot up, each with its code; 0 starts as "no dot".
    const uint16_t sizes[] = {levels[2], levels[1], levels[0]};
    const uint8_t codes[] = {kDotCodeSmall, kDotCodeMedium, kDotCodeLarge};
    PlaneIntervals p{};
    uint16_t present[kLevelIntervals + 1] = {0};
    uint8_t presentCodes[kLevelIntervals + 1] = {0};
    int count = 1;
    for (int i = 0; i < kLevelIntervals; ++i) {
        if (sizes[i] != 0) {
            present[count] = sizes[i];
            presentCodes[count] = codes[i];
            ++count;
        }
    }
    // The intervals the plane has take the top slots; the empty ones below stay (0, 0] of "no
    // dot".
    const int missing = kLevelIntervals + 1 - count;
    for (int i = missing; i < kLevelIntervals; ++i) {
        const int k = i - missing;
        p.from[i] = present[k];
        p.to[i] = present[k + 1];
        p.below[i] = presentCodes[k];
        p.above[i] = presentCodes[k + 1];
    }
    return p;
}

uint16_t IntervalThreshold(const PlaneIntervals& p, int i, int t) {
    if (p.to[i] == 0) {
        return 0;
    }
    const int from = p.from[i];
    const int span = p.to[i] > from ? p.to[i] - from - 1 : 0;
    return static_cast<uint16_t>(from + (span * t + kRounding) / kBaseTop);
}

} // namespace tzengine
