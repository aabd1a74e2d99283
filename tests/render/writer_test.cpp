/*
 * Drives the HP-GL/2 writer call by call and compares the exact bytes waiting in its spool buffer.
 * Pen moves pass from fixed-point device pixels through the orientation mapping to plotter units,
 * then into encoded polyline pairs. The writer carries state from call to call: whether a polyline
 * is open, the last pen action and the last point. The same call can therefore write different
 * bytes depending on what came before it. The last tests check the coordinate mapping alone,
 * without any output.
 */
#include "render/output/writer.h"

#include "dev_fixture.h"
#include "render/output/transform.h"

#include <cstdint>
#include <string>

namespace {

using namespace std::string_literals;

using namespace tzrender;
using tzrendertest::DevFixture;

class WriterTest : public DevFixture {
protected:
    void SetUp() override {
        dev = CreateOpen();
        // One plotter unit per pixel; orientation code 1 maps device (x, y) to plotter (y, x).
        dev->writer.transform.unitsPerInch = dev->writer.transform.gdiResolution;
        // The start state fixes the first bytes of most tests: vector output is on, the polyline
        // is closed so the first pair writes PE7, and the pen rests at the origin after a move, so
        // a first draw sends that move too.
        dev->writer.pen.vectorOutput = 1;
        dev->writer.pen.peClosed = 1;
        dev->writer.pen.lastAction = kPenMove;
        dev->writer.pen.position = {0, 0};
    }
    // Builds a point from whole pixels, as pen moves take 1/16 pixel steps. Tests of fractions
    // give the raw values instead.
    static POINTFIX Fix(LONG x, LONG y) { return {x * 16, y * 16}; }

