// Drawing calls as a driver receives them from the host's GDI: the path's records, the clip
// reduced to what the drawing meets, the pen's line attributes and transform, and the
// fall-back when the driver refuses a complex-clipped fill.
#include <windows.h>
#include <winddi.h>

#include "tzgdi/control.h"
#include "tzgdi/floatl.h"
#include "tzhost/gdisurface.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using tzhost::GdiSurface;
using tzhost::Region;
using tzhost::Shape;

// What a driver entry saw of one call.
struct Seen {
    std::string entry;
    // DC_TRIVIAL also stands for a null clip object, so a test cannot tell the two apart from this
    // field.
    BYTE complexity = 0;
    std::vector<RECTL> clip;
    // Each record is copied with its pptfx pointer, which leads into the path's own storage. After
    // the call, read the coordinates from points instead, where points[i] holds those of
    // records[i].
    std::vector<PATHDATA> records;
    std::vector<std::vector<POINTFIX>> points;
    LINEATTRS line = {};
    // A copy of the dash array behind line.pstyle, since that pointer need not outlive the driver
    // call.
    std::vector<FLOAT_LONG> style;
    // Stroke replaces this with the kind XFORMOBJ_iGetXform reports; a fill is handed no transform
    // and leaves DDI_ERROR.
    ULONG transformKind = DDI_ERROR;
    XFORML transform = {};
    FLONG fillMode = 0;
};

// The driver entries are plain function pointers with no room for a context, so they leave what
// they saw in globals. SetUp clears this list, and a test that counts the calls of several
// drawings clears it again in between.
std::vector<Seen> gCalls;
bool gRefuseComplex = true;

// The clip's rectangles, none for a trivial clip.
std::vector<RECTL> ClipRects(CLIPOBJ* pco) {
    std::vector<RECTL> rects;
    if (pco != nullptr && pco->iDComplexity != DC_TRIVIAL) {
        // CD_RIGHTDOWN fixes the order of the rectangles so that tests can index them: {0, 0, 10,
        // 10} comes before {20, 0, 30, 10}, and clip[1].left is 20.
        CLIPOBJ_cEnumStart(pco, TRUE, CT_RECTANGLES, CD_RIGHTDOWN, 0);
        // Laid out as CLIPOBJ_bEnum fills it, a count followed by the rectangles. One batch is
        // read, which holds up to 16; the largest region in these tests has three.
        struct {
            ULONG c;
            RECTL arcl[16];
        } batch = {};
        CLIPOBJ_bEnum(pco, sizeof batch, reinterpret_cast<ULONG*>(&batch));
        rects.assign(batch.arcl, batch.arcl + batch.c);
    }
    return rects;
}

Seen Record(const char* entry, PATHOBJ* ppo, CLIPOBJ* pco) {
    Seen seen;
    seen.entry = entry;
    seen.complexity = pco != nullptr ? pco->iDComplexity : DC_TRIVIAL;
    seen.clip = ClipRects(pco);
    PATHOBJ_vEnumStart(ppo);
    PATHDATA data = {};
    BOOL more = TRUE;
    while (more) {
        // PATHOBJ_bEnum returns FALSE together with the last record, not after it, so the record
        // is stored before the result is tested. A path of three records gives TRUE, TRUE, FALSE
        // and three entries.
        more = PATHOBJ_bEnum(ppo, &data);
        seen.records.push_back(data);
        seen.points.emplace_back(data.pptfx, data.pptfx + data.count);
    }
    return seen;
}

BOOL APIENTRY Stroke(SURFOBJ*, PATHOBJ* ppo, CLIPOBJ* pco, XFORMOBJ* pxo, BRUSHOBJ*, POINTL*,
                     LINEATTRS* line, MIX) {
    Seen seen = Record("stroke", ppo, pco);
    seen.line = *line;
    seen.style.assign(line->pstyle, line->pstyle + line->cstyle);
    seen.transformKind = XFORMOBJ_iGetXform(pxo, &seen.transform);
    gCalls.push_back(seen);
    return TRUE;
}

