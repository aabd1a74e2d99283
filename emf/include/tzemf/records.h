// The records of an enhanced metafile as the reader hands them on: checked against the record
// and the file, with their arrays left in the file's bytes and read through small views.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace tzemf {

// Record types, by the numbers files carry.
enum Type : uint32_t {
    kHeader = 1,
    kPolyBezier = 2,
    kPolygon = 3,
    kPolyline = 4,
    kPolyBezierTo = 5,
    kPolylineTo = 6,
    kPolyPolyline = 7,
    kPolyPolygon = 8,
    kSetWindowExtEx = 9,
    kSetWindowOrgEx = 10,
    kSetViewportExtEx = 11,
    kSetViewportOrgEx = 12,
    kSetBrushOrgEx = 13,
    kEof = 14,
    kSetPixelV = 15,
    kSetMapperFlags = 16,
    kSetMapMode = 17,
    kSetBkMode = 18,
    kSetPolyFillMode = 19,
    kSetRop2 = 20,
    kSetStretchBltMode = 21,
    kSetTextAlign = 22,
    kSetColorAdjustment = 23,
    kSetTextColor = 24,
    kSetBkColor = 25,
    kOffsetClipRgn = 26,
    kMoveToEx = 27,
    kSetMetaRgn = 28,
    kExcludeClipRect = 29,
    kIntersectClipRect = 30,
    kScaleViewportExtEx = 31,
    kScaleWindowExtEx = 32,
    kSaveDc = 33,
    kRestoreDc = 34,
    kSetWorldTransform = 35,
    kModifyWorldTransform = 36,
    kSelectObject = 37,
    kCreatePen = 38,
    kCreateBrushIndirect = 39,
    kDeleteObject = 40,
    kAngleArc = 41,
    kEllipse = 42,
    kRectangle = 43,
    kRoundRect = 44,
    kArc = 45,
    kChord = 46,
    kPie = 47,
    kSelectPalette = 48,
    kCreatePalette = 49,
    kSetPaletteEntries = 50,
    kResizePalette = 51,
    kRealizePalette = 52,
    kExtFloodFill = 53,
    kLineTo = 54,
    kArcTo = 55,
    kPolyDraw = 56,
    kSetArcDirection = 57,
    kSetMiterLimit = 58,
    kBeginPath = 59,
    kEndPath = 60,
    kCloseFigure = 61,
    kFillPath = 62,
    kStrokeAndFillPath = 63,
    kStrokePath = 64,
    kFlattenPath = 65,
    kWidenPath = 66,
    kSelectClipPath = 67,
    kAbortPath = 68,
    kGdiComment = 70,
    kFillRgn = 71,
    kFrameRgn = 72,
    kInvertRgn = 73,
    kPaintRgn = 74,
    kExtSelectClipRgn = 75,
    kBitBlt = 76,
    kStretchBlt = 77,
    kMaskBlt = 78,
    kSetDiBitsToDevice = 80,
    kStretchDiBits = 81,
    kExtCreateFontIndirectW = 82,
    kExtTextOutA = 83,
    kExtTextOutW = 84,
    kPolyBezier16 = 85,
    kPolygon16 = 86,
    kPolyline16 = 87,
    kPolyBezierTo16 = 88,
    kPolylineTo16 = 89,
    kPolyPolyline16 = 90,
    kPolyPolygon16 = 91,
    kCreateMonoBrush = 93,
    kCreateDibPatternBrushPt = 94,
    kExtCreatePen = 95,
    kSetIcmMode = 98,
    kAlphaBlend = 114,
    kSetLayout = 115,
};

// A little-endian word of the file's bytes.
inline uint32_t Le32(const uint8_t* p) {
    return uint32_t{p[0]} | uint32_t{p[1]} << 8 | uint32_t{p[2]} << 16 | uint32_t{p[3]} << 24;
}

// The record's name as files and tools spell it ("EXTTEXTOUTW"), or "type N" for one the
// reader does not know.
std::string RecordName(uint32_t type);

