/*
 * Builds each channel's byte-to-density table by working in lightness and inverting at the end. A
 * common table takes gamma, contrast and brightness in that order, then each channel gets a copy
 * with its own balance before the inversion. The steps keep entries within 0..m, because Contrast
 * and Balance use them as indexes into curves of 1021 entries; m must therefore not exceed 1020.
 */
#include "render/engine/inputtables.h"

#include "render/engine/curve5.h"

#include <algorithm>
#include <iterator>
#include <cmath>

namespace tzengine {
namespace {

constexpr int kNoGamma = 100;
constexpr int kMaxPercent = 1000;
constexpr int kFineScale = 1020;
constexpr int kByteScale = 255;
constexpr int kBlackLevels = 1; // ink-curve set whose input is a black level
constexpr int kContrastLimit = 100;
// Gamma exponent in percent by balance level (index 128 is balance 0).
constexpr int32_t kBalanceCurve[5] = {50, 70, 100, 140, 200};

// Rejecting 0 also protects the division by the gamma in StartTable; 100 is refused because it
// would change nothing.
bool PercentInForce(int percent) {
    return percent != kNoGamma && percent >= 1 && percent <= kMaxPercent;
}

uint16_t Power(int m, double x, double exponent) {
    const double value = std::floor(m * std::pow(x, exponent) + 0.5);
    return static_cast<uint16_t>(std::clamp(value, 0.0, static_cast<double>(m)));
}

void StartTable(const InputAdjustments& a, int m, uint16_t* t) {
    for (int i = 0; i < kChannelValues; ++i) {
        // Black levels are flipped here so that the later steps see lightness for either kind of
        // input.
        const int x = a.inkCurveSet == kBlackLevels ? 255 - i : i;
        t[i] = PercentInForce(a.gammaPercent) ? Power(m, x / 255.0, 100.0 / a.gammaPercent)
                                              : static_cast<uint16_t>((m * x + 127) / 255);
    }
}

// An S-curve through the middle of the density range, kept on its own side of the middle.
void Contrast(int level, int m, uint16_t* t) {
    const int c = std::clamp(level, -kContrastLimit, kContrastLimit) * 64 / 100;
    // Level 50 gives c 32 and the points 0, 32, 128, 224, 255. At level 100 the fourth point would
    // be 256, so 191 + c is taken to end at 255.
    const int32_t points[5] = {0, 64 - c, 128, 191 + c >= 255 ? 191 + c : 192 + c, 255};
    uint16_t curve[kFineScale + 1];
    ExpandCurve5(points, m, m, curve);
    const int half = m / 2;
    for (int j = 0; j <= m; ++j) {
        curve[j] =
            j <= half ? std::min<uint16_t>(curve[j], half) : std::max<uint16_t>(curve[j], half + 1);
    }
    for (int i = 0; i < kChannelValues; ++i) {
        t[i] = curve[t[i]];
    }
}

void Brightness(int level, int m, uint16_t* t) {
    for (int i = 0; i < kChannelValues; ++i) {
        t[i] = static_cast<uint16_t>(std::clamp(t[i] + level * m / 255, 0, m));
    }
}

// Balance +50 lightens the channel with the exponent 0.70, -50 darkens it with 1.41.
void Balance(int level, int m, uint16_t* t) {
    uint16_t percents[kChannelValues];
    ExpandCurve5(kBalanceCurve, kByteScale, kByteScale, percents);
    // Level 100 reaches index 0, but -100 gives 256 and needs the clamp to stay inside the table.
    const int k = std::clamp(128 - level * 128 / 100, 0, 255);
    const int d = percents[k];
    if (!PercentInForce(d)) {
        return;
    }
    uint16_t power[kFineScale + 1];
    for (int x = 0; x <= m; ++x) {
        power[x] = Power(m, static_cast<double>(x) / m, d / 100.0);
    }
    for (int i = 0; i < kChannelValues; ++i) {
        t[i] = power[t[i]];
    }
}

} // namespace

int DensityMax(int gammaPercent) {
    return PercentInForce(gammaPercent) ? kFineScale : kByteScale;
}

void BuildInputTables(const InputAdjustments& a, int m, uint16_t* const channels[3]) {
    uint16_t common[kChannelValues];
    StartTable(a, m, common);
    if (a.contrast != 0) {
        Contrast(a.contrast, m, common);
    }
    if (a.brightness != 0) {
        Brightness(a.brightness, m, common);
    }
    const bool blackLevels = a.inkCurveSet == kBlackLevels;
    for (int ch = 0; ch < 3; ++ch) {
        uint16_t* t = channels[ch];
        std::copy(std::begin(common), std::end(common), t);
        if (a.balance[ch] != 0) {
            Balance(a.balance[ch], m, t);
        }
        for (int i = 0; i < kChannelValues; ++i) {
            t[i] = static_cast<uint16_t>(m - t[i]);
        }
        // Black input is full density.
        t[0] = static_cast<uint16_t>(blackLevels ? 0 : m);
        // The ends are pinned after the adjustments: brightness -50 with m 255 leaves density 50
        // at white, which has to return to 0.
        t[kChannelValues - 1] = static_cast<uint16_t>(blackLevels ? m : 0);
    }
}

} // namespace tzengine
