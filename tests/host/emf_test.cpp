// Drawings played onto a surface whose driver hooks every drawing call: map modes, the world
// transform and the state stack placing shapes on the page, paths of several figures, pens as
// line attributes, hatch brushes, masked pictures, text and clip regions as the driver sees
// them. The page takes one pixel per 0.01 mm, the reference device ten of those per pixel.
#include <windows.h>
#include <winddi.h>

#include "tzgdi/control.h"
#include "tzgdi/floatl.h"
#include "tzhost/emf.h"

#include "emf_builder.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using tztest::EmfBuilder;

// Stock objects carry the high bit in an EMF, so they need no create record. The value does not
// fit a signed int, hence the casts to int32_t where records are written.
constexpr uint32_t kNullPen = 0x80000008;
constexpr uint32_t kBlackBrush = 0x80000004;
// The surface's top left corner on the page: drawings may reach left of and above the page's
// origin.
constexpr LONG kOrigin = -20000;
// With the origin at -20000 the surface covers page pixels -20000 to 39999 both ways. Shapes
// outside that range would fall off the surface.
constexpr SIZEL kSurface = {60000, 60000};

// What the driver saw of one call, in page pixels.
struct Call {
    Call(std::string name, std::string shape = {})
        : entry(std::move(name)), path(std::move(shape)) {}

    // The entry's name is what Only() filters on, so its spelling must match the strings the tests
    // pass.
    std::string entry;
    std::string path;        // subpaths "(x,y)(x,y)...", "z" when closed, "|" between
    std::vector<RECTL> clip; // none: trivial
    LINEATTRS line = {};
    std::vector<double> style; // of the line
    // Stays 0 when the entry got no brush, as for stretches. For a stroke-and-fill call it is the
    // fill brush's colour, not the pen's.
    ULONG colour = 0;          // a solid brush's (the pen's for strokes); else 0xFFFFFFFF
    FLONG fillMode = 0;
    MIX mix = 0;
    RECTL target = {};          // of block transfers
    std::vector<POINTL> glyphs; // of text
};

// The driver entries are plain functions without a context argument, so they leave what they saw
// in this global. Play() empties it first and returns a copy.
std::vector<Call> gCalls;
bool gRefusePatterns = false; // the fill entry refuses brushes that are not solid

// Path points are 28.4 fixed point on the surface, 16 to a pixel. For example 321600 / 16 is
// surface pixel 20100, which is page pixel 100. The division drops any fraction of a pixel.
LONG Page(FIX v) {
    return v / 16 + kOrigin;
}

// Writes the path out as text so that a test can compare a whole shape with one string. Points are
// listed as they come, with nothing to tell curve points from line ends.
std::string Describe(PATHOBJ* ppo) {
    std::string text;
    PATHOBJ_vEnumStart(ppo);
    PATHDATA data = {};
    BOOL more = TRUE;
    while (more) {
        // FALSE means that this batch is the last, not that it is empty, so the points are read
        // after the call in either case.
        more = PATHOBJ_bEnum(ppo, &data);
        // A subpath may be spread over several batches. Only the begin flag starts a new one, and
        // the separator is left out before the first.
        if ((data.flags & PD_BEGINSUBPATH) != 0 && !text.empty()) {
            text += "|";
        }
        for (ULONG i = 0; i < data.count; ++i) {
            text += "(" + std::to_string(Page(data.pptfx[i].x)) + "," +
                    std::to_string(Page(data.pptfx[i].y)) + ")";
        }
        if ((data.flags & PD_CLOSEFIGURE) != 0) {
            text += "z";
        }
    }
    return text;
}

