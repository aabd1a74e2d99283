// Shapes of the plotter: rectangles, circles, wedges, arcs and Bezier curves, as chords and
// straight pieces the vector side draws.
#include <algorithm>
#include <cmath>
#include <string>

#include "format.h"
#include "plotter.h"

namespace tzjobview {
namespace {

// Turns rectangles, circles, wedges, arcs and Bezier curves into straight pieces in plotter units.
// Closed shapes are built as Subpaths for FillArea or EdgeArea and leave the pen where it was; in
// polygon mode a circle is stored in the polygon instead. Arcs and curves are passed point by
// point to MoveTo, so they join the pending line or polygon and carry the pen to their end.
// ArcPoints works in angles of the page, so Handedness and AtAngle account for axes that scaling
// has flipped.
constexpr double kPi = 3.14159265358979323846;
constexpr double kDefaultChord = 5; // degrees
constexpr double kMinChord = 0.5;
constexpr double kMaxChord = 180;
constexpr double kFullTurn = 360;
constexpr int kMaxBezierPieces = 1024;
constexpr double kCollinear = 1e-9;

double Radians(double degrees) {
    return degrees * kPi / 180;
}

// The lower limit keeps ArcPoints from dividing by 0 and holds a full turn to 360 / 0.5 = 720
// chords. The sign of the parameter is dropped, since the sweep alone sets the sense of turning.
double ChordOf(const Command& command, std::size_t index) {
    return std::clamp(std::fabs(command.Param(index, kDefaultChord)), kMinChord, kMaxChord);
}

// Points after `from` on the arc about `centre` through `sweep` degrees of the page, in
// chords of at most `chord` degrees; the last point ends the arc.
std::vector<Point> ArcPoints(const Point& centre, const Point& from, double sweep, double chord) {
    sweep = std::clamp(sweep, -kFullTurn, kFullTurn);
    // Rounding up keeps each chord within the limit: a sweep of 90 with chords of 40 gives 3
    // chords of 30. A sweep of 0 still yields one point, so callers can rely on a last one.
    const int chords = std::max(1, static_cast<int>(std::ceil(std::fabs(sweep) / chord)));
    const double rx = from.x - centre.x, ry = from.y - centre.y;
    std::vector<Point> points;
    for (int i = 1; i <= chords; ++i) {
        // Each angle is worked out from the whole sweep, so rounding errors do not add up along
        // the arc.
        const double angle = Radians(sweep * i / chords);
        points.push_back({centre.x + rx * std::cos(angle) - ry * std::sin(angle),
                          centre.y + rx * std::sin(angle) + ry * std::cos(angle)});
    }
    return points;
}

} // namespace

// The sense of turning on the page of a positive angle of the user frame: scaling may flip
// an axis.
double Plotter::Handedness() const {
    // Two flipped axes amount to a half turn, which keeps the sense; only a single flip reverses
    // it.
    return (state_.scaleX < 0) != (state_.scaleY < 0) ? -1 : 1;
}

// The point at `radius` user units from `centre` in the direction `degrees` of the user frame.
Point Plotter::AtAngle(const Point& centre, double radius, double degrees) const {
    // The X scale measures the radius on both axes, so circles stay round when the scales differ;
    // the Y scale gives only its sign. With scales 2 and -4 and no rotation, radius 10 at 90
    // degrees lies 20 units down.
    const double units = radius * std::fabs(state_.scaleX);
    const Point direction = Turn({std::cos(Radians(degrees)) * std::copysign(1.0, state_.scaleX),
                                  std::sin(Radians(degrees)) * std::copysign(1.0, state_.scaleY)});
    return {centre.x + units * direction.x, centre.y + units * direction.y};
}

// The rectangle from the pen to the opposite corner `delta` away, its sides along the frame.
std::vector<Subpath> Plotter::RectangleTo(const Point& delta) const {
    const Point& p = state_.pen;
    const Point ax = Turn({1, 0}), ay = Turn({0, 1});
    // Projects the diagonal onto the turned axes. At rotation 90 a delta of (30, 40) has along 40
    // and across -30, so the corners beside the pen lie at (0, 40) and (30, 0) from it.
    const double along = delta.x * ax.x + delta.y * ax.y, across = delta.x * ay.x + delta.y * ay.y;
    const Point a = {p.x + along * ax.x, p.y + along * ax.y};
    const Point b = {p.x + delta.x, p.y + delta.y};
    const Point c = {p.x + across * ay.x, p.y + across * ay.y};
    return {{{p, a, b, c}, true}};
}

void Plotter::Rectangle(const Command& command) {
    const bool absolute = command.code == HpglCode("RA") || command.code == HpglCode("EA");
    Point delta = ToPlotterDelta(command.Param(0), command.Param(1));
    if (absolute) {
        // An absolute corner needs the offsets and page shift that ToPlotterDelta leaves out, so
        // it is converted as a point and the pen subtracted.
        const Point corner = ToPlotter(command.Param(0), command.Param(1));
        delta = {corner.x - state_.pen.x, corner.y - state_.pen.y};
    }
    const std::vector<Subpath> area = RectangleTo(delta);
    if (command.code == HpglCode("RA") || command.code == HpglCode("RR")) {
        FillArea(command, area, CAIRO_FILL_RULE_EVEN_ODD);
    } else {
        EdgeArea(area);
    }
}

void Plotter::EdgeArea(const std::vector<Subpath>& area) {
    if (!Painting()) {
        return;
    }
    canvas_.SetWindow(state_.window);
    AppendPath(area, true);
    canvas_.Stroke(PenStroke(), PenInk());
}

void Plotter::Circle(const Command& command) {
    const Point& centre = state_.pen;
    // Starts at angle 0; the arc comes back to that point. Chords of 5 degrees give 72 points
    // after the first, 73 in all.
    Subpath circle = {{AtAngle(centre, command.Param(0), 0)}, true};
    const std::vector<Point> arc =
        ArcPoints(centre, circle.points[0], kFullTurn, ChordOf(command, 1));
    circle.points.insert(circle.points.end(), arc.begin(), arc.end());
    if (state_.polygonMode) {
        // Counted before the circle is stored, so the limit is checked first. The circle is a
        // closed subpath of its own, and the next pen-down move starts another from the pen, still
        // at the centre.
        CountPolygonPoints(command, circle.points.size());
        state_.polygon.push_back(circle);
        return;
    }
    EdgeArea({circle});
}

void Plotter::Wedge(const Command& command) {
    double radius = command.Param(0), start = command.Param(1);
    if (radius < 0) {
        radius = -radius;
        // A negative radius points the other way, the same as half a turn more on the start angle.
        start += kFullTurn / 2;
    }
    const double sweep = std::clamp(command.Param(2), -kFullTurn, kFullTurn);
    const Point& centre = state_.pen;
    const Point first = AtAngle(centre, radius, start);
    Subpath wedge;
    // A full turn is a plain circle. Adding the centre would draw a spoke from it to the rim.
    if (std::fabs(sweep) < kFullTurn) {
        wedge.points.push_back(centre);
    }
    wedge.points.push_back(first);
    // AtAngle already allowed for flipped axes at the start point, but the sweep still needs its
    // sign turned.
    const std::vector<Point> arc =
        ArcPoints(centre, first, sweep * Handedness(), ChordOf(command, 3));
    wedge.points.insert(wedge.points.end(), arc.begin(), arc.end());
    wedge.closed = true;
    if (command.code == HpglCode("WG")) {
        FillArea(command, {wedge}, CAIRO_FILL_RULE_EVEN_ODD);
    } else {
        EdgeArea({wedge});
    }
}

void Plotter::Arc(const Command& command) {
    Point centre;
    if (command.code == HpglCode("AA")) {
        centre = ToPlotter(command.Param(0), command.Param(1));
    } else {
        const Point delta = ToPlotterDelta(command.Param(0), command.Param(1));
        centre = {state_.pen.x + delta.x, state_.pen.y + delta.y};
    }
    // The points are complete before the first MoveTo changes state_.pen, from which they are
    // computed.
    for (const Point& to :
         ArcPoints(centre, state_.pen, command.Param(2) * Handedness(), ChordOf(command, 3))) {
        MoveTo(command, to, state_.penDown);
    }
}

// The arc from the pen through an intermediate point to an end point; three points on a line
// make a straight line to the end.
void Plotter::ThreePointArc(const Command& command) {
    const bool absolute = command.code == HpglCode("AT");
    // A reference to the live pen, so b, c and the whole arc must be ready before the first
    // MoveTo.
    const Point& a = state_.pen;
    auto point = [&](std::size_t i) {
        if (absolute) {
            return ToPlotter(command.Param(i), command.Param(i + 1));
        }
        const Point delta = ToPlotterDelta(command.Param(i), command.Param(i + 1));
        return Point{a.x + delta.x, a.y + delta.y};
    };
    const Point b = point(0), c = point(2);
    const double d = 2 * (a.x * (b.y - c.y) + b.x * (c.y - a.y) + c.x * (a.y - b.y));
    // Twice the triangle's area against the product of two of its sides: the sine of the
    // angle at the pen, near 0 for points on a line.
    const double sides = std::hypot(b.x - a.x, b.y - a.y) * std::hypot(c.x - a.x, c.y - a.y);
    // The comparison includes equality because coinciding points make both sides 0. Such input
    // must leave here, as d divides below.
    if (std::fabs(d) <= kCollinear * sides) {
        MoveTo(command, c, state_.penDown);
        return;
    }
    const double a2 = a.x * a.x + a.y * a.y, b2 = b.x * b.x + b.y * b.y, c2 = c.x * c.x + c.y * c.y;
    // The centre is the point equally far from all three: (0, 0), (1, 1) and (2, 0) give d = -4
    // and centre (1, 0).
    const Point centre = {(a2 * (b.y - c.y) + b2 * (c.y - a.y) + c2 * (a.y - b.y)) / d,
                          (a2 * (c.x - b.x) + b2 * (a.x - c.x) + c2 * (b.x - a.x)) / d};
    auto angle = [&](const Point& p) {
        return std::atan2(p.y - centre.y, p.x - centre.x) * 180 / kPi;
    };
    auto turn = [](double degrees) {
        // fmod keeps the sign of its argument, so a turn is added and taken off again: -90 becomes
        // 270.
        return std::fmod(std::fmod(degrees, kFullTurn) + kFullTurn, kFullTurn);
    };
    const double toEnd = turn(angle(c) - angle(a));
    const double toMiddle = turn(angle(b) - angle(a));
    // Anticlockwise if the middle point comes before the end that way, else the other way round.
    // In the example above the end is at 180 and the middle at 270, so the sweep is 180 - 360 =
    // -180, over the top.
    const double sweep = toMiddle < toEnd ? toEnd : toEnd - kFullTurn;
    std::vector<Point> arc = ArcPoints(centre, a, sweep, ChordOf(command, 4));
    // Puts the pen exactly on the given end point, without the rounding of the sines and cosines.
    arc.back() = c;
    for (const Point& to : arc) {
        MoveTo(command, to, state_.penDown);
    }
}

void Plotter::Bezier(const Command& command) {
    const bool absolute = command.code == HpglCode("BZ");
    for (std::size_t i = 0; i + 5 < command.params.size(); i += 6) {
        // A copy, because MoveTo moves the pen while the curve still needs its start. Relative
        // control points all count from here, not from one another.
        const Point p0 = state_.pen;
        Point control[3];
        for (std::size_t k = 0; k < 3; ++k) {
            const double x = command.params[i + 2 * k].value,
                         y = command.params[i + 2 * k + 1].value;
            if (absolute) {
                control[k] = ToPlotter(x, y);
            } else {
                const Point delta = ToPlotterDelta(x, y);
                control[k] = {p0.x + delta.x, p0.y + delta.y};
            }
        }
        // Pieces of about a pixel along the control polygon.
        const double reach = std::hypot(control[0].x - p0.x, control[0].y - p0.y) +
                             std::hypot(control[1].x - control[0].x, control[1].y - control[0].y) +
                             std::hypot(control[2].x - control[1].x, control[2].y - control[1].y);
        // The control polygon is never shorter than the curve, so its length in pixels is enough
        // pieces: 37.2 pixels give 38.
        const int pieces = std::clamp(static_cast<int>(std::ceil(reach * canvas_.pixelsPerUnit())),
                                      1, kMaxBezierPieces);
        for (int n = 1; n <= pieces; ++n) {
            // At the last piece t is 1 and the weights are 0, 0, 0 and 1, so the curve ends on its
            // last control point, where the next one starts.
            const double t = static_cast<double>(n) / pieces, u = 1 - t;
            const double w0 = u * u * u, w1 = 3 * u * u * t, w2 = 3 * u * t * t, w3 = t * t * t;
            MoveTo(command,
                   {w0 * p0.x + w1 * control[0].x + w2 * control[1].x + w3 * control[2].x,
                    w0 * p0.y + w1 * control[0].y + w2 * control[1].y + w3 * control[2].y},
                   state_.penDown);
        }
    }
}

void Plotter::Rotate(const Command& command) {
    const double angle = command.Param(0);
    if (angle != 0 && angle != 90 && angle != 180 && angle != 270) {
        Fail(command, "rotation " + FormatNumber(angle) + " is not 0, 90, 180 or 270");
    }
    // FrameCorner reads the rotation, and Rescale reads P1 and P2, so the order of these steps
    // matters.
    state_.rotation = static_cast<int>(angle);
    state_.p1 = {};
    state_.p2 = FrameCorner();
    Rescale();
}

} // namespace tzjobview