struct Point {
    int32_t x = 0;
    int32_t y = 0;
};
struct Size {
    int32_t cx = 0;
    int32_t cy = 0;
};
struct Rect {
    int32_t left = 0;
    int32_t top = 0;
    int32_t right = 0;
    int32_t bottom = 0;
};
struct Xform {
    float m11 = 1, m12 = 0, m21 = 0, m22 = 1, dx = 0, dy = 0;
};
// A colour as files store it: red in the low byte, then green, then blue.
using ColourRef = uint32_t;

struct Header {
    Rect bounds; // device pixels of the reference device
    Rect frame;  // 0.01 mm
    uint32_t bytes = 0;
    uint32_t records = 0;
    uint16_t handles = 0;
    Size device;      // the reference device in pixels
    Size millimetres; // and in millimetres
    Size micrometres; // and in micrometres, when the header has them (else 0)
};

// Points of a poly record, 32-bit or 16-bit pairs, read where they lie in the file.
struct Points {
    const uint8_t* data = nullptr;
    uint32_t count = 0;
    bool shortForm = false;

    Point operator[](uint32_t i) const;
};

// Figures of a poly-poly record: their point counts, then all their points.
struct Figures {
    const uint8_t* counts = nullptr;
    uint32_t figures = 0;
    Points points;

    uint32_t CountOf(uint32_t figure) const;
};

enum class Shape : uint8_t { Rectangle, Ellipse };
enum class ArcKind : uint8_t { Arc, ArcTo, Chord, Pie };

struct Pen {
    uint32_t index = 0;
    uint32_t style = 0; // PS_* style, end, join and type bits
    uint32_t width = 0; // logical units; 0 is one device pixel
    ColourRef colour = 0;
    uint32_t brushStyle = 0; // BS_* of an extended pen
    uint32_t hatch = 0;
    std::vector<uint32_t> dashes; // PS_USERSTYLE lengths
};

// A bitmap of a record decoded into 32-bit pixels 0xAARRGGBB, top row first; alpha is 255
// unless the bitmap has its own.
struct Bitmap {
    int32_t width = 0;
    int32_t height = 0;
    bool hasAlpha = false;
    bool bottomUp = true; // rows were stored from the bottom (source rows count from there)
    std::vector<uint32_t> pixels;
};

struct Brush {
    uint32_t index = 0;
    uint32_t style = 0; // BS_SOLID, BS_NULL, BS_HATCHED, BS_PATTERN, BS_DIBPATTERNPT
    ColourRef colour = 0;
    uint32_t hatch = 0;
    const Bitmap* pattern = nullptr; // pattern brushes; for a monochrome pattern 1 bits are
                                     // black and 0 bits white in the DIB's own palette
    bool monochrome = false;         // a CREATEMONOBRUSH pattern (text and background colours)
};

struct Font {
    uint32_t index = 0;
    int32_t height = 0; // negative: em height; positive: cell height
    int32_t width = 0;
    int32_t escapement = 0; // tenths of a degree
    int32_t orientation = 0;
    int32_t weight = 0;
    bool italic = false;
    bool underline = false;
    bool strikeOut = false;
    uint8_t charSet = 0;
    std::u16string face;
};

struct Palette {
    uint32_t index = 0;
    std::span<const uint8_t> entries; // red, green, blue, flags
};

// A region as rectangles, in the units of its record.
struct Region {
    Rect bounds;
    std::span<const uint8_t> rects; // 16 bytes each
    uint32_t count = 0;

    Rect operator[](uint32_t i) const;
};

struct RegionRecord {
    uint32_t type = 0;  // kExtSelectClipRgn, kFillRgn, kFrameRgn, kInvertRgn, kPaintRgn
    uint32_t mode = 0;  // RGN_* of a clip selection
    uint32_t brush = 0; // FILLRGN, FRAMERGN
    Size frame;         // FRAMERGN
    Region region;      // empty for a clip selection that resets the clip
};

