// The drawing objects behind the records a driver is handed: paths, clip regions, brushes,
// colour translations, transforms and glyph strings. Each public record is a member of its object;
// the engine finds the object again from the record's address, so a record it did not make is
// refused.
#pragma once

#include <windows.h>
#include <winddi.h>

#include "nearest.h"
#include "objects.h"

#include <array>
#include <optional>
#include <vector>

namespace tzgdi {

// A run of lines or of Bezier curves (three points each) within a figure.
struct PathRun {
    bool beziers = false;
    std::vector<POINTFIX> points;
};

struct PathFigure {
    POINTFIX start = {};
    std::vector<PathRun> runs;
    bool closed = false;
};

struct Path : Object {
    Path() : Object(Kind::Path) { part = &po; }
    PATHOBJ po = {};
    std::vector<PathFigure> figures;
    POINTFIX current = {};
    bool open = false; // a move has started a figure that takes lines
    // Enumeration: the figure and run handed out next.
    size_t nextFigure = 0;
    size_t nextRun = 0;
    std::vector<POINTFIX> record;
};

struct Clip : Object {
    Clip() : Object(Kind::Clip) { part = &co; }
    CLIPOBJ co = {};
    std::vector<RECTL> rects; // the region for DC_COMPLEX, else empty
    size_t next = 0;
};

struct Brush : Object {
    Brush() : Object(Kind::Brush) { part = &bo; }
    BRUSHOBJ bo = {};
    // A pattern or hatch brush: pixel values of the destination's format, row by row.
    LONG patternWidth = 0;
    LONG patternHeight = 0;
    std::vector<ULONG> pattern;
    // A brush made from a bitmap of 1, 4 or 8 bits: its format, its pixels' indices and the
    // destination pixel values they translate to; realised from that bitmap and translation.
    ULONG sourceFormat = 0;
    std::vector<ULONG> sourceIndices;
    std::vector<ULONG> sourceColours;
    // A hatch brush's style (HS_*), its line and background pixel values.
    ULONG hatch = HS_DDI_MAX;
    ULONG lines = 0;
    ULONG background = 0;
    // The surface a driver realises the brush for, and the realisation it allocated.
    SURFOBJ* target = nullptr;
    SURFOBJ* realisedFor = nullptr;
    std::vector<ULONG> realisation;
    bool realising = false;
};

struct Xlate : Object {
    Xlate() : Object(Kind::Xlate) { part = &xo; }
    XLATEOBJ xo = {};
    std::vector<ULONG> table;
    // RGB sources (0x00BBGGRR) into an indexed destination.
    std::optional<NearestEntry> nearest;
    bool swapRedBlue = false;
};

// The world-to-device transform of a geometric line's width and style.
struct Transform : Object {
    Transform() : Object(Kind::Transform) { part = &xo; }
    XFORMOBJ xo = {};
    XFORML matrix = {};
};

struct GlyphString : Object {
    GlyphString() : Object(Kind::String) { part = &so; }
    STROBJ so = {};
    std::vector<GLYPHPOS> glyphs;
    std::vector<WCHAR> text; // what pwszOrg points to, zero-terminated
    bool enumerated = false; // STROBJ_bEnum has handed the glyphs out since the last start
};

Path* PathOf(const PATHOBJ* ppo);
Clip* ClipOf(const CLIPOBJ* pco);
Brush* BrushOf(const BRUSHOBJ* pbo);
Xlate* XlateOf(const XLATEOBJ* pxlo);
GlyphString* StringOf(const STROBJ* pstro);
Transform* TransformOf(const XFORMOBJ* pxo);

// A colour of the source as a pixel value of the destination, the translation resolved once
// for the many pixels of a drawing call.
class Translation {
public:
    explicit Translation(Xlate* xlate);
    bool Identity() const { return kind_ == Kind::Identity; }
    ULONG operator()(ULONG colour) const {
        switch (kind_) {
        case Kind::Identity:
            return colour;
        case Kind::Table:
            return colour < tableSize_ ? table_[colour] : 0;
        case Kind::SwapRedBlue:
            return (colour & 0xFF) << 16 | (colour & 0xFF00) | (colour >> 16 & 0xFF);
        case Kind::Nearest:
            break;
        }
        return nearest_->Of(colour);
    }

private:
    enum class Kind { Identity, Table, SwapRedBlue, Nearest } kind_ = Kind::Identity;
    const ULONG* table_ = nullptr;
    size_t tableSize_ = 0;
    NearestEntry* nearest_ = nullptr;
};

} // namespace tzgdi
