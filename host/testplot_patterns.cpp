// The test plot's panel of brushes: the six hatches, then pattern bitmaps of one, four and
// eight bits.
#include "testplot_plot.h"

namespace tzhost {
namespace {

constexpr double kLeft = 234;
constexpr double kTop = 126;
constexpr double kSide = 12;
constexpr double kStep = 13;

// A bitmap of side x side pixels whose index at (x, y) is `index(x, y)`.
template <typename Index>
PatternBitmap Bitmap(int bits, LONG side, std::vector<Rgb> palette, Index index) {
    PatternBitmap b{bits, side, side, {}, std::move(palette)};
    for (LONG y = 0; y < side; ++y) {
        for (LONG x = 0; x < side; ++x) {
            b.indices.push_back(static_cast<BYTE>(index(x, y)));
        }
    }
    return b;
}

void Square(const Plot& p, Scene* scene, int column, int row, const Brush& brush) {
    const double left = kLeft + column * kStep;
    const double top = kTop + row * kStep;
    Shape square;
    p.Box(&square, left, top, left + kSide, top + kSide);
    scene->Fill(square, brush);
}

} // namespace

void HatchesAndPatterns(const Plot& p, Scene* scene) {
    const Rgb kLines[] = {kBlack, kBlue, kRed, kBlack, kMagenta, kBlue};
    for (ULONG style = HS_HORIZONTAL; style <= HS_DIAGCROSS; ++style) {
        Square(p, scene, static_cast<int>(style % 3), static_cast<int>(style / 3),
               Brush::Hatch(style, kLines[style], kWhite));
    }
    Square(p, scene, 0, 2, Brush::Pattern(Bitmap(1, 8, {kBlack, kYellow}, [](LONG x, LONG y) {
               return (x / 2 + y / 2) % 2;
           })));
    Square(p, scene, 1, 2,
           Brush::Pattern(Bitmap(4, 8, {kWhite, kCyan, kMagenta, kBlue},
                                 [](LONG x, LONG y) { return (x + y) / 2 % 4; })));
    Square(p, scene, 2, 2,
           Brush::Pattern(Bitmap(8, 16, {kWhite, kRed, kYellow}, [](LONG x, LONG y) {
               const LONG ring = std::max(std::abs(2 * x - 15), std::abs(2 * y - 15)) / 6;
               return ring % 3;
           })));
}

} // namespace tzhost