// Every block transfer: BITBLT, STRETCHBLT, MASKBLT, STRETCHDIBITS, SETDIBITSTODEVICE and
// ALPHABLEND, in one shape. Destinations are logical units, sources bitmap pixels.
struct Transfer {
    uint32_t type = 0;
    Rect bounds;
    Point dest;
    Size destSize;
    Point source;
    Size sourceSize;
    uint32_t rop = 0;               // ternary raster operation (high word of the ROP)
    uint32_t blend = 0;             // ALPHABLEND's blend function
    Xform sourceXform;              // BITBLT and kin
    ColourRef sourceBack = 0;       // BITBLT and kin
    const Bitmap* bitmap = nullptr; // none: a pattern-only operation
    const Bitmap* mask = nullptr;   // MASKBLT
    Point maskAt;
};

struct Text {
    uint32_t type = 0; // kExtTextOutW or kExtTextOutA
    Rect bounds;
    uint32_t graphicsMode = 0;
    float xScale = 0, yScale = 0;
    Point reference;
    uint32_t options = 0;           // ETO_*
    Rect rect;                      // ETO_OPAQUE, ETO_CLIPPED
    std::span<const uint8_t> chars; // UTF-16 units (W) or bytes (A)
    uint32_t count = 0;
    std::span<const uint8_t> dx; // per character, 32-bit; pairs with ETO_PDY; empty without
};

// What a player does with the records. Records of no drawing meaning for a printer (colour
// adjustment, colour spaces, comments) never reach it.
class Sink {
public:
    virtual ~Sink() = default;

    virtual void OnHeader(const Header& header) = 0;
    // Records of one number: modes, colours, SAVEDC (0), RESTOREDC, SELECTOBJECT,
    // DELETEOBJECT, SETMITERLIMIT, SELECTCLIPPATH, and the path records without data.
    virtual void OnValue(uint32_t type, int32_t value) = 0;
    // Records of one point or size: window and viewport origins and extents, brush origin,
    // MOVETOEX, LINETO, OFFSETCLIPRGN.
    virtual void OnPoint(uint32_t type, Point point) = 0;
    // SCALEVIEWPORTEXTEX, SCALEWINDOWEXTEX: x numerator and denominator, then y's.
    virtual void OnScale(uint32_t type, int32_t xNum, int32_t xDenom, int32_t yNum,
                         int32_t yDenom) = 0;
    // SETWORLDTRANSFORM (mode 0) and MODIFYWORLDTRANSFORM (MWT_* mode).
    virtual void OnTransform(uint32_t type, const Xform& xform, uint32_t mode) = 0;
    // INTERSECTCLIPRECT, EXCLUDECLIPRECT.
    virtual void OnClipRect(uint32_t type, const Rect& rect) = 0;
    // The poly records of one figure; `type` tells lines, Béziers, polygon and the "to" forms.
    virtual void OnPoly(uint32_t type, const Points& points) = 0;
    virtual void OnPolyPoly(uint32_t type, const Figures& figures) = 0;
    virtual void OnShape(Shape shape, const Rect& box) = 0;
    virtual void OnRoundRect(const Rect& box, Size corner) = 0;
    virtual void OnArc(ArcKind kind, const Rect& box, Point start, Point end) = 0;
    virtual void OnAngleArc(Point centre, uint32_t radius, float start, float sweep) = 0;
    virtual void OnPixel(Point at, ColourRef colour) = 0;
    // The path bracket and the path operations (their bounds are of no use to a player).
    virtual void OnPath(uint32_t type) = 0;
    virtual void OnPen(const Pen& pen) = 0;
    virtual void OnBrush(const Brush& brush) = 0;
    virtual void OnFont(const Font& font) = 0;
    virtual void OnPalette(const Palette& palette) = 0;
    virtual void OnRegion(const RegionRecord& region) = 0;
    virtual void OnTransfer(const Transfer& transfer) = 0;
    virtual void OnText(const Text& text) = 0;
};

} // namespace tzemf