// Returns the clip as rectangles in page pixels, in the order the engine enumerates them. An empty
// list stands for a missing or trivial clip, which limits nothing.
std::vector<RECTL> ClipOf(CLIPOBJ* pco) {
    std::vector<RECTL> rects;
    if (pco == nullptr || pco->iDComplexity == DC_TRIVIAL) {
        return rects;
    }
    // A single rectangle is given by the bounds alone; only a complex region has to be enumerated.
    if (pco->iDComplexity == DC_RECT) {
        rects.push_back(pco->rclBounds);
    } else {
        CLIPOBJ_cEnumStart(pco, TRUE, CT_RECTANGLES, CD_RIGHTDOWN, 0);
        BOOL more = TRUE;
        while (more) {
            // Laid out as the engine fills it: a count, then that many rectangles. Eight fit at a
            // time, so a larger region takes several rounds, and the last round can still bring
            // rectangles.
            struct {
                ULONG c;
                RECTL arcl[8];
            } batch = {};
            more = CLIPOBJ_bEnum(pco, sizeof batch, reinterpret_cast<ULONG*>(&batch));
            rects.insert(rects.end(), batch.arcl, batch.arcl + batch.c);
        }
    }
    for (RECTL& r : rects) {
        r = {r.left + kOrigin, r.top + kOrigin, r.right + kOrigin, r.bottom + kOrigin};
    }
    return rects;
}

// Common end of every entry: adds clip and brush colour, then stores the call. The entry must have
// filled in everything else by now, as the call is moved away.
void See(Call call, CLIPOBJ* pco, BRUSHOBJ* brush) {
    call.clip = ClipOf(pco);
    // A brush that is not solid has 0xFFFFFFFF here, which is how the tests recognise hatches and
    // patterns.
    if (brush != nullptr) {
        call.colour = brush->iSolidColor;
    }
    gCalls.push_back(std::move(call));
}

void SeeLine(Call& call, LINEATTRS* line) {
    // This copies the style pointer, not the array behind it. The lengths are therefore copied out
    // below while the driver call is still running; tests read `style`, not `line.pstyle`.
    call.line = *line;
    for (ULONG i = 0; i < line->cstyle; ++i) {
        // Each style entry is a union: geometric lines store lengths as floats, cosmetic ones as
        // whole style units. Reading the wrong member would give the bits of the other type.
        call.style.push_back((line->fl & LA_GEOMETRIC) != 0 ? tzgdi::FloatOf(line->pstyle[i].e)
                                                            : line->pstyle[i].l);
    }
}

BOOL APIENTRY Stroke(SURFOBJ*, PATHOBJ* ppo, CLIPOBJ* pco, XFORMOBJ*, BRUSHOBJ* pbo, POINTL*,
                     LINEATTRS* line, MIX mix) {
    Call call("stroke", Describe(ppo));
    SeeLine(call, line);
    call.mix = mix;
    See(std::move(call), pco, pbo);
    return TRUE;
}

BOOL APIENTRY Fill(SURFOBJ*, PATHOBJ* ppo, CLIPOBJ* pco, BRUSHOBJ* pbo, POINTL*, MIX mix,
                   FLONG mode) {
    Call call("fill", Describe(ppo));
    call.fillMode = mode;
    call.mix = mix;
    See(std::move(call), pco, pbo);
    // The call is already recorded when it is refused, so a refused pattern fill and the solid
    // fill that replaces it both show up in gCalls.
    return gRefusePatterns && pbo->iSolidColor == 0xFFFFFFFF ? FALSE : TRUE;
}

BOOL APIENTRY StrokeAndFill(SURFOBJ*, PATHOBJ* ppo, CLIPOBJ* pco, XFORMOBJ*, BRUSHOBJ*,
                            LINEATTRS* line, BRUSHOBJ* fill, POINTL*, MIX mix, FLONG mode) {
    Call call("stroke and fill", Describe(ppo));
    SeeLine(call, line);
    call.fillMode = mode;
    call.mix = mix;
    // The brush handed on is the fill's; the stroke's brush is not recorded.
    See(std::move(call), pco, fill);
    return TRUE;
}

BOOL APIENTRY Blt(SURFOBJ*, SURFOBJ* source, SURFOBJ*, CLIPOBJ* pco, XLATEOBJ*, RECTL* target,
                  POINTL*, POINTL*, BRUSHOBJ* pbo, POINTL*, ROP4) {
    // A transfer without a source only paints its brush, so it gets a name of its own.
    Call call(source == nullptr ? "fill rect" : "blit");
    call.target = {target->left + kOrigin, target->top + kOrigin, target->right + kOrigin,
                   target->bottom + kOrigin};
    See(std::move(call), pco, pbo);
    return TRUE;
}

