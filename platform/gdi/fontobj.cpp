// Fonts realised for a device: faces found by fontconfig, glyphs scaled, turned and rendered by
// FreeType, each kept by the font once read.
#include <fontconfig/fontconfig.h>
#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_GLYPH_H
#include FT_OUTLINE_H
#include FT_TRUETYPE_TABLES_H

#include "drawobjects.h"

#include "tzgdi/drawing.h"
#include "tzgdi/floatl.h"
#include "tzgdi/fonts.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <map>
#include <mutex>
#include <new>
#include <optional>
#include <string>
#include <vector>

namespace tzgdi {
namespace {

// Creates fonts from logical fonts and lays out text with them. TzGdiCreateFont has Realise find
// and scale a face under the shared lock, then BuildMetrics prepares the driver's metrics and the
// notional transform. Glyphs are made on demand by Bitmap or Outline, both through Load and
// Measure, and stay in the font's maps. LayOut places cached glyphs along the baseline for
// TzGdiSetText and TzGdiCreateText, whose strings point back into the font, so the font must
// outlive them.
constexpr LONG kBoldWeight = 600; // FW_SEMIBOLD and above are bold
constexpr USHORT kBoldFaceWeight = 700;
constexpr USHORT kRegularWeight = 400;
constexpr FT_Fixed kObliqueShear = 0x366A; // a simulated italic leans about 12 degrees
constexpr FT_Pos kBoldStrength = 24;       // simulated bold widens strokes by em / 24
constexpr HGLYPH kTurned = 0x80000000;     // a vertical face's glyph turned upright
constexpr double kTenthsPerRadian = 1800 / 3.14159265358979323846;
constexpr double kOne16 = 65536;             // 16.16 fixed point
constexpr double kOne26 = 64;                // 26.6
constexpr double kOne28 = 16;                // 28.4
constexpr double kOne32 = 4294967296.0;      // 32.32
constexpr char32_t kFirstFullWidth = 0x1100; // Hangul, CJK and full-width forms from here

// One lock for the shared FreeType library and the static table of bitmap faces. It is not
// recursive, and the Font destructor takes it, so a font must not be deleted by code that holds
// it.
std::mutex& Lock() {
    static std::mutex lock;
    return lock;
}

// Initialised on first use and shared by the fonts. A failed start leaves nullptr for good, which
// Open tests before it uses the library.
FT_Library Library() {
    static FT_Library library = [] {
        FT_Library made = nullptr;
        return FT_Init_FreeType(&made) == 0 ? made : nullptr;
    }();
    return library;
}

// The gdf member of data points at the header in bits or at path, depending on which map holds the
// glyph. The struct does not free its path; the Font destructor does that.
struct Glyph {
    GLYPHDATA data = {};
    std::vector<BYTE> bits; // GLYPHBITS header and rows
    PATHOBJ* path = nullptr;
};

struct Font : Object {
    Font() : Object(Kind::Font) { part = &fo; }
    ~Font() override {
        for (auto& [handle, glyph] : paths) {
            EngDeletePath(glyph.path);
        }
        TzGdiDeleteTransform(notional);
        if (face != nullptr) {
            // FreeType needs faces of one library to be opened and closed one at a time, hence the
            // lock here as in Realise.
            std::lock_guard<std::mutex> hold(Lock());
            FT_Done_Face(face);
        }
    }
    FONTOBJ fo = {};
    FT_Face face = nullptr;
    std::string family;
    FT_Matrix upright = {}, turned = {};
    FT_Vector turnedShift = {}; // the turned em square back onto the cell, 26.6
    double em = 0, widthScale = 1;
    double cosEscapement = 1, sinEscapement = 0;
    bool vertical = false;
    // Drivers and strings hold pointers into these entries. A std::map does not move its nodes on
    // insertion, so adding glyphs leaves those pointers valid; a container that relocates its
    // elements would break them.
    std::map<HGLYPH, Glyph> bitmaps, paths;
    XFORMOBJ* notional = nullptr; // the face's design units to device pixels
    std::vector<BYTE> metrics;    // IFIMETRICS, then the names
};

Font* FontOf(const FONTOBJ* pfo) {
    return FindPartAs<Font>(pfo, Kind::Font);
}

std::string Utf8(const WCHAR* name) {
    std::string text;
    // Stops at LF_FACESIZE as well as at a zero, so a name that fills the array without a
    // terminator is not read past its end. As an example of the encoding, U+00E9 becomes the bytes
    // C3 A9.
    for (size_t i = 0; i < LF_FACESIZE && name[i] != 0; ++i) {
        const char32_t c = name[i];
        if (c < 0x80) {
            text += static_cast<char>(c);
        } else if (c < 0x800) {
            text += static_cast<char>(0xC0 | c >> 6);
            text += static_cast<char>(0x80 | (c & 0x3F));
        } else {
            text += static_cast<char>(0xE0 | c >> 12);
            text += static_cast<char>(0x80 | (c >> 6 & 0x3F));
            text += static_cast<char>(0x80 | (c & 0x3F));
        }
    }
    return text;
}

// The product applies b to a point first and a second. FreeType writes the result over its second
// argument, hence the copy.
FT_Matrix Multiply(const FT_Matrix& a, const FT_Matrix& b) {
    FT_Matrix m = b;
    FT_Matrix_Multiply(&a, &m); // m = a * b
    return m;
}

// Counterclockwise with y up, in 16.16. A quarter turn gives {0, -65536, 65536, 0}, which sends
// (1, 0) to (0, 1).
FT_Matrix Rotation(double radians) {
    const auto c = static_cast<FT_Fixed>(std::lround(std::cos(radians) * kOne16));
    const auto s = static_cast<FT_Fixed>(std::lround(std::sin(radians) * kOne16));
    return {c, -s, s, c};
}

// A face's file as fontconfig found it.
struct FaceFile {
    std::string file;
    int index = 0;
    std::string family;
};

// The face of `config` nearest the family, weight and slant; nullptr config: the system's.
bool Match(FcConfig* config, const std::string& name, bool bold, bool italic, FaceFile* found) {
    FcPattern* pattern = FcPatternCreate();
    if (pattern == nullptr) {
        return false;
    }
    // With no name the family is left out of the pattern, and fontconfig's defaults choose the
    // face.
    if (!name.empty()) {
        FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(name.c_str()));
    }
    FcPatternAddInteger(pattern, FC_WEIGHT, bold ? FC_WEIGHT_BOLD : FC_WEIGHT_REGULAR);
    FcPatternAddInteger(pattern, FC_SLANT, italic ? FC_SLANT_ITALIC : FC_SLANT_ROMAN);
    // Both substitutions have to run before FcFontMatch, which expects a pattern with the
    // configuration's rules and the defaults already applied.
    FcConfigSubstitute(config, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    FcResult result = FcResultNoMatch;
    FcPattern* match = FcFontMatch(config, pattern, &result);
    FcPatternDestroy(pattern);
    if (match == nullptr) {
        return false;
    }
    FcChar8* file = nullptr;
    FcChar8* family = nullptr;
    const bool matched = FcPatternGetString(match, FC_FILE, 0, &file) == FcResultMatch &&
                         FcPatternGetString(match, FC_FAMILY, 0, &family) == FcResultMatch;
    // The two strings belong to the match, so they are copied before it is destroyed.
    if (matched) {
        found->file = reinterpret_cast<const char*>(file);
        found->family = reinterpret_cast<const char*>(family);
        FcPatternGetInteger(match, FC_INDEX, 0, &found->index);
    }
    FcPatternDestroy(match);
    return matched;
}

// Beside the system's rules, which leave bitmap faces out of every match, a bitmap face is
// accepted: an application that names one gets it, as Windows gives its raster fonts.
constexpr char kAcceptBitmapFaces[] =
    "<fontconfig><selectfont><acceptfont><pattern><patelt name=\"scalable\"><bool>false</bool>"
    "</patelt></pattern></acceptfont></selectfont></fontconfig>";

// The bitmap face of that family, or nullptr; each name is looked for once, in a configuration
// made for the look-up alone (callers hold the fonts' lock).
const FaceFile* NamedBitmapFace(const std::string& name, bool bold, bool italic) {
    // Misses are stored too, as an empty optional, because building a configuration is costly.
    // Entries are not erased, so the pointer returned below stays valid.
    static std::map<std::string, std::optional<FaceFile>> known;
    const std::string key = name + (bold ? "/bold" : "") + (italic ? "/italic" : "");
    auto at = known.find(key);
    if (at == known.end()) {
        std::optional<FaceFile> face;
        FcConfig* config = FcConfigCreate();
        FaceFile found;
        // The order matters: the extra rule must be loaded after the system's configuration and
        // before the font set is built, since building applies the accept rules. Fontconfig
        // answers with the nearest face even when the family is absent, so the family found is
        // compared with the name asked for.
        if (config != nullptr && FcConfigParseAndLoad(config, nullptr, FcTrue) &&
            FcConfigParseAndLoadFromMemory(
                config, reinterpret_cast<const FcChar8*>(kAcceptBitmapFaces), FcTrue) &&
            FcConfigBuildFonts(config) && Match(config, name, bold, italic, &found) &&
            FcStrCmpIgnoreCase(reinterpret_cast<const FcChar8*>(found.family.c_str()),
                               reinterpret_cast<const FcChar8*>(name.c_str())) == 0) {
            face = found;
        }
        if (config != nullptr) {
            FcConfigDestroy(config);
        }
        at = known.emplace(key, face).first;
    }
    return at->second.has_value() ? &*at->second : nullptr;
}

// The face nearest the logical font, as fontconfig orders the system's faces; a family that
// only a bitmap face has is that face.
bool Open(Font& font, const LOGFONTW& logical, bool* boldFace, bool* italicFace) {
    std::string name = Utf8(logical.lfFaceName);
    // A leading "@" asks for the vertical form. It is not part of the family's name, so it is
    // removed before matching and put back in BuildMetrics.
    font.vertical = !name.empty() && name[0] == '@';
    if (font.vertical) {
        name.erase(0, 1);
    }
    const bool bold = logical.lfWeight >= kBoldWeight;
    const bool italic = logical.lfItalic != 0;
    FaceFile found;
    if (!Match(nullptr, name, bold, italic, &found)) {
        return false;
    }
    // A different family in the answer means that the system's rules gave a substitute, so the
    // bitmap faces are tried before settling for it.
    if (!name.empty() && FcStrCmpIgnoreCase(reinterpret_cast<const FcChar8*>(found.family.c_str()),
                                            reinterpret_cast<const FcChar8*>(name.c_str())) != 0) {
        if (const FaceFile* bitmap = NamedBitmapFace(name, bold, italic)) {
            found = *bitmap;
        }
    }
    font.family = found.family;
    const bool opened = Library() != nullptr &&
                        FT_New_Face(Library(), found.file.c_str(), found.index, &font.face) == 0;
    // The face's own style: fontconfig reports what it would synthesise as if the face had it.
    *boldFace = opened && (font.face->style_flags & FT_STYLE_FLAG_BOLD) != 0;
    *italicFace = opened && (font.face->style_flags & FT_STYLE_FLAG_ITALIC) != 0;
    return opened;
}

// Sizes and transforms from the logical font's height, width and angles.
bool Scale(Font& font, const LOGFONTW& logical, bool simulateItalic) {
    FT_Face face = font.face;
    const TT_OS2* os2 = static_cast<const TT_OS2*>(FT_Get_Sfnt_Table(face, FT_SFNT_OS2));
    const double unitsPerEm = face->units_per_EM != 0 ? face->units_per_EM : 1;
    const double cell =
        os2 != nullptr ? os2->usWinAscent + os2->usWinDescent : face->ascender - face->descender;
    // A negative height is the em height itself; a positive one is the height of the cell, ascent
    // plus descent, and is reduced to the em. With 2048 units per em and a cell of 2400 units, a
    // height of 20 gives an em of about 17.07.
    double em = logical.lfHeight < 0
                    ? -static_cast<double>(logical.lfHeight)
                    : logical.lfHeight * unitsPerEm / (cell > 0 ? cell : unitsPerEm);
    if (!FT_IS_SCALABLE(face)) {
        // A bitmap face: its nearest strike.
        if (face->num_fixed_sizes == 0) {
            return false;
        }
        int best = 0;
        // The strict comparison keeps the earlier strike on a tie: for an em of 12, strikes of 10
        // and 14 in that order give 10.
        for (int i = 1; i < face->num_fixed_sizes; ++i) {
            if (std::fabs(face->available_sizes[i].height - em) <
                std::fabs(face->available_sizes[best].height - em)) {
                best = i;
            }
        }
        font.em = face->available_sizes[best].height;
        return FT_Select_Size(face, best) == 0;
    }
    if (em == 0) {
        em = 12; // no height asks for the face's default size
    }
    font.em = em;
    // At 72 dots per inch a point is a pixel, so the em passes as pixels in 26.6: 17.07 becomes
    // 1092. The zero width means the same as the height.
    if (FT_Set_Char_Size(face, 0, std::lround(em * kOne26), 72, 72) != 0) {
        return false;
    }
    // lfWidth asks for an average character width, so the factor is that width over the natural
    // one. With an average of 1024 units out of 2048 and an em of 16, the natural width is 8, and
    // lfWidth 10 gives 1.25.
    if (logical.lfWidth != 0 && os2 != nullptr && os2->xAvgCharWidth > 0) {
        font.widthScale = std::abs(logical.lfWidth) / (os2->xAvgCharWidth * em / unitsPerEm);
    }
    // Angles come in tenths of a degree, so 900 is a quarter turn. Escapement tilts the baseline
    // and is used for advances and the notional transform; orientation, below, turns the glyphs
    // themselves.
    const double escapement = logical.lfEscapement / kTenthsPerRadian;
    font.cosEscapement = std::cos(escapement);
    font.sinEscapement = std::sin(escapement);
    // The shear adds about 0.21 of a point's height to its x, so a point 100 above the baseline
    // moves 21 to the right.
    const FT_Matrix scale = {std::lround(font.widthScale * kOne16),
                             simulateItalic ? kObliqueShear : 0, 0, 0x10000};
    const FT_Matrix orientation = Rotation(logical.lfOrientation / kTenthsPerRadian);
    font.upright = Multiply(orientation, scale);
    // Read from the right: scale and shear first, then a quarter turn counterclockwise, then the
    // orientation.
    font.turned = Multiply(orientation, Multiply(Rotation(std::acos(0.0)), scale));
    // A turned glyph turns about the centre of the face's em square.
    const double top = os2 != nullptr ? os2->sTypoAscender : face->ascender;
    const double bottom = os2 != nullptr ? os2->sTypoDescender : face->descender;
    // The quarter turn sends (x, y) to (-y, x). With the ascender at 0.8 em and the descender at
    // -0.2, the square then spans -0.8 to 0.2 across and 0 to 1 up; adding (0.8, -0.2) brings it
    // to 0 to 1 and -0.2 to 0.8, the upright cell again.
    const FT_Vector shift = {std::lround(top * em / unitsPerEm * kOne26),
                             std::lround(bottom * em / unitsPerEm * kOne26)};
    font.turnedShift = shift;
    // FreeType adds the shift after applying the matrix, so the shift needs the orientation
    // applied to it separately.
    FT_Vector_Transform(&font.turnedShift, &orientation);
    return true;
}

// Returns the face's one glyph slot, which the next load overwrites, so callers must copy what
// they need first. The transform is stored on the face and is therefore set again for each load,
// as upright and turned glyphs alternate.
FT_GlyphSlot Load(Font& font, HGLYPH handle) {
    FT_Face face = font.face;
    const bool turned = (handle & kTurned) != 0;
    FT_Set_Transform(face, turned ? &font.turned : &font.upright,
                     turned ? &font.turnedShift : nullptr);
    const FT_Int32 flags =
        FT_IS_SCALABLE(face) ? FT_LOAD_NO_HINTING | FT_LOAD_NO_BITMAP : FT_LOAD_DEFAULT;
    // The turned bit is this code's own mark and has to come off before FreeType sees the glyph
    // index.
    if (FT_Load_Glyph(face, handle & ~kTurned, flags) != 0) {
        return nullptr;
    }
    FT_GlyphSlot slot = face->glyph;
    // Works on the loaded outline, so rendered bitmaps and traced paths get the same weight. An em
    // of 48 gives a strength of 128, which is two pixels in 26.6.
    if ((font.fo.flFontType & FO_SIM_BOLD) != 0 && slot->format == FT_GLYPH_FORMAT_OUTLINE) {
        FT_Outline_Embolden(&slot->outline, std::lround(font.em * kOne26 / kBoldStrength));
    }
    return slot;
}

// Advance, bearings and ink extents along the baseline, before any turn.
void Measure(const Font& font, HGLYPH handle, FT_GlyphSlot slot, GLYPHDATA& data) {
    // A turned glyph advances by a full em. For a scalable face the linear advance does not
    // include the transform set in Load, so the width factor is applied here.
    double advance = (handle & kTurned) != 0 ? font.em
                     : FT_IS_SCALABLE(font.face)
                         ? slot->linearHoriAdvance / kOne16 * font.widthScale
                         : slot->advance.x / kOne26;
    if ((font.fo.flFontType & FO_SIM_BOLD) != 0) {
        advance += font.em / kBoldStrength;
    }
    const FT_Glyph_Metrics& m = slot->metrics;
    data.hg = handle;
    data.fxD = static_cast<FIX>(std::lround(advance * kOne28));
    data.fxA = static_cast<FIX>(std::lround(m.horiBearingX / kOne26 * kOne28));
    data.fxAB = static_cast<FIX>(std::lround((m.horiBearingX + m.width) / kOne26 * kOne28));
    data.fxInkTop = static_cast<FIX>(std::lround(m.horiBearingY / kOne26 * kOne28));
    data.fxInkBottom = static_cast<FIX>(std::lround((m.horiBearingY - m.height) / kOne26 * kOne28));
    // Device space runs down: the baseline's angle turns the other way.
    data.ptqD.x.QuadPart = std::llround(advance * font.cosEscapement * kOne32);
    // An advance of 10 with an escapement of 90 degrees gives (0, -10), a step up the page.
    data.ptqD.y.QuadPart = std::llround(-advance * font.sinEscapement * kOne32);
}

Glyph* Bitmap(Font& font, HGLYPH handle) {
    if (auto found = font.bitmaps.find(handle); found != font.bitmaps.end()) {
        return &found->second;
    }
    FT_GlyphSlot slot = Load(font, handle);
    // A glyph that is already a bitmap is used as it is, while an outline is rendered to one bit
    // per pixel. The pixel mode is tested afterwards because a face's own bitmaps may have more
    // bits, and those are refused.
    if (slot == nullptr || (slot->format != FT_GLYPH_FORMAT_BITMAP &&
                            FT_Render_Glyph(slot, FT_RENDER_MODE_MONO) != 0)) {
        return nullptr;
    }
    const FT_Bitmap& image = slot->bitmap;
    if (image.pixel_mode != FT_PIXEL_MODE_MONO) {
        return nullptr;
    }
    Glyph glyph;
    Measure(font, handle, slot, glyph.data);
    const size_t rowBytes = (image.width + 7) / 8;
    // A blank glyph such as a space has no rows; it still gets one zero byte after the header.
    glyph.bits.assign(offsetof(GLYPHBITS, aj) + std::max<size_t>(rowBytes * image.rows, 1), 0);
    auto* bits = reinterpret_cast<GLYPHBITS*>(glyph.bits.data());
    // FreeType counts bitmap_top upwards from the baseline to the top row, and the origin runs
    // down: a top of 12 becomes y = -12.
    bits->ptlOrigin = {slot->bitmap_left, -slot->bitmap_top};
    bits->sizlBitmap = {static_cast<LONG>(image.width), static_cast<LONG>(image.rows)};
    for (unsigned row = 0; row < image.rows; ++row) {
        // FreeType's rows may be padded to its pitch, while GLYPHBITS wants them packed to whole
        // bytes, so they are copied one by one. A width of 10 takes 2 bytes a row.
        const unsigned char* from = image.buffer + static_cast<ptrdiff_t>(row) * image.pitch;
        std::copy(from, from + rowBytes, bits->aj + row * rowBytes);
    }
    glyph.data.rclInk = {bits->ptlOrigin.x, bits->ptlOrigin.y,
                         bits->ptlOrigin.x + bits->sizlBitmap.cx,
                         bits->ptlOrigin.y + bits->sizlBitmap.cy};
    Glyph& kept = font.bitmaps.emplace(handle, std::move(glyph)).first->second;
    // Set on the kept entry, so that it names the buffer the map owns.
    kept.data.gdf.pgb = reinterpret_cast<GLYPHBITS*>(kept.bits.data());
    return &kept;
}

// Outline points in device 28.4, down the page.
POINTFIX Device(const FT_Vector* v) {
    // 26.6 has four times the resolution of 28.4, so one pixel goes from 64 to 16. The sign change
    // turns FreeType's upward y into the device's downward one.
    return {static_cast<FIX>(v->x / 4), static_cast<FIX>(-v->y / 4)};
}

// State shared by the callbacks below during one decomposition. They report success to FreeType
// regardless and collect path failures in ok, which Outline tests at the end. The last point stays
// in FreeType's units because ConicTo calculates in them.
struct Tracing {
    PATHOBJ* path;
    bool open = false;
    FT_Vector last = {};
    bool ok = true;
};

int MoveTo(const FT_Vector* to, void* user) {
    auto& t = *static_cast<Tracing*>(user);
    // FreeType gives no signal at the end of a contour, so the start of the next one closes it.
    // Outline closes the final contour.
    if (t.open) {
        t.ok &= PATHOBJ_bCloseFigure(t.path) != FALSE;
    }
    t.ok &= PATHOBJ_bMoveTo(t.path, Device(to)) != FALSE;
    t.open = true;
    t.last = *to;
    return 0;
}

int LineTo(const FT_Vector* to, void* user) {
    auto& t = *static_cast<Tracing*>(user);
    POINTFIX point = Device(to);
    t.ok &= PATHOBJ_bPolyLineTo(t.path, &point, 1) != FALSE;
    t.last = *to;
    return 0;
}

int CubicTo(const FT_Vector* c1, const FT_Vector* c2, const FT_Vector* to, void* user) {
    auto& t = *static_cast<Tracing*>(user);
    POINTFIX points[3] = {Device(c1), Device(c2), Device(to)};
    t.ok &= PATHOBJ_bPolyBezierTo(t.path, points, 3) != FALSE;
    t.last = *to;
    return 0;
}

// A quadratic curve as the cubic through the same points.
int ConicTo(const FT_Vector* control, const FT_Vector* to, void* user) {
    const FT_Vector from = static_cast<Tracing*>(user)->last;
    // Each control point lies two thirds of the way from its end point to the quadratic's control
    // point. With x values 0, 30 and 60 the cubic's control points fall at 20 and 40.
    const FT_Vector c1 = {from.x + 2 * (control->x - from.x) / 3,
                          from.y + 2 * (control->y - from.y) / 3};
    const FT_Vector c2 = {to->x + 2 * (control->x - to->x) / 3,
                          to->y + 2 * (control->y - to->y) / 3};
    return CubicTo(&c1, &c2, to, user);
}

Glyph* Outline(Font& font, HGLYPH handle) {
    if (auto found = font.paths.find(handle); found != font.paths.end()) {
        return &found->second;
    }
    FT_GlyphSlot slot = Load(font, handle);
    if (slot == nullptr || slot->format != FT_GLYPH_FORMAT_OUTLINE) {
        return nullptr;
    }
    Glyph glyph;
    Measure(font, handle, slot, glyph.data);
    Tracing tracing{EngCreatePath()};
    if (tracing.path == nullptr) {
        return nullptr;
    }
    static const FT_Outline_Funcs kTrace = {MoveTo, LineTo, ConicTo, CubicTo, 0, 0};
    // The last contour is closed only after the callbacks have succeeded. A blank glyph starts no
    // contour, so open stays false and it gets an empty path.
    if (FT_Outline_Decompose(&slot->outline, &kTrace, &tracing) != 0 || !tracing.ok ||
        (tracing.open && !PATHOBJ_bCloseFigure(tracing.path))) {
        EngDeletePath(tracing.path);
        return nullptr;
    }
    FT_BBox box;
    FT_Outline_Get_CBox(&slot->outline, &box);
    // Rounds outwards so that partly touched pixels are inside: xMin 10 and xMax 70 in 26.6 become
    // 0 and 2. The box is taken from the control points, so it can be larger than the curve
    // itself.
    glyph.data.rclInk = {static_cast<LONG>(std::floor(box.xMin / kOne26)),
                         static_cast<LONG>(std::floor(-box.yMax / kOne26)),
                         static_cast<LONG>(std::ceil(box.xMax / kOne26)),
                         static_cast<LONG>(std::ceil(-box.yMin / kOne26))};
    // From here the map's entry owns the path, and the Font destructor deletes it.
    glyph.path = tracing.path;
    glyph.data.gdf.ppo = tracing.path;
    return &font.paths.emplace(handle, std::move(glyph)).first->second;
}

// The face and its sizes, with what the face lacks of the weight and slant simulated.
bool Realise(Font& font, const LOGFONTW& logical) {
    std::lock_guard<std::mutex> hold(Lock());
    bool boldFace = false, italicFace = false;
    if (!Open(font, logical, &boldFace, &italicFace)) {
        return false;
    }
    const bool scalable = FT_IS_SCALABLE(font.face);
    FLONG type = scalable ? FO_TYPE_TRUETYPE : FO_TYPE_RASTER;
    // Bitmap faces are left as they are, since emboldening and shearing need an outline.
    if (logical.lfWeight >= kBoldWeight && !boldFace && scalable) {
        type |= FO_SIM_BOLD;
    }
    if (logical.lfItalic != 0 && !italicFace && scalable) {
        type |= FO_SIM_ITALIC;
    }
    if (font.vertical) {
        type |= FO_VERT_FACE;
    }
    // Must be set before any glyph is loaded, because Load and Measure read the simulation flags
    // from it.
    font.fo.flFontType = type;
    return Scale(font, logical, (type & FO_SIM_ITALIC) != 0);
}

// For a bitmap face the answer is the em in pixels, which makes one notional unit one device pixel
// in NotionalTransform.
double UnitsPerEm(const Font& font) {
    return FT_IS_SCALABLE(font.face) && font.face->units_per_EM != 0 ? font.face->units_per_EM
                                                                     : font.em;
}

// Notional space is the face's design grid, y up; the x axis becomes the baseline in the
// escapement's direction, y the glyphs' up on a device whose y runs down.
XFORMOBJ* NotionalTransform(const Font& font) {
    const double s = font.em / UnitsPerEm(font);
    const double w = s * font.widthScale;
    // With an em of 16 and 2048 units, s is 1/128; without escapement or width change the point
    // (2048, 2048) maps to (16, -16). The font keeps the transform and deletes it in its
    // destructor.
    const XFORML m = {FloatL(w * font.cosEscapement),
                      FloatL(-w * font.sinEscapement),
                      FloatL(-s * font.sinEscapement),
                      FloatL(-s * font.cosEscapement),
                      FloatL(0),
                      FloatL(0)};
    return TzGdiCreateTransform(&m);
}

std::u16string Utf16(const std::string& utf8) {
    const auto bytes = static_cast<int>(utf8.size());
    // The first call measures and the second converts. The length is passed explicitly, so no
    // terminator is counted, and empty or unconvertible text gives an empty string.
    const int units = MultiByteToWideChar(CP_UTF8, 0, utf8.data(), bytes, nullptr, 0);
    std::u16string text(static_cast<size_t>(std::max(units, 0)), u'\0');
    if (units > 0) {
        MultiByteToWideChar(CP_UTF8, 0, utf8.data(), bytes, reinterpret_cast<WCHAR*>(text.data()),
                            units);
    }
    return text;
}

// Metric fields are signed 16-bit, so an unsigned font value such as 40000 is held at 32767
// instead of turning negative.
FWORD Clamped(double value) {
    return static_cast<FWORD>(std::clamp<double>(std::lround(value), INT16_MIN, INT16_MAX));
}

// The face's metrics, the family as the family and unique names, the face name with the
// vertical form's "@".
bool BuildMetrics(Font& font) {
    const FT_Face face = font.face;
    const bool scalable = FT_IS_SCALABLE(face);
    const std::u16string family = Utf16(font.family);
    const std::u16string faceName = (font.vertical ? u"@" : u"") + family;
    const std::u16string style = Utf16(face->style_name != nullptr ? face->style_name : "");
    const size_t header = (sizeof(IFIMETRICS) + 7) & ~size_t{7};
    // Room for the family twice, the face name, the style and four terminators. A family of 2
    // characters, its "@" form of 3 and a style of 7 take 18 characters, 36 bytes. This sum must
    // follow the put calls below.
    const size_t names = (2 * family.size() + faceName.size() + style.size() + 4) * sizeof(WCHAR);
    font.metrics.assign(header + names, 0);
    auto* ifi = reinterpret_cast<IFIMETRICS*>(font.metrics.data());
    size_t at = header;
    // Returns an offset from the start of the record, as the dpwsz fields require. The buffer was
    // filled with zeros, so stepping one character past the text leaves its terminator.
    const auto put = [&](const std::u16string& text) {
        const auto offset = static_cast<PTRDIFF>(at);
        std::memcpy(font.metrics.data() + at, text.data(), text.size() * sizeof(WCHAR));
        at += (text.size() + 1) * sizeof(WCHAR);
        return offset;
    };
    ifi->cjThis = static_cast<ULONG>(font.metrics.size());
    ifi->dpwszFamilyName = put(family);
    ifi->dpwszStyleName = put(style);
    ifi->dpwszFaceName = put(faceName);
    ifi->dpwszUniqueName = put(family);
    ifi->flInfo = FM_INFO_1BPP |
                  (scalable ? FM_INFO_TECH_TRUETYPE | FM_INFO_RETURNS_OUTLINES | FM_INFO_ARB_XFORMS
                            : FM_INFO_TECH_BITMAP | FM_INFO_RETURNS_BITMAPS);
    const FLONG type = font.fo.flFontType;
    const bool italic = (face->style_flags & FT_STYLE_FLAG_ITALIC) != 0;
    const bool bold = (face->style_flags & FT_STYLE_FLAG_BOLD) != 0;
    ifi->fsSelection = static_cast<USHORT>((italic || (type & FO_SIM_ITALIC) ? FM_SEL_ITALIC : 0) |
                                           (bold || (type & FO_SIM_BOLD) ? FM_SEL_BOLD : 0));
    // Reports the face's own weight: a simulated bold stays at 400 here, though fsSelection marks
    // it bold.
    ifi->usWinWeight = bold ? kBoldFaceWeight : kRegularWeight;
    const double perEm = UnitsPerEm(font);
    ifi->fwdUnitsPerEm = Clamped(perEm);
    const TT_OS2* os2 =
        scalable ? static_cast<const TT_OS2*>(FT_Get_Sfnt_Table(face, FT_SFNT_OS2)) : nullptr;
    if (os2 != nullptr) {
        ifi->fwdWinAscender = Clamped(os2->usWinAscent);
        ifi->fwdWinDescender = Clamped(os2->usWinDescent);
        ifi->fwdTypoAscender = os2->sTypoAscender;
        ifi->fwdTypoDescender = os2->sTypoDescender;
        ifi->fwdTypoLineGap = os2->sTypoLineGap;
        ifi->fwdAveCharWidth = os2->xAvgCharWidth;
    } else {
        ifi->fwdWinAscender = Clamped(scalable ? face->ascender : perEm);
        // FreeType gives the descender as negative below the baseline, while this field counts
        // downwards as positive.
        ifi->fwdWinDescender = Clamped(scalable ? -face->descender : 0);
        ifi->fwdAveCharWidth = Clamped(perEm / 2);
    }
    ifi->fwdMaxCharInc = Clamped(scalable ? face->max_advance_width : font.fo.cxMax);
    ifi->ptlBaseline = {1, 0};
    ifi->ptlAspect = {1, 1};
    ifi->ptlCaret = {0, 1};
    if (scalable) {
        const FT_BBox& box = face->bbox;
        ifi->rclFontBox = {static_cast<LONG>(box.xMin), static_cast<LONG>(box.yMax),
                           static_cast<LONG>(box.xMax), static_cast<LONG>(box.yMin)};
    }
    font.notional = NotionalTransform(font);
    return font.notional != nullptr;
}

// A text placed at the edge of the coordinate space keeps its glyphs there instead of wrapping
// round to the other side.
LONG HeldToLong(double v) {
    return static_cast<LONG>(std::clamp(std::round(v), double{std::numeric_limits<LONG>::min()},
                                        double{std::numeric_limits<LONG>::max()}));
}

} // namespace
} // namespace tzgdi

