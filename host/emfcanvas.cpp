#include "emfcanvas.h"

#include <algorithm>
#include <cmath>

namespace tzhost::emf {
namespace {

// Page coordinates stay within a few metres at the finest resolution.
constexpr double kMaxPixel = 1 << 27;
// Dashes beyond this many in one figure make the line solid: their marks would be finer than
// the page can show anyway.
constexpr std::size_t kMaxDashes = 1 << 16;
// Runs of pixels beyond this many for one picture: it goes opaque, over white, as one image.
constexpr std::size_t kMaxRuns = 1 << 18;
constexpr uint32_t kHalfAlpha = 0x80;

POINT Round(DPoint p) {
    return {PagePixel(p.x), PagePixel(p.y)};
}

Rgb ToRgb(uint32_t argb) {
    return {static_cast<BYTE>(argb >> 16), static_cast<BYTE>(argb >> 8), static_cast<BYTE>(argb)};
}

bool Opaque(uint32_t argb) {
    return (argb >> 24) >= kHalfAlpha;
}

// The pixel over white paper, for a picture that goes as one image.
void OverWhite(uint32_t argb, BYTE* rgb) {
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
    auto x = [&](int64_t v) {
        return static_cast<int32_t>(std::clamp<int64_t>(v, 0, bitmap.width));
    };
    auto y = [&](int64_t v) {
        return static_cast<int32_t>(std::clamp<int64_t>(v, 0, bitmap.height));
    };
    return {x(r.left), y(r.top), x(r.right), y(r.bottom)};
}

} // namespace

LONG PagePixel(double v) {
    if (!(v > -kMaxPixel)) {
        return static_cast<LONG>(-kMaxPixel);
    }
    return static_cast<LONG>(std::lround(std::min(v, kMaxPixel)));
}

void EmfCanvas::Prepare(const Clip& clip, BYTE rop3, MIX mix) {
    const bool clipChanged =
        clip.on != clip_.on ||
        (clip.on && (clip.rect.left != clip_.rect.left || clip.rect.top != clip_.rect.top ||
                     clip.rect.right != clip_.rect.right || clip.rect.bottom != clip_.rect.bottom));
    if (clipChanged) {
        clip.on ? scene_.ClipTo(clip.rect) : scene_.NoClip();
        clip_ = clip;
    }
    if (rop3 != rop3_ || mix != mix_) {
        scene_.SetRop(rop3, mix | mix << 8);
        rop3_ = rop3, mix_ = mix;
    }
}

void EmfCanvas::Fill(const Outline& outline, Rgb colour, int32_t fillMode, const Clip& clip,
                     MIX mix) {
    // The figures as one polygon: each figure closed, then back to the first figure's start.
    // The way there and back cancels in either fill rule, so holes stay holes.
    std::vector<POINT> points;
    const Figure* anchor = nullptr;
    for (const Figure& figure : outline) {
        if (figure.points.size() < 3) {
            continue;
        }
        for (const DPoint& p : figure.points) {
            points.push_back(Round(p));
        }
        points.push_back(Round(figure.points.front()));
        if (anchor != nullptr) {
            points.push_back(Round(anchor->points.front()));
        }
        anchor = anchor == nullptr ? &figure : anchor;
    }
    if (points.size() < 3) {
        return;
    }
    Prepare(clip, rop3_, mix);
    scene_.Polygon(std::move(points), colour, fillMode == 2 ? FP_WINDINGMODE : FP_ALTERNATEMODE);
}

void EmfCanvas::Stroke(const Outline& outline, const StrokeStyle& style, const Clip& clip,
                       MIX mix) {
    Prepare(clip, rop3_, mix);
    for (const Figure& figure : outline) {
        if (figure.points.empty()) {
            continue;
        }
        if (!figure.closed) {
            Line(figure.points, style);
            continue;
        }
        std::vector<DPoint> points = figure.points;
        points.push_back(figure.points.front());
        Line(points, style);
    }
}

// A polyline, cut into its dashes when the style has them.
void EmfCanvas::Line(const std::vector<DPoint>& points, const StrokeStyle& style) {
    auto segment = [&](DPoint from, DPoint to) {
        const POINT a = Round(from), b = Round(to);
        scene_.MoveTo(a.x, a.y);
        scene_.LineTo(b.x, b.y, style.colour, style.width);
    };
    double pattern = 0;
    for (double d : style.dashes) {
        pattern += d;
    }
    double length = 0;
    for (std::size_t i = 1; pattern > 0 && i < points.size(); ++i) {
        length += std::hypot(points[i].x - points[i - 1].x, points[i].y - points[i - 1].y);
    }
    const bool dashed = pattern > 0 && length / pattern * double(style.dashes.size()) < kMaxDashes;
    if (!dashed) {
        if (points.size() == 1) {
            segment(points[0], points[0]);
            return;
        }
        const POINT first = Round(points[0]);
        scene_.MoveTo(first.x, first.y);
        for (std::size_t i = 1; i < points.size(); ++i) {
            const POINT p = Round(points[i]);
            scene_.LineTo(p.x, p.y, style.colour, style.width);
        }
        return;
    }
    std::size_t dash = 0;
    double left = style.dashes[0]; // of the current dash or gap
    for (std::size_t i = 1; i < points.size(); ++i) {
        DPoint from = points[i - 1];
        const DPoint to = points[i];
        double rest = std::hypot(to.x - from.x, to.y - from.y);
        while (rest > 0) {
            const double step = std::min(rest, left);
            const double t = step / rest;
            const DPoint at = {from.x + (to.x - from.x) * t, from.y + (to.y - from.y) * t};
            if (dash % 2 == 0) {
                segment(from, at);
            }
            from = at;
            rest -= step;
            left -= step;
            if (left <= 0) {
                dash = (dash + 1) % style.dashes.size();
                left = style.dashes[dash];
            }
        }
    }
}

void EmfCanvas::FillRect(const RECTL& rect, Rgb colour, const Clip& clip, BYTE rop3) {
    Prepare(clip, rop3, mix_);
    scene_.FillRect(rect, colour);
}

void EmfCanvas::Picture(const tzemf::Bitmap& bitmap, const PicturePlace& place, const Clip& clip) {
    const SourceRect s = Within(bitmap, place.source);
    if (s.right <= s.left || s.bottom <= s.top) {
        return;
    }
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
            while (end < s.right && pixel(end, y) == c) {
                ++end;
            }
            if (Opaque(c)) {
                runs.push_back({x, end, y, c});
            }
            x = end;
        }
        asRuns = runs.size() < kMaxRuns;
    }
    if (asRuns) {
        Prepare(clip, 0xF0, mix_);
        for (const Run& r : runs) {
            const POINT a = Round({pageX(r.x0), pageY(r.y)});
            const POINT b = Round({pageX(r.x1), pageY(r.y + 1)});
            scene_.FillRect(
                {std::min(a.x, b.x), std::min(a.y, b.y), std::max(a.x, b.x), std::max(a.y, b.y)},
                ToRgb(r.colour));
        }
        return;
    }
    Image image;
    image.width = s.right - s.left;
    image.height = s.bottom - s.top;
    image.rgb.resize(static_cast<std::size_t>(image.width) *
                     static_cast<std::size_t>(image.height) * 3);
    BYTE* to = image.rgb.data();
    for (int32_t y = s.top; y < s.bottom; ++y) {
        for (int32_t x = s.left; x < s.right; ++x, to += 3) {
            OverWhite(pixel(x, y), to);
        }
    }
    const POINT a = Round({pageX(s.left), pageY(s.top)});
    const POINT b = Round({pageX(s.right), pageY(s.bottom)});
    Prepare(clip, rop3_, mix_);
    scene_.Stretch(scene_.AddImage(std::move(image)), {a.x, a.y, b.x, b.y});
}

void EmfCanvas::Text(DPoint baseline, std::string utf8, double emHeight, Rgb colour,
                     const Clip& clip) {
    const LONG height = PagePixel(emHeight);
    if (utf8.empty() || height <= 0) {
        return;
    }
    Prepare(clip, rop3_, mix_);
    const POINT at = Round(baseline);
    scene_.Text(at, std::move(utf8), height, colour);
}

} // namespace tzhost::emf
