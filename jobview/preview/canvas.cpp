/*
 * Paints filled, stroked and hatched paths into an RGB image, or only adds up their extents when
 * measuring. A caller builds a path on the context from path(); Fill, Stroke and FillHatch take
 * its extents and hand it to Paint with a callback that can redraw it on another context. Paint
 * cuts the extents to the window and either lets cairo draw onto the picture or renders a coverage
 * mask and merges pixel by pixel. Both ways use matrix_, so they land on the same pixels.
 * Mirroring and writing the PNG come after all painting.
 */
#include "canvas.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <string>

#include "rop.h"

namespace tzjobview {
namespace {

constexpr int kMaxSide = 32767;
constexpr double kTolerance = 0.1; // pixels: how closely curves are followed
constexpr int kPatternCopy = 240;  // T: the pen's or pattern's colour alone
constexpr double kPi = 3.14159265358979323846;

// What FillHatch passes to HatchPath through the untyped pointer. The style is borrowed and has to
// last only for the call to Paint; the angle is in radians here.
struct HatchLines {
    const StrokeStyle* style;
    cairo_fill_rule_t rule;
    Area extent;
    double anchorX, anchorY, angle, spacing;
};

// Width and dashes are lengths in the target's user space, so they count as plotter units only
// under the matrix the path is drawn with. An empty dash list gives a solid line.
void SetStyle(cairo_t* target, const StrokeStyle& style) {
    cairo_set_line_width(target, style.width);
    cairo_set_line_cap(target, style.cap);
    cairo_set_line_join(target, style.join);
    cairo_set_miter_limit(target, style.miterLimit);
    cairo_set_dash(target, style.dashes.empty() ? nullptr : style.dashes.data(),
                   static_cast<int>(style.dashes.size()), 0);
}

// The path was copied in plotter units, and appending it applies the target's own matrix. One copy
// thus serves both the whole picture and a mask shifted to a corner of it.
void FillPath(cairo_t* target, cairo_path_t* path, const void* rule) {
    cairo_set_fill_rule(target, *static_cast<const cairo_fill_rule_t*>(rule));
    cairo_append_path(target, path);
    cairo_fill(target);
}

void StrokePath(cairo_t* target, cairo_path_t* path, const void* style) {
    SetStyle(target, *static_cast<const StrokeStyle*>(style));
    cairo_append_path(target, path);
    cairo_stroke(target);
}

// Clips to the path, then draws parallel lines numbered k from the one through the anchor. The
// distances of the extent's corners from that line bound k: with spacing 40 and distances from -50
// to 130, k runs from -1 to 3, at -40, 0, 40, 80 and 120.
void HatchPath(cairo_t* target, cairo_path_t* path, const void* what) {
    const HatchLines& h = *static_cast<const HatchLines*>(what);
    cairo_set_fill_rule(target, h.rule);
    cairo_append_path(target, path);
    cairo_clip(target);
    const double dx = std::cos(h.angle), dy = std::sin(h.angle);
    const double corners[4][2] = {{h.extent.x0, h.extent.y0},
                                  {h.extent.x0, h.extent.y1},
                                  {h.extent.x1, h.extent.y0},
                                  {h.extent.x1, h.extent.y1}};
    // Starting at 0 keeps the anchor's own line in the range even if the extent lies wholly to one
    // side of it; the clip hides what is not needed. The farthest corner sets reach, so each line
    // crosses the whole extent.
    double low = 0, high = 0, reach = 0;
    for (const auto& corner : corners) {
        const double rx = corner[0] - h.anchorX, ry = corner[1] - h.anchorY;
        const double across = -rx * dy + ry * dx;
        low = std::min(low, across);
        high = std::max(high, across);
        reach = std::max(reach, std::hypot(rx, ry));
    }
    SetStyle(target, *h.style);
    for (double k = std::ceil(low / h.spacing); k * h.spacing <= high; ++k) {
        const double cx = h.anchorX - k * h.spacing * dy;
        const double cy = h.anchorY + k * h.spacing * dx;
        cairo_move_to(target, cx - reach * dx, cy - reach * dy);
        cairo_line_to(target, cx + reach * dx, cy + reach * dy);
    }
    cairo_stroke(target);
}

// Paths are built on a context without bounds: cairo leaves out glyphs that fall outside the
// target of the context on which text becomes a path.
cairo_t* CreatePathContext() {
    cairo_surface_t* unbounded = cairo_recording_surface_create(CAIRO_CONTENT_ALPHA, nullptr);
    cairo_t* context = cairo_create(unbounded);
    // The context holds its own reference, so the surface lives on until the context is destroyed.
    cairo_surface_destroy(unbounded);
    return context;
}

// A pixel coordinate within 0 and `limit`, however far off the picture the value lies.
int Pixel(double value, int limit) {
    // Clamping comes before the cast because converting a double outside the range of int is
    // undefined.
    return static_cast<int>(std::clamp(value, 0.0, static_cast<double>(limit)));
}

} // namespace

// An empty side is ignored rather than merged: the initial 0, 0, 0, 0 joined with 100, 100, 200,
// 200 must not stretch the extent back to the origin.
Area Area::Union(const Area& other) const {
    if (empty()) {
        return other;
    }
    if (other.empty()) {
        return *this;
    }
    return {std::min(x0, other.x0), std::min(y0, other.y0), std::max(x1, other.x1),
            std::max(y1, other.y1)};
}

// Areas that do not meet give crossed corners, such as x0 = 20 and x1 = 10 for 0 to 10 against 20
// to 30. empty() reports these, so test it before using the result.
Area Area::Intersect(const Area& other) const {
    return {std::max(x0, other.x0), std::max(y0, other.y0), std::min(x1, other.x1),
            std::min(y1, other.y1)};
}

Canvas::Canvas(double pixelsPerUnit) : measuring_(true), pixelsPerUnit_(pixelsPerUnit) {
    surface_ = cairo_image_surface_create(CAIRO_FORMAT_A8, 1, 1);
    context_ = CreatePathContext();
    cairo_matrix_init_identity(&matrix_);
    // Tolerance is in device units, and under the identity matrix those are plotter units. At 0.5
    // pixels per unit, 0.1 pixel becomes 0.2 units.
    cairo_set_tolerance(context_, kTolerance / pixelsPerUnit);
}

Canvas::Canvas(const Area& area, double pixelsPerUnit, std::size_t maxPixels)
    : measuring_(false), area_(area), pixelsPerUnit_(pixelsPerUnit) {
    const double columns = std::ceil((area.y1 - area.y0) * pixelsPerUnit);
    const double rows = std::ceil((area.x1 - area.x0) * pixelsPerUnit);
    // The sizes are compared as doubles, before the casts to int below, so that a huge area is
    // refused and not converted out of range.
    if (!(columns >= 1 && rows >= 1 && columns <= kMaxSide && rows <= kMaxSide &&
          columns * rows <= static_cast<double>(maxPixels))) {
        throw std::runtime_error(
            "a picture of " + std::to_string(static_cast<long long>(std::min(columns, 1e15))) +
            " x " + std::to_string(static_cast<long long>(std::min(rows, 1e15))) +
            " pixels is beyond the preview's limit of " + std::to_string(maxPixels) +
            " pixels and 32767 a side; choose a lower --dpi");
    }
    width_ = static_cast<int>(columns);
    height_ = static_cast<int>(rows);
    surface_ = cairo_image_surface_create(CAIRO_FORMAT_RGB24, width_, height_);
    if (cairo_surface_status(surface_) != CAIRO_STATUS_SUCCESS) {
        // The destructor does not run when a constructor throws, so the surface is released here.
        cairo_surface_destroy(surface_);
        throw std::runtime_error("no memory for a picture of " + std::to_string(width_) + " x " +
                                 std::to_string(height_) + " pixels");
    }
    // A new image surface is all zero, which is black in RGB24; the paper has to be white.
    for (int y = 0; y < height_; ++y) {
        std::fill_n(Row(y), width_, kWhite);
    }
    Touched();
    context_ = CreatePathContext();
    // Swaps the axes: column = (Y - area.y0) * pixelsPerUnit and row = (X - area.x0) *
    // pixelsPerUnit, as in Column and PixelRow, which must stay in step with it. At 0.5 pixels per
    // unit and an origin of X 100, Y 40, the point X 300, Y 60 falls on column 10, row 100.
    cairo_matrix_init(&matrix_, 0, pixelsPerUnit, pixelsPerUnit, 0, -area.y0 * pixelsPerUnit,
                      -area.x0 * pixelsPerUnit);
    cairo_set_matrix(context_, &matrix_);
}

Canvas::~Canvas() {
    cairo_destroy(context_);
    cairo_surface_destroy(surface_);
}

cairo_t* Canvas::path() {
    // A path cairo could not take (numbers beyond its range) leaves the context in error; a
    // fresh one takes the next path.
    if (cairo_status(context_) != CAIRO_STATUS_SUCCESS) {
        cairo_t* fresh = cairo_create(cairo_get_target(context_));
        cairo_set_matrix(fresh, &matrix_);
        cairo_set_tolerance(fresh, measuring_ ? kTolerance / pixelsPerUnit_ : kTolerance);
        cairo_destroy(context_);
        context_ = fresh;
    }
    return context_;
}

// For a drawing canvas, with y from 0 to height() - 1. The stride is in bytes, and its product
// with y can pass the range of int on the largest pictures, hence ptrdiff_t.
uint32_t* Canvas::Row(int y) {
    unsigned char* data = cairo_image_surface_get_data(surface_);
    return reinterpret_cast<uint32_t*>(data + static_cast<std::ptrdiff_t>(y) *
                                                  cairo_image_surface_get_stride(surface_));
}

void Canvas::Include(const Area& area) {
    if (measuring_) {
        extent_ = extent_.Union(area);
    }
}

// Consumes the path whichever way it returns, so that it cannot run into the next one. The extents
// must cover all that draw will mark, since the mask is no larger than they are.
void Canvas::Paint(const Area& drawn, const Ink& ink, Draw draw, const void* what) {
    const Area extent = window_ ? drawn.Intersect(*window_) : drawn;
    if (cairo_status(context_) != CAIRO_STATUS_SUCCESS || extent.empty() || measuring_) {
        Include(extent);
        cairo_new_path(context_);
        return;
    }
    // Rounds outwards to take in partly covered pixels: columns 10.3 to 12.1 become 10 to 13,
    // three pixels wide.
    const int left = Pixel(std::floor(Column(extent.y0)), width_);
    const int top = Pixel(std::floor(PixelRow(extent.x0)), height_);
    const int right = Pixel(std::ceil(Column(extent.y1)), width_);
    const int bottom = Pixel(std::ceil(PixelRow(extent.x1)), height_);
    if (left >= right || top >= bottom) {
        cairo_new_path(context_);
        return;
    }
    const int w = right - left, h = bottom - top;
    cairo_path_t* path = cairo_copy_path(context_);
    cairo_new_path(context_);
    if (Copies(ink)) {
        PaintDirectly(ink, draw, path, what);
        cairo_path_destroy(path);
        return;
    }
    // Moves the picture's pixel (left, top) to (0, 0) of the mask.
    cairo_matrix_t matrix = matrix_;
    matrix.x0 -= left;
    matrix.y0 -= top;

    // The whole path is gathered as coverage before any merging, so a pixel where hatch lines
    // cross or a stroke overlaps itself is merged once. Drawing piece by piece would apply a merge
    // that reads the destination repeatedly.
    cairo_surface_t* mask = cairo_image_surface_create(CAIRO_FORMAT_A8, w, h);
    cairo_t* coverage = cairo_create(mask);
    cairo_set_matrix(coverage, &matrix);
    if (window_) {
        cairo_rectangle(coverage, window_->x0, window_->y0, window_->x1 - window_->x0,
                        window_->y1 - window_->y0);
        cairo_clip(coverage);
    }
    draw(coverage, path, what);
    cairo_destroy(coverage);
    cairo_path_destroy(path);
    cairo_surface_flush(mask);

    cairo_surface_t* texture = nullptr;
    // Rendered under the same shifted matrix as the mask, so the tile stays fixed to plotter space
    // and does not restart at the corner of each path.
    if (ink.tile != nullptr) {
        texture = cairo_image_surface_create(CAIRO_FORMAT_RGB24, w, h);
        cairo_t* paint = cairo_create(texture);
        cairo_set_matrix(paint, &matrix);
        cairo_set_source(paint, ink.tile);
        cairo_paint(paint);
        cairo_destroy(paint);
        cairo_surface_flush(texture);
    }
    const unsigned char* maskData = cairo_image_surface_get_data(mask);
    const int maskStride = cairo_image_surface_get_stride(mask);
    for (int y = 0; maskData != nullptr && y < h; ++y) {
        const unsigned char* cover = maskData + static_cast<std::ptrdiff_t>(y) * maskStride;
        const uint32_t* tile =
            texture == nullptr || cairo_image_surface_get_data(texture) == nullptr
                ? nullptr
                : reinterpret_cast<const uint32_t*>(cairo_image_surface_get_data(texture) +
                                                    static_cast<std::ptrdiff_t>(y) *
                                                        cairo_image_surface_get_stride(texture));
        uint32_t* row = Row(top + y) + left;
        for (int x = 0; x < w; ++x) {
            if (cover[x] == 0) {
                continue;
            }
            // The top byte of an RGB24 pixel is unused and is masked off before the comparison
            // with white.
            const uint32_t t = tile != nullptr ? tile[x] & kWhite : ink.colour;
            if (ink.transparent && t == kWhite) {
                continue;
            }
            row[x] = Blend(row[x], Rop3(ink.rop, t, 0, row[x]), cover[x]);
        }
    }
    if (texture != nullptr) {
        cairo_surface_destroy(texture);
    }
    cairo_surface_destroy(mask);
    Touched();
}

// Whether the ink simply covers what lies below it, so that cairo can paint it straight onto
// the picture.
bool Canvas::Copies(const Ink& ink) const {
    // The pixels of a tile are not known here, so a transparent tile takes the masked way, where
    // white is skipped pixel by pixel. Transparent red can be painted directly; transparent white
    // cannot.
    const bool mayBeWhite = ink.tile != nullptr || ink.colour == kWhite;
    return (ink.rop == kDefaultRop || ink.rop == kPatternCopy) && !(ink.transparent && mayBeWhite);
}

void Canvas::PaintDirectly(const Ink& ink, Draw draw, cairo_path_t* path, const void* what) {
    cairo_t* target = cairo_create(surface_);
    cairo_set_matrix(target, &matrix_);
    if (window_) {
        cairo_rectangle(target, window_->x0, window_->y0, window_->x1 - window_->x0,
                        window_->y1 - window_->y0);
        cairo_clip(target);
    }
    if (ink.tile != nullptr) {
        cairo_set_source(target, ink.tile);
    } else {
        cairo_set_source_rgb(target, (ink.colour >> 16 & 0xFF) / 255.0,
                             (ink.colour >> 8 & 0xFF) / 255.0, (ink.colour & 0xFF) / 255.0);
    }
    draw(target, path, what);
    cairo_destroy(target);
    // Finishes cairo's drawing before Row() gives access to the pixels.
    cairo_surface_flush(surface_);
}

void Canvas::Fill(cairo_fill_rule_t rule, const Ink& ink) {
    double x0, y0, x1, y1;
    cairo_set_fill_rule(context_, rule);
    cairo_fill_extents(context_, &x0, &y0, &x1, &y1);
    Paint({x0, y0, x1, y1}, ink, FillPath, &rule);
}

void Canvas::Stroke(const StrokeStyle& style, const Ink& ink) {
    double x0, y0, x1, y1;
    // The extents depend on width, caps, joins and dashes, so the style has to be set before they
    // are asked for.
    SetStyle(context_, style);
    cairo_stroke_extents(context_, &x0, &y0, &x1, &y1);
    Paint({x0, y0, x1, y1}, ink, StrokePath, &style);
}

void Canvas::FillHatch(cairo_fill_rule_t rule, const Ink& ink, const StrokeStyle& style,
                       double anchorX, double anchorY, double angleDegrees, double spacing) {
    double x0, y0, x1, y1;
    cairo_set_fill_rule(context_, rule);
    cairo_fill_extents(context_, &x0, &y0, &x1, &y1);
    const Area drawn = {x0, y0, x1, y1};
    // At 0.4 pixels per unit, a spacing of 2 units is 0.8 pixels and is filled solid. This also
    // keeps a spacing of 0 away from the division in HatchPath; measuring does not call HatchPath
    // at all.
    if (!measuring_ && spacing * pixelsPerUnit_ < 1) {
        // Lines closer than a pixel of the picture cover it.
        Paint(drawn, ink, FillPath, &rule);
        return;
    }
    // Lines only where they can be seen, however large the path.
    const HatchLines lines = {
        &style, rule, drawn.Intersect(area_), anchorX, anchorY, angleDegrees * kPi / 180, spacing};
    Paint(drawn, ink, HatchPath, &lines);
}

// Moves finished pixels and leaves matrix_ as it is, so anything painted afterwards would land
// unmirrored. X runs down the picture, so alongX swaps rows; of five rows, 0 and 4 change places,
// 1 and 3 too, and 2 stays.
void Canvas::Mirror(bool alongX, bool alongY) {
    if (measuring_) {
        return;
    }
    if (alongX) {
        for (int top = 0, bottom = height_ - 1; top < bottom; ++top, --bottom) {
            std::swap_ranges(Row(top), Row(top) + width_, Row(bottom));
        }
    }
    if (alongY) {
        for (int y = 0; y < height_; ++y) {
            std::reverse(Row(y), Row(y) + width_);
        }
    }
    Touched();
}

void Canvas::Touched() {
    cairo_surface_mark_dirty(surface_);
}

void Canvas::WritePng(const char* path) {
    const cairo_status_t status = cairo_surface_write_to_png(surface_, path);
    if (status != CAIRO_STATUS_SUCCESS) {
        throw std::runtime_error(std::string(path) + ": " + cairo_status_to_string(status));
    }
}

} // namespace tzjobview