using namespace tzgdi;

extern "C" FONTOBJ* WINAPI TzGdiCreateFont(const LOGFONTW* logical) {
    if (logical == nullptr) {
        return nullptr;
    }
    auto* font = new (std::nothrow) Font;
    if (font == nullptr) {
        return nullptr;
    }
    // Realise has released the lock by the time it returns, so the destructor can take it again.
    if (!Realise(*font, *logical)) {
        delete font;
        return nullptr;
    }
    // Has to precede BuildMetrics, which uses it as the maximum advance of a bitmap face. An em of
    // 17.07 gives 35.
    font->fo.cxMax = static_cast<ULONG>(std::ceil(font->em * 2));
    try {
        if (!BuildMetrics(*font)) {
            delete font;
            return nullptr;
        }
    } catch (const std::bad_alloc&) {
        delete font;
        return nullptr;
    }
    font->fo.iUniq = static_cast<ULONG>(reinterpret_cast<uintptr_t>(font));
    Register(font);
    return &font->fo;
}

extern "C" VOID WINAPI TzGdiDeleteFont(FONTOBJ* pfo) {
    if (Font* font = FontOf(pfo)) {
        Delete(font, Kind::Font);
    }
}

extern "C" const char* WINAPI TzGdiFontFamily(FONTOBJ* pfo) {
    Font* font = FontOf(pfo);
    return font != nullptr ? font->family.c_str() : nullptr;
}

