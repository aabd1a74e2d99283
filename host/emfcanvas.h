// The surface's side of a drawing's device context: outlines in page pixels filled and
// stroked as paths, pictures, text and rectangle fills made as GDI drawing calls on the
// surface, each with its clip region and mix.
#pragma once

#include "tzhost/gdisurface.h"

#include "tzemf/records.h"

#include <string>
#include <vector>

namespace tzhost::emf {

// Page coordinates stay within this many pixels of the page's origin (a few metres at the
// finest resolution), so that their 28.4 fixed-point form and band offsets cannot overflow.
inline constexpr LONG kMaxPagePixel = 1 << 26;

struct DPoint {
    double x = 0;
    double y = 0;
};
struct Figure {
    std::vector<DPoint> points;
    bool closed = false;
};
using Outline = std::vector<Figure>;

// A picture's place: the source rectangle in bitmap pixels and where it lands in page pixels
// (a destination running backwards mirrors it).
struct PicturePlace {
    struct {
        int64_t left, top, right, bottom;
    } source;
    DPoint from;
    DPoint to;
};

// Every call draws nothing once a call has failed; Failure() tells what failed. A pattern the
// driver refuses to fill with fills with its average colour (the brush's `colour`), what it
// shows from a distance.
class EmfCanvas {
public:
    explicit EmfCanvas(GdiSurface& surface) : surface_(surface) {}
    ~EmfCanvas();
    EmfCanvas(const EmfCanvas&) = delete;
    EmfCanvas& operator=(const EmfCanvas&) = delete;

    // All figures of the outline filled together by the fill mode (ALTERNATE 1, WINDING 2).
    void Fill(const Outline& outline, const Brush& brush, int32_t fillMode, const Region& clip,
              MIX mix);
    void Stroke(const Outline& outline, const Pen& pen, const Region& clip, MIX mix);
    void StrokeAndFill(const Outline& outline, const Pen& pen, const Brush& brush, int32_t fillMode,
                       const Region& clip, MIX mix);
    void FillRect(const RECTL& rect, const Brush& brush, const Region& clip, BYTE rop3);
    // Every pixel of the region.
    void Paint(const Brush& brush, const Region& region, MIX mix);
    // Pixels of alpha below half are left out; an opaque picture goes as one stretched image.
    void Picture(const tzemf::Bitmap& bitmap, const PicturePlace& place, const Region& clip);
    void Text(DPoint baseline, const std::string& utf8, double emHeight, Rgb colour,
              const Region& clip);
    // The text in a realised font with its baseline starting at `baseline`.
    void Glyphs(FONTOBJ* font, const std::u16string& text, DPoint baseline, Rgb colour,
                const Region& clip);

    bool Failed() const { return !failure_.empty(); }
    const std::string& Failure() const { return failure_; }

private:
    bool Check(bool ok, std::string& error);
    // The drawing made with the brush, and again with its average colour when the driver
    // refuses its pattern.
    template <typename Draw>
    void WithBrush(const Brush& brush, Draw draw);

    GdiSurface& surface_;
    std::string failure_;
    // The string of the last glyphs, laid out again for the next.
    STROBJ* glyphs_ = nullptr;
};

// A page coordinate as the surface takes it, kept within kMaxPagePixel.
LONG PagePixel(double v);

} // namespace tzhost::emf
