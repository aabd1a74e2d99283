// The page's side of a drawing's device context: outlines in page pixels filled and stroked,
// pictures, text and rectangle fills written into the page's scene, with the clip and the
// raster operation set before the items that need them.
#pragma once

#include "tzhost/scene.h"

#include "tzemf/records.h"

#include <string>
#include <vector>

namespace tzhost::emf {

struct DPoint {
    double x = 0;
    double y = 0;
};
struct Figure {
    std::vector<DPoint> points;
    bool closed = false;
};
using Outline = std::vector<Figure>;

// The clip in page pixels: a rectangle, or the whole page when `on` is false.
struct Clip {
    bool on = false;
    RECTL rect = {};
};

struct StrokeStyle {
    Rgb colour;
    LONG width = 0;             // page pixels; 0 is one pixel
    std::vector<double> dashes; // page pixels, on and off in turn; empty for a solid line
};

// A picture's place: the source rectangle in bitmap pixels and where it lands in page pixels
// (a destination running backwards mirrors it).
struct PicturePlace {
    struct {
        int64_t left, top, right, bottom;
    } source;
    DPoint from;
    DPoint to;
};

class EmfCanvas {
public:
    explicit EmfCanvas(Scene& scene) : scene_(scene) {}

    // All figures of the outline filled together by the fill mode (ALTERNATE 1, WINDING 2).
    void Fill(const Outline& outline, Rgb colour, int32_t fillMode, const Clip& clip, MIX mix);
    void Stroke(const Outline& outline, const StrokeStyle& style, const Clip& clip, MIX mix);
    void FillRect(const RECTL& rect, Rgb colour, const Clip& clip, BYTE rop3);
    // Pixels of alpha below half are left out; an opaque picture goes as one stretched image.
    void Picture(const tzemf::Bitmap& bitmap, const PicturePlace& place, const Clip& clip);
    void Text(DPoint baseline, std::string utf8, double emHeight, Rgb colour, const Clip& clip);

private:
    void Prepare(const Clip& clip, BYTE rop3, MIX mix);
    void Line(const std::vector<DPoint>& points, const StrokeStyle& style);

    Scene& scene_;
    Clip clip_;
    BYTE rop3_ = 0xF0;
    MIX mix_ = R2_COPYPEN;
};

// A page coordinate as the scene takes it, kept within what any page can hold.
LONG PagePixel(double v);

} // namespace tzhost::emf