extern "C" ULONG APIENTRY FONTOBJ_cGetGlyphs(FONTOBJ* pfo, ULONG iMode, ULONG cGlyph, HGLYPH* phg,
                                             PVOID* ppvGlyph) {
    Font* font = FontOf(pfo);
    // Serves one glyph a call. The data handed back belongs to the font and lasts as long as it
    // does.
    if (font == nullptr || cGlyph != 1 || phg == nullptr || ppvGlyph == nullptr ||
        (iMode != FO_GLYPHBITS && iMode != FO_PATHOBJ)) {
        return 0;
    }
    Glyph* glyph = iMode == FO_GLYPHBITS ? Bitmap(*font, *phg) : Outline(*font, *phg);
    if (glyph == nullptr) {
        return 0;
    }
    *ppvGlyph = &glyph->data;
    return 1;
}

extern "C" XFORMOBJ* APIENTRY FONTOBJ_pxoGetXform(FONTOBJ* pfo) {
    Font* font = FontOf(pfo);
    return font != nullptr ? font->notional : nullptr;
}

extern "C" PIFIMETRICS APIENTRY FONTOBJ_pifi(FONTOBJ* pfo) {
    Font* font = FontOf(pfo);
    return font != nullptr ? reinterpret_cast<PIFIMETRICS>(font->metrics.data()) : nullptr;
}

