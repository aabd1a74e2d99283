// The test plot's drawing units mapped onto the page, shared by its panels.
#pragma once

#include "tzhost/testplot.h"

#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

namespace tzhost {

// The test plot's inks.
constexpr Rgb kBlack = {0, 0, 0};
constexpr Rgb kWhite = {255, 255, 255};
constexpr Rgb kCyan = {0, 255, 255};
constexpr Rgb kMagenta = {255, 0, 255};
constexpr Rgb kYellow = {255, 255, 0};
constexpr Rgb kGrey = {128, 128, 128};
constexpr Rgb kBlue = {0, 0, 255};
constexpr Rgb kRed = {255, 0, 0};

// A Bezier quarter circle's control points lie this far along the tangents, in radii.
constexpr double kArcHandle = 0.5523;

// Drawing units to page pixels.
class Plot {
public:
    // The smaller of the two ratios fits the whole drawing on the page, and the spare room on the
    // other axis is halved into margins. A page of 2800 x 2400 gives ratios 10 and 12, so scale_
    // is 10, left_ 0 and top_ 200, and the point (5, 5) lands on pixel (50, 250).
    explicit Plot(SIZEL page) {
        scale_ = std::min(static_cast<double>(page.cx) / kTestPlotWidth,
                          static_cast<double>(page.cy) / kTestPlotHeight);
        left_ = (page.cx - scale_ * kTestPlotWidth) / 2;
        top_ = (page.cy - scale_ * kTestPlotHeight) / 2;
    }

    // Multiplies by Shape::kOne before rounding, so path points keep fractions of a pixel that X
    // and Y round away.
    POINTFIX At(double x, double y) const {
        return {static_cast<FIX>(std::lround((left_ + x * scale_) * Shape::kOne)),
                static_cast<FIX>(std::lround((top_ + y * scale_) * Shape::kOne))};
    }
    LONG X(double x) const { return static_cast<LONG>(std::lround(left_ + x * scale_)); }
    LONG Y(double y) const { return static_cast<LONG>(std::lround(top_ + y * scale_)); }
    // Each edge is rounded by itself, not the width, so rectangles sharing an edge meet without
    // gap or overlap, though their widths may differ by a pixel: at scale 1.5 with no margin, 0 to
    // 1 and 1 to 2 become 0 to 2 and 2 to 3.
    RECTL Rect(double left, double top, double right, double bottom) const {
        return {X(left), Y(top), X(right), Y(bottom)};
    }

    // A geometric pen `width` drawing units wide.
    Pen Geometric(double width, ULONG cap = ENDCAP_ROUND, ULONG join = JOIN_ROUND) const {
        Pen pen;
        pen.colour = kBlack;
        pen.geometric = true;
        // The width stays in drawing units because the world transform below scales it;
        // multiplying it here as well would scale it twice.
        pen.width = static_cast<float>(width);
        pen.endCap = cap;
        pen.join = join;
        const auto s = static_cast<float>(scale_);
        // No offset is needed, since At has already placed the points.
        pen.world = {s, 0, 0, s, 0, 0};
        return pen;
    }

    Shape Line(double x1, double y1, double x2, double y2) const {
        Shape s;
        s.MoveTo(At(x1, y1));
        s.LineTo(At(x2, y2));
        return s;
    }
    // Needs at least one point, as the first is read unchecked.
    Shape Polyline(const std::vector<std::pair<double, double>>& points, bool closed) const {
        Shape s;
        s.MoveTo(At(points[0].first, points[0].second));
        for (size_t i = 1; i < points.size(); ++i) {
            s.LineTo(At(points[i].first, points[i].second));
        }
        if (closed) {
            s.Close();
        }
        return s;
    }
    // Adds a closed figure to whatever the shape already holds, so a second box inside the first
    // can make a hole.
    void Box(Shape* s, double left, double top, double right, double bottom) const {
        s->MoveTo(At(left, top));
        s->LineTo(At(right, top));
        s->LineTo(At(right, bottom));
        s->LineTo(At(left, bottom));
        s->Close();
    }
    // A closed circle of four Bezier quarters.
    void Circle(Shape* s, double cx, double cy, double r) const {
        // For radius 24 the handles are about 13.26 long. The quarters run right, bottom, left,
        // top, the same way round as Box.
        const double k = r * kArcHandle;
        s->MoveTo(At(cx + r, cy));
        s->BezierTo(At(cx + r, cy + k), At(cx + k, cy + r), At(cx, cy + r));
        s->BezierTo(At(cx - k, cy + r), At(cx - r, cy + k), At(cx - r, cy));
        s->BezierTo(At(cx - r, cy - k), At(cx - k, cy - r), At(cx, cy - r));
        s->BezierTo(At(cx + k, cy - r), At(cx + r, cy - k), At(cx + r, cy));
        s->Close();
    }

private:
    // Pixels per drawing unit, then the margins in pixels, which may be fractional.
    double scale_ = 1;
    double left_ = 0;
    double top_ = 0;
};

// The panels drawn in files of their own.
void HatchesAndPatterns(const Plot& p, Scene* scene);
void RopTransfers(const Plot& p, Scene* scene);
void StretchedBitmaps(const Plot& p, Scene* scene);
void Pictures(const Plot& p, Scene* scene);
void Lettering(const Plot& p, Scene* scene);

} // namespace tzhost
