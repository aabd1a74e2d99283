// Fonts realised from the system's faces: metrics, turns, simulation, fallback and outlines.
#include <fontconfig/fontconfig.h>
#include <gtest/gtest.h>
#include <windows.h>
#include <winddi.h>

#include "tzgdi/drawing.h"
#include "tzgdi/floatl.h"
#include "tzgdi/fonts.h"

#include <cmath>
#include <cstdint>
#include <memory>
#include <string>

namespace {

// fontconfig keeps its configuration until told to let go; the leak check would take it for a
// leak.
class ReleaseFonts : public ::testing::Environment {
public:
    void TearDown() override { FcFini(); }
};
const auto* const kReleaseFonts = ::testing::AddGlobalTestEnvironment(new ReleaseFonts);

struct FontDeleter {
    void operator()(FONTOBJ* font) const { TzGdiDeleteFont(font); }
};
using FontPtr = std::unique_ptr<FONTOBJ, FontDeleter>;

FontPtr MakeFont(const std::u16string& face, LONG height, LONG escapement = 0, LONG weight = 400,
                 bool italic = false, LONG width = 0) {
    LOGFONTW logical = {};
    logical.lfHeight = height;
    logical.lfWidth = width;
    logical.lfEscapement = logical.lfOrientation = escapement;
    logical.lfWeight = weight;
    logical.lfItalic = italic;
    face.copy(reinterpret_cast<char16_t*>(logical.lfFaceName), LF_FACESIZE - 1);
    return FontPtr(TzGdiCreateFont(&logical));
}

// The glyph of the first character of `text`, as a string of one glyph finds it.
GLYPHDATA* GlyphOf(FONTOBJ* font, const std::u16string& text, ULONG mode = FO_GLYPHBITS) {
    STROBJ* string = TzGdiCreateText(font, reinterpret_cast<const WCHAR*>(text.data()), 1, {0, 0});
    if (string == nullptr) {
        return nullptr;
    }
    HGLYPH handle = string->pgp[0].hg;
    TzGdiDeleteString(string);
    void* glyph = nullptr;
    return FONTOBJ_cGetGlyphs(font, mode, 1, &handle, &glyph) == 1 ? static_cast<GLYPHDATA*>(glyph)
                                                                   : nullptr;
}

double Advance(const GLYPHDATA& g) {
    return std::hypot(static_cast<double>(g.ptqD.x.QuadPart),
                      static_cast<double>(g.ptqD.y.QuadPart)) /
           4294967296.0;
}

constexpr double kCapHeight = 0.729; // DejaVu Sans: 1493 of 2048 units

TEST(Fonts, AdvanceAndInkFollowHeightWidthAndEscapement) {
    struct Case {
        const char* name;
        LONG height, escapement, width;
        double em;                 // pixels
        double advanceX, advanceY; // of "H", per em, down the page
    };
    // DejaVu Sans "H" advances 1540 of its 2048 units; an escapement turns the advance
    // anticlockwise, which runs up the page.
    const double h = 1540.0 / 2048;
    const Case cases[] = {
        {"em 100", -100, 0, 0, 100, h, 0},
        {"em 25", -25, 0, 0, 25, h, 0},
        {"up the page", -100, 900, 0, 100, 0, -h},
        {"down the page", -100, 2700, 0, 100, 0, h},
        {"at 45 degrees", -100, 450, 0, 100, h / std::sqrt(2.0), -h / std::sqrt(2.0)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const FontPtr font = MakeFont(u"DejaVu Sans", c.height, c.escapement, 400, false, c.width);
        ASSERT_NE(font, nullptr);
        EXPECT_STREQ(TzGdiFontFamily(font.get()), "DejaVu Sans");
        EXPECT_EQ(font->flFontType & (FO_TYPE_TRUETYPE | FO_SIM_BOLD | FO_SIM_ITALIC),
                  ULONG{FO_TYPE_TRUETYPE});
        const GLYPHDATA* g = GlyphOf(font.get(), u"H");
        ASSERT_NE(g, nullptr);
        EXPECT_NEAR(g->fxD / 16.0, h * c.em, 0.1);
        EXPECT_NEAR(g->ptqD.x.QuadPart / 4294967296.0, c.advanceX * c.em, 0.1);
        EXPECT_NEAR(g->ptqD.y.QuadPart / 4294967296.0, c.advanceY * c.em, 0.1);
        EXPECT_NEAR(g->fxInkTop / 16.0, kCapHeight * c.em, 0.1);
        EXPECT_NEAR(g->fxInkBottom / 16.0, 0, 0.1);
        if (c.escapement == 0) {
            // Upright: the capital stands on the baseline, ink above the origin.
            EXPECT_NEAR(g->rclInk.top, -kCapHeight * c.em, 1);
            EXPECT_NEAR(g->rclInk.bottom, 0, 1);
            const GLYPHBITS& bits = *g->gdf.pgb;
            EXPECT_EQ(bits.ptlOrigin.y, g->rclInk.top);
            EXPECT_EQ(bits.sizlBitmap.cy, g->rclInk.bottom - g->rclInk.top);
        } else if (c.escapement == 900) {
            // Turned up the page: the capital's height lies along x, to the left of the origin.
            EXPECT_NEAR(g->rclInk.left, -kCapHeight * c.em, 1);
            EXPECT_NEAR(g->rclInk.right, 0, 1);
        }
    }
}

TEST(Fonts, CellHeightAndWidth) {
    // A positive height is the cell, ascent and descent: a smaller em than the same em height.
    const FontPtr em = MakeFont(u"DejaVu Sans", -100), cell = MakeFont(u"DejaVu Sans", 100);
    const double emTop = GlyphOf(em.get(), u"H")->fxInkTop,
                 cellTop = GlyphOf(cell.get(), u"H")->fxInkTop;
    EXPECT_LT(cellTop, 0.9 * emTop);
    EXPECT_GT(cellTop, 0.7 * emTop);
    // A width of twice the face's average character width (1038 of its 2048 units) doubles
    // the advance, not the height.
    const FontPtr stretched = MakeFont(u"DejaVu Sans", -100, 0, 400, false, 2 * 1038 * 100 / 2048);
    const GLYPHDATA* g = GlyphOf(stretched.get(), u"H");
    EXPECT_NEAR(g->fxD / 16.0, 2 * 1540.0 / 2048 * 100, 1);
    EXPECT_NEAR(g->fxInkTop / 16.0, kCapHeight * 100, 0.2);
}

TEST(Fonts, VerticalFaceTurnsFullWidthCharacters) {
    // "@": kanji turned a quarter anticlockwise and advancing by the em; Latin letters upright.
    const FontPtr upright = MakeFont(u"IPAGothic", -100), vertical = MakeFont(u"@IPAGothic", -100);
    ASSERT_NE(upright, nullptr);
    ASSERT_NE(vertical, nullptr);
    EXPECT_NE(vertical->flFontType & FO_VERT_FACE, 0u);
    const GLYPHDATA* a = GlyphOf(upright.get(), u"\u4E9C");
    const GLYPHDATA* b = GlyphOf(vertical.get(), u"\u4E9C");
    ASSERT_NE(a, nullptr);
    ASSERT_NE(b, nullptr);
    const RECTL& ia = a->rclInk;
    const RECTL& ib = b->rclInk;
    EXPECT_NEAR(ib.right - ib.left, ia.bottom - ia.top, 1);
    EXPECT_NEAR(ib.bottom - ib.top, ia.right - ia.left, 1);
    EXPECT_NEAR(Advance(*b), 100, 0.1);
    // The turned em square stays on the cell: the ink turns about the square's centre.
    EXPECT_NEAR(ib.left + ib.right, ia.left + ia.right, 6);
    EXPECT_NEAR(ib.top + ib.bottom, ia.top + ia.bottom, 6);
    const GLYPHDATA* la = GlyphOf(upright.get(), u"H");
    const GLYPHDATA* lb = GlyphOf(vertical.get(), u"H");
    EXPECT_EQ(la->rclInk.right - la->rclInk.left, lb->rclInk.right - lb->rclInk.left);
    EXPECT_EQ(la->fxD, lb->fxD);
}

TEST(Fonts, BoldAndItalicSimulatedWhereTheFaceHasNone) {
    struct Case {
        const char16_t* face;
        LONG weight;
        bool italic;
        FLONG simulated;
    };
    const Case cases[] = {
        {u"IPAGothic", 700, false, FO_SIM_BOLD},
        {u"IPAGothic", 400, true, FO_SIM_ITALIC},
        {u"IPAGothic", 700, true, FO_SIM_BOLD | FO_SIM_ITALIC},
        {u"DejaVu Sans", 700, true, 0}, // it has a bold oblique face
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.weight) + (c.italic ? " italic" : "") +
                     (c.simulated == 0 ? ", its own face" : ""));
        const FontPtr plain = MakeFont(c.face, -100),
                      font = MakeFont(c.face, -100, 0, c.weight, c.italic);
        ASSERT_NE(font, nullptr);
        EXPECT_EQ(font->flFontType & (FO_SIM_BOLD | FO_SIM_ITALIC), c.simulated);
        const GLYPHDATA* p = GlyphOf(plain.get(), u"l");
        const GLYPHDATA* g = GlyphOf(font.get(), u"l");
        if (c.weight >= 600) {
            // Wider strokes and a longer advance.
            EXPECT_GT(g->rclInk.right - g->rclInk.left, p->rclInk.right - p->rclInk.left);
            EXPECT_GT(g->fxD, p->fxD);
        }
        if ((c.simulated & FO_SIM_ITALIC) != 0) {
            // A bar leans over about 12 degrees: its ink wider by a fifth of its height.
            const GLYPHDATA* bar = GlyphOf(plain.get(), u"|");
            const GLYPHDATA* leaning = GlyphOf(font.get(), u"|");
            const RECTL& upright = bar->rclInk;
            const RECTL& slanted = leaning->rclInk;
            EXPECT_NEAR((slanted.right - slanted.left) - (upright.right - upright.left),
                        0.2126 * (upright.bottom - upright.top), 3 + (c.weight >= 600 ? 5 : 0));
        }
    }
}