extern "C" ULONG APIENTRY FONTOBJ_cGetAllGlyphHandles(FONTOBJ* pfo, HGLYPH* phg) {
    Font* font = FontOf(pfo);
    if (font == nullptr) {
        return 0;
    }
    const auto count = static_cast<ULONG>(font->face->num_glyphs);
    // Handles are the face's glyph indices from 0 up. With a null array the loop does not run and
    // the caller just learns how many entries to provide.
    for (ULONG i = 0; phg != nullptr && i < count; ++i) {
        phg[i] = i;
    }
    return count;
}

namespace {

// The text's glyphs from `origin` along the baseline into `positions`, their ink bounds into
// `background`; false when a glyph cannot be made.
bool LayOut(Font& font, const WCHAR* text, ULONG count, POINTL origin,
            std::vector<GLYPHPOS>* positions, RECTL* out) {
    positions->clear();
    RECTL background = {origin.x, origin.y, origin.x, origin.y};
    // The pen position keeps its fraction and is rounded for each glyph separately, so errors do
    // not add up: advances of 10.4 from 0 place glyphs at 0, 10 and 21.
    double x = origin.x, y = origin.y;
    for (ULONG i = 0; i < count; ++i) {
        char32_t c = text[i];
        // Joins a surrogate pair and skips its second half: D83D DE00 becomes U+1F600. An unpaired
        // surrogate is looked up as it stands.
        if (c >= 0xD800 && c < 0xDC00 && i + 1 < count && text[i + 1] >= 0xDC00 &&
            text[i + 1] < 0xE000) {
            c = 0x10000 + ((c - 0xD800) << 10) + (text[++i] - 0xDC00);
        }
        HGLYPH handle = FT_Get_Char_Index(font.face, c);
        // The extra bit gives the turned glyph its own entry in the cache, apart from the upright
        // one. Turning needs an outline, so bitmap faces are excluded.
        if (font.vertical && c >= kFirstFullWidth && FT_IS_SCALABLE(font.face)) {
            handle |= kTurned;
        }
        Glyph* glyph = Bitmap(font, handle);
        if (glyph == nullptr) {
            return false;
        }
        const POINTL at = {HeldToLong(x), HeldToLong(y)};
        positions->push_back({handle, &glyph->data.gdf, at});
        const RECTL& ink = glyph->data.rclInk;
        // Blank glyphs do not widen the bounds, which start as an empty rectangle at the origin.
        // The sums below are made in double and then held in range, so they cannot overflow a
        // LONG.
        if (ink.right > ink.left && ink.bottom > ink.top) {
            background = {
                std::min(background.left, HeldToLong(static_cast<double>(at.x) + ink.left)),
                std::min(background.top, HeldToLong(static_cast<double>(at.y) + ink.top)),
                std::max(background.right, HeldToLong(static_cast<double>(at.x) + ink.right)),
                std::max(background.bottom, HeldToLong(static_cast<double>(at.y) + ink.bottom))};
        }
        x += static_cast<double>(glyph->data.ptqD.x.QuadPart) / kOne32;
        y += static_cast<double>(glyph->data.ptqD.y.QuadPart) / kOne32;
    }
    *out = background;
    return true;
}

} // namespace