    DevData* dev = nullptr;
};

TEST_F(WriterTest, EncodesNumbersInSevenBitBaseThirtyTwo) {
    struct Case {
        LONG value;
        const char* encoded;
    };
    // A value is doubled, with 1 added if negative, then cut into base 32 digits, lowest first.
    // All but the last digit start at character 63, the last at 95. So 11441 gives 22882, digits
    // 2, 11 and 22: A, J, u. The lowest LONG needs 33 bits once doubled.
    const Case cases[] = {
        {0, "_"},
        {1, "a"},
        {-1, "b"},
        {15, "}"},
        {16, "?`"},
        {-16, "@`"},
        {11441, "AJu"},
        {2147483647, "]^^^^^b"},
        {-2147483647 - 1, "@?????c"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value);
        // Each case starts with a closed polyline and an empty buffer, otherwise PE7 would appear
        // in the first one only. The underscore at the end is the zero y.
        dev->writer.pen.peClosed = 1;
        dev->writer.spool.fill = 0;
        PutPERelative(&dev->writer, c.value, 0);
        EXPECT_EQ(Pending(), ";PE7"s + c.encoded + "_");
    }
}

TEST_F(WriterTest, ReopensPolylineOnlyAfterAnotherInstruction) {
    PutPEAbsolute(&dev->writer, 0, 16);
    PutPERelative(&dev->writer, -1, 1);
    PutEsc(&dev->writer, "*rC"); // escapes leave the polyline open
    PutPERelative(&dev->writer, 0, 0);
    PutCmd(&dev->writer, ";SP2");
    PutPERelative(&dev->writer, 1, 1);
    EnterRtl(&dev->writer, 1);
    PutPEAbsolute(&dev->writer, 0, 0);
    // PE7 returns after SP2 and after the switch to RTL, since both end the polyline. The absolute
    // point 0,16 carries the pen-up and absolute marks, < and =, while relative pairs have none.
    EXPECT_EQ(Pending(), ";PE7<=_?`"
                         "ba"
                         "\x1b*rC"
                         "__"
                         ";SP2;PE7aa"
                         ";\x1b%1A"
                         ";PE7<=__");
}

TEST_F(WriterTest, FormatsCommandsAndEscapes) {
    PutCmdPair(&dev->writer, ";PS", 8160, -11640);
    PutCmdQuad(&dev->writer, ";IP", 0, 1, -2, 3);
    PutEscNum(&dev->writer, "*t", 'R', 720);
    EnterRtl(&dev->writer, 0);
    LeaveRtl(&dev->writer);
    PutPERelative(&dev->writer, 0, 0);
    // Successive commands share one semicolon, written in front of the next. LeaveRtl sends two
    // escapes before the switch back, and the polyline then has to be opened anew.
    EXPECT_EQ(Pending(), ";PS8160,-11640;IP0,1,-2,3\x1b*t720R;\x1b%0A\x1b*rC\x1b*p1P\x1b%0B;PE7__");
}

// A plain move is only remembered, so a run of moves costs no bytes and just the last reaches the
// plotter. In em, e is 3 and m is 7.
TEST_F(WriterTest, HoldsMovesBackUntilADrawNeedsThem) {
    PenMove(&dev->writer, kPenMove, Fix(5, 1));
    PenMove(&dev->writer, kPenMove, Fix(6, 2));
    PenMove(&dev->writer, kPenMove, Fix(7, 3));
    EXPECT_EQ(Pending(), "");
    PenMove(&dev->writer, kPenDraw, Fix(8, 3));
    // The pending move to device (7, 3) is plotter (3, 7); the draw is one unit along y.
    EXPECT_EQ(Pending(), ";PE7<=em"
                         "_a");
    EXPECT_EQ(dev->writer.pen.lastAction, kPenDraw);
}

TEST_F(WriterTest, SkipsStillMovesAndRepeatedStillDraws) {
    PenMove(&dev->writer, kPenMove, Fix(0, 0)); // still: nothing at all, the action stays a move
    EXPECT_EQ(dev->writer.pen.lastAction, kPenMove);
    // A draw of no length still has to leave a dot after a move, so it is sent once. Repeating it
    // on the same spot adds nothing, and the next real draw continues as a relative pair.
    PenMove(&dev->writer, kPenDraw, Fix(0, 0)); // still, but after a move: the move and "__"
    PenMove(&dev->writer, kPenDraw, Fix(0, 0)); // still after a draw: nothing
    PenMove(&dev->writer, kPenDraw, Fix(2, 0));
    EXPECT_EQ(Pending(), ";PE7<=__"
                         "__"
                         "_c");
}

TEST_F(WriterTest, ImmediateMovesGoOutAtOnce) {
    PenMove(&dev->writer, kPenDraw, Fix(1, 0));
    // The pen is already at this point, yet the absolute move is written, where a plain move would
    // have been dropped. The open polyline goes on, so there is no new PE7.
    PenMove(&dev->writer, kPenMoveNow, Fix(1, 0));
    PenMove(&dev->writer, kPenDraw, Fix(1, 1));
    EXPECT_EQ(Pending(), ";PE7<=__"
                         "_a"
                         "<=_a"
                         "a_");
}

TEST_F(WriterTest, OtherActionsOnlyRememberThePoint) {
    // The remembered point is plotter (4, 4) and no move is pending, so the draw that follows is
    // just the step a_ from there.
    PenMove(&dev->writer, 7, Fix(4, 4));
    PenMove(&dev->writer, kPenDraw, Fix(4, 5));
    EXPECT_EQ(Pending(), ";PE7a_");
    EXPECT_EQ(dev->writer.pen.position.x, 5);
    EXPECT_EQ(dev->writer.pen.position.y, 4);
}

// While vector output is off even an immediate move is dropped entirely: nothing is written and
// the position does not change.
TEST_F(WriterTest, PenMovesWaitForTheVectorContext) {
    dev->writer.pen.vectorOutput = 0;
    PenMove(&dev->writer, kPenMoveNow, Fix(3, 3));
    PenMove(&dev->writer, kPenDraw, Fix(9, 9));
    EXPECT_EQ(Pending(), "");
    EXPECT_EQ(dev->writer.pen.position.x, 0);
}

TEST_F(WriterTest, FixedPointPixelsAreFloored) {
    // Rounding goes towards minus infinity: -1/16 becomes pixel -1, where truncation would give 0,
    // and 31/16 becomes 1.
    PenMove(&dev->writer, kPenMoveNow, {-1, 31}); // -1/16 and 31/16 pixels
    EXPECT_EQ(Pending(), ";PE7<=ab");             // plotter (1, -1)
}

TEST_F(WriterTest, ResetEndsWithThePenUpAtTheOrigin) {
    PutCmd(&dev->writer, ";SP1");
    dev->writer.spool.fill = 0;
    ResetWriter(&dev->writer);
    EXPECT_EQ(Pending(), ";PE7<=__");
    EXPECT_EQ(dev->writer.pen.lastAction, kPenMoveNow);
    // The polyline stays open after the reset, so a following pair continues it without another
    // PE7.
    EXPECT_EQ(dev->writer.pen.peClosed, 0);
}

TEST_F(WriterTest, MapsDevicePixelsByOrientation) {
    struct Case {
        DWORD orientation;
        POINTL expected; // of device (100, 20) on a page 1000 wide and 700 high
    };
    // Codes come in pairs with the same mapping. Code 2 flips y, 700 - 20 = 680; code 16 flips x,
    // 1000 - 100 = 900; code 1 swaps the axes; 0xFF000001 does all three.
    const Case cases[] = {
        {1, {20, 100}},           {32, {20, 100}},          {2, {100, 680}},
        {0xFF000010, {100, 680}}, {16, {900, 20}},          {0xFF000002, {900, 20}},
        {0xFF000001, {680, 900}}, {0xFF000020, {680, 900}},
    };
    dev->writer.transform.printableWidth = 1000;
    dev->writer.transform.printableHeight = 700;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.orientation);
        dev->writer.transform.orientation = c.orientation;
        const POINTL p = ToPlotter(dev->writer.transform, 100, 20);
        EXPECT_EQ(p.x, c.expected.x);
        EXPECT_EQ(p.y, c.expected.y);
    }
}

