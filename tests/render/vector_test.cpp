// Lines and fills as HP-GL/2: the attribute commands at their edges (widths at three
// resolutions, line types, miter forms, the merge table, the clip window) and the paths of
// small pages through the path entries.
#include "render/vector/attributes.h"
#include "render/vector/paths.h"

#include "vector_fixture.h"
#include "render/output/attributes.h"
#include "render/output/transform.h"
#include "tzgdi/drawing.h"

#include <functional>

namespace {

using namespace tzrender;

using VectorTest = tzrendertest::VectorFixture;

// Widths come in tenths of a pixel and go out in millimetres, a little above the exact value: one
// pixel at 720 dpi is 0.0353 and is sent as 0.036, and 360 pixels are 12.7, sent as 12.701. Zero
// and negative widths count as one pixel.
TEST_F(VectorTest, PenWidthsInMillimetresAtEachResolution) {
    struct Case {
        DWORD resolution;
        LONG tenths;
        const char* command;
    };
    const Case kCases[] = {
        {720, 10, ";PW0.036"},  {720, 0, ";PW0.036"},     {360, 10, ";PW0.071"},
        {1440, 10, ";PW0.018"}, {720, 3600, ";PW12.701"}, {360, -5, ";PW0.071"},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(std::to_string(c.resolution) + " dpi, " + std::to_string(c.tenths));
        dev->writer.transform.gdiResolution = c.resolution;
        tzvector::SetPenWidth(dev, c.tenths);
        EXPECT_EQ(Taken(), c.command);
    }
}

// Each step depends on the cache left by the one before, so steps cannot be reordered or dropped
// alone. An empty string means the setting was already in force.
TEST_F(VectorTest, LineTypesEndsAndJoinsAreSentOnceEach) {
    dev->writer.transform.gdiResolution = 720;
    const LONG dashes[] = {10, 5};
    struct Step {
        const char* name;
        std::function<void()> call;
        const char* bytes;
    };
    // The dash pattern 10 + 5 is 15 pixels, 0.529 mm at 720 dpi, and is cut to 0.52. Miter limits
    // come in hundredths, so 250 becomes 2.50, and a negative one is sent as 0. A round join has
    // no limit, so changing it sends nothing.
    const Step kSteps[] = {
        {"dashes", [&] { tzvector::SetLineType(dev, dashes, 2); }, ";UL8,10,5;LT8,0.52,1"},
        {"solid", [&] { tzvector::SetLineType(dev, nullptr, 0); }, ";LT"},
        {"square", [&] { tzvector::SetLineEnd(dev, 1); }, ";LA1,2"},
        {"square again", [&] { tzvector::SetLineEnd(dev, 1); }, ""},
        {"unknown end is butt", [&] { tzvector::SetLineEnd(dev, 7); }, ";LA1,1"},
        {"butt again", [&] { tzvector::SetLineEnd(dev, 0); }, ""},
        {"miter 10", [&] { tzvector::SetLineJoin(dev, 0, 1000); }, ";LA2,1,3,10"},
        {"miter 10 again", [&] { tzvector::SetLineJoin(dev, 0, 1000); }, ""},
        {"miter 2.5", [&] { tzvector::SetLineJoin(dev, 0, 250); }, ";LA2,1,3,2.50"},
        {"bevelled miter 1.05", [&] { tzvector::SetLineJoin(dev, 1, 105); }, ";LA2,2,3,1.05"},
        {"negative limit", [&] { tzvector::SetLineJoin(dev, 1, -3); }, ";LA2,2,3,0"},
        {"round", [&] { tzvector::SetLineJoin(dev, 3, 0); }, ";LA2,4"},
        {"round, other limit", [&] { tzvector::SetLineJoin(dev, 3, 500); }, ""},
        {"unknown join is none", [&] { tzvector::SetLineJoin(dev, 9, 0); }, ";LA2,6"},
        {"none again", [&] { tzvector::SetLineJoin(dev, 5, 0); }, ""},
    };
    for (const Step& s : kSteps) {
        SCOPED_TRACE(s.name);
        s.call();
        EXPECT_EQ(Taken(), s.bytes);
    }
}

TEST_F(VectorTest, MergeControlFromTheMixTable) {
    struct Step {
        const char* name;
        std::function<void()> call;
        const char* bytes;
    };
    // The same mix maps to a different code in each form: xor is 90 (0x5A) for the pen and 102
    // (0x66) for a source. Copy is silent while no merge has been sent, but needs MC1,240 to undo
    // an earlier one. After MC0 both copy codes, 240 and 204, count as already in force.
    const Step kSteps[] = {
        {"copy before any merge", [&] { tzvector::SetMergeFromMix(dev, R2_COPYPEN, true); }, ""},
        {"no operation", [&] { tzvector::SetMergeFromMix(dev, R2_NOP, true); }, ";MC1,170"},
        {"xor, pen form", [&] { tzvector::SetMergeFromMix(dev, R2_XORPEN, true); }, ";MC1,90"},
        {"xor, source form", [&] { tzvector::SetMergeFromMix(dev, R2_XORPEN, false); }, ";MC1,102"},
        {"copy after another", [&] { tzvector::SetMergeFromMix(dev, R2_COPYPEN, true); },
         ";MC1,240"},
        {"unknown mix", [&] { tzvector::SetMergeFromMix(dev, 17, true); }, ";MC0"},
        {"pattern copy with none", [&] { tzvector::SetMerge(dev, 240); }, ""},
        {"source copy with none", [&] { tzvector::SetMerge(dev, 204); }, ""},
        {"an operation", [&] { tzvector::SetMerge(dev, 0x66); }, ";MC1,102"},
        {"the same", [&] { tzvector::SetMerge(dev, 0x66); }, ""},
    };
    for (const Step& s : kSteps) {
        SCOPED_TRACE(s.name);
        s.call();
        EXPECT_EQ(Taken(), s.bytes);
    }
}

TEST_F(VectorTest, PenColoursGoThroughTheToneTablesOnce) {
    // The fixture fills the tables with the identity, so one changed entry shows which table was
    // used: table 1 for the red component, table 0 when red, green and blue are equal.
    dev->lut[1][255] = 250; // red
    dev->lut[0][128] = 100; // gray
    BRUSHOBJ* red = Solid(0x0000FF);
    tzvector::SetPenColour(dev, red, 2);
    EXPECT_EQ(Taken(), ";PC2,250,0,0");
    tzvector::SetPenColour(dev, red, 2);
    EXPECT_EQ(Taken(), "");
    tzvector::SetPenColour(dev, Solid(0x808080), 1);
    EXPECT_EQ(Taken(), ";PC1,100,100,100");
    // Just pens 1 to 3 are cached here. Pen 4 is ignored, not sent uncached.
    tzvector::SetPenColour(dev, red, 4); // no cached pen
    EXPECT_EQ(Taken(), "");
    // Without the line-colour correction only pen 1 is corrected.
    dev->adjustMode = 0;
    // Pen 3 has not been set yet, so the colour must go out, and 255 in place of 250 shows that
    // the table was passed over.
    tzvector::SetPenColour(dev, red, 3);
    EXPECT_EQ(Taken(), ";PC3,255,0,0");
}

TEST_F(VectorTest, ClipWindowInPlotterUnitsAndItsRemoval) {
    const RECTL window = {10, 20, 110, 220};
    tzvector::SetClipWindow(dev, nullptr); // none sent yet: nothing to remove
    EXPECT_EQ(Taken(), "");
    // Code 1 swaps the axes, so left 10 and top 20 become 20,10, and right 110 and bottom 220
    // become 220,110.
    tzvector::SetClipWindow(dev, &window);
    EXPECT_EQ(Taken(), ";IW20,10,220,110");
    tzvector::SetClipWindow(dev, &window);
    EXPECT_EQ(Taken(), "");
    tzvector::SetClipWindow(dev, nullptr);
    EXPECT_EQ(Taken(), ";IW");
    // On a joined plot the page's own area stays the window.
    tzvector::SetClipWindow(dev, &window);
    Taken();
    dev->outputMethod |= kOutputAutoConnect;
    // The area is 500 wide and 1950 - 950 = 1000 high. It is sent from 0,0 with the axes swapped,
    // as 1000,500.
    dev->origin = {0, 950};
    dev->farCorner = {500, 1950};
    tzvector::SetClipWindow(dev, nullptr);
    EXPECT_EQ(Taken(), ";IW0,0,1000,500");
}

// A path of closed figures through the points, in whole pixels.
PATHOBJ* Figures(const std::vector<std::vector<POINT>>& figures) {
    // The caller owns the path and must delete it. Coordinates are fixed point with 16 steps to
    // the pixel, and each figure needs at least one point, since the first is read without a
    // check.
    PATHOBJ* path = EngCreatePath();
    for (const auto& figure : figures) {
        PATHOBJ_bMoveTo(path, POINTFIX{figure[0].x * 16, figure[0].y * 16});
        for (size_t i = 1; i < figure.size(); ++i) {
            POINTFIX p = {figure[i].x * 16, figure[i].y * 16};
            PATHOBJ_bPolyLineTo(path, &p, 1);
        }
        PATHOBJ_bCloseFigure(path);
    }
    return path;
}

TEST_F(VectorTest, AClosedFigureIsAMoveTwoDrawsAndADrawBack) {
    PATHOBJ* path = Figures({{{1, 1}, {4, 1}, {4, 3}}});
    LINEATTRS line = {};
    // A zeroed LINEATTRS is a solid cosmetic line, for which elWidth is read as whole pixels
    // through `l`. One pixel at 360 dpi gives PW0.071.
    line.elWidth.l = 1;
    ASSERT_TRUE(tzvector::StrokePath(dev, nullptr, path, nullptr, nullptr, Solid(0), nullptr, &line,
                                     R2_COPYPEN | R2_COPYPEN << 8));
    // After the move to 1,1 the pairs are relative plotter steps: _e is (0, 3), c_ is (2, 0), and
    // df is (-2, -3), the draw that closes the figure.
    EXPECT_EQ(Taken(), ";PC2,0,0,0;LA1,1;LA2,6;PW0.071;LT;SP2;PE7<=aa_ec_df");
    EngDeletePath(path);
}

TEST_F(VectorTest, TwoSubpathsFillAsTwoPolygonsAndKeepThePen) {
    PATHOBJ* path = Figures({{{0, 0}, {8, 0}, {8, 8}}, {{2, 2}, {4, 2}, {4, 4}}});
    // The pen starts away from its defaults, at a point of its own and in the middle of an open
    // polyline, so the checks below can tell a restored state from a reset one.
    dev->writer.pen.position = {5, 6};
    dev->writer.pen.lastAction = kPenDraw;
    dev->writer.pen.peClosed = 0;
    ASSERT_TRUE(tzvector::FillPath(dev, nullptr, path, nullptr, Solid(0xFFFFFF), nullptr,
                                   R2_COPYPEN | R2_COPYPEN << 8, FP_WINDINGMODE));
    // PM1 separates the figures and PM2 ends the polygon. No draw back to the start is sent,
    // unlike in a stroke. The attributes follow the polygon, and FP1 comes from the winding mode.
    EXPECT_EQ(Taken(), ";PM0;PE7<=___oo_;PM1;PE7<=cc_cc_;PM2;PC1,255,255,255;SP1;FT1;FP1");
    EXPECT_EQ(dev->writer.pen.position.x, 5);
    EXPECT_EQ(dev->writer.pen.position.y, 6);
    EXPECT_EQ(dev->writer.pen.lastAction, kPenDraw);
    EXPECT_EQ(dev->writer.pen.peClosed & 1, 1);
    EngDeletePath(path);
}

TEST_F(VectorTest, TheClipDecidesWhatIsDrawnAndWhere) {
    // The triangle covers pixel columns 10 to 20. The clip starting at 21 therefore shares an edge
    // with it but no pixel, and the one starting at 15 cuts through it.
    PATHOBJ* path = Figures({{{10, 10}, {20, 10}, {20, 20}}});
    const RECTL around = {0, 0, 100, 100};
    const RECTL across = {15, 0, 100, 100};
    const RECTL touching = {21, 0, 100, 100};
    const RECTL rects[] = {{0, 0, 12, 100}, {14, 0, 100, 100}};
    CLIPOBJ* inside = TzGdiCreateClip(&around, 1);
    CLIPOBJ* partly = TzGdiCreateClip(&across, 1);
    CLIPOBJ* outside = TzGdiCreateClip(&touching, 1);
    CLIPOBJ* complex = TzGdiCreateClip(rects, 2);
    LINEATTRS line = {};
    line.elWidth.l = 1;
    const MIX copy = R2_COPYPEN | R2_COPYPEN << 8;
    // The calls below run on the same writer and build on each other. The partly clipped stroke
    // must come first: it sets the window that the next one removes.
    auto stroke = [&](CLIPOBJ* clip) {
        Taken();
        EXPECT_TRUE(tzvector::StrokePath(dev, nullptr, path, clip, nullptr, Solid(0), nullptr,
                                         &line, copy));
        return Taken();
    };
    EXPECT_NE(stroke(partly).find(";SP2;IW0,15,100,100;PE7<="), std::string::npos);
    EXPECT_EQ(stroke(inside).find(";IW;PE7"), 0u); // wholly inside: the window goes
    EXPECT_EQ(stroke(outside), "");                // touching edges: outside, nothing drawn
    // Strokes ignore complex clipping; the pen is still at the figure's start.
    EXPECT_EQ(stroke(complex), "_ss_tt");
    Taken();
    // A fill under complex clipping is refused, and it fails before any byte is written, so the
    // caller can still handle the shape another way.
    EXPECT_FALSE(
        tzvector::FillPath(dev, nullptr, path, complex, Solid(0), nullptr, copy, FP_ALTERNATEMODE));
    EXPECT_EQ(Taken(), "");
    for (CLIPOBJ* c : {inside, partly, outside, complex}) {
        EngDeleteClip(c);
    }
    EngDeletePath(path);
}

TEST_F(VectorTest, APointAt720DpiIn1016UnitsUnderCode2) {
    // The values are positional: orientation, page width and height, device resolution, units per
    // inch. Reordering the struct's members would silently change what is tested.
    PlotTransform t = {2, 5000, 7200, 720, 1016};
    const POINTL p = ToPlotter(t, 720, 0);
    EXPECT_EQ(p.x, 1016);
    EXPECT_EQ(p.y, 10160);
}

} // namespace
