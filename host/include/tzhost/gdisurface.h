// GDI's side of one surface: drawing calls in page pixels made into the driver's hooked
// entries (or the engine's renderers where the surface hooks none) with the objects GDI builds
// for them (PATHOBJ, CLIPOBJ, LINEATTRS, XFORMOBJ, BRUSHOBJ), and GDI's fall-backs when the
// driver refuses. A device-context model calls it once per band with the band's origin.
#pragma once

#include <windows.h>
#include <winddi.h>

#include <array>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace tzhost {

struct Rgb {
    BYTE red = 0;
    BYTE green = 0;
    BYTE blue = 0;
};

// How a line of text is set: the baseline's angle, a slant, the face's vertical form (full-width
// characters upright along a baseline running down), an underline and an opaque background.
struct TextStyle {
    LONG escapement = 0; // tenths of a degree anticlockwise
    bool italic = false;
    bool vertical = false;
    bool underline = false;
    bool opaque = false;
    Rgb background = {255, 255, 255};
};

// A path in page pixels, 28.4 fixed point: figures begun by a move, continued by lines and
// Bezier curves (three points each: two control points and the end), optionally closed.
class Shape {
public:
    static constexpr LONG kOne = 16; // one pixel in 28.4

    void MoveTo(POINTFIX to) { ops_.push_back({Op::Move, to}); }
    void LineTo(POINTFIX to) { ops_.push_back({Op::Line, to}); }
    void BezierTo(POINTFIX control1, POINTFIX control2, POINTFIX to) {
        ops_.push_back({Op::Bezier, control1});
        ops_.push_back({Op::Bezier, control2});
        ops_.push_back({Op::Bezier, to});
    }
    void Close() { ops_.push_back({Op::Close, {}}); }

    // The same in whole pixels.
    void MoveTo(LONG x, LONG y) { MoveTo(Fix(x, y)); }
    void LineTo(LONG x, LONG y) { LineTo(Fix(x, y)); }
    static POINTFIX Fix(LONG x, LONG y) { return {x * kOne, y * kOne}; }

    // A closed figure through the points.
    void Polygon(const std::vector<POINT>& points);

    enum class Op : BYTE { Move, Line, Bezier, Close };
    struct Step {
        Op op;
        POINTFIX point;
    };
    const std::vector<Step>& Steps() const { return ops_; }

    // The pixels the points span (controls included), or an empty rectangle.
    RECTL Bounds() const;

private:
    std::vector<Step> ops_;
};

// The world-to-device transform of a geometric pen: x' = x * m11 + y * m21 + dx, y' = x * m12 +
// y * m22 + dy. Only its linear part measures the pen.
struct WorldTransform {
    float m11 = 1;
    float m12 = 0;
    float m21 = 0;
    float m22 = 1;
    float dx = 0;
    float dy = 0;
};

// A pen as GDI hands it to a driver. Cosmetic pens are one pixel wide and styled in style
// units (the device's style step); geometric pens have their width and style in world units,
// mapped to pixels by `world`, with their ends, joins and miter limit.
struct Pen {
    Rgb colour;
    bool geometric = false;
    float width = 1;
    ULONG endCap = ENDCAP_ROUND; // ENDCAP_*
    ULONG join = JOIN_ROUND;     // JOIN_*
    float miterLimit = 10;
    std::vector<float> style; // dash, gap, dash, ...; empty is a solid line
    bool startGap = false;    // the style starts with its first gap
    bool alternate = false;   // a cosmetic line of every other pixel
    WorldTransform world;
};

// A pattern brush's bitmap of `bits` per pixel (1, 4, 8 or 24): the pixels' indices into the
// palette, row by row; a 24-bit bitmap holds the palette's colours themselves.
struct PatternBitmap {
    int bits = 1;
    LONG width = 0;
    LONG height = 0;
    std::vector<BYTE> indices;
    std::vector<Rgb> palette;
};