// Points an application can put anywhere (brush origins, clip bounds) are held to the plotter's
// integer range on every orientation instead of wrapping round onto the page.
TEST_F(WriterTest, PointsFarOffThePageAreHeldToThePlottersRange) {
    constexpr LONG kLowest = -(1 << 30);
    constexpr LONG kHighest = (1 << 30) - 1;
    // The values sit at the ends of the 32-bit range, where 1016 / 360 or a subtraction from the
    // page size would overflow a LONG. The -1 adds an ordinary point just off the page.
    const LONG far[] = {INT32_MIN, INT32_MIN + 1, -1, INT32_MAX - 1, INT32_MAX};
    dev->writer.transform.gdiResolution = 360;
    dev->writer.transform.unitsPerInch = 1016;
    dev->writer.transform.printableWidth = 1000;
    dev->writer.transform.printableHeight = 700;
    for (DWORD orientation : {1u, 2u, 16u, 0xFF000001u}) {
        dev->writer.transform.orientation = orientation;
        for (LONG x : far) {
            for (LONG y : far) {
                SCOPED_TRACE(std::to_string(orientation) + ": " + std::to_string(x) + ", " +
                             std::to_string(y));
                const POINTL p = ToPlotter(dev->writer.transform, x, y);
                EXPECT_TRUE(p.x >= kLowest && p.x <= kHighest);
                EXPECT_TRUE(p.y >= kLowest && p.y <= kHighest);
            }
        }
    }
    dev->writer.transform.orientation = 2;
    // These pin the direction as well as the range. Code 2 subtracts y from the page height, so
    // the lowest y must end at the highest plotter value and the highest y at the lowest.
    EXPECT_EQ(ToPlotter(dev->writer.transform, INT32_MAX, INT32_MIN).x, kHighest);
    EXPECT_EQ(ToPlotter(dev->writer.transform, INT32_MAX, INT32_MIN).y, kHighest);
    EXPECT_EQ(ToPlotter(dev->writer.transform, INT32_MIN, INT32_MAX).y, kLowest);
}

TEST_F(WriterTest, ScalesToPlotterUnitsMultiplyingFirst) {
    dev->writer.transform.gdiResolution = 720;
    dev->writer.transform.unitsPerInch = 1016;
    dev->writer.transform.orientation = 2;
    dev->writer.transform.printableHeight = 7200;
    // Dividing first would make the factor 1016 / 720 an integer 1 and leave x at 720. Multiplying
    // first gives 720 * 1016 / 720 = 1016, and 7200 * 1016 / 720 = 10160 for y.
    const POINTL p = ToPlotter(dev->writer.transform, 720, 0);
    EXPECT_EQ(p.x, 1016);
    EXPECT_EQ(p.y, 10160);
    const POINTL q = ToPlotter(dev->writer.transform, 1, 7199); // 1016/720 truncates to 1
    EXPECT_EQ(q.x, 1);
    EXPECT_EQ(q.y, 1);
}

} // namespace