// The call is recorded before it is refused, so gCalls counts refused attempts as well as the
// fills that drew.
BOOL APIENTRY Fill(SURFOBJ*, PATHOBJ* ppo, CLIPOBJ* pco, BRUSHOBJ*, POINTL*, MIX, FLONG mode) {
    Seen seen = Record("fill", ppo, pco);
    seen.fillMode = mode;
    gCalls.push_back(seen);
    return gRefuseComplex && seen.complexity == DC_COMPLEX ? FALSE : TRUE;
}

// A device surface of 100 x 100 pixels whose driver hooks strokes and fills.
class GdiSurfaceTest : public ::testing::Test {
protected:
    void SetUp() override {
        gCalls.clear();
        gRefuseComplex = true;
        device_ = TzGdiCreateDevice();
        handle_ = EngCreateDeviceSurface(nullptr, SIZEL{100, 100}, BMF_24BPP);
        // The hook flags name the calls the device takes over. Tests of transfers, paints or a
        // hooked stroke-and-fill associate the surface again with their own flags and fill in the
        // matching entries.
        EngAssociateSurface(handle_, device_, HOOK_STROKEPATH | HOOK_FILLPATH);
        palette_ = EngCreatePalette(PAL_RGB, 0, nullptr, 0, 0, 0);
        entries_.strokePath = Stroke;
        entries_.fillPath = Fill;
    }
    // Deletes in the reverse order of creation, the device last because the surface is associated
    // with it. The count then covers what the test itself made too, so a test that creates a
    // bitmap has to delete it.
    void TearDown() override {
        EngDeletePalette(palette_);
        EngDeleteSurface(handle_);
        TzGdiDeleteDevice(device_);
        EXPECT_EQ(TzGdiLiveObjects(), 0u);
    }
    SURFOBJ* Surface() { return EngLockSurface(handle_); }

    HDEV device_ = nullptr;
    HSURF handle_ = nullptr;
    HPALETTE palette_ = nullptr;
    tzhost::DrawingEntries entries_;
};

// The far edges lie at left + side and top + side: Square(42, 2, 10) spans 42 to 52 across and 2
// to 12 down. The clip cases below are worked out from these bounds.
Shape Square(LONG left, LONG top, LONG side) {
    Shape s;
    s.Polygon({{left, top}, {left + side, top}, {left + side, top + side}, {left, top + side}});
    return s;
}

// A record holds either lines or Beziers, so the first figure arrives as two: the lines open it,
// the curve ends and closes it. The second figure fits in one record, which carries both the begin
// and the end flag.
TEST_F(GdiSurfaceTest, PathsArriveAsRecordsOfTheirFiguresInSurfacePixels) {
    GdiSurface gdi(Surface(), entries_, palette_);
    gdi.SetOrigin(POINTL{10, 20});
    Shape shape;
    shape.MoveTo(10, 20);
    shape.LineTo(30, 20);
    shape.BezierTo(Shape::Fix(40, 20), Shape::Fix(40, 30), Shape::Fix(30, 40));
    shape.Close();
    shape.MoveTo(50, 50);
    shape.LineTo(60, 60);
    std::string error;
    ASSERT_TRUE(gdi.StrokePath(shape, tzhost::Pen{}, Region::Anywhere(), R2_COPYPEN, &error));
    ASSERT_EQ(gCalls.size(), 1u);
    const Seen& s = gCalls[0];
    ASSERT_EQ(s.records.size(), 3u);
    EXPECT_EQ(s.records[0].flags, FLONG{PD_BEGINSUBPATH | PD_RESETSTYLE});
    EXPECT_EQ(s.records[1].flags, FLONG{PD_ENDSUBPATH | PD_CLOSEFIGURE | PD_BEZIERS});
    EXPECT_EQ(s.records[2].flags, FLONG{PD_BEGINSUBPATH | PD_RESETSTYLE | PD_ENDSUBPATH});
    // The band's origin is taken off: page (10, 20) is the surface's (0, 0).
    EXPECT_EQ(s.points[0][0].x, 0);
    // Path points are 28.4 fixed point, 16 units to a pixel: page x 30 less the origin's 10 is 20
    // pixels, or 320.
    EXPECT_EQ(s.points[0][1].x, 20 * 16);
    // Point 2 of the Bezier record is the curve's end, after its two control points: page y 40
    // less the origin's 20 is 20 pixels.
    EXPECT_EQ(s.points[1][2].y, 20 * 16);
    EXPECT_EQ(s.points[2][1].x, 50 * 16);
    EXPECT_EQ(s.complexity, DC_TRIVIAL);
}