// A brush of one colour, a hatch (HS_*) of lines in `colour` over `background`, or a pattern
// bitmap; the driver realises hatches and patterns for the surface.
struct Brush {
    Brush() = default;
    explicit Brush(Rgb solid) : colour(solid) {}
    static Brush Hatch(ULONG style, Rgb lines, Rgb background) {
        Brush b(lines);
        b.hatch = style;
        b.background = background;
        return b;
    }
    static Brush Pattern(PatternBitmap bitmap) {
        Brush b;
        b.pattern = std::move(bitmap);
        return b;
    }

    Rgb colour;
    std::optional<ULONG> hatch;
    Rgb background = {255, 255, 255};
    std::optional<PatternBitmap> pattern;
};

// Where drawing may go: anywhere on the surface, or inside the union of non-overlapping
// rectangles in page pixels (none: nowhere).
struct Region {
    bool everywhere = true;
    std::vector<RECTL> rects;

    static Region Anywhere() { return {}; }
    static Region Of(std::vector<RECTL> rects) { return {false, std::move(rects)}; }
};

// The driver's drawing entries; GDI calls one only when the surface hooks it.
struct DrawingEntries {
    BOOL(APIENTRY* bitBlt)
    (SURFOBJ*, SURFOBJ*, SURFOBJ*, CLIPOBJ*, XLATEOBJ*, RECTL*, POINTL*, POINTL*, BRUSHOBJ*,
     POINTL*, ROP4) = nullptr;
    BOOL(APIENTRY* stretchBlt)
    (SURFOBJ*, SURFOBJ*, SURFOBJ*, CLIPOBJ*, XLATEOBJ*, COLORADJUSTMENT*, POINTL*, RECTL*, RECTL*,
     POINTL*, ULONG) = nullptr;
    BOOL(APIENTRY* textOut)
    (SURFOBJ*, STROBJ*, FONTOBJ*, CLIPOBJ*, RECTL*, RECTL*, BRUSHOBJ*, BRUSHOBJ*, POINTL*,
     MIX) = nullptr;
    BOOL(APIENTRY* strokePath)
    (SURFOBJ*, PATHOBJ*, CLIPOBJ*, XFORMOBJ*, BRUSHOBJ*, POINTL*, LINEATTRS*, MIX) = nullptr;
    BOOL(APIENTRY* fillPath)
    (SURFOBJ*, PATHOBJ*, CLIPOBJ*, BRUSHOBJ*, POINTL*, MIX, FLONG) = nullptr;
    BOOL(APIENTRY* strokeAndFillPath)
    (SURFOBJ*, PATHOBJ*, CLIPOBJ*, XFORMOBJ*, BRUSHOBJ*, LINEATTRS*, BRUSHOBJ*, POINTL*, MIX,
     FLONG) = nullptr;
    // What the driver said it draws (DEVINFO's flGraphicsCaps): without GCAPS_BEZIERS its
    // paths get their curves as lines.
    FLONG graphicsCaps = GCAPS_BEZIERS;
    BOOL(APIENTRY* paint)(SURFOBJ*, CLIPOBJ*, BRUSHOBJ*, POINTL*, MIX) = nullptr;
};

// Drawing calls on one surface. Every call returns false with what failed in *error; a call
// whose drawing lies outside its region draws nothing and succeeds, as GDI skips it. Images
// are 24-bit engine bitmaps of red, green, blue bytes, or indexed ones given their palette.
class GdiSurface {
public:
    GdiSurface(SURFOBJ* surface, const DrawingEntries& entries, HPALETTE palette);
    ~GdiSurface();
    GdiSurface(const GdiSurface&) = delete;
    GdiSurface& operator=(const GdiSurface&) = delete;

    // False when the surface or its palette is unusable, with why.
    bool Ready(std::string* error) const;

    // The page pixel at the surface's top left corner (a band's origin).
    void SetOrigin(POINTL origin) { origin_ = origin; }
    POINTL Origin() const { return origin_; }

    // The colours of an indexed image's indices, for every later transfer of the image.
    void SetImagePalette(HSURF image, const std::vector<Rgb>& palette);

