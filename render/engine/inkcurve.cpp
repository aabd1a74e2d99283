/*
 * Turns five-point byte curves into ink tables by density; StretchAboveStart resamples in place
 * what BuildInkTable filled, from a start on the density scale that GenerationStart returns.
 */
#include "render/engine/inkcurve.h"

#include "render/engine/curve5.h"

#include <algorithm>

namespace tzengine {

void BuildInkTable(const uint8_t curve[5], int32_t densityMax, uint16_t* table) {
    const int32_t points[5] = {0, curve[1], curve[2], curve[3], curve[4]};
    ExpandCurve5(points, densityMax, kInkFullScale, table);
    for (int32_t s = densityMax - 1; s >= 0; --s) {
        table[s] = std::min(table[s], table[s + 1]);
    }
}

int32_t GenerationStart(uint8_t startByte, int32_t densityMax) {
    return (startByte * densityMax + 127) / 255;
}

void StretchAboveStart(uint16_t* table, int32_t densityMax, int32_t start) {
    const int32_t m = densityMax;
    if (start <= 0 || start > m) {
        return;
    }
    const int32_t span = m - start;
    // Runs from the top down because each source lies at or below j and must still be unstretched.
    // With m 255 and start 51, j 153 gives q 1275, the mean of entries 127 and 128.
    for (int32_t j = m - 1; j > start; --j) {
        const int32_t q = ((j - start) * m * 10 + span / 2) / span;
        const int32_t tenth = q % 10;
        table[j] = static_cast<uint16_t>(
            (tenth * table[q / 10 + 1] + (10 - tenth) * table[q / 10] + 5) / 10);
    }
    std::fill(table, table + std::min(start, m - 1) + 1, uint16_t{0});
}

} // namespace tzengine