extern "C" BOOL WINAPI TzGdiSetText(STROBJ* pstro, FONTOBJ* pfo, const WCHAR* text, ULONG count,
                                    POINTL origin) {
    GlyphString* string = StringOf(pstro);
    Font* font = FontOf(pfo);
    if (string == nullptr) {
        return FALSE;
    }
    // Cleared before the vectors change, so a call that fails leaves an empty string and no
    // pointers to the old glyphs or text.
    string->so = {};
    string->enumerated = false;
    string->text.clear();
    RECTL background = {};
    try {
        if (font == nullptr || (count != 0 && text == nullptr) ||
            !LayOut(*font, text, count, origin, &string->glyphs, &background)) {
            string->glyphs.clear();
            return FALSE;
        }
        string->text.assign(text, text + count);
        string->text.push_back(0);
    } catch (const std::bad_alloc&) {
        string->glyphs.clear();
        return FALSE;
    }
    // The pointers are taken once both vectors have their final size; growing either one later
    // would invalidate them.
    string->so.cGlyphs = static_cast<ULONG>(string->glyphs.size());
    string->so.pgp = string->glyphs.data();
    string->so.rclBkGround = background;
    string->so.pwszOrg = string->text.data();
    return TRUE;
}

extern "C" STROBJ* WINAPI TzGdiCreateText(FONTOBJ* pfo, const WCHAR* text, ULONG count,
                                          POINTL origin) {
    Font* font = FontOf(pfo);
    std::vector<GLYPHPOS> positions;
    RECTL background = {};
    if (font == nullptr || (count != 0 && text == nullptr) ||
        !LayOut(*font, text, count, origin, &positions, &background)) {
        return nullptr;
    }
    STROBJ* made =
        TzGdiCreateString(positions.data(), static_cast<ULONG>(positions.size()), &background);
    // TzGdiCreateString copies the glyph positions but takes no text, so the characters are added
    // here, zero-terminated. When it fails there is no object to complete and its nullptr is
    // returned.
    if (GlyphString* string = StringOf(made)) {
        string->text.assign(text, text + count);
        string->text.push_back(0);
        string->so.pwszOrg = string->text.data();
    }
    return made;
}
