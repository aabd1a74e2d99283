// A page's drawing as a list of GDI calls: what the band loop replays into every band, for
// the tests and for the tool. Coordinates are page pixels (the device's GDI resolution);
// colours are red, green, blue.
#pragma once

#include <windows.h>
#include <winddi.h>

#include "tzhost/gdisurface.h"

#include <string>
#include <variant>
#include <vector>

namespace tzhost {

// An image of red, green, blue bytes per pixel, row by row from the top; or, with `bits` 1, 4
// or 8, of each pixel's index into its palette, one byte per pixel in `indices`.
struct Image {
    LONG width = 0;
    LONG height = 0;
    std::vector<BYTE> rgb;
    int bits = 24;
    std::vector<BYTE> indices = {};
    std::vector<Rgb> palette = {};
};

// GCC 12 takes the moves of these records inside std::variant for reads of uninitialised
// members at -O2 and above (every member is initialised).
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#endif

namespace scene {

struct Move {
    POINT to = {};
};
// A line from the current point; width 0 is a cosmetic line of one pixel.
struct Line {
    POINT to = {};
    Rgb colour;
    LONG width = 0;
};
struct Polygon {
    std::vector<POINT> points;
    Rgb colour;
    FLONG fillMode = FP_ALTERNATEMODE; // or FP_WINDINGMODE
};
struct FillRect {
    RECTL rect = {};
    Rgb colour;
};
// An image at its own size with its top left corner at `at`, through the ternary operation
// with the brush as pattern.
struct Blit {
    size_t image = 0;
    POINT at = {};
    BYTE rop3 = 0xCC;
    Brush brush;
};
// The whole clip region through the mix with the brush.
struct Paint {
    Brush brush;
    MIX mix = R2_COPYPEN | R2_COPYPEN << 8;
};
// An image scaled into `to`; a rectangle running backwards mirrors it.
struct Stretch {
    size_t image = 0;
    RECTL to = {};
};
// A path stroked with the pen, filled with the brush by the fill mode, or both.
struct Path {
    enum class Draw { Stroke, Fill, StrokeAndFill } draw = Draw::Stroke;
    Shape shape;
    Pen pen;
    Brush brush;
    FLONG fillMode = FP_ALTERNATEMODE;
};
// Later drawing stays inside the region.
struct Clip {
    Region region;
};
// The ternary operation of later fills and transfers, and the mix of later lines and paths.
struct Rop {
    BYTE rop3 = 0xF0;
    MIX mix = R2_COPYPEN;
};
// A line of text: its baseline starts at `at`; height is the em height in pixels.
struct Text {
    POINT at = {};
    std::string utf8;
    LONG height = 0;
    Rgb colour;
    TextStyle style;
};

using Item =
    std::variant<Move, Line, Polygon, Path, FillRect, Blit, Stretch, Clip, Rop, Text, Paint>;

} // namespace scene

#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic pop
#endif

class Scene {
public:
    void MoveTo(LONG x, LONG y) { items_.push_back(scene::Move{{x, y}}); }
    void LineTo(LONG x, LONG y, Rgb colour, LONG width = 0) {
        items_.push_back(scene::Line{{x, y}, colour, width});
    }
    void Polygon(std::vector<POINT> points, Rgb colour, FLONG fillMode = FP_ALTERNATEMODE) {
        items_.push_back(scene::Polygon{std::move(points), colour, fillMode});
    }
    void FillRect(const RECTL& rect, Rgb colour) {
        items_.push_back(scene::FillRect{rect, colour});
    }
    // The image is kept with the scene; returns its number for Blit and Stretch.
    size_t AddImage(Image image) {
        images_.push_back(std::move(image));
        return images_.size() - 1;
    }
    void Blit(size_t image, POINT at) { Blit(image, at, Brush{}, 0xCC); }
    void Blit(size_t image, POINT at, Brush brush, BYTE rop3) {
        items_.push_back(scene::Blit{image, at, rop3, std::move(brush)});
    }
    void Paint(Brush brush, MIX mix) { items_.push_back(scene::Paint{std::move(brush), mix}); }
    void Stretch(size_t image, const RECTL& to) { items_.push_back(scene::Stretch{image, to}); }
    void Stroke(Shape shape, Pen pen) {
        items_.push_back(scene::Path{scene::Path::Draw::Stroke, std::move(shape), std::move(pen),
                                     Brush{}, FP_ALTERNATEMODE});
    }
    void Fill(Shape shape, Brush brush, FLONG fillMode = FP_ALTERNATEMODE) {
        items_.push_back(
            scene::Path{scene::Path::Draw::Fill, std::move(shape), Pen{}, brush, fillMode});
    }
    void StrokeAndFill(Shape shape, Pen pen, Brush brush, FLONG fillMode = FP_ALTERNATEMODE) {
        items_.push_back(scene::Path{scene::Path::Draw::StrokeAndFill, std::move(shape),
                                     std::move(pen), brush, fillMode});
    }
    void ClipTo(const RECTL& rect) { ClipTo(Region::Of({rect})); }
    void ClipTo(Region region) { items_.push_back(scene::Clip{std::move(region)}); }
    void NoClip() { ClipTo(Region::Anywhere()); }
    void SetRop(BYTE rop3, MIX mix) { items_.push_back(scene::Rop{rop3, mix}); }
    void Text(POINT at, std::string utf8, LONG height, Rgb colour, TextStyle style = {}) {
        items_.push_back(scene::Text{at, std::move(utf8), height, colour, style});
    }

    const std::vector<scene::Item>& Items() const { return items_; }
    const std::vector<Image>& Images() const { return images_; }

private:
    std::vector<scene::Item> items_;
    std::vector<Image> images_;
};

} // namespace tzhost