TEST(Fonts, MissingFaceFallsBackToTheNearest) {
    const FontPtr font = MakeFont(u"No Such Face", -50);
    ASSERT_NE(font, nullptr);
    EXPECT_STREQ(TzGdiFontFamily(font.get()), "DejaVu Sans");
    // A face's own family name, and its vertical form, find it.
    EXPECT_STREQ(TzGdiFontFamily(MakeFont(u"IPAMincho", -50).get()), "IPAMincho");
    EXPECT_STREQ(TzGdiFontFamily(MakeFont(u"@IPAMincho", -50).get()), "IPAMincho");
}

// The system's rules leave bitmap faces out of every match; named by their family they are
// found, at their nearest strike, with glyph bits and no outlines.
TEST(Fonts, ABitmapFaceByItsFamily) {
    const FontPtr font = MakeFont(u"fixed", -13);
    ASSERT_NE(font, nullptr);
    EXPECT_STREQ(TzGdiFontFamily(font.get()), "Fixed");
    EXPECT_EQ(font->flFontType & FO_TYPE_RASTER, FLONG(FO_TYPE_RASTER));
    GLYPHDATA* glyph = GlyphOf(font.get(), u"A");
    ASSERT_NE(glyph, nullptr);
    ASSERT_NE(glyph->gdf.pgb, nullptr);
    const SIZEL size = glyph->gdf.pgb->sizlBitmap;
    EXPECT_GT(size.cx, 2);
    EXPECT_LE(size.cx, 8);
    EXPECT_GT(size.cy, 5);
    EXPECT_LE(size.cy, 13);
    // Families that no face has still fall back to a scalable one.
    const FontPtr missing = MakeFont(u"No Such Face", -13);
    ASSERT_NE(missing, nullptr);
    EXPECT_EQ(missing->flFontType & FO_TYPE_RASTER, 0u);
}

