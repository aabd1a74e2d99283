// The HP-GL/2 state that decides what vectors, fills and labels look like, with the values
// that DF and IN give it.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <vector>

#include "canvas.h"

namespace tzjobview {

struct Point {
    double x = 0, y = 0;
};

struct Subpath {
    std::vector<Point> points;
    bool closed = false;
};

struct RasterFillPattern {
    int width = 0, height = 0;
    std::vector<int> pens; // row by row
};

enum class FillKind : uint8_t { Solid, Hatch, CrossHatch, Shading, RasterFill };

constexpr int kDefaultPens = 8;
constexpr int kUserLineTypes = 8;

struct HpglState {
    // Scaling: plotter = user × scale + offset on each axis.
    Point p1, p2;
    bool scaling = false;
    double scaleX = 1, scaleY = 1, offsetX = 0, offsetY = 0;
    std::optional<Area> window;

    int rotation = 0; // RO: 0, 90, 180 or 270 degrees of the user frame against the page

    Point pen; // plotter units
    bool penDown = false;
    bool relative = false;

    bool polygonMode = false;
    std::vector<Subpath> polygon;
    std::size_t polygonPoints = 0;
    Point polygonStart;

    std::vector<uint32_t> palette; // 0x00RRGGBB per pen
    std::vector<double> widths;    // per pen, millimetres or per cent of the P1-P2 diagonal
    bool relativeWidths = false;
    int selected = 1;

    // None: solid; 0: dots at the points only; 1 to 8 fixed patterns, -1 to -8 adaptive ones.
    std::optional<int> lineType;
    std::optional<int> previousLineType;
    double patternLength = 4;
    bool patternAbsolute = false;
    std::array<std::vector<double>, kUserLineTypes> userLineTypes;
    cairo_line_cap_t cap = CAIRO_LINE_CAP_BUTT;
    cairo_line_join_t join = CAIRO_LINE_JOIN_MITER;
    double miterLimit = 5;

    int rop = 252;
    bool transparent = true;

    FillKind fill = FillKind::Solid;
    double fillSpacing = 0; // user units, 0 for the default
    double fillAngle = 0;
    double shading = 100;
    int rasterFillIndex = 1;
    std::array<RasterFillPattern, 8> rasterFills;
    Point anchor;

    double charWidth = 0.187, charHeight = 0.269; // centimetres
    double run = 1, rise = 0;
    bool vertical = false;
    int labelOrigin = 1;
    double slant = 0;
    int standardSet = 277, alternateSet = 277;
    bool alternate = false;
};

// The defaults of DF: everything but the scaling points, the palette, the pen widths, the pen
// and its position.
void SetDefaults(HpglState& state);
// The defaults of IN and of a printer reset: all of it.
void Initialise(HpglState& state, const Point& hardClipFarCorner);
void SetDefaultPalette(HpglState& state, int pens);

} // namespace tzjobview