BOOL APIENTRY Stretch(SURFOBJ*, SURFOBJ*, SURFOBJ*, CLIPOBJ* pco, XLATEOBJ*, COLORADJUSTMENT*,
                      POINTL*, RECTL* target, RECTL*, POINTL*, ULONG) {
    Call call("stretch");
    call.target = {target->left + kOrigin, target->top + kOrigin, target->right + kOrigin,
                   target->bottom + kOrigin};
    See(std::move(call), pco, nullptr);
    return TRUE;
}

BOOL APIENTRY Text(SURFOBJ*, STROBJ* text, FONTOBJ*, CLIPOBJ* pco, RECTL*, RECTL*, BRUSHOBJ* fore,
                   BRUSHOBJ*, POINTL*, MIX) {
    Call call("text");
    STROBJ_vEnumStart(text);
    ULONG count = 0;
    GLYPHPOS* glyphs = nullptr;
    BOOL more = TRUE;
    while (more) {
        more = STROBJ_bEnum(text, &count, &glyphs);
        for (ULONG i = 0; i < count; ++i) {
            // Glyph positions arrive in surface pixels, whole rather than fixed point, so adding
            // the origin is enough.
            call.glyphs.push_back({glyphs[i].ptl.x + kOrigin, glyphs[i].ptl.y + kOrigin});
        }
    }
    See(std::move(call), pco, fore);
    return TRUE;
}

// The drawing played onto a device surface whose driver hooks every drawing call.
std::vector<Call> Play(EmfBuilder& b) {
    gCalls.clear();
    // Finishing works on the caller's builder, which is why it comes by non-const reference and
    // why a test that plays a drawing twice plays copies.
    const std::vector<uint8_t> file = b.Finish();
    HDEV device = TzGdiCreateDevice();
    HSURF handle = EngCreateDeviceSurface(nullptr, kSurface, BMF_24BPP);
    // The hook flags name the same six calls as the entries set below; a new entry needs its flag
    // here too.
    EngAssociateSurface(handle, device,
                        HOOK_STROKEPATH | HOOK_FILLPATH | HOOK_STROKEANDFILLPATH | HOOK_BITBLT |
                            HOOK_STRETCHBLT | HOOK_TEXTOUT);
    HPALETTE palette = EngCreatePalette(PAL_RGB, 0, nullptr, 0, 0, 0);
    tzhost::DrawingEntries entries;
    entries.strokePath = Stroke;
    entries.fillPath = Fill;
    entries.strokeAndFillPath = StrokeAndFill;
    entries.bitBlt = Blt;
    entries.stretchBlt = Stretch;
    entries.textOut = Text;
    {
        // The block ends the surface object before the palette, surface and device it uses are
        // deleted.
        tzhost::GdiSurface surface(EngLockSurface(handle), entries, palette);
        // Moves the page's origin to surface pixel (20000, 20000); the entries add kOrigin to undo
        // this in what they record.
        surface.SetOrigin({kOrigin, kOrigin});
        tzhost::EmfPlacement placement;
        placement.styleUnit = 100;
        std::string error;
        // An expectation rather than an assertion, so that the clean-up below runs even when
        // playing fails.
        EXPECT_TRUE(tzhost::PlayEmf(file, placement, surface, &error)) << error;
    }
    EngDeletePalette(palette);
    EngDeleteSurface(handle);
    TzGdiDeleteDevice(device);
    // Anything the player created and did not delete is caught here, in every test that plays a
    // drawing.
    EXPECT_EQ(TzGdiLiveObjects(), 0u);
    return gCalls;
}

std::vector<Call> Only(const std::vector<Call>& calls, const std::string& entry) {
    std::vector<Call> out;
    for (const Call& c : calls) {
        if (c.entry == entry) {
            out.push_back(c);
        }
    }
    return out;
}

