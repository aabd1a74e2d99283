#include "emfcurves.h"

#include <algorithm>
#include <cmath>

namespace tzhost::emf {
namespace {

constexpr double kTolerance = 0.25; // page pixels between a curve and its chords
constexpr int kMaxSteps = 4096;
constexpr int kMinArcSteps = 4;

// Steps as wanted, within [least, kMaxSteps]; a curve of no finite size takes the least.
int StepsFor(double wanted, int least) {
    return std::isfinite(wanted)
               ? static_cast<int>(std::clamp(wanted, double(least), double(kMaxSteps)))
               : least;
}

} // namespace

void FlattenBezier(DPoint p0, DPoint p1, DPoint p2, DPoint p3, std::vector<DPoint>& out) {
    // The control polygon's deviation from the chord bounds the curve's: steps grow with its
    // square root.
    const double ddx = std::max(std::abs(p0.x - 2 * p1.x + p2.x), std::abs(p1.x - 2 * p2.x + p3.x));
    const double ddy = std::max(std::abs(p0.y - 2 * p1.y + p2.y), std::abs(p1.y - 2 * p2.y + p3.y));
    const double dd = std::hypot(ddx, ddy);
    const double wanted = std::ceil(std::sqrt(dd * 3 / (4 * kTolerance)));
    const int steps = StepsFor(wanted, 1);
    for (int i = 1; i <= steps; ++i) {
        const double t = double(i) / steps, u = 1 - t;
        const double a = u * u * u, b = 3 * u * u * t, c = 3 * u * t * t, d = t * t * t;
        out.push_back(
            {a * p0.x + b * p1.x + c * p2.x + d * p3.x, a * p0.y + b * p1.y + c * p2.y + d * p3.y});
    }
}

void AppendArc(DPoint centre, double rx, double ry, double from, double sweep, double pixels,
               std::vector<DPoint>& out) {
    const double r = std::max(pixels, kTolerance * 2);
    const double step = 2 * std::acos(1 - kTolerance / r);
    const double wanted = std::ceil(std::abs(sweep) / step);
    const int steps = StepsFor(wanted, kMinArcSteps);
    for (int i = 0; i <= steps; ++i) {
        const double t = from + sweep * i / steps;
        out.push_back({centre.x + rx * std::cos(t), centre.y - ry * std::sin(t)});
    }
}

} // namespace tzhost::emf