TEST_F(GdiSurfaceTest, PensBecomeLineAttributesWithTheirTransform) {
    GdiSurface gdi(Surface(), entries_, palette_);
    tzhost::Pen geometric;
    geometric.geometric = true;
    geometric.width = 2.5f;
    geometric.endCap = ENDCAP_SQUARE;
    geometric.join = JOIN_MITER;
    geometric.miterLimit = 4;
    geometric.style = {6, 2};
    geometric.startGap = true;
    geometric.world = {2, 0, 0, 2, 0, 0};
    tzhost::Pen cosmetic;
    cosmetic.style = {3, 1};
    std::string error;
    ASSERT_TRUE(
        gdi.StrokePath(Square(0, 0, 10), geometric, Region::Anywhere(), R2_COPYPEN, &error));
    ASSERT_TRUE(gdi.StrokePath(Square(0, 0, 10), cosmetic, Region::Anywhere(), R2_COPYPEN, &error));
    ASSERT_EQ(gCalls.size(), 2u);

    const Seen& g = gCalls[0];
    EXPECT_EQ(g.line.fl, FLONG{LA_GEOMETRIC | LA_STYLED | LA_STARTGAP});
    EXPECT_EQ(g.line.iEndCap, ULONG{ENDCAP_SQUARE});
    EXPECT_EQ(g.line.iJoin, ULONG{JOIN_MITER});
    // Width and dashes are unions of a float and a long. LA_GEOMETRIC means the float member e is
    // the valid one; the cosmetic pen below is read through l.
    EXPECT_EQ(tzgdi::FloatOf(g.line.elWidth.e), 2.5);
    EXPECT_EQ(tzgdi::FloatOf(g.line.eMiterLimit), 4.0);
    ASSERT_EQ(g.style.size(), 2u);
    EXPECT_EQ(tzgdi::FloatOf(g.style[0].e), 6.0);
    // The world matrix doubles both axes and neither turns nor shifts, which is reported as
    // GX_SCALE. The cosmetic pen keeps its default matrix and gives GX_IDENTITY.
    EXPECT_EQ(g.transformKind, ULONG{GX_SCALE});
    EXPECT_EQ(tzgdi::FloatOf(g.transform.eM22), 2.0);

    const Seen& c = gCalls[1];
    EXPECT_EQ(c.line.fl, FLONG{LA_STYLED});
    EXPECT_EQ(c.line.elWidth.l, 1);
    ASSERT_EQ(c.style.size(), 2u);
    EXPECT_EQ(c.style[0].l, 3);
    EXPECT_EQ(c.transformKind, ULONG{GX_IDENTITY});
}

TEST_F(GdiSurfaceTest, TheClipIsWhatOfTheRegionTheDrawingMeets) {
    GdiSurface gdi(Surface(), entries_, palette_);
    const Region region = Region::Of({{0, 0, 20, 20}, {40, 0, 60, 20}, {80, 0, 100, 20}});
    struct Case {
        const char* name;
        Shape shape;
        // Complexity and rects describe the last call, and are not read for a case that expects no
        // call.
        BYTE complexity;
        size_t rects;
        size_t calls;
    };
    // The second square spans 10 to 50 and meets the rectangles 0 to 20 and 40 to 60. Fill refuses
    // that complex clip, and one call per rectangle follows: 1 + 2 = 3, the last with a single
    // rectangle. The third spans 22 to 32, inside the gap from 20 to 40, so it lies within the
    // region's bounds yet meets nothing; the driver is not called and FillPath still succeeds.
    const Case kCases[] = {
        {"inside one rectangle", Square(42, 2, 10), DC_RECT, 1, 1},
        {"across two", Square(10, 2, 40), DC_RECT, 1, 3},
        {"in none", Square(22, 2, 10), DC_TRIVIAL, 0, 0},
        {"below the region", Square(0, 30, 10), DC_TRIVIAL, 0, 0},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        gCalls.clear();
        std::string error;
        ASSERT_TRUE(
            gdi.FillPath(c.shape, tzhost::Brush{}, region, R2_COPYPEN, FP_WINDINGMODE, &error));
        ASSERT_EQ(gCalls.size(), c.calls);
        if (c.calls != 0) {
            // The last call is the one that drew.
            EXPECT_EQ(gCalls.back().complexity, c.complexity);
            EXPECT_EQ(gCalls.back().clip.size(), c.rects);
            EXPECT_EQ(gCalls.back().fillMode, FLONG{FP_WINDINGMODE});
        }
    }
}