// A filled rectangle without its frame, after the records `setup` writes.
template <typename Setup>
std::string Rectangle(Setup setup) {
    // The null pen makes the rectangle arrive as a plain fill. Pen and brush are selected before
    // `setup` runs, so a state that `setup` saves and restores still has them. Without further
    // set-up, 100 by 50 units become 1000 by 500 page pixels.
    EmfBuilder b;
    b.Record(37, {static_cast<int32_t>(kNullPen)}).Record(37, {static_cast<int32_t>(kBlackBrush)});
    setup(b);
    b.Record(43, {0, 0, 100, 50});
    const auto fills = Only(Play(b), "fill");
    // More than one fill is reported as "no fill" as well.
    return fills.size() == 1 ? fills[0].path : "no fill";
}

std::string Rects(const std::vector<RECTL>& rects) {
    std::string text;
    for (const RECTL& r : rects) {
        text += "[" + std::to_string(r.left) + "," + std::to_string(r.top) + "," +
                std::to_string(r.right) + "," + std::to_string(r.bottom) + "]";
    }
    return text;
}

TEST(EmfPlay, MapModesTransformsAndTheStatePlaceShapes) {
    struct Case {
        const char* what;
        std::string path;
        std::string expected;
    };
    // The drawings are played while this array is being built; the loop below only compares the
    // strings.
    const Case cases[] = {
        {"reference-device pixels", Rectangle([](EmfBuilder&) {}),
         "(0,0)(1000,0)(1000,500)(0,500)z"},
        {"window origin", Rectangle([](EmfBuilder& b) {
             // The window origin is subtracted before scaling: x 0 becomes -10 units or -100
             // pixels, x 100 becomes 90 units or 900 pixels.
             b.Record(10, {10, 20});
         }),
         "(-100,-200)(900,-200)(900,300)(-100,300)z"},
        {"anisotropic, y up", Rectangle([](EmfBuilder& b) {
             // A window of 200 x 100 on a viewport of 100 x -100 scales x by 0.5 and y by -1, from
             // viewport y 500. So y 50 lands on 450, or 4500 page pixels.
             b.Record(17, {8}).Record(9, {200, 100}).Record(11, {100, -100}).Record(12, {0, 500});
         }),
         "(0,5000)(500,5000)(500,4500)(0,4500)z"},
        {"isotropic keeps the smaller scale", Rectangle([](EmfBuilder& b) {
             // The scales would be 0.5 across and 2 down; 0.5 is used for both, giving 500 by 250
             // pixels.
             b.Record(17, {7}).Record(9, {100, 100}).Record(11, {50, 200});
         }),
         "(0,0)(500,0)(500,250)(0,250)z"},
        {"0.01 mm, y up", Rectangle([](EmfBuilder& b) { b.Record(17, {3}); }),
         "(0,0)(100,0)(100,-50)(0,-50)z"},
        {"world transform", Rectangle([](EmfBuilder& b) {
             // Doubles, then shifts by 5 units: x 100 becomes 205, or 2050 pixels.
             b.Begin(35).Float(2).Float(0).Float(0).Float(2).Float(5).Float(0).End();
         }),
         "(50,0)(2050,0)(2050,1000)(50,1000)z"},
        {"world transform multiplied on the left", Rectangle([](EmfBuilder& b) {
             b.Begin(35).Float(2).Float(0).Float(0).Float(2).Float(0).Float(0).End();
             // Multiplied on the left, the shift applies before the doubling: x 0 becomes (0 + 10)
             // * 2 = 20 units, or 200 pixels. The other order would give 100.
             b.Begin(36).Float(1).Float(0).Float(0).Float(1).Float(10).Float(0).Int(2).End();
         }),
         "(200,0)(2200,0)(2200,1000)(200,1000)z"},
        {"restored one level back",
         Rectangle([](EmfBuilder& b) { b.Record(33, {}).Record(17, {3}).Record(34, {-1}); }),
         "(0,0)(1000,0)(1000,500)(0,500)z"},
        {"restored to the first level", Rectangle([](EmfBuilder& b) {
             b.Record(33, {}).Record(10, {10, 0}).Record(33, {}).Record(10, {20, 0});
             // A positive number names a level counted from the first save, so both origin changes
             // are undone. Going back one level only would leave the origin at 10 and x at -100.
             b.Record(34, {1});
         }),
         "(0,0)(1000,0)(1000,500)(0,500)z"},
        {"a level never saved leaves the state", Rectangle([](EmfBuilder& b) {
             // Nothing was saved, so the restore does nothing and the window origin of 10 still
             // shows as -100.
             b.Record(10, {10, 0}).Record(34, {-1});
         }),
         "(-100,0)(900,0)(900,500)(-100,500)z"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(c.path, c.expected);
    }
}

TEST(EmfPlay, FiguresOfAPathFillAsOnePathOfSubpaths) {
    EmfBuilder b;
    b.Record(37, {static_cast<int32_t>(kNullPen)}).Record(37, {static_cast<int32_t>(kBlackBrush)});
    b.Record(19, {2}); // WINDING
    b.Record(59, {});
    // Between the path's begin and end the rectangles only add figures; the driver sees nothing
    // until the path is filled.
    b.Record(43, {0, 0, 10, 10}).Record(43, {2, 2, 4, 4});
    b.Record(60, {}).Record(62, {0, 0, 10, 10});
    const auto fills = Only(Play(b), "fill");
    ASSERT_EQ(fills.size(), 1u);
    EXPECT_EQ(fills[0].path, "(0,0)(100,0)(100,100)(0,100)z|(20,20)(40,20)(40,40)(20,40)z");
    EXPECT_EQ(fills[0].fillMode, static_cast<FLONG>(FP_WINDINGMODE));
}

TEST(EmfPlay, PensBecomeLineAttributes) {
    struct Case {
        const char* what;
        std::initializer_list<int32_t> pen; // EXTCREATEPEN after its index
        FLONG flags;
        float width;
        ULONG endCap, join;
        std::vector<double> style;
    };
    // Widths in logical units of ten page pixels; cosmetic styles in style units of 100 page
    // pixels (a screen pixel is 26.5 of them).
    const Case cases[] = {
        {"geometric PS_DASH, flat ends, miter joins",
         {0, 0, 0, 0, 0x12201, 10, 0, 0xFF, 0, 0},
         LA_GEOMETRIC | LA_STYLED,
         10,
         ENDCAP_BUTT,
         JOIN_MITER,
         {30, 10}},
        {"geometric solid, square ends",
         {0, 0, 0, 0, 0x10100, 3, 0, 0xFF, 0, 0},
         LA_GEOMETRIC,
         3,
         ENDCAP_SQUARE,
         JOIN_ROUND,
         {}},
        {"cosmetic PS_DOT",
         {0, 0, 0, 0, 0x2, 1, 0, 0xFF, 0, 0},
         LA_STYLED,
         0,
         ENDCAP_ROUND,
         JOIN_ROUND,
         {1, 1}},
        {"cosmetic PS_DASH",
         {0, 0, 0, 0, 0x1, 1, 0, 0xFF, 0, 0},
         LA_STYLED,
         0,
         ENDCAP_ROUND,
         JOIN_ROUND,
         {5, 2}},
        {"cosmetic PS_ALTERNATE",
         {0, 0, 0, 0, 0x8, 1, 0, 0xFF, 0, 0},
         LA_ALTERNATE,
         0,
         ENDCAP_ROUND,
         JOIN_ROUND,
         {}},
        {"geometric user style",
         {0, 0, 0, 0, 0x10007, 2, 0, 0xFF, 0, 2, 4, 6},
         LA_GEOMETRIC | LA_STYLED,
         2,
         ENDCAP_ROUND,
         JOIN_ROUND,
         {4, 6}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EmfBuilder b;
        b.Begin(95).Int(1).Ints(c.pen).End().Record(37, {1});
        // 200 units across, so 2000 page pixels whatever the pen.
        b.Record(27, {0, 0}).Record(54, {200, 0});
        const auto strokes = Only(Play(b), "stroke");
        ASSERT_EQ(strokes.size(), 1u);
        const Call& s = strokes[0];
        EXPECT_EQ(s.path, "(0,0)(2000,0)");
        EXPECT_EQ(s.line.fl, c.flags);
        // Width, cap and join are compared for geometric pens only; those columns are not checked
        // in the cosmetic rows.
        if ((c.flags & LA_GEOMETRIC) != 0) {
            EXPECT_FLOAT_EQ(static_cast<float>(tzgdi::FloatOf(s.line.elWidth.e)), c.width);
            EXPECT_EQ(s.line.iEndCap, c.endCap);
            EXPECT_EQ(s.line.iJoin, c.join);
        }
        EXPECT_EQ(s.style, c.style);
        EXPECT_EQ(s.colour, 0xFFu);
    }
}

TEST(EmfPlay, HatchBrushesAreRealisedAndTransparentOnesKeepTheirBackground) {
    EmfBuilder b;
    b.Record(39, {1, 2, 0x00FF00, 3}).Record(37, {1}); // HS_FDIAGONAL in green
    b.Record(37, {static_cast<int32_t>(kNullPen)});
    b.Record(18, {1}).Record(43, {0, 0, 10, 10}); // TRANSPARENT
    b.Record(18, {2}).Record(43, {0, 0, 10, 10}); // OPAQUE
    const auto fills = Only(Play(b), "fill");
    ASSERT_EQ(fills.size(), 2u);
    for (const Call& f : fills) {
        EXPECT_EQ(f.colour, 0xFFFFFFFFu); // realised by the driver
    }
    // The low byte of the mix is the foreground's raster operation, the next byte the
    // background's. R2_NOP there leaves the page between the hatch lines untouched.
    EXPECT_EQ(fills[0].mix, MIX{R2_COPYPEN | R2_NOP << 8});
    EXPECT_EQ(fills[1].mix, MIX{R2_COPYPEN | R2_COPYPEN << 8});
}

TEST(EmfPlay, PatternBrushesAreRealisedOrFillWithTheirAverageColour) {
    // A pattern of a red and a blue pixel, 24 bits.
    EmfBuilder b;
    // The first group gives offsets from the record's start: the bitmap header at 32, 40 bytes
    // long, and the pixels at 72. Two pixels of three bytes are padded to a row of eight.
    b.Begin(94).Ints({1, 0, 32, 40, 72, 8}).Ints({40, 2, 1, 1 | 24 << 16, 0, 0, 0, 0, 0, 0});
    b.Bytes({0, 0, 0xFF, 0xFF, 0, 0, 0, 0}).End().Record(37, {1});
    b.Record(37, {static_cast<int32_t>(kNullPen)}).Record(43, {0, 0, 10, 10});
    for (const bool refused : {false, true}) {
        SCOPED_TRACE(refused ? "refused" : "taken");
        gRefusePatterns = refused;
        EmfBuilder copy = b;
        const auto fills = Only(Play(copy), "fill");
        // Reset before the assertion, which leaves the test on failure and would otherwise carry
        // the refusal into later tests.
        gRefusePatterns = false;
        ASSERT_EQ(fills.size(), refused ? 2u : 1u);
        EXPECT_EQ(fills[0].colour, 0xFFFFFFFFu); // realised by the driver
        if (refused) {
            // Red and blue average to 255 / 2 = 127, or 0x7F, in both channels.
            EXPECT_EQ(fills[1].colour, 0x7F007Fu);
        }
    }
}

TEST(EmfPlay, AMaskAndItsPictureLeaveOutWhatTheMaskHides) {
    // Two 2 x 1 bitmaps of 24 bits: the mask white then black, the picture red then green.
    auto transfer = [](EmfBuilder& b, int32_t rop, std::initializer_list<uint8_t> bits) {
        b.Begin(81).Ints({0, 0, 0, 0, 10, 10, 0, 0, 2, 1, 80, 40, 120, 8, 0, rop, 20, 10});
        b.Ints({40, 2, 1, 1 | 24 << 16, 0, 0, 0, 0, 0, 0}).Bytes(bits).End();
    };
    EmfBuilder b;
    // The mask is or-ed onto the page, then the picture is and-ed over it. Red shows where the
    // mask made the page white; the green pixel lies under the mask's black and is left out.
    transfer(b, 0xEE0086, {0xFF, 0xFF, 0xFF, 0, 0, 0, 0, 0});
    transfer(b, 0x8800C6, {0, 0, 0xFF, 0, 0xFF, 0, 0, 0});
    const auto calls = Play(b);
    const auto fills = Only(calls, "fill rect");
    ASSERT_EQ(fills.size(), 1u);
    // The target is 20 by 10 units at (10, 10), so each source pixel covers 100 by 100 page
    // pixels. Only the left one is painted, as a solid rectangle.
    EXPECT_EQ(Rects({fills[0].target}), "[100,100,200,200]");
    EXPECT_EQ(fills[0].colour, 0x0000FFu);
    EXPECT_TRUE(Only(calls, "stretch").empty());
}

TEST(EmfPlay, TextAtItsSpacingAndAlignment) {
    EmfBuilder b;
    b.Begin(82)
        .Ints({1, -20, 0, 0, 0, 400, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0})
        .Ints({0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0});
    b.End().Record(37, {1});
    b.Record(22, {24 | 6}); // baseline, centred
    b.Record(24, {0x0000FF});
    b.Begin(84).Ints({0, 0, 0, 0, 1}).Float(1).Float(1);
    // The spacing array gives each character 30 units, 60 in all. Centred on x 100, the text
    // starts at 70, so the glyphs stand at 700 and 1000 page pixels.
    b.Ints({100, 20, 2, 76, 0, 0, 0, 0, 0, 80}).Bytes({'A', 0, 'B', 0}).Ints({30, 30}).End();
    // Each character at its place by the spacing array.
    const auto texts = Only(Play(b), "text");
    // With a spacing array each character comes as a text call of its own; without one, as in the
    // next test, the string is one call.
    ASSERT_EQ(texts.size(), 2u);
    ASSERT_EQ(texts[0].glyphs.size(), 1u);
    ASSERT_EQ(texts[1].glyphs.size(), 1u);
    EXPECT_EQ(texts[0].glyphs[0].x, 700);
    EXPECT_EQ(texts[1].glyphs[0].x, 1000);
    EXPECT_EQ(texts[1].glyphs[0].y, 200);
    EXPECT_EQ(texts[1].colour, 0x0000FFu);
}

TEST(EmfPlay, TextOfATurnedFontRunsAlongItsEscapement) {
    // A font of escapement 90 degrees: "AB" without a spacing array runs up the page.
    EmfBuilder b;
    b.Begin(82)
        .Ints({1, -20, 0, 900, 900, 400, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0})
        .Ints({0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0});
    b.End().Record(37, {1});
    b.Record(22, {24}); // baseline
    b.Begin(84).Ints({0, 0, 0, 0, 1}).Float(1).Float(1);
    b.Ints({100, 200, 2, 76, 0, 0, 0, 0, 0, 0}).Bytes({'A', 0, 'B', 0}).End();
    const auto texts = Only(Play(b), "text");
    ASSERT_EQ(texts.size(), 1u);
    ASSERT_EQ(texts[0].glyphs.size(), 2u);
    EXPECT_EQ(texts[0].glyphs[0].x, 1000);
    EXPECT_EQ(texts[0].glyphs[0].y, 2000);
    // One pixel is allowed for rounding along the turned baseline. The advance depends on the
    // font, so the next check only asks for more than 50 pixels, up being smaller y.
    EXPECT_NEAR(texts[0].glyphs[1].x, 1000, 1);
    EXPECT_LT(texts[0].glyphs[1].y, 2000 - 50); // an advance of a 200-pixel em up
}

TEST(EmfPlay, ClipRegionsAreExact) {
    struct Case {
        const char* what;
        // A plain function pointer is enough as the lambdas capture nothing. They run inside the
        // loop, under the trace of their case.
        void (*setup)(EmfBuilder&);
        std::string clip;
    };
    const Case cases[] = {
        {"none", [](EmfBuilder&) {}, ""},
        {"an intersected rectangle",
         [](EmfBuilder& b) {
             b.Record(30, {10, 10, 20, 20});
         },
         "[100,100,200,200]"},
        {"an excluded rectangle leaves a hole",
         [](EmfBuilder& b) {
             // The hole splits the square into a band above, a piece on either side and a band
             // below, listed from top to bottom and left to right.
             b.Record(30, {0, 0, 30, 30}).Record(29, {10, 10, 20, 20});
         },
         "[0,0,300,100][0,100,100,200][200,100,300,200][0,200,300,300]"},
        {"a region of two rectangles, offset",
         [](EmfBuilder& b) {
             // EXTSELECTCLIPRGN, RGN_COPY: rectangles 0-10 and 20-30 across, 0-10 down.
             b.Begin(75).Ints({64, 5, 32, 1, 2, 32, 0, 0, 30, 10});
             b.Ints({0, 0, 10, 10, 20, 0, 30, 10}).End();
             // The offset is in logical units: 5 of them move both rectangles 50 pixels to the
             // right.
             b.Record(26, {5, 0});
         },
         "[50,0,150,100][250,0,350,100]"},
        {"a region and-ed with a rectangle",
         [](EmfBuilder& b) {
             b.Begin(75).Ints({64, 5, 32, 1, 2, 32, 0, 0, 30, 10});
             b.Ints({0, 0, 10, 10, 20, 0, 30, 10}).End();
             // Units 5 to 25 cut the first rectangle to 5-10 and the second to 20-25; the region's
             // height of 10 remains.
             b.Record(30, {5, 0, 25, 30});
         },
         "[50,0,100,100][200,0,250,100]"},
        {"a clip path of a triangle",
         [](EmfBuilder& b) {
             b.Record(59, {});
             // Each point packs x in the low and y in the high 16 bits. The triangle has legs of
             // 10 pixels. In its top row pixel 8 has its centre at (8.5, 0.5), inside; pixel 9 has
             // its centre on the slanted edge and is out. The tenth row has no pixel left.
             b.Begin(86).Ints({0, 0, 0, 0, 3}).Ints({0 | 0 << 16, 1 | 0 << 16, 0 | 1 << 16});
             b.End().Record(60, {}).Record(67, {5});
         },
         // Pixels whose centres lie inside.
         "[0,0,9,1][0,1,8,2][0,2,7,3][0,3,6,4][0,4,5,5][0,5,4,6][0,6,3,7][0,7,2,8][0,8,1,9]"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EmfBuilder b;
        c.setup(b);
        b.Record(37, {static_cast<int32_t>(kNullPen)});
        // At 400 by 400 pixels the rectangle reaches beyond every clip in the table.
        b.Record(37, {static_cast<int32_t>(kBlackBrush)}).Record(43, {0, 0, 40, 40});
        const auto fills = Only(Play(b), "fill");
        ASSERT_EQ(fills.size(), 1u);
        EXPECT_EQ(Rects(fills[0].clip), c.clip);
    }
}

TEST(EmfPlay, TheClipComesAndGoesWithTheState) {
    EmfBuilder b;
    // No pen or brush is selected here, so the default ones draw outline and interior in one call.
    b.Record(33, {}).Record(30, {10, 10, 20, 20}).Record(43, {0, 0, 30, 30});
    b.Record(34, {-1}).Record(43, {0, 0, 30, 30});
    std::string order;
    for (const Call& c : Play(b)) {
        order += c.entry + " " + Rects(c.clip) + "; ";
    }
    // The second call has an empty clip list, hence the bare space before its semicolon: restoring
    // the state removed the clip.
    EXPECT_EQ(order, "stroke and fill [100,100,200,200]; stroke and fill ; ");
}

} // namespace
