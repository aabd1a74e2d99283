// The vector side of the plotter: scaling, pen movement, lines, polygons, fills and the
// attributes they use.
#include <algorithm>
#include <cmath>
#include <string>

#include "format.h"
#include "plotter.h"
#include "rop.h"

namespace tzjobview {
namespace {

// Keeps the plotter's frame and drawing attributes and turns coordinates into strokes and fills on
// the canvas. Handlers that change P1, P2 or the scaling end in Rescale, which derives the factors
// ToPlotter applies. Moves go through MoveTo, which gathers points in line_ or, in polygon mode,
// in state_.polygon. FlushLine strokes the gathered line with the attributes in force at that
// moment, so it has to run before they change. The pen position and state are kept up even while
// Painting() is false and nothing is drawn.
constexpr std::size_t kMaxPolygonPoints = 1 << 20;
constexpr std::size_t kMaxLinePoints = 1 << 16;
constexpr double kMillimetresPerInch = 25.4;
constexpr double kDefaultWidthMm = 0.35;
constexpr double kDefaultRelativeWidth = 0.1;
constexpr int kMaxPens = 32768;
constexpr int kMaxLineType = 8;
constexpr int kLineTypeRestore = 99;
constexpr int kRasterFills = 8;

// Dash patterns of the predefined line types 1 to 8, per cent of the pattern length,
// alternately drawn and skipped.
struct DashPattern {
    // How many of the lengths are in use; the rest are filler that Dashes does not copy.
    int parts;
    double lengths[8];
};
// Indexed by the absolute line type less 1. A drawn part of 0 stands for a dot, which Dashes
// widens to the pen.
constexpr DashPattern kLineTypes[kMaxLineType] = {
    {2, {0, 100}},
    {2, {50, 50}},
    {2, {70, 30}},
    {4, {80, 10, 0, 10}},
    {4, {70, 10, 10, 10}},
    {6, {50, 10, 10, 10, 10, 10}},
    {6, {70, 10, 0, 10, 0, 10}},
    {8, {50, 10, 0, 10, 10, 10, 0, 10}},
};

// Makes a parameter fit for a cast to int or use as an index: fractions, NaN and infinities fail
// as well as values out of range.
bool IsWhole(double value, double min, double max) {
    return value == std::floor(value) && value >= min && value <= max;
}

uint32_t Lighter(uint32_t colour, double percent) {
    uint32_t out = 0;
    for (int shift = 0; shift < 24; shift += 8) {
        const double c = colour >> shift & 0xFF;
        // Scales each channel's distance from white, so 0 per cent is white and 100 keeps the
        // colour. Black at 50 per cent gives 127.5, rounded to 128.
        out |= static_cast<uint32_t>(std::lround(255 - (255 - c) * percent / 100)) << shift;
    }
    return out;
}

} // namespace

Point Plotter::ToPlotter(double x, double y) const {
    // Scaling comes first, in the rotated frame; the turn then swings the frame off the page and
    // hardClip_ shifts it back on. At rotation 90 on a page of 1000 by 2000, the frame's (0, 0)
    // lands at (1000, 0) and its far corner (2000, 1000) at (0, 2000).
    const Point turned =
        Turn({x * state_.scaleX + state_.offsetX, y * state_.scaleY + state_.offsetY});
    switch (state_.rotation) {
    case 90:
        return {turned.x + hardClip_.x, turned.y};
    case 180:
        return {turned.x + hardClip_.x, turned.y + hardClip_.y};
    case 270:
        return {turned.x, turned.y + hardClip_.y};
    default:
        return turned;
    }
}

Point Plotter::ToPlotterDelta(double x, double y) const {
    // For distances: offsets and the page shift would cancel out between two points, so they are
    // left out.
    return Turn({x * state_.scaleX, y * state_.scaleY});
}

// A direction of the rotated frame on the page: RO 90 turns the frame's X onto the page's Y
// and its Y onto the page's -X.
Point Plotter::Turn(const Point& v) const {
    switch (state_.rotation) {
    case 90:
        return {-v.y, v.x};
    case 180:
        return {-v.x, -v.y};
    case 270:
        return {v.y, -v.x};
    default:
        return v;
    }
}

// The far corner of the page in the rotated frame, where P2 goes by default.
Point Plotter::FrameCorner() const {
    return state_.rotation == 90 || state_.rotation == 270 ? Point{hardClip_.y, hardClip_.x}
                                                           : hardClip_;
}

double Plotter::Diagonal() const {
    // The distance from P1 to P2, on which relative pen widths, relative pattern lengths and the
    // default hatch spacing are based.
    return std::hypot(state_.p2.x - state_.p1.x, state_.p2.y - state_.p1.y);
}

// Derives the scale and offset of both axes from scaleType_, scaleParams_, P1 and P2. It has to be
// called after a change to any of these, or ToPlotter goes on using the old frame.
void Plotter::Rescale() {
    state_.scaling = scaleType_ >= 0;
    if (!state_.scaling) {
        state_.scaleX = state_.scaleY = 1;
        state_.offsetX = state_.offsetY = 0;
        return;
    }
    const double* s = scaleParams_;
    const Point& p1 = state_.p1;
    const Point& p2 = state_.p2;
    if (scaleType_ == 2) {
        // Type 2 gives the factors themselves, in plotter units per user unit, and P2 plays no
        // part.
        state_.scaleX = s[1];
        state_.scaleY = s[3];
    } else {
        // Scale refuses equal limits for these types, so the divisors are not 0. User 0 to 100
        // across 1000 plotter units gives 10; a P2 left of P1 or reversed limits make the scale
        // negative and flip the axis.
        state_.scaleX = (p2.x - p1.x) / (s[1] - s[0]);
        state_.scaleY = (p2.y - p1.y) / (s[3] - s[2]);
    }
    // Chosen so that the user's s[0] and s[2] fall on P1.
    state_.offsetX = p1.x - s[0] * state_.scaleX;
    state_.offsetY = p1.y - s[2] * state_.scaleY;
    if (scaleType_ == 1) {
        // Isotropic: the smaller scale on both axes, the spare room split by left and bottom.
        const double scale = std::min(std::fabs(state_.scaleX), std::fabs(state_.scaleY));
        // What the smaller scale leaves unused. For 0 to 100 on both axes over 1000 by 500, the
        // scales 10 and 5 become 5; X has 500 to spare, and with 50 per cent on the left the
        // drawing starts 250 in from P1.
        const double spareX = std::fabs(p2.x - p1.x) - scale * std::fabs(s[1] - s[0]);
        const double spareY = std::fabs(p2.y - p1.y) - scale * std::fabs(s[3] - s[2]);
        // copysign keeps an axis flipped, and below it sends the spare room from P1 towards P2.
        state_.scaleX = std::copysign(scale, state_.scaleX);
        state_.scaleY = std::copysign(scale, state_.scaleY);
        state_.offsetX =
            p1.x - s[0] * state_.scaleX + std::copysign(spareX * scaleLeft_ / 100, p2.x - p1.x);
        state_.offsetY =
            p1.y - s[2] * state_.scaleY + std::copysign(spareY * scaleBottom_ / 100, p2.y - p1.y);
    }
}

// Checks a pen number against the present palette before it serves as an index. The palette can
// shrink, so a number that passed once may need checking again.
int Plotter::PenNumber(const Command& command, double value) const {
    const double pens = static_cast<double>(state_.palette.size());
    if (!IsWhole(value, 0, pens - 1)) {
        Fail(command, "pen " + FormatNumber(value) + " is not one of the " +
                          std::to_string(state_.palette.size()) + " pens");
    }
    return static_cast<int>(value);
}

Ink Plotter::PenInk() const {
    Ink ink;
    ink.colour = state_.palette[static_cast<std::size_t>(state_.selected)];
    ink.rop = state_.rop;
    ink.transparent = state_.transparent;
    return ink;
}

// Widths are stored as given, in millimetres or per cent of the diagonal, and converted at each
// use. A relative width of 0.1 over a diagonal of 10000 is 10 units, and follows P1 and P2 when
// they move.
double Plotter::PenUnits() const {
    const double width = state_.widths[static_cast<std::size_t>(state_.selected)];
    return state_.relativeWidths ? width / 100 * Diagonal()
                                 : width * unitsPerInch() / kMillimetresPerInch;
}

StrokeStyle Plotter::PenStroke() const {
    StrokeStyle style;
    // Thin pens are raised to PixelUnits(). Dashes gets the raised width, so dots match the line
    // as drawn.
    style.width = std::max(PenUnits(), PixelUnits());
    style.cap = state_.cap;
    style.join = state_.join;
    style.miterLimit = state_.miterLimit;
    // No line type means a solid line. Type 0 gets no dashes either, because FlushLine draws it as
    // dots.
    if (state_.lineType && *state_.lineType != 0) {
        style.dashes = Dashes(*state_.lineType, style.width);
    }
    return style;
}

// The dashes of a line type in plotter units, alternately drawn and skipped; a drawn part of
// no length is a dot as long as the pen is wide, taken from the gap after it.
std::vector<double> Plotter::Dashes(int lineType, double penWidth) const {
    // Expects a type other than 0. The negative, adaptive types share the pattern of the positive
    // ones.
    const std::size_t index = static_cast<std::size_t>(std::abs(lineType) - 1);
    const std::vector<double>& user = state_.userLineTypes[index];
    const DashPattern& predefined = kLineTypes[index];
    std::vector<double> pattern =
        user.empty()
            ? std::vector<double>(predefined.lengths, predefined.lengths + predefined.parts)
            : user;
    // Only the proportions of the parts count: they are scaled to sum to the pattern length, so
    // parts 1 and 1 equal 50 and 50.
    double sum = 0;
    for (double part : pattern) {
        sum += part;
    }
    const double length = state_.patternAbsolute
                              ? state_.patternLength * unitsPerInch() / kMillimetresPerInch
                              : state_.patternLength / 100 * Diagonal();
    // With nothing to scale, no dashes are returned; this also avoids dividing by 0.
    if (sum <= 0 || length <= 0) {
        return {};
    }
    for (double& part : pattern) {
        part = part / sum * length;
    }
    for (std::size_t i = 0; i + 1 < pattern.size(); i += 2) {
        if (pattern[i] == 0) {
            // Type 4 at length 100 with a pen 4 wide goes from 80, 10, 0, 10 to 80, 10, 4, 6. The
            // total stays the same, and the minimum keeps the gap from turning negative, which
            // cairo rejects.
            pattern[i] = std::min(penWidth, pattern[i + 1]);
            pattern[i + 1] -= pattern[i];
        }
    }
    return pattern;
}

// The common path of moves, which records a step and then sets the pen. The old pen position is
// still needed as the start of a line or subpath, so state_.pen is assigned last.
void Plotter::MoveTo(const Command& command, const Point& to, bool down) {
    if (state_.polygonMode) {
        std::vector<Subpath>& polygon = state_.polygon;
        CountPolygonPoints(command, 1);
        if (!down) {
            // A subpath holding just its start is reused, so of several pen-up moves in a row only
            // the last leaves a point.
            if (polygon.empty() || polygon.back().points.size() > 1 || polygon.back().closed) {
                polygon.emplace_back();
            }
            polygon.back().points = {to};
        } else {
            // After a closed subpath, such as a circle, drawing goes on in a new one from the pen.
            if (polygon.empty() || polygon.back().closed) {
                polygon.push_back({{state_.pen}, false});
            }
            polygon.back().points.push_back(to);
        }
    } else if (down) {
        if (line_.empty()) {
            line_.push_back(state_.pen);
        }
        line_.push_back(to);
        // Bounds the memory of a long line: it is drawn in parts, each next part starting at the
        // last point of the one before.
        if (line_.size() >= kMaxLinePoints) {
            FlushLine();
            line_.push_back(to);
        }
    } else {
        FlushLine();
    }
    state_.pen = to;
}

void Plotter::CountPolygonPoints(const Command& command, std::size_t points) {
    // A running total of points recorded, not of points held: a pen-up move that replaces a start
    // counts too. Callers count before they store.
    state_.polygonPoints += points;
    if (state_.polygonPoints > kMaxPolygonPoints) {
        Fail(command, "a polygon of more than 1048576 points");
    }
}

// Draws the pending line and empties it. The pen, line type and window are read here, not when the
// points came in. Lines of a single point, or gathered while not painting, are dropped.
void Plotter::FlushLine() {
    if (line_.size() >= 2 && Painting()) {
        canvas_.SetWindow(state_.window);
        const StrokeStyle style = PenStroke();
        const bool dot = std::all_of(line_.begin(), line_.end(), [&](const Point& p) {
            return p.x == line_[0].x && p.y == line_[0].y;
        });
        // The comparison is with an optional, so an unset line type does not count as 0. Dots are
        // squares centred on the points.
        if (dot || state_.lineType == 0) {
            // A line of no length, and line type 0 at every point, leave dots of the pen's
            // width.
            cairo_t* path = canvas_.path();
            const double half = style.width / 2;
            for (const Point& p : dot ? std::vector<Point>{line_[0]} : line_) {
                cairo_rectangle(path, p.x - half, p.y - half, style.width, style.width);
            }
            canvas_.Fill(CAIRO_FILL_RULE_WINDING, PenInk());
        } else if (state_.lineType && *state_.lineType < 0) {
            StrokeAdaptive(style);
        } else {
            cairo_t* path = canvas_.path();
            cairo_move_to(path, line_[0].x, line_[0].y);
            for (std::size_t i = 1; i < line_.size(); ++i) {
                cairo_line_to(path, line_[i].x, line_[i].y);
            }
            canvas_.Stroke(style, PenInk());
        }
    }
    line_.clear();
}

// Adaptive line types fit a whole number of patterns into every segment of the line, so that
// each segment starts and ends with the pattern's start.
void Plotter::StrokeAdaptive(const StrokeStyle& style) {
    double pattern = 0;
    for (double part : style.dashes) {
        pattern += part;
    }
    for (std::size_t i = 1; i < line_.size(); ++i) {
        const Point& from = line_[i - 1];
        const Point& to = line_[i];
        const double length = std::hypot(to.x - from.x, to.y - from.y);
        if (length == 0) {
            // A segment of no length has no room for a pattern and would scale the dashes to 0.
            continue;
        }
        StrokeStyle fitted = style;
        if (pattern > 0) {
            // A segment of 95 with a pattern of 30 rounds to 3 repeats, and the dashes grow by 95
            // / 90. One of 10 rounds to 0, so the minimum of 1 squeezes a whole pattern into it.
            const double repeats = std::max(1.0, std::round(length / pattern));
            for (double& part : fitted.dashes) {
                part *= length / (repeats * pattern);
            }
        }
        cairo_t* path = canvas_.path();
        cairo_move_to(path, from.x, from.y);
        cairo_line_to(path, to.x, to.y);
        // Stroked by itself, so that the dashes start anew at each corner.
        canvas_.Stroke(fitted, PenInk());
    }
}

void Plotter::AppendPath(const std::vector<Subpath>& subpaths, bool close) {
    cairo_t* path = canvas_.path();
    for (const Subpath& subpath : subpaths) {
        // A lone point outlines nothing; PolygonMode leaves one when no drawing follows its start.
        if (subpath.points.size() < 2) {
            continue;
        }
        cairo_move_to(path, subpath.points[0].x, subpath.points[0].y);
        for (std::size_t i = 1; i < subpath.points.size(); ++i) {
            cairo_line_to(path, subpath.points[i].x, subpath.points[i].y);
        }
        if (close || subpath.closed) {
            cairo_close_path(path);
        }
    }
}

// Fills the area according to the current fill type. The path is appended again before each canvas
// call that fills, so a hatch over a white ground builds it more than once.
void Plotter::FillArea(const Command& command, const std::vector<Subpath>& area,
                       cairo_fill_rule_t rule) {
    if (!Painting()) {
        return;
    }
    canvas_.SetWindow(state_.window);
    Ink ink = PenInk();
    switch (state_.fill) {
    case FillKind::Solid:
        AppendPath(area, true);
        canvas_.Fill(rule, ink);
        return;
    case FillKind::Shading:
        ink.colour = Lighter(ink.colour, state_.shading);
        AppendPath(area, true);
        canvas_.Fill(rule, ink);
        return;
    case FillKind::Hatch:
    case FillKind::CrossHatch: {
        // Lines leave the ground between them bare, so without transparency the area is painted
        // white first.
        if (!state_.transparent) {
            AppendPath(area, true);
            canvas_.Fill(rule, {kWhite, nullptr, state_.rop, false});
        }
        // The spacing is kept in user units and scaled here, by the X scale in force at filling. 0
        // means 1 per cent of the diagonal, 50 for a diagonal of 5000, but at least PixelUnits().
        const double given = state_.fillSpacing * std::fabs(state_.scaleX);
        const double spacing = given > 0 ? given : std::max(Diagonal() / 100, PixelUnits());
        // Hatch lines at their own width, however thin: the area takes the ink they cover.
        StrokeStyle style = PenStroke();
        style.width = PenUnits();
        const int sets = state_.fill == FillKind::CrossHatch ? 2 : 1;
        for (int set = 0; set < sets; ++set) {
            AppendPath(area, true);
            canvas_.FillHatch(rule, ink, style, state_.anchor.x, state_.anchor.y,
                              state_.fillAngle + state_.rotation + 90 * set, spacing);
        }
        return;
    }
    case FillKind::RasterFill:
        break;
    }
    const RasterFillPattern& pattern =
        state_.rasterFills[static_cast<std::size_t>(state_.rasterFillIndex - 1)];
    // RasterFill checked these pens when the pattern was defined, but NumberOfPens may have shrunk
    // the palette since. They are checked again before the tile is created and the palette
    // indexed.
    for (int pen : pattern.pens) {
        PenNumber(command, pen);
    }
    AppendPath(area, true);
    // A pattern that was not defined, or was cleared, fills solid with the pen.
    if (pattern.width == 0) {
        canvas_.Fill(rule, ink);
        return;
    }
    cairo_surface_t* tile =
        cairo_image_surface_create(CAIRO_FORMAT_RGB24, pattern.width, pattern.height);
    const int stride = cairo_image_surface_get_stride(tile);
    unsigned char* data = cairo_image_surface_get_data(tile);
    for (int y = 0; y < pattern.height; ++y) {
        // The stride is in bytes and cairo chooses it, so rows are found by it rather than by the
        // width.
        auto* row = reinterpret_cast<uint32_t*>(data + static_cast<std::ptrdiff_t>(y) * stride);
        for (int x = 0; x < pattern.width; ++x) {
            const int pen = pattern.pens[static_cast<std::size_t>(y * pattern.width + x)];
            // RGB24 pixels hold red, green and blue from bit 16 down, the layout PenColour builds.
            row[x] = state_.palette[static_cast<std::size_t>(pen)];
        }
    }
    // Cairo must be told that the pixels were written behind its back.
    cairo_surface_mark_dirty(tile);
    cairo_pattern_t* source = cairo_pattern_create_for_surface(tile);
    // The pattern holds its own reference, so the tile lives on until the pattern is destroyed
    // after the fill.
    cairo_surface_destroy(tile);
    // One cell per device dot; columns along X, rows down the plotter's Y.
    const double cell =
        unitsPerInch() / static_cast<double>(deviceResolution_ > 0      ? deviceResolution_
                                             : raster_.resolution() > 0 ? raster_.resolution()
                                                                        : 300);
    cairo_matrix_t matrix;
    // Maps plotter units to tile pixels, with the anchor at the tile's top left corner and Y
    // turned over. With cells of 4 units and the anchor at (100, 100), the point (108, 92) falls
    // in column 2, row 2.
    cairo_matrix_init(&matrix, 1 / cell, 0, 0, -1 / cell, -state_.anchor.x / cell,
                      state_.anchor.y / cell);
    cairo_pattern_set_matrix(source, &matrix);
    cairo_pattern_set_extend(source, CAIRO_EXTEND_REPEAT);
    // Cells of a pixel or more keep sharp edges; smaller ones are blended so that the pattern does
    // not drop cells.
    cairo_pattern_set_filter(source, cell * canvas_.pixelsPerUnit() >= 1 ? CAIRO_FILTER_NEAREST
                                                                         : CAIRO_FILTER_GOOD);
    ink.tile = source;
    canvas_.Fill(rule, ink);
    cairo_pattern_destroy(source);
}

// PA and PR set how coordinates count, PU and PD the pen; the setting stays for later commands
// even when no coordinates follow. Coordinates are taken in pairs, and an odd last one is skipped.
void Plotter::Movement(const Command& command) {
    if (command.code == HpglCode("PA")) {
        state_.relative = false;
    } else if (command.code == HpglCode("PR")) {
        state_.relative = true;
    } else {
        state_.penDown = command.code == HpglCode("PD");
    }
    for (std::size_t i = 0; i + 1 < command.params.size(); i += 2) {
        const double x = command.params[i].value, y = command.params[i + 1].value;
        Point to;
        if (state_.relative) {
            // Each relative pair counts from the pen as the pair before left it: 10,0,10,0 moves
            // 20 user units in all.
            const Point delta = ToPlotterDelta(x, y);
            to = {state_.pen.x + delta.x, state_.pen.y + delta.y};
        } else {
            to = ToPlotter(x, y);
        }
        MoveTo(command, to, state_.penDown);
    }
}

void Plotter::Polyline(const Command& command) {
    for (const PolylineItem& item : command.polyline) {
        if (item.selectsPen) {
            // The points so far belong to the old pen, and FlushLine draws with whichever pen is
            // selected. For such an item x holds the pen number.
            FlushLine();
            state_.selected = PenNumber(command, item.x);
            continue;
        }
        Point to;
        if (item.absolute) {
            to = ToPlotter(item.x, item.y);
        } else {
            const Point delta = ToPlotterDelta(item.x, item.y);
            to = {state_.pen.x + delta.x, state_.pen.y + delta.y};
        }
        // The item says whether the pen is up; state_.penDown is neither used nor changed.
        MoveTo(command, to, !item.penUp);
    }
}

void Plotter::AnchorCorner(const Command& command) {
    // Converted to plotter units at once, so later scaling does not move the anchor. Without both
    // coordinates it returns to the plotter's origin.
    state_.anchor = command.Has(1) ? ToPlotter(command.Param(0), command.Param(1)) : Point{};
}

void Plotter::Defaults(const Command&) {
    SetDefaults(state_);
    // The scale type lives outside state_, so it has to be turned off separately before Rescale
    // works out the frame.
    scaleType_ = -1;
    Rescale();
}

void Plotter::Initialise(const Command&) {
    // The qualified name is needed, as the member function hides the one of the namespace.
    tzjobview::Initialise(state_, hardClip_);
    scaleType_ = -1;
    Rescale();
}

void Plotter::EdgePolygon(const Command&) {
    if (state_.polygon.empty() || !Painting()) {
        return;
    }
    canvas_.SetWindow(state_.window);
    // Draws open subpaths open; only those marked closed get a closing side. The polygon is kept,
    // so it can still be filled or edged again.
    AppendPath(state_.polygon, false);
    canvas_.Stroke(PenStroke(), PenInk());
}

void Plotter::FillPolygon(const Command& command) {
    const double rule = command.Param(0);
    if (rule != 0 && rule != 1) {
        Fail(command, "fill rule " + FormatNumber(rule) + " is not 0 or 1");
    }
    // Under even-odd a subpath inside another is a hole; under winding that depends on the
    // directions they were drawn in.
    FillArea(command, state_.polygon,
             rule == 1 ? CAIRO_FILL_RULE_WINDING : CAIRO_FILL_RULE_EVEN_ODD);
}

// Picks the fill that FillArea uses. Parameters of a type are checked before they are stored, and
// a hatch spacing of 0 is accepted as a request for the default.
void Plotter::FillType(const Command& command) {
    const double type = command.Param(0, 1);
    if (type == 1 || type == 2) {
        state_.fill = FillKind::Solid;
    } else if (type == 3 || type == 4) {
        if (command.Param(1) < 0) {
            Fail(command, "negative hatch spacing");
        }
        state_.fill = type == 3 ? FillKind::Hatch : FillKind::CrossHatch;
        state_.fillSpacing = command.Param(1);
        state_.fillAngle = command.Param(2);
    } else if (type == 10) {
        if (command.Param(1, 100) < 0 || command.Param(1, 100) > 100) {
            Fail(command, "shading outside 0 to 100 per cent");
        }
        state_.fill = FillKind::Shading;
        state_.shading = command.Param(1, 100);
    } else if (type == 11) {
        const double index = command.Param(1, 1);
        if (!IsWhole(index, 1, kRasterFills)) {
            Fail(command, "raster fill " + FormatNumber(index) + " is not one of 1 to 8");
        }
        state_.fill = FillKind::RasterFill;
        state_.rasterFillIndex = static_cast<int>(index);
    } else {
        Fail(command, "fill type " + FormatNumber(type) + " is not one the preview shows");
    }
}

void Plotter::ScalingPoints(const Command& command) {
    if (command.params.empty()) {
        state_.p1 = {};
        state_.p2 = FrameCorner();
    } else {
        const Point p1 = {command.Param(0), command.Param(1)};
        // With P1 alone, P2 moves along to keep the size, which needs the old P1, so P1 is
        // assigned after. From (0, 0) and (1000, 500), a new P1 of (100, 50) takes P2 to (1100,
        // 550).
        state_.p2 = command.Has(3)
                        ? Point{command.Param(2), command.Param(3)}
                        : Point{state_.p2.x + p1.x - state_.p1.x, state_.p2.y + p1.y - state_.p1.y};
        state_.p1 = p1;
        if (command.Has(3) && Painting()) {
            page_.AddFrame(state_.p1.x, state_.p1.y, state_.p2.x, state_.p2.y);
        }
    }
    Rescale();
}

void Plotter::Scale(const Command& command) {
    if (command.params.empty()) {
        scaleType_ = -1;
        Rescale();
        return;
    }
    const double type = command.Param(4);
    // Rescale branches on this type and takes -1 as no scaling, so only 0 to 2 may pass.
    if (!IsWhole(type, 0, 2)) {
        Fail(command, "scaling type " + FormatNumber(type) + " is not 0, 1 or 2");
    }
    for (int i = 0; i < 4; ++i) {
        scaleParams_[i] = command.Param(static_cast<std::size_t>(i));
    }
    // Rescale divides by the difference of these limits, except for type 2, where the values are
    // factors.
    if (type != 2 && (scaleParams_[0] == scaleParams_[1] || scaleParams_[2] == scaleParams_[3])) {
        Fail(command, "user units of no extent");
    }
    // Per cent of the spare room put at left and bottom for type 1; 50 centres the drawing.
    scaleLeft_ = command.Param(5, 50);
    scaleBottom_ = command.Param(6, 50);
    scaleType_ = static_cast<int>(type);
    Rescale();
}

void Plotter::Window(const Command& command) {
    if (command.params.empty()) {
        state_.window.reset();
        return;
    }
    const Point a = ToPlotter(command.Param(0), command.Param(1));
    const Point b = ToPlotter(command.Param(2), command.Param(3));
    // Flipped or rotated axes can swap the corners, hence the sorting. The window is held in
    // plotter units and stays in place when the scaling changes.
    state_.window =
        Area{std::min(a.x, b.x), std::min(a.y, b.y), std::max(a.x, b.x), std::max(a.y, b.y)};
}

void Plotter::LineAttributes(const Command& command) {
    if (command.params.empty()) {
        state_.cap = CAIRO_LINE_CAP_BUTT;
        state_.join = CAIRO_LINE_JOIN_MITER;
        state_.miterLimit = 5;
        return;
    }
    // Cairo has three caps and three joins, so values share them: caps 3 and 4 are round, joins 1
    // and 2 miter, joins 3, 5 and 6 bevel. Values count from 1, and the range checks below protect
    // the lookups.
    static constexpr cairo_line_cap_t kCaps[] = {CAIRO_LINE_CAP_BUTT, CAIRO_LINE_CAP_SQUARE,
                                                 CAIRO_LINE_CAP_ROUND, CAIRO_LINE_CAP_ROUND};
    static constexpr cairo_line_join_t kJoins[] = {CAIRO_LINE_JOIN_MITER, CAIRO_LINE_JOIN_MITER,
                                                   CAIRO_LINE_JOIN_BEVEL, CAIRO_LINE_JOIN_ROUND,
                                                   CAIRO_LINE_JOIN_BEVEL, CAIRO_LINE_JOIN_BEVEL};
    for (std::size_t i = 0; i + 1 < command.params.size(); i += 2) {
        const double kind = command.params[i].value, value = command.params[i + 1].value;
        if (kind == 1 && IsWhole(value, 1, 4)) {
            state_.cap = kCaps[static_cast<int>(value) - 1];
        } else if (kind == 2 && IsWhole(value, 1, 6)) {
            state_.join = kJoins[static_cast<int>(value) - 1];
        } else if (kind == 3 && value >= 1) {
            state_.miterLimit = value;
        } else {
            Fail(command,
                 "line attribute " + FormatNumber(kind) + " cannot be " + FormatNumber(value));
        }
    }
}

void Plotter::LineType(const Command& command) {
    if (command.params.empty()) {
        state_.previousLineType = state_.lineType;
        state_.lineType.reset();
        return;
    }
    const double type = command.Param(0);
    // Tested before the range check, which would refuse it. The swap means that a second restore
    // undoes the first.
    if (type == kLineTypeRestore) {
        std::swap(state_.lineType, state_.previousLineType);
        return;
    }
    if (!IsWhole(type, -kMaxLineType, kMaxLineType)) {
        Fail(command, "line type " + FormatNumber(type) + " is not one of -8 to 8");
    }
    if (command.Has(1) && command.Param(1) <= 0) {
        Fail(command, "pattern length not above 0");
    }
    if (command.Has(2) && command.Param(2) != 0 && command.Param(2) != 1) {
        Fail(command, "pattern mode not 0 or 1");
    }
    state_.previousLineType = state_.lineType;
    state_.lineType = static_cast<int>(type);
    // 4 per cent of the diagonal by default, or 4 mm in absolute mode.
    state_.patternLength = command.Param(1, 4);
    state_.patternAbsolute = command.Param(2) == 1;
}

// No parameters clear all user patterns, and a type alone clears that one; Dashes then falls back
// on the predefined pattern.
void Plotter::UserLineType(const Command& command) {
    if (command.params.empty()) {
        for (auto& type : state_.userLineTypes) {
            type.clear();
        }
        return;
    }
    const double index = std::fabs(command.Param(0));
    if (!IsWhole(index, 1, kMaxLineType)) {
        Fail(command, "line type " + FormatNumber(command.Param(0)) + " is not one of 1 to 8");
    }
    std::vector<double>& type = state_.userLineTypes[static_cast<std::size_t>(index) - 1];
    type.clear();
    for (std::size_t i = 1; i < command.params.size(); ++i) {
        if (command.params[i].value < 0) {
            Fail(command, "negative dash length");
        }
        type.push_back(command.params[i].value);
    }
}

void Plotter::MergeControl(const Command& command) {
    const double mode = command.Param(0);
    const double rop = command.Param(1, kDefaultRop);
    if ((mode != 0 && mode != 1) || !IsWhole(rop, 0, 255)) {
        Fail(command, "expected mode 0 or 1 and a raster operation of 0 to 255");
    }
    // Mode 0 goes back to the default operation even if another is given, though that one is still
    // checked.
    state_.rop = mode == 0 ? kDefaultRop : static_cast<int>(rop);
}

void Plotter::NumberOfPens(const Command& command) {
    const double pens = command.Param(0, kDefaultPens);
    if (!IsWhole(pens, 2, kMaxPens)) {
        Fail(command, FormatNumber(pens) + " pens is not 2 to 32768");
    }
    // Setting the default palette also resets the widths, so they are saved and copied back for
    // the pens that exist both before and after. Colours do return to their defaults.
    const std::vector<double> widths = state_.widths;
    SetDefaultPalette(state_, static_cast<int>(pens));
    std::copy_n(widths.begin(), std::min(widths.size(), state_.widths.size()),
                state_.widths.begin());
    // PenInk and PenUnits index by the selected pen, so it must stay in the palette: going from 8
    // pens to 4 with pen 6 selected leaves pen 3.
    state_.selected = std::min(state_.selected, static_cast<int>(pens) - 1);
}

void Plotter::PenColour(const Command& command) {
    HpglState defaults;
    // Defaults are built for the present number of pens, so that they match the palette in size
    // and can be indexed by any valid pen.
    SetDefaultPalette(defaults, static_cast<int>(state_.palette.size()));
    if (command.params.empty()) {
        state_.palette = defaults.palette;
        return;
    }
    const auto pen = static_cast<std::size_t>(PenNumber(command, command.Param(0)));
    if (!command.Has(1)) {
        state_.palette[pen] = defaults.palette[pen];
        return;
    }
    uint32_t colour = 0;
    for (std::size_t i = 1; i <= 3; ++i) {
        const double value = command.Param(i);
        if (value < 0 || value > 255) {
            Fail(command, "colour component " + FormatNumber(value) + " outside 0 to 255");
        }
        // The first component ends up highest: 255, 128, 0 gives 0xFF8000. The range check keeps
        // each one within its 8 bits.
        colour = colour << 8 | static_cast<uint32_t>(std::lround(value));
    }
    state_.palette[pen] = colour;
}

void Plotter::PolygonMode(const Command& command) {
    const double mode = command.Param(0);
    if (mode == 0) {
        state_.polygonMode = true;
        // The pen position is the first point, already counted below, and any earlier polygon is
        // dropped.
        state_.polygon = {{{state_.pen}, false}};
        state_.polygonPoints = 1;
        state_.polygonStart = state_.pen;
    } else if (mode == 1 || mode == 2) {
        if (!state_.polygon.empty()) {
            // Closing makes MoveTo begin another subpath. Mode 1 stays in polygon mode for it;
            // mode 2 leaves, keeps the polygon for edging and filling, and returns the pen to
            // where mode 0 found it.
            state_.polygon.back().closed = true;
        }
        if (mode == 2) {
            state_.polygonMode = false;
            state_.pen = state_.polygonStart;
        }
    } else {
        Fail(command, "polygon mode " + FormatNumber(mode) + " is not 0, 1 or 2");
    }
}

void Plotter::PageSize(const Command& command) {
    if (const auto corner = PageSizeCorner(command)) {
        if (corner->first <= 0 || corner->second <= 0) {
            Fail(command, "page size not above 0");
        }
        hardClip_ = {corner->first, corner->second};
        if (Painting()) {
            page_.AddPageSize(hardClip_.x, hardClip_.y);
        }
    }
    // Runs even when no new size came, so P1, P2 and the scale are reset anyway. FrameCorner needs
    // the new hardClip_.
    state_.p1 = {};
    state_.p2 = FrameCorner();
    Rescale();
}

void Plotter::PenWidth(const Command& command) {
    const double width =
        command.Param(0, state_.relativeWidths ? kDefaultRelativeWidth : kDefaultWidthMm);
    if (width < 0) {
        Fail(command, "negative pen width");
    }
    if (command.Has(1)) {
        // A width with a pen number sets that pen; without one, it sets them all.
        state_.widths[static_cast<std::size_t>(PenNumber(command, command.Param(1)))] = width;
    } else {
        std::fill(state_.widths.begin(), state_.widths.end(), width);
    }
}

void Plotter::WidthUnit(const Command& command) {
    const double unit = command.Param(0);
    if (unit != 0 && unit != 1) {
        Fail(command, "pen width unit not 0 or 1");
    }
    state_.relativeWidths = unit == 1;
    // The stored numbers would change meaning with the unit, 0.35 mm turning into 0.35 per cent,
    // so every pen gets the new unit's default.
    std::fill(state_.widths.begin(), state_.widths.end(),
              state_.relativeWidths ? kDefaultRelativeWidth : kDefaultWidthMm);
}

void Plotter::RasterFill(const Command& command) {
    if (command.params.empty()) {
        state_.rasterFills = {};
        return;
    }
    const double index = command.Param(0);
    if (!IsWhole(index, 1, kRasterFills)) {
        Fail(command, "raster fill " + FormatNumber(index) + " is not one of 1 to 8");
    }
    RasterFillPattern& pattern = state_.rasterFills[static_cast<std::size_t>(index) - 1];
    // Emptied first, so that new cells do not follow old ones. An index alone leaves the width at
    // 0, which FillArea draws as solid.
    pattern = {};
    if (command.params.size() < 3) {
        return;
    }
    pattern.width = static_cast<int>(command.Param(1));
    pattern.height = static_cast<int>(command.Param(2));
    for (std::size_t i = 3; i < command.params.size(); ++i) {
        // Cells are stored row after row, the order in which FillArea reads them.
        pattern.pens.push_back(PenNumber(command, command.params[i].value));
    }
}

void Plotter::SelectPen(const Command& command) {
    state_.selected = PenNumber(command, command.Param(0));
}

void Plotter::Transparency(const Command& command) {
    const double mode = command.Param(0, 1);
    if (mode != 0 && mode != 1) {
        Fail(command, "transparency not 0 or 1");
    }
    // When this is off, hatched areas get a white ground in FillArea, and PenInk hands the setting
    // to the canvas.
    state_.transparent = mode == 1;
}

} // namespace tzjobview