TEST_F(GdiSurfaceTest, ARefusedComplexFillIsMadeAgainPerClipRectangle) {
    GdiSurface gdi(Surface(), entries_, palette_);
    // A band across the top with a leg down each side, leaving 10 to 20 open below y 10. The
    // square meets all three rectangles, so the clip is complex; after the refusal come three more
    // fills, four calls in all.
    const Region region = Region::Of({{0, 0, 30, 10}, {0, 10, 10, 30}, {20, 10, 30, 30}});
    std::string error;
    ASSERT_TRUE(gdi.FillPath(Square(0, 0, 30), tzhost::Brush{}, region, R2_COPYPEN,
                             FP_ALTERNATEMODE, &error));
    ASSERT_EQ(gCalls.size(), 4u);
    EXPECT_EQ(gCalls[0].complexity, DC_COMPLEX);
    EXPECT_EQ(gCalls[0].clip.size(), 3u);
    // Call 0 is the refused one, so call i draws rectangle i - 1, in the region's own order.
    for (size_t i = 1; i < 4; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(gCalls[i].complexity, DC_RECT);
        ASSERT_EQ(gCalls[i].clip.size(), 1u);
        EXPECT_EQ(gCalls[i].clip[0].left, region.rects[i - 1].left);
        EXPECT_EQ(gCalls[i].clip[0].top, region.rects[i - 1].top);
    }

    // A driver that refuses even a rectangle fails the call there, and says so.
    gCalls.clear();
    entries_.fillPath = [](SURFOBJ*, PATHOBJ*, CLIPOBJ*, BRUSHOBJ*, POINTL*, MIX, FLONG) {
        gCalls.emplace_back();
        return FALSE;
    };
    GdiSurface refusing(Surface(), entries_, palette_);
    EXPECT_FALSE(refusing.FillPath(Square(0, 0, 30), tzhost::Brush{}, region, R2_COPYPEN,
                                   FP_ALTERNATEMODE, &error));
    EXPECT_EQ(error, "a path fill failed");
    // One call with the complex clip and one with the first rectangle. The other two rectangles
    // are not tried once a rectangle is refused.
    EXPECT_EQ(gCalls.size(), 2u);
}

// Neither the hook flag nor the entry for stroke-and-fill is set here. The fill has to come first,
// or it would cover the inner half of the outline.
TEST_F(GdiSurfaceTest, StrokeAndFillWithoutItsOwnEntryIsAFillThenAStroke) {
    GdiSurface gdi(Surface(), entries_, palette_);
    std::string error;
    ASSERT_TRUE(gdi.StrokeAndFillPath(Square(5, 5, 10), tzhost::Pen{}, tzhost::Brush{},
                                      Region::Anywhere(), R2_COPYPEN, FP_WINDINGMODE, &error));
    ASSERT_EQ(gCalls.size(), 2u);
    EXPECT_EQ(gCalls[0].entry, "fill");
    EXPECT_EQ(gCalls[1].entry, "stroke");
}

// Records itself before refusing, so the test can count the attempt ahead of the two calls that
// replace it.
BOOL APIENTRY RefuseStrokeAndFill(SURFOBJ*, PATHOBJ*, CLIPOBJ*, XFORMOBJ*, BRUSHOBJ*, LINEATTRS*,
                                  BRUSHOBJ*, POINTL*, MIX, FLONG) {
    Seen seen;
    seen.entry = "refused stroke and fill";
    gCalls.push_back(seen);
    return FALSE;
}