    // Mixes are GDI's: foreground in the low byte, background in the second.
    bool StrokePath(const Shape& shape, const Pen& pen, const Region& clip, MIX mix,
                    std::string* error);
    // A fill whose region is complex and that the driver refuses is made again once per
    // rectangle of the region, as GDI breaks it down. fillMode is FP_ALTERNATEMODE or
    // FP_WINDINGMODE.
    bool FillPath(const Shape& shape, const Brush& brush, const Region& clip, MIX mix,
                  FLONG fillMode, std::string* error);
    // Without a hooked stroke-and-fill entry: the fill, then the stroke.
    bool StrokeAndFillPath(const Shape& shape, const Pen& pen, const Brush& brush,
                           const Region& clip, MIX mix, FLONG fillMode, std::string* error);
    // The rectangle through the ternary operation with the brush as pattern.
    bool FillRect(const RECTL& rect, const Brush& brush, const Region& clip, BYTE rop3,
                  std::string* error);
    // The image at its own size with its top left corner at `at`.
    bool Blit(HSURF image, POINT at, const Region& clip, std::string* error);
    // The same through the ternary operation with the brush as pattern.
    bool Blit(HSURF image, POINT at, const Brush& brush, BYTE rop3, const Region& clip,
              std::string* error);
    // Every pixel of the region through the mix with the brush.
    bool Paint(const Brush& brush, const Region& clip, MIX mix, std::string* error);
    // The image scaled into `to`; a rectangle running backwards mirrors it.
    bool Stretch(HSURF image, const RECTL& to, const Region& clip, std::string* error);
    // A line of text in the platform's fonts: its baseline starts at `at`, `height` is the em
    // height in pixels.
    bool Text(POINT at, const std::string& utf8, LONG height, Rgb colour, const Region& clip,
              std::string* error, const TextStyle& style = {});
    // A string of a realised font's glyphs at their surface positions (see Origin), in `colour`.
    bool Glyphs(FONTOBJ* font, STROBJ* string, Rgb colour, const Region& clip, std::string* error);

private:
    struct Call;
    struct CallBrush;
    bool Hooks(FLONG hook) const { return (hooks_ & hook) != 0; }
    // Whether paths keep their curves: the driver draws them, or the engine does.
    bool Curves() const {
        return (entries_.graphicsCaps & GCAPS_BEZIERS) != 0 ||
               (hooks_ & (HOOK_STROKEPATH | HOOK_FILLPATH | HOOK_STROKEANDFILLPATH)) == 0;
    }
    // The kept solid brush of the colour, made when it is not kept.
    CallBrush Solid(Rgb colour);
    CallBrush BrushOf(const Brush& brush);
    // The kept transform, made again when the matrix changes.
    XFORMOBJ* World(const WorldTransform& w);
    BRUSHOBJ* MakeBrush(const PatternBitmap& bitmap);
    bool FillWith(PATHOBJ* path, CLIPOBJ* clip, BRUSHOBJ* brush, MIX mix, FLONG fillMode);
    // The string of the font's glyphs through the driver's text entry, or the engine's.
    bool SendText(STROBJ* string, FONTOBJ* font, const Call& call, Rgb colour, std::string* error);
    XLATEOBJ* Translation(HSURF image) const;
    bool StrokeWith(PATHOBJ* path, CLIPOBJ* clip, const Pen& pen, BRUSHOBJ* brush, MIX mix);

    SURFOBJ* surface_;
    DrawingEntries entries_;
    FLONG hooks_ = 0;
    XLATEOBJ* toDevice_ = nullptr;
    std::vector<std::pair<HSURF, XLATEOBJ*>> imagePalettes_;
    POINTL origin_ = {0, 0};
    // Objects kept from call to call, as GDI keeps a DC's: the path refilled by each call, the
    // trivial clip, the pen's transform, and solid brushes of the last colours, realised once
    // each.
    PATHOBJ* path_ = nullptr;
    std::vector<POINTFIX> runPoints_;
    std::vector<POINTFIX> linePoints_;
    CLIPOBJ* everywhere_ = nullptr;
    XFORMOBJ* world_ = nullptr;
    WorldTransform worldMatrix_;
    struct SolidBrush {
        ULONG pixel = 0;
        BRUSHOBJ* brush = nullptr;
    };
    std::array<SolidBrush, 16> solids_ = {};
    size_t nextSolid_ = 0;
};

} // namespace tzhost
