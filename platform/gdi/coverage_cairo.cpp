// Path coverage rasterised by Cairo into an alpha image.
#include "coverage.h"

#include <cairo.h>

#include <cmath>
#include <vector>

namespace tzgdi {
namespace {

// Turns a path in 28.4 fixed point into a mask of one byte per pixel. FillCoverage and
// StrokeCoverage each hand Rasterise a callback that sets the drawing state and paints; Rasterise
// allocates the mask, wraps it in a Cairo surface, adds the path and then runs the callback.
// Dividing by this constant gives pixels, so 24 becomes 1.5.
constexpr double kFixOne = 16.0;
// Lines run through pixel centres, which lie half a pixel into Cairo's pixel squares.
constexpr double kCentre = 0.5;

void AddPath(cairo_t* cr, const Path& path) {
    auto at = [](const POINTFIX& p, double* x, double* y) {
        *x = p.x / kFixOne;
        *y = p.y / kFixOne;
    };
    for (const PathFigure& figure : path.figures) {
        double x = 0;
        double y = 0;
        at(figure.start, &x, &y);
        cairo_move_to(cr, x, y);
        for (const PathRun& run : figure.runs) {
            const std::vector<POINTFIX>& p = run.points;
            if (!run.beziers) {
                for (const POINTFIX& point : p) {
                    at(point, &x, &y);
                    cairo_line_to(cr, x, y);
                }
                continue;
            }
            // Takes three points per curve and ignores an incomplete group at the end: seven
            // points give two curves.
            for (size_t i = 0; i + 2 < p.size(); i += 3) {
                double x1, y1, x2, y2, x3, y3;
                at(p[i], &x1, &y1);
                at(p[i + 1], &x2, &y2);
                at(p[i + 2], &x3, &y3);
                cairo_curve_to(cr, x1, y1, x2, y2, x3, y3);
            }
        }
        if (figure.closed) {
            cairo_close_path(cr);
        }
    }
}

// An empty area is a success with no bytes, so callers must look at the area before reading the
// mask.
template <typename Draw>
bool Rasterise(const Path& path, double offset, Coverage* out, Draw draw) {
    const int width = out->area.right - out->area.left;
    const int height = out->area.bottom - out->area.top;
    if (width <= 0 || height <= 0) {
        out->bytes.clear();
        return true;
    }
    // The stride may be larger than the width because Cairo aligns its rows, so readers must step
    // from row to row by it. A width Cairo cannot handle gives a negative value.
    out->stride = cairo_format_stride_for_width(CAIRO_FORMAT_A8, width);
    if (out->stride <= 0) {
        return false;
    }
    // Cairo draws straight into this buffer, so it must keep its size until the surface is
    // destroyed.
    out->bytes.assign(static_cast<size_t>(out->stride) * static_cast<size_t>(height), 0);
    cairo_surface_t* surface = cairo_image_surface_create_for_data(
        out->bytes.data(), CAIRO_FORMAT_A8, width, height, out->stride);
    cairo_t* cr = cairo_create(surface);
    cairo_set_antialias(cr, CAIRO_ANTIALIAS_NONE);
    // Moves the area's corner to the mask's first pixel. With area.left 100 and offset 0.5, x =
    // 100 lands at 0.5, the middle of column 0.
    cairo_translate(cr, offset - out->area.left, offset - out->area.top);
    AddPath(cr, path);
    // Runs after AddPath because Cairo fixes path points under the matrix in force when they are
    // added; a transform set by the callback then shapes the pen and leaves the path alone.
    draw(cr);
    // Cairo keeps the first error in the context, so this one test covers the calls made on it
    // above. It has to come before the context is destroyed.
    const bool ok = cairo_status(cr) == CAIRO_STATUS_SUCCESS;
    cairo_destroy(cr);
    cairo_surface_flush(surface);
    cairo_surface_destroy(surface);
    return ok;
}

cairo_line_cap_t CapOf(ULONG cap) {
    switch (cap) {
    case ENDCAP_SQUARE:
        return CAIRO_LINE_CAP_SQUARE;
    case ENDCAP_BUTT:
        return CAIRO_LINE_CAP_BUTT;
    default:
        return CAIRO_LINE_CAP_ROUND;
    }
}

cairo_line_join_t JoinOf(ULONG join) {
    switch (join) {
    case JOIN_BEVEL:
        return CAIRO_LINE_JOIN_BEVEL;
    case JOIN_MITER:
        return CAIRO_LINE_JOIN_MITER;
    default:
        return CAIRO_LINE_JOIN_ROUND;
    }
}

// Dashes of a styled line: a geometric line's style entries in world units, a cosmetic line's
// in style units; from a gap when asked.
std::vector<double> DashesOf(const LINEATTRS& a, double styleUnit) {
    std::vector<double> dashes;
    if ((a.fl & LA_ALTERNATE) != 0) {
        return {1.0, 1.0};
    }
    if ((a.fl & LA_STYLED) == 0 || a.pstyle == nullptr) {
        return dashes;
    }
    const bool geometric = (a.fl & LA_GEOMETRIC) != 0;
    for (ULONG i = 0; i < a.cstyle; ++i) {
        dashes.push_back(geometric ? FloatOf(a.pstyle[i].e)
                                   : static_cast<double>(a.pstyle[i].l) * styleUnit);
    }
    if ((a.fl & LA_STARTGAP) != 0 && !dashes.empty()) {
        dashes.insert(dashes.begin(), 0.0);
    }
    // Cairo puts the context into an error state for a negative dash or for dashes that are all
    // zero, so such styles are dropped and the line is drawn solid.
    bool drawn = false;
    for (double d : dashes) {
        if (!std::isfinite(d) || d < 0.0) {
            return {};
        }
        drawn = drawn || d > 0.0;
    }
    return drawn ? dashes : std::vector<double>{};
}

} // namespace

bool FillCoverage(const Path& path, FLONG mode, Coverage* out) {
    // No half-pixel offset here: edges lie on pixel boundaries, so a rectangle from 0 to 10 covers
    // the ten pixels 0 to 9.
    return Rasterise(path, 0.0, out, [mode](cairo_t* cr) {
        cairo_set_fill_rule(cr, (mode & FP_WINDINGMODE) != 0 ? CAIRO_FILL_RULE_WINDING
                                                             : CAIRO_FILL_RULE_EVEN_ODD);
        cairo_fill(cr);
    });
}

bool StrokeCoverage(const Path& path, const LINEATTRS& a, const PenSpace& space, Coverage* out) {
    const bool geometric = (a.fl & LA_GEOMETRIC) != 0;
    const double width = geometric ? FloatOf(a.elWidth.e) : 1.0;
    cairo_matrix_t pen;
    cairo_matrix_init(&pen, space.m11, space.m12, space.m21, space.m22, 0.0, 0.0);
    // The negated comparison also catches a width that is not a number. The inversion serves as a
    // test that the transform is not singular; a pen that fails either test covers nothing, which
    // counts as success.
    if (!(width > 0.0) || (geometric && cairo_matrix_invert(&pen) != CAIRO_STATUS_SUCCESS)) {
        out->bytes.clear();
        return true;
    }
    const std::vector<double> dashes = DashesOf(a, space.styleUnit);
    return Rasterise(path, kCentre, out, [&](cairo_t* cr) {
        // The path is in device pixels; the pen is measured in world units.
        if (geometric) {
            cairo_matrix_t world;
            cairo_matrix_init(&world, space.m11, space.m12, space.m21, space.m22, 0.0, 0.0);
            cairo_transform(cr, &world);
        }
        cairo_set_line_width(cr, width);
        cairo_set_line_cap(cr, geometric ? CapOf(a.iEndCap) : CAIRO_LINE_CAP_BUTT);
        cairo_set_line_join(cr, geometric ? JoinOf(a.iJoin) : CAIRO_LINE_JOIN_MITER);
        if (geometric && FloatOf(a.eMiterLimit) >= 1.0) {
            cairo_set_miter_limit(cr, FloatOf(a.eMiterLimit));
        }
        if (!dashes.empty()) {
            cairo_set_dash(cr, dashes.data(), static_cast<int>(dashes.size()), 0.0);
        }
        cairo_stroke(cr);
    });
}

} // namespace tzgdi