TEST_F(GdiSurfaceTest, ARefusedStrokeAndFillIsAFillThenAStroke) {
    EngAssociateSurface(handle_, device_, HOOK_STROKEPATH | HOOK_FILLPATH | HOOK_STROKEANDFILLPATH);
    entries_.strokeAndFillPath = RefuseStrokeAndFill;
    GdiSurface gdi(Surface(), entries_, palette_);
    std::string error;
    ASSERT_TRUE(gdi.StrokeAndFillPath(Square(5, 5, 10), tzhost::Pen{}, tzhost::Brush{},
                                      Region::Anywhere(), R2_COPYPEN, FP_WINDINGMODE, &error));
    ASSERT_EQ(gCalls.size(), 3u);
    EXPECT_EQ(gCalls[1].entry, "fill");
    EXPECT_EQ(gCalls[2].entry, "stroke");
}

// What the transfer and paint entries were handed.
struct Handed {
    // Members an entry has no argument for keep a neutral value: a paint stores rop4 0 and no
    // source, a transfer stores mix 0 and no clip.
    ROP4 rop4 = 0;
    bool brush = false;
    bool source = false;
    MIX mix = 0;
    std::vector<RECTL> clip;
};
std::vector<Handed> gHanded;

TEST_F(GdiSurfaceTest, TransfersTakeTheBrushTheirOperationReadsAndPaintsTheRegion) {
    EngAssociateSurface(handle_, device_, HOOK_BITBLT | HOOK_PAINT);
    // SetUp does not clear this list, so the test does it before its first call.
    gHanded.clear();
    entries_.bitBlt = [](SURFOBJ*, SURFOBJ* source, SURFOBJ*, CLIPOBJ*, XLATEOBJ*, RECTL*, POINTL*,
                         POINTL*, BRUSHOBJ* brush, POINTL*, ROP4 rop4) {
        gHanded.push_back({rop4, brush != nullptr, source != nullptr, 0, {}});
        return TRUE;
    };
    entries_.paint = [](SURFOBJ*, CLIPOBJ* clip, BRUSHOBJ* brush, POINTL*, MIX mix) {
        gHanded.push_back({0, brush != nullptr, false, mix, ClipRects(clip)});
        return TRUE;
    };
    GdiSurface gdi(Surface(), entries_, palette_);
    // Four pixels of 3 bytes make a 12-byte scan line, already a multiple of four.
    HSURF image =
        reinterpret_cast<HSURF>(EngCreateBitmap(SIZEL{4, 4}, 12, BMF_24BPP, BMF_TOPDOWN, nullptr));
    std::string error;
    const tzhost::Brush red(tzhost::Rgb{255, 0, 0});
    // A ternary operation reads the brush when the two hex digits of its code differ: B and 8 do,
    // so the brush is passed, while 6 and 6 below do not. The ROP4 repeats the code in both bytes,
    // for foreground and background: 0xB8 becomes 0xB8B8.
    ASSERT_TRUE(gdi.Blit(image, POINT{1, 1}, red, 0xB8, Region::Anywhere(), &error));
    ASSERT_TRUE(gdi.Blit(image, POINT{1, 1}, red, 0x66, Region::Anywhere(), &error));
    const Region checks = Region::Of({{0, 0, 10, 10}, {20, 0, 30, 10}});
    ASSERT_TRUE(gdi.Paint(red, checks, R2_XORPEN | R2_XORPEN << 8, &error));
    ASSERT_EQ(gHanded.size(), 3u);
    EXPECT_EQ(gHanded[0].rop4, ROP4{0xB8B8});
    EXPECT_TRUE(gHanded[0].brush && gHanded[0].source);
    EXPECT_EQ(gHanded[1].rop4, ROP4{0x6666});
    EXPECT_FALSE(gHanded[1].brush) << "source XOR destination reads no brush";
    EXPECT_EQ(gHanded[2].mix, MIX{R2_XORPEN | R2_XORPEN << 8});
    // A paint has no shape to narrow the clip, so both rectangles arrive in one call.
    ASSERT_EQ(gHanded[2].clip.size(), 2u);
    EXPECT_EQ(gHanded[2].clip[1].left, 20);
    EngDeleteSurface(image);
}

