/*
 * Turns outlines, pictures and text in page pixels into drawing calls on a GdiSurface. Coordinates
 * are clamped and rounded first, and outlines become Shape paths. Drawing with a brush goes
 * through WithBrush, which tries again in a plain colour when a pattern fails. The first failure
 * is kept in failure_, and from then on nothing more reaches the surface, so a caller may go on
 * drawing and look at the failure at the end.
 */
#include "emfcanvas.h"

#include "emffonts.h"

#include "tzgdi/drawing.h"

#include <algorithm>
#include <cmath>
#include <memory>

namespace tzhost::emf {
namespace {

// Runs of pixels beyond this many for one picture: it goes opaque, over white, as one image.
constexpr std::size_t kMaxRuns = 1 << 18;
constexpr uint32_t kHalfAlpha = 0x80;
constexpr BYTE kPatCopy = 0xF0;

POINT Round(DPoint p) {
    return {PagePixel(p.x), PagePixel(p.y)};
}

POINTFIX Fix(DPoint p) {
    // NaN passes through std::clamp unchanged, so it is caught apart and becomes 0. At the limit
    // of 2^26 pixels the 28.4 value is 2^30, which still fits 32 bits; 2.5 pixels become 40.
    auto fix = [](double v) {
        const double clamped = std::clamp(v, double(-kMaxPagePixel), double(kMaxPagePixel));
        return static_cast<FIX>(std::lround((std::isnan(v) ? 0 : clamped) * Shape::kOne));
    };
    return {fix(p.x), fix(p.y)};
}

// The outline as one path of a subpath per figure; figures of fewer points than `least` are
// left out.
Shape ShapeOf(const Outline& outline, std::size_t least) {
    Shape shape;
    for (const Figure& figure : outline) {
        if (figure.points.empty() || figure.points.size() < least) {
            continue;
        }
        shape.MoveTo(Fix(figure.points[0]));
        for (std::size_t i = 1; i < figure.points.size(); ++i) {
            shape.LineTo(Fix(figure.points[i]));
        }
        // A lone point gets a line of no length to itself, so that its subpath is more than a bare
        // move.
        if (figure.points.size() == 1) {
            shape.LineTo(Fix(figure.points[0]));
        }
        if (figure.closed) {
            shape.Close();
        }
    }
    return shape;
}

// 2 is winding; other values, damaged ones included, count as alternate.
FLONG FillModeOf(int32_t mode) {
    return mode == 2 ? FP_WINDINGMODE : FP_ALTERNATEMODE;
}

Rgb ToRgb(uint32_t argb) {
    return {static_cast<BYTE>(argb >> 16), static_cast<BYTE>(argb >> 8), static_cast<BYTE>(argb)};
}

bool Opaque(uint32_t argb) {
    return (argb >> 24) >= kHalfAlpha;
}

// The pixel over white paper, for a picture that goes as one image.
void OverWhite(uint32_t argb, BYTE* rgb) {
    // Adding 127 before the division rounds to the nearest value: black at alpha 128 gives (255 *
    // 127 + 127) / 255 = 127, and alpha 0 gives pure white.
    const uint32_t a = argb >> 24;
    for (int i = 0; i < 3; ++i) {
        const uint32_t c = (argb >> (16 - 8 * i)) & 0xFF;
        rgb[i] = static_cast<BYTE>((c * a + 255 * (255 - a) + 127) / 255);
    }
}

struct SourceRect {
    int32_t left, top, right, bottom;
};

// The source rectangle cut to the bitmap.
template <typename R>
SourceRect Within(const tzemf::Bitmap& bitmap, const R& r) {
    // Both edges are clamped, so -5 to 20 on a bitmap 10 wide becomes 0 to 10. A rectangle wholly
    // outside, or one running backwards, ends with right <= left, which Picture tests for.
    auto x = [&](int64_t v) {
        return static_cast<int32_t>(std::clamp<int64_t>(v, 0, bitmap.width));
    };
    auto y = [&](int64_t v) {
        return static_cast<int32_t>(std::clamp<int64_t>(v, 0, bitmap.height));
    };
    return {x(r.left), y(r.top), x(r.right), y(r.bottom)};
}

// The `pointer` alias makes unique_ptr hold the HSURF itself. A null handle, from a bitmap that
// could not be made, never gets to EngDeleteSurface.
struct SurfaceDeleter {
    using pointer = HSURF;
    void operator()(HSURF s) const { EngDeleteSurface(s); }
};
using Bitmap = std::unique_ptr<void, SurfaceDeleter>;

} // namespace

// The negated test also catches NaN, which lands on the lower limit here, whereas Fix turns it
// into 0.
LONG PagePixel(double v) {
    if (!(v > -kMaxPagePixel)) {
        return -kMaxPagePixel;
    }
    return static_cast<LONG>(std::lround(std::min(v, double(kMaxPagePixel))));
}

// The stored text must not be empty, because Failed() tells a failure by a non-empty failure_.
bool EmfCanvas::Check(bool ok, std::string& error) {
    if (!ok) {
        failure_ = error.empty() ? "a drawing call failed" : error;
    }
    return ok;
}

// `draw` may run twice, so it must be repeatable. The second run comes only for a brush with a
// pattern, and a failure is recorded only when the last run fails.
template <typename Draw>
void EmfCanvas::WithBrush(const Brush& brush, Draw draw) {
    std::string error;
    if (Failed() || draw(brush, &error)) {
        return;
    }
    error.clear();
    Check(brush.pattern && draw(Brush{brush.colour}, &error), error);
}

void EmfCanvas::Fill(const Outline& outline, const Brush& brush, int32_t fillMode,
                     const Region& clip, MIX mix) {
    // Figures of one or two points enclose no area and are dropped. The others share one path, so
    // that the fill mode can make one figure a hole in another.
    const Shape shape = ShapeOf(outline, 3);
    if (!shape.Steps().empty()) {
        WithBrush(brush, [&](const Brush& b, std::string* error) {
            return surface_.FillPath(shape, b, clip, mix, FillModeOf(fillMode), error);
        });
    }
}

// Glyphs keeps one string for the canvas's whole life, so it is released here and not after each
// text.
EmfCanvas::~EmfCanvas() {
    DeleteText(glyphs_);
}

void EmfCanvas::Stroke(const Outline& outline, const Pen& pen, const Region& clip, MIX mix) {
    const Shape shape = ShapeOf(outline, 1);
    std::string error;
    if (!Failed() && !shape.Steps().empty()) {
        Check(surface_.StrokePath(shape, pen, clip, mix, &error), error);
    }
}

void EmfCanvas::StrokeAndFill(const Outline& outline, const Pen& pen, const Brush& brush,
                              int32_t fillMode, const Region& clip, MIX mix) {
    // Points and single lines stay in, unlike in Fill, because the pen has to stroke them.
    const Shape shape = ShapeOf(outline, 1);
    if (!shape.Steps().empty()) {
        WithBrush(brush, [&](const Brush& b, std::string* error) {
            return surface_.StrokeAndFillPath(shape, pen, b, clip, mix, FillModeOf(fillMode),
                                              error);
        });
    }
}

void EmfCanvas::FillRect(const RECTL& rect, const Brush& brush, const Region& clip, BYTE rop3) {
    // The edges must come in order: a mirrored rectangle would be dropped as empty, which is why
    // Picture sorts its corners first.
    if (rect.left < rect.right && rect.top < rect.bottom) {
        WithBrush(brush, [&](const Brush& b, std::string* error) {
            return surface_.FillRect(rect, b, clip, rop3, error);
        });
    }
}

void EmfCanvas::Paint(const Brush& brush, const Region& region, MIX mix) {
    // A region without bounds has no list of rectangles to paint, so it draws nothing, just like
    // an empty one.
    if (!region.everywhere && !region.rects.empty()) {
        WithBrush(brush, [&](const Brush& b, std::string* error) {
            return surface_.Paint(b, region, mix, error);
        });
    }
}

void EmfCanvas::Picture(const tzemf::Bitmap& bitmap, const PicturePlace& place,
                        const Region& clip) {
    const SourceRect s = Within(bitmap, place.source);
    if (Failed() || s.right <= s.left || s.bottom <= s.top) {
        return;
    }
    // The scale comes from the uncut source rectangle, so cutting it does not move the pixels that
    // remain: a source of 0 to 20 placed on 0 to 200 still puts a bitmap 10 wide on 0 to 100. The
    // divisors are not zero, since an empty source has returned above.
    const double sx = (place.to.x - place.from.x) / double(place.source.right - place.source.left);
    const double sy = (place.to.y - place.from.y) / double(place.source.bottom - place.source.top);
    auto pageX = [&](int32_t x) { return place.from.x + double(x - place.source.left) * sx; };
    auto pageY = [&](int32_t y) { return place.from.y + double(y - place.source.top) * sy; };
    auto pixel = [&](int32_t x, int32_t y) {
        return bitmap.pixels[static_cast<std::size_t>(y) * static_cast<uint32_t>(bitmap.width) +
                             static_cast<uint32_t>(x)];
    };

    // A picture with transparent pixels goes as runs of one colour, when they are few enough.
    struct Run {
        int32_t x0, x1, y;
        uint32_t colour;
    };
    std::vector<Run> runs;
    bool asRuns = bitmap.hasAlpha;
    for (int32_t y = s.top; asRuns && y < s.bottom; ++y) {
        for (int32_t x = s.left; x < s.right;) {
            const uint32_t c = pixel(x, y);
            int32_t end = x + 1;
            // The whole ARGB value is compared, so a change of alpha alone also ends a run.
            while (end < s.right && pixel(end, y) == c) {
                ++end;
            }
            if (Opaque(c)) {
                runs.push_back({x, end, y, c});
            }
            x = end;
        }
        // Tested after each row, so the list can pass the limit by less than one row before the
        // picture falls back to a single image.
        asRuns = runs.size() < kMaxRuns;
    }
    if (asRuns) {
        for (const Run& r : runs) {
            // Edges are rounded from their own source coordinate, so neighbouring runs meet
            // without gap or overlap: at scale 1.5, pixel 0 covers 0 to 2 and pixel 1 covers 2 to
            // 3. A run that shrinks to nothing is dropped by FillRect.
            const POINT a = Round({pageX(r.x0), pageY(r.y)});
            const POINT b = Round({pageX(r.x1), pageY(r.y + 1)});
            FillRect(
                {std::min(a.x, b.x), std::min(a.y, b.y), std::max(a.x, b.x), std::max(a.y, b.y)},
                Brush{ToRgb(r.colour)}, clip, kPatCopy);
        }
        return;
    }
    const LONG width = s.right - s.left, height = s.bottom - s.top;
    std::vector<BYTE> rgb(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 3);
    BYTE* to = rgb.data();
    for (int32_t y = s.top; y < s.bottom; ++y) {
        for (int32_t x = s.left; x < s.right; ++x, to += 3) {
            OverWhite(pixel(x, y), to);
        }
    }
    // The bitmap uses rgb's memory in place, so rgb is declared before it and outlives it.
    const Bitmap image(reinterpret_cast<HSURF>(
        EngCreateBitmap(SIZEL{width, height}, width * 3, BMF_24BPP, BMF_TOPDOWN, rgb.data())));
    // The corners are not sorted here: a mirrored place reaches Stretch as a rectangle running
    // backwards.
    const POINT a = Round({pageX(s.left), pageY(s.top)});
    const POINT b = Round({pageX(s.right), pageY(s.bottom)});
    // Set beforehand because a null bitmap skips Stretch, which leaves nobody else to write a
    // message.
    std::string error = "a picture of " + std::to_string(width) + " x " + std::to_string(height) +
                        " pixels could not be made";
    Check(image != nullptr && surface_.Stretch(image.get(), {a.x, a.y, b.x, b.y}, clip, &error),
          error);
}

void EmfCanvas::Text(DPoint baseline, const std::string& utf8, double emHeight, Rgb colour,
                     const Region& clip) {
    // Text under half a pixel high rounds to 0 and is skipped.
    const LONG height = PagePixel(emHeight);
    std::string error;
    if (!Failed() && !utf8.empty() && height > 0) {
        Check(surface_.Text(Round(baseline), utf8, height, colour, clip, &error), error);
    }
}

void EmfCanvas::Glyphs(FONTOBJ* font, const std::u16string& text, DPoint baseline, Rgb colour,
                       const Region& clip) {
    if (Failed() || text.empty()) {
        return;
    }
    // The string is laid out in the band's coordinates, whereas the other calls hand over page
    // pixels. It therefore fits one origin only and is laid out again for every call.
    const POINTL origin = surface_.Origin();
    const bool laid = LayText(&glyphs_, font, text,
                              {PagePixel(baseline.x) - origin.x, PagePixel(baseline.y) - origin.y});
    std::string error = "the text's glyphs cannot be made";
    Check(laid && surface_.Glyphs(font, glyphs_, colour, clip, &error), error);
}

} // namespace tzhost::emf