// A text at the edge of the coordinate space keeps its glyphs and background there.
TEST(Fonts, TextAtTheEdgeOfTheCoordinatesIsHeldThere) {
    const FontPtr font = MakeFont(u"DejaVu Sans", -50);
    ASSERT_NE(font, nullptr);
    const std::u16string text = u"AB";
    for (const POINTL origin : {POINTL{INT32_MIN, INT32_MIN}, POINTL{INT32_MAX, INT32_MAX}}) {
        STROBJ* string =
            TzGdiCreateText(font.get(), reinterpret_cast<const WCHAR*>(text.data()), 2, origin);
        ASSERT_NE(string, nullptr);
        // The second glyph follows the first, or stays at the edge it would pass.
        EXPECT_EQ(string->pgp[0].ptl.x, origin.x);
        EXPECT_GT(string->pgp[1].ptl.x, origin.x == INT32_MAX ? INT32_MAX - 1 : origin.x);
        EXPECT_LE(string->rclBkGround.left, string->rclBkGround.right);
        EXPECT_LE(string->rclBkGround.top, string->rclBkGround.bottom);
        TzGdiDeleteString(string);
    }
}

TEST(Fonts, GlyphPathIsClosedAndInsideItsBox) {
    const FontPtr font = MakeFont(u"DejaVu Sans", -200);
    for (const std::u16string text : {u"O", u"\u4E9C"}) {
        const FontPtr face =
            text == u"O" ? MakeFont(u"DejaVu Sans", -200) : MakeFont(u"IPAGothic", -200);
        const GLYPHDATA* g = GlyphOf(face.get(), text, FO_PATHOBJ);
        ASSERT_NE(g, nullptr);
        PATHOBJ* path = g->gdf.ppo;
        ASSERT_NE(path, nullptr);
        PATHOBJ_vEnumStart(path);
        PATHDATA data;
        int figures = 0, closed = 0;
        BOOL more;
        do {
            more = PATHOBJ_bEnum(path, &data);
            figures += (data.flags & PD_BEGINSUBPATH) != 0;
            closed += (data.flags & PD_CLOSEFIGURE) != 0;
            for (ULONG i = 0; i < data.count; ++i) {
                EXPECT_GE(data.pptfx[i].x, g->rclInk.left * 16);
                EXPECT_LE(data.pptfx[i].x, g->rclInk.right * 16);
                EXPECT_GE(data.pptfx[i].y, g->rclInk.top * 16);
                EXPECT_LE(data.pptfx[i].y, g->rclInk.bottom * 16);
            }
        } while (more);
        EXPECT_GE(figures, 2); // the O's two rings, the kanji's strokes
        EXPECT_EQ(closed, figures);
    }
    // Its box is the glyph's ink: the O from the baseline to about the cap height.
    const GLYPHDATA* o = GlyphOf(font.get(), u"O", FO_PATHOBJ);
    EXPECT_NEAR(o->rclInk.top, -kCapHeight * 200, 4);
    EXPECT_NEAR(o->rclInk.bottom, 0, 4);
}

