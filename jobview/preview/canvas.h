// The picture being made: plotter space (X along the feed, Y across it, plotter units) mapped
// onto pixels, X down the picture and Y to the right. Drawing composites through merge
// control and transparency; a measuring canvas only collects the extent of what is drawn.
#pragma once

#include <cairo.h>

#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

namespace tzjobview {

struct Area {
    double x0 = 0, y0 = 0, x1 = 0, y1 = 0; // plotter units, x0 <= x1, y0 <= y1

    bool empty() const { return !(x0 < x1 && y0 < y1); }
    Area Union(const Area& other) const;
    Area Intersect(const Area& other) const;
};

// What paints: a colour or a tile, under a merge and a transparency.
struct Ink {
    uint32_t colour = 0;             // 0x00RRGGBB
    cairo_pattern_t* tile = nullptr; // in plotter units; paints instead of the colour
    int rop = 0;
    bool transparent = false; // white paints nothing
};

struct StrokeStyle {
    double width = 0; // plotter units
    cairo_line_cap_t cap = CAIRO_LINE_CAP_BUTT;
    cairo_line_join_t join = CAIRO_LINE_JOIN_MITER;
    double miterLimit = 5;
    std::vector<double> dashes; // plotter units
};

class Canvas {
public:
    // A measuring canvas, which follows curves as finely as a picture of pixelsPerUnit would.
    explicit Canvas(double pixelsPerUnit);
    // A drawing canvas covering `area` with `pixelsPerUnit`. Throws std::runtime_error when
    // the picture would have more than maxPixels pixels.
    Canvas(const Area& area, double pixelsPerUnit, std::size_t maxPixels);
    ~Canvas();
    Canvas(const Canvas&) = delete;
    Canvas& operator=(const Canvas&) = delete;

    bool measuring() const { return measuring_; }
    const Area& extent() const { return extent_; }
    double pixelsPerUnit() const { return pixelsPerUnit_; }
    int width() const { return width_; }
    int height() const { return height_; }

    // The context on which to build paths, in plotter units.
    cairo_t* path();
    void SetWindow(std::optional<Area> window) { window_ = window; }

    // Each consumes the current path.
    void Fill(cairo_fill_rule_t rule, const Ink& ink);
    void Stroke(const StrokeStyle& style, const Ink& ink);
    // Lines through the path's area (anchor, direction, spacing in plotter units), clipped to it.
    void FillHatch(cairo_fill_rule_t rule, const Ink& ink, const StrokeStyle& style, double anchorX,
                   double anchorY, double angleDegrees, double spacing);

    // Counts an area as drawn (measuring) without painting.
    void Include(const Area& area);

    // Pixels, 0x00RRGGBB, for the picture painters, who call Touched() after writing them.
    uint32_t* Row(int y);
    void Touched();
    // Pixel coordinates of a plotter point: column from Y, row from X.
    double Column(double y) const { return (y - area_.y0) * pixelsPerUnit_; }
    double PixelRow(double x) const { return (x - area_.x0) * pixelsPerUnit_; }

    // Writes the picture, mirrored along the axes asked for.
    void Mirror(bool alongX, bool alongY);
    void WritePng(const char* path);

private:
    using Draw = void (*)(cairo_t* target, cairo_path_t* path, const void* what);
    void Paint(const Area& extent, const Ink& ink, Draw draw, const void* what);
    bool Copies(const Ink& ink) const;
    void PaintDirectly(const Ink& ink, Draw draw, cairo_path_t* path, const void* what);

    bool measuring_;
    Area area_;
    Area extent_;
    std::optional<Area> window_;
    double pixelsPerUnit_ = 1;
    int width_ = 0;
    int height_ = 0;
    cairo_surface_t* surface_ = nullptr;
    cairo_matrix_t matrix_; // plotter units to pixels
    cairo_t* context_ = nullptr;
};

} // namespace tzjobview