// What the driver was handed to realise a pattern brush.
struct Realisation {
    int calls = 0;
    ULONG format = 0;
    SIZEL size = {};
    BYTE firstByte = 0;
    ULONG colours[2] = {};
};
Realisation gRealisation;

BOOL APIENTRY RecordPattern(BRUSHOBJ* brush, SURFOBJ*, SURFOBJ* pattern, SURFOBJ*, XLATEOBJ* xlate,
                            ULONG) {
    ++gRealisation.calls;
    gRealisation.format = pattern->iBitmapFormat;
    gRealisation.size = pattern->sizlBitmap;
    gRealisation.firstByte = *static_cast<const BYTE*>(pattern->pvScan0);
    gRealisation.colours[0] = XLATEOBJ_iXlate(xlate, 0);
    gRealisation.colours[1] = XLATEOBJ_iXlate(xlate, 1);
    // The realisation lives in memory that belongs to the brush object. BRUSHOBJ_pvGetRbrush hands
    // out this block, so a failed allocation has to be reported as a failed realisation.
    return BRUSHOBJ_pvAllocRbrush(brush, sizeof(ULONG)) != nullptr;
}

TEST_F(GdiSurfaceTest, PatternBrushesAreRealisedFromTheirOwnBitmapOnce) {
    constexpr tzhost::Rgb kRed = {255, 0, 0};
    constexpr tzhost::Rgb kBlue = {0, 0, 255};
    struct Case {
        int bits;
        ULONG format;
        BYTE firstByte;   // pixels 0 and 1 of the first row: indices 1 and 0
        ULONG colours[2]; // the palette as the surface's pixel values
    };
    // Index 0 is red and index 1 blue, and the surface's pixel values keep red in the low byte,
    // hence 0x0000FF and 0xFF0000. Index 1 in the first pixel sets the top bit at 1 bit per pixel,
    // the high nibble at 4 and the whole byte at 8.
    const Case kCases[] = {
        {1, BMF_1BPP, 0x80, {0x0000FF, 0xFF0000}},
        {4, BMF_4BPP, 0x10, {0x0000FF, 0xFF0000}},
        {8, BMF_8BPP, 0x01, {0x0000FF, 0xFF0000}},
        // A 24-bit bitmap is handed in the surface's own pixels (blue's first byte is 0) with
        // no translation.
        {24, BMF_24BPP, 0x00, {0, 1}},
    };
    ASSERT_TRUE(TzGdiSetDeviceRealizeBrush(device_, RecordPattern));
    // Asks for the realisation twice. The second request has to be met from the memory the first
    // one left on the brush, which the count of one call to RecordPattern proves.
    entries_.fillPath = [](SURFOBJ*, PATHOBJ*, CLIPOBJ*, BRUSHOBJ* brush, POINTL*, MIX,
                           FLONG) -> BOOL {
        return BRUSHOBJ_pvGetRbrush(brush) != nullptr && BRUSHOBJ_pvGetRbrush(brush) != nullptr;
    };
    GdiSurface gdi(Surface(), entries_, palette_);
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.bits);
        // Cleared per case, since the count of one applies to each new brush and SetUp leaves this
        // global alone.
        gRealisation = {};
        tzhost::PatternBitmap bitmap{c.bits, 8, 8, std::vector<BYTE>(64), {kRed, kBlue}};
        bitmap.indices[0] = 1;
        std::string error;
        ASSERT_TRUE(gdi.FillPath(Square(10, 10, 20), tzhost::Brush::Pattern(bitmap),
                                 Region::Anywhere(), R2_COPYPEN | R2_COPYPEN << 8, FP_ALTERNATEMODE,
                                 &error))
            << error;
        EXPECT_EQ(gRealisation.calls, 1);
        EXPECT_EQ(gRealisation.format, c.format);
        EXPECT_EQ(gRealisation.size.cx, 8);
        EXPECT_EQ(gRealisation.firstByte, c.firstByte);
        EXPECT_EQ(gRealisation.colours[0], c.colours[0]);
        EXPECT_EQ(gRealisation.colours[1], c.colours[1]);
    }
}

} // namespace