TEST(Fonts, TextPositionsAndItsStringEnumeration) {
    const FontPtr font = MakeFont(u"DejaVu Sans", -100, 900);
    const std::u16string text = u"HH\u4E9C";
    STROBJ* string =
        TzGdiCreateText(font.get(), reinterpret_cast<const WCHAR*>(text.data()), 3, {500, 500});
    ASSERT_NE(string, nullptr);
    ULONG count = 99;
    GLYPHPOS* glyphs = nullptr;
    STROBJ_vEnumStart(string);
    EXPECT_FALSE(STROBJ_bEnum(string, &count, &glyphs));
    ASSERT_EQ(count, 3u);
    // Up the page, each H after the last by its advance.
    const double h = 1540.0 / 2048 * 100;
    EXPECT_EQ(glyphs[0].ptl.x, 500);
    EXPECT_EQ(glyphs[0].ptl.y, 500);
    EXPECT_EQ(glyphs[1].ptl.x, 500);
    EXPECT_NEAR(glyphs[1].ptl.y, 500 - h, 1);
    EXPECT_NEAR(glyphs[2].ptl.y, 500 - 2 * h, 1);
    EXPECT_FALSE(STROBJ_bEnum(string, &count, &glyphs));
    EXPECT_EQ(count, 0u);
    STROBJ_vEnumStart(string);
    EXPECT_FALSE(STROBJ_bEnum(string, &count, &glyphs));
    EXPECT_EQ(count, 3u);

    // Laid out again once enumerated, the string is what a new one of that text would be.
    const std::u16string again = u"H";
    const auto* units = reinterpret_cast<const WCHAR*>(again.data());
    ASSERT_TRUE(TzGdiSetText(string, font.get(), units, 1, {20, 30}));
    STROBJ* fresh = TzGdiCreateText(font.get(), units, 1, {20, 30});
    ASSERT_NE(fresh, nullptr);
    EXPECT_EQ(string->cGlyphs, 1u);
    EXPECT_EQ(std::u16string(reinterpret_cast<const char16_t*>(string->pwszOrg)), again);
    EXPECT_EQ(string->rclBkGround.left, fresh->rclBkGround.left);
    EXPECT_EQ(string->rclBkGround.top, fresh->rclBkGround.top);
    EXPECT_EQ(string->rclBkGround.bottom, fresh->rclBkGround.bottom);
    STROBJ_vEnumStart(string);
    EXPECT_FALSE(STROBJ_bEnum(string, &count, &glyphs));
    ASSERT_EQ(count, 1u);
    EXPECT_EQ(glyphs[0].ptl.x, 20);
    EXPECT_EQ(glyphs[0].ptl.y, 30);
    TzGdiDeleteString(fresh);
    EXPECT_FALSE(TzGdiSetText(string, nullptr, units, 1, {0, 0}));
    EXPECT_EQ(string->cGlyphs, 0u);
    EXPECT_FALSE(TzGdiSetText(nullptr, font.get(), units, 1, {0, 0}));
    TzGdiDeleteString(string);
    EXPECT_EQ(STROBJ_bEnum(nullptr, &count, &glyphs), static_cast<BOOL>(DDI_ERROR));
}

} // namespace

