// The test plot, panel by panel, in drawing units mapped onto the page by one scale and
// offset; geometric pens carry the same scale as their world transform.
#include "tzhost/testplot.h"

#include "testplot_plot.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace tzhost {
namespace {

// Cosmetic styles in style units: dash, dot, dash dot, dash dot dot.
const std::vector<float> kCosmeticStyles[] = {{6, 2}, {1, 1}, {6, 2, 1, 2}, {6, 2, 1, 2, 1, 2}};

void FrameAndTitleBlock(const Plot& p, Scene* scene) {
    Shape frame;
    p.Box(&frame, 5, 5, 275, 195);
    scene->Stroke(frame, p.Geometric(0.7, ENDCAP_BUTT, JOIN_MITER));
    Shape block;
    p.Box(&block, 185, 170, 275, 195);
    scene->Stroke(block, p.Geometric(0.5, ENDCAP_BUTT, JOIN_MITER));
    scene->Stroke(p.Line(185, 180, 275, 180), p.Geometric(0.25));
    scene->Stroke(p.Line(215, 180, 215, 195), p.Geometric(0.25));
    scene->Stroke(p.Line(245, 180, 245, 195), p.Geometric(0.25));
}

// Pens of the usual technical widths, a cosmetic line, and an S of two Bezier curves.
void Widths(const Plot& p, Scene* scene) {
    const double kWidths[] = {0.13, 0.25, 0.35, 0.5, 0.7, 1.0, 2.0};
    double y = 15;
    for (double w : kWidths) {
        scene->Stroke(p.Line(15, y, 85, y), p.Geometric(w));
        y += 5;
    }
    scene->Stroke(p.Line(15, y, 85, y), Pen{});
    Shape curve;
    curve.MoveTo(p.At(15, 64));
    curve.BezierTo(p.At(30, 54), p.At(40, 74), p.At(50, 64));
    curve.BezierTo(p.At(60, 54), p.At(70, 74), p.At(85, 64));
    Pen blue = p.Geometric(0.5);
    blue.colour = kBlue;
    scene->Stroke(curve, blue);
}

// Every cosmetic dash style, the alternate line, a style that starts with its gap, and styled
// geometric lines with butt ends.
void Styles(const Plot& p, Scene* scene) {
    double y = 15;
    for (const std::vector<float>& style : kCosmeticStyles) {
        Pen pen;
        pen.style = style;
        scene->Stroke(p.Line(95, y, 175, y), pen);
        y += 5;
    }
    Pen alternate;
    alternate.alternate = true;
    scene->Stroke(p.Line(95, y, 175, y), alternate);
    y += 5;
    Pen gapFirst;
    gapFirst.style = kCosmeticStyles[0];
    gapFirst.startGap = true;
    scene->Stroke(p.Line(95, y, 175, y), gapFirst);
    y += 5;
    const std::vector<float> kGeometricStyles[] = {{4, 1.5f}, {8, 2, 1, 2}};
    for (const std::vector<float>& style : kGeometricStyles) {
        Pen pen = p.Geometric(0.7, ENDCAP_BUTT);
        pen.style = style;
        scene->Stroke(p.Line(95, y, 175, y), pen);
        y += 5;
    }
}

// Wide zigzags with acute turns in each join, and wide strokes in each end cap over a thin
// line that marks where they end.
void CapsAndJoins(const Plot& p, Scene* scene) {
    struct JoinCase {
        ULONG join;
        float miterLimit;
    };
    const JoinCase kJoins[] = {
        {JOIN_ROUND, 10}, {JOIN_BEVEL, 10}, {JOIN_MITER, 10}, {JOIN_MITER, 2}};
    double x = 188;
    for (const JoinCase& j : kJoins) {
        Pen pen = p.Geometric(2.5, ENDCAP_BUTT, j.join);
        pen.miterLimit = j.miterLimit;
        scene->Stroke(p.Polyline({{x, 40}, {x + 5, 18}, {x + 10, 40}, {x + 15, 18}}, false), pen);
        x += 22;
    }
    const ULONG kCaps[] = {ENDCAP_ROUND, ENDCAP_SQUARE, ENDCAP_BUTT};
    double y = 48;
    for (ULONG cap : kCaps) {
        scene->Stroke(p.Line(195, y, 255, y), p.Geometric(3, cap));
        Pen thin;
        thin.colour = kRed;
        scene->Stroke(p.Line(190, y, 260, y), thin);
        y += 6;
    }
    scene->Stroke(p.Line(195, 44, 195, 64), Pen{});
    scene->Stroke(p.Line(255, 44, 255, 64), Pen{});
}

// A star and a square with a hole, each in both fill modes, and a filled and edged drop of
// Bezier curves.
void Fills(const Plot& p, Scene* scene) {
    for (int i = 0; i < 2; ++i) {
        const double cx = 35 + i * 50;
        std::vector<std::pair<double, double>> star;
        for (int k = 0; k < 5; ++k) {
            const double a = -std::numbers::pi / 2 + k * 4 * std::numbers::pi / 5;
            star.emplace_back(cx + 20 * std::cos(a), 100 + 20 * std::sin(a));
        }
        scene->Fill(p.Polyline(star, true), Brush{kCyan},
                    i == 0 ? FP_ALTERNATEMODE : FP_WINDINGMODE);
    }
    // Both figures run the same way round: the winding rule fills the hole.
    for (int i = 0; i < 2; ++i) {
        const double left = 130 + i * 45;
        Shape holed;
        p.Box(&holed, left, 80, left + 40, 120);
        p.Box(&holed, left + 10, 90, left + 30, 110);
        scene->Fill(holed, Brush{kMagenta}, i == 0 ? FP_ALTERNATEMODE : FP_WINDINGMODE);
    }
    Shape drop;
    drop.MoveTo(p.At(245, 78));
    drop.BezierTo(p.At(262, 95), p.At(265, 120), p.At(245, 120));
    drop.BezierTo(p.At(225, 120), p.At(228, 95), p.At(245, 78));
    drop.Close();
    scene->StrokeAndFill(drop, p.Geometric(0.5), Brush{kYellow}, FP_WINDINGMODE);
}

// A fan of lines clipped to a rectangle, and a disc clipped to a checkerboard region of many
// rectangles (a complex clip).
void Clipping(const Plot& p, Scene* scene) {
    const RECTL window = p.Rect(20, 135, 80, 185);
    Shape outline;
    p.Box(&outline, 20, 135, 80, 185);
    scene->Stroke(outline, Pen{});
    scene->ClipTo(window);
    for (int k = 0; k <= 12; ++k) {
        const double a = k * std::numbers::pi / 12;
        scene->Stroke(p.Line(50, 185, 50 + 60 * std::cos(a), 185 - 60 * std::sin(a)),
                      p.Geometric(0.35));
    }
    std::vector<RECTL> checks;
    for (int row = 0; row < 5; ++row) {
        for (int column = row % 2; column < 6; column += 2) {
            const double left = 95 + column * 10;
            const double top = 135 + row * 10;
            checks.push_back(p.Rect(left, top, left + 10, top + 10));
        }
    }
    scene->ClipTo(Region::Of(checks));
    Shape disc;
    p.Circle(&disc, 125, 160, 24);
    scene->Fill(disc, Brush{kGrey}, FP_ALTERNATEMODE);
    scene->NoClip();
}

// Overlapping squares under the masking and exclusive-or mixes, and a fill that does nothing.
void Mixes(const Plot& p, Scene* scene) {
    Shape under;
    p.Box(&under, 180, 128, 220, 160);
    scene->Fill(under, Brush{kYellow});
    struct MixCase {
        MIX mix;
        Rgb colour;
        double left, top;
    };
    const MixCase kMixes[] = {
        {R2_MASKPEN, kCyan, 205, 140}, {R2_XORPEN, kBlue, 165, 140}, {R2_NOP, kBlack, 190, 133}};
    for (const MixCase& m : kMixes) {
        scene->SetRop(0xF0, m.mix | m.mix << 8);
        Shape over;
        p.Box(&over, m.left, m.top, m.left + 25, m.top + 25);
        scene->Fill(over, Brush{m.colour});
    }
    scene->SetRop(0xF0, R2_COPYPEN | R2_COPYPEN << 8);
}

} // namespace

Scene TestPlot(SIZEL page) {
    const Plot plot(page);
    Scene scene;
    FrameAndTitleBlock(plot, &scene);
    Widths(plot, &scene);
    Styles(plot, &scene);
    CapsAndJoins(plot, &scene);
    Fills(plot, &scene);
    Clipping(plot, &scene);
    Mixes(plot, &scene);
    HatchesAndPatterns(plot, &scene);
    RopTransfers(plot, &scene);
    StretchedBitmaps(plot, &scene);
    Pictures(plot, &scene);
    Lettering(plot, &scene);
    return scene;
}

} // namespace tzhost