// The transform takes the face's design units to device pixels: the em of 2048 units becomes the
// font's em in pixels along the glyphs' up, and the baseline turns with the escapement.
TEST(Fonts, NotionalTransformAndMetrics) {
    struct Case {
        const char* name;
        const char16_t* face;
        LONG escapement;
        POINTL baseline; // of 2048 units
        POINTL up;
        const char16_t* faceName;
    };
    const Case cases[] = {
        {"upright", u"DejaVu Sans", 0, {100, 0}, {0, -100}, u"DejaVu Sans"},
        {"up the page", u"DejaVu Sans", 900, {0, -100}, {-100, 0}, u"DejaVu Sans"},
        {"vertical form", u"@IPAGothic", 2700, {0, 100}, {100, 0}, u"@IPAGothic"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const FontPtr font = MakeFont(c.face, -100, c.escapement);
        ASSERT_NE(font, nullptr);
        const IFIMETRICS* ifi = FONTOBJ_pifi(font.get());
        ASSERT_NE(ifi, nullptr);
        EXPECT_EQ(ifi->fwdUnitsPerEm, 2048);
        EXPECT_NE(ifi->flInfo & FM_INFO_TECH_TRUETYPE, 0u);
        EXPECT_EQ(ifi->flInfo & FM_INFO_RETURNS_STROKES, 0u);
        const auto* name = reinterpret_cast<const char16_t*>(reinterpret_cast<const BYTE*>(ifi) +
                                                             ifi->dpwszFaceName);
        EXPECT_EQ(std::u16string(name), c.faceName);
        XFORMOBJ* transform = FONTOBJ_pxoGetXform(font.get());
        ASSERT_NE(transform, nullptr);
        POINTL points[2] = {{2048, 0}, {0, 2048}};
        ASSERT_TRUE(XFORMOBJ_bApplyXform(transform, XF_LTOL, 2, points, points));
        EXPECT_EQ(points[0].x, c.baseline.x);
        EXPECT_EQ(points[0].y, c.baseline.y);
        EXPECT_EQ(points[1].x, c.up.x);
        EXPECT_EQ(points[1].y, c.up.y);
    }
}

TEST(Fonts, TransformModesAndOverflow) {
    const XFORML m = {tzgdi::FloatL(2), tzgdi::FloatL(0), tzgdi::FloatL(0),
                      tzgdi::FloatL(4), tzgdi::FloatL(1), tzgdi::FloatL(-1)};
    XFORMOBJ* transform = TzGdiCreateTransform(&m);
    POINTL p = {3, 5};
    ASSERT_TRUE(XFORMOBJ_bApplyXform(transform, XF_LTOL, 1, &p, &p));
    EXPECT_EQ(p.x, 7);
    EXPECT_EQ(p.y, 19);
    ASSERT_TRUE(XFORMOBJ_bApplyXform(transform, XF_INV_LTOL, 1, &p, &p));
    EXPECT_EQ(p.x, 3);
    EXPECT_EQ(p.y, 5);
    POINTFIX fixed = {};
    ASSERT_TRUE(XFORMOBJ_bApplyXform(transform, XF_LTOFX, 1, &p, &fixed));
    EXPECT_EQ(fixed.x, 7 * 16);
    EXPECT_EQ(fixed.y, 19 * 16);
    ASSERT_TRUE(XFORMOBJ_bApplyXform(transform, XF_INV_FXTOL, 1, &fixed, &p));
    EXPECT_EQ(p.x, 3);
    POINTL far = {0x7FFFFFFF, 0};
    EXPECT_FALSE(XFORMOBJ_bApplyXform(transform, XF_LTOL, 1, &far, &far));
    EXPECT_FALSE(XFORMOBJ_bApplyXform(transform, 7, 1, &p, &p));
    EXPECT_FALSE(XFORMOBJ_bApplyXform(nullptr, XF_LTOL, 1, &p, &p));
    TzGdiDeleteTransform(transform);
    const XFORML flat = {tzgdi::FloatL(1), tzgdi::FloatL(1), tzgdi::FloatL(1),
                         tzgdi::FloatL(1), tzgdi::FloatL(0), tzgdi::FloatL(0)};
    XFORMOBJ* singular = TzGdiCreateTransform(&flat);
    EXPECT_FALSE(XFORMOBJ_bApplyXform(singular, XF_INV_LTOL, 1, &p, &p));
    TzGdiDeleteTransform(singular);
}
