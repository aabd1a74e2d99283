#include "writer.h"

#include "dev_fixture.h"
#include "transform.h"

namespace {

using namespace std::string_literals;

using namespace tzrender;
using tzrendertest::DevFixture;

class WriterTest : public DevFixture {
protected:
    void SetUp() override {
        dev = CreateOpen();
        // One plotter unit per pixel; orientation code 1 maps device (x, y) to plotter (y, x).
        dev->unitsPerInch = dev->gdiResolution;
        dev->writer.vectorOutput = 1;
        dev->writer.peClosed = 1;
        dev->writer.lastAction = kPenMove;
        dev->writer.position = {0, 0};
    }
    static POINTFIX Fix(LONG x, LONG y) { return {x * 16, y * 16}; }

    DevData* dev = nullptr;
};

TEST_F(WriterTest, EncodesNumbersInSevenBitBaseThirtyTwo) {
    struct Case {
        LONG value;
        const char* encoded;
    };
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
        dev->writer.peClosed = 1;
        dev->spool.fill = 0;
        PutPERelative(dev, c.value, 0);
        EXPECT_EQ(Pending(), ";PE7"s + c.encoded + "_");
    }
}

TEST_F(WriterTest, ReopensPolylineOnlyAfterAnotherInstruction) {
    PutPEAbsolute(dev, 0, 16);
    PutPERelative(dev, -1, 1);
    PutEsc(dev, "*rC"); // escapes leave the polyline open
    PutPERelative(dev, 0, 0);
    PutCmd(dev, ";SP2");
    PutPERelative(dev, 1, 1);
    EnterRtl(dev, 1);
    PutPEAbsolute(dev, 0, 0);
    EXPECT_EQ(Pending(), ";PE7<=_?`"
                         "ba"
                         "\x1b*rC"
                         "__"
                         ";SP2;PE7aa"
                         ";\x1b%1A"
                         ";PE7<=__");
}

TEST_F(WriterTest, FormatsCommandsAndEscapes) {
    PutCmdPair(dev, ";PS", 8160, -11640);
    PutCmdQuad(dev, ";IP", 0, 1, -2, 3);
    PutEscNum(dev, "*t", 'R', 720);
    EnterRtl(dev, 0);
    LeaveRtl(dev);
    PutPERelative(dev, 0, 0);
    EXPECT_EQ(Pending(), ";PS8160,-11640;IP0,1,-2,3\x1b*t720R;\x1b%0A\x1b*rC\x1b*p1P\x1b%0B;PE7__");
}

TEST_F(WriterTest, HoldsMovesBackUntilADrawNeedsThem) {
    PenMove(dev, kPenMove, Fix(5, 1));
    PenMove(dev, kPenMove, Fix(6, 2));
    PenMove(dev, kPenMove, Fix(7, 3));
    EXPECT_EQ(Pending(), "");
    PenMove(dev, kPenDraw, Fix(8, 3));
    // The pending move to device (7, 3) is plotter (3, 7); the draw is one unit along y.
    EXPECT_EQ(Pending(), ";PE7<=em"
                         "_a");
    EXPECT_EQ(dev->writer.lastAction, kPenDraw);
}

TEST_F(WriterTest, SkipsStillMovesAndRepeatedStillDraws) {
    PenMove(dev, kPenMove, Fix(0, 0)); // still: nothing at all, the action stays a move
    EXPECT_EQ(dev->writer.lastAction, kPenMove);
    PenMove(dev, kPenDraw, Fix(0, 0)); // still, but after a move: the move and "__"
    PenMove(dev, kPenDraw, Fix(0, 0)); // still after a draw: nothing
    PenMove(dev, kPenDraw, Fix(2, 0));
    EXPECT_EQ(Pending(), ";PE7<=__"
                         "__"
                         "_c");
}

TEST_F(WriterTest, ImmediateMovesGoOutAtOnce) {
    PenMove(dev, kPenDraw, Fix(1, 0));
    PenMove(dev, kPenMoveNow, Fix(1, 0));
    PenMove(dev, kPenDraw, Fix(1, 1));
    EXPECT_EQ(Pending(), ";PE7<=__"
                         "_a"
                         "<=_a"
                         "a_");
}

TEST_F(WriterTest, OtherActionsOnlyRememberThePoint) {
    PenMove(dev, 7, Fix(4, 4));
    PenMove(dev, kPenDraw, Fix(4, 5));
    EXPECT_EQ(Pending(), ";PE7a_");
    EXPECT_EQ(dev->writer.position.x, 5);
    EXPECT_EQ(dev->writer.position.y, 4);
}

TEST_F(WriterTest, PenMovesWaitForTheVectorContext) {
    dev->writer.vectorOutput = 0;
    PenMove(dev, kPenMoveNow, Fix(3, 3));
    PenMove(dev, kPenDraw, Fix(9, 9));
    EXPECT_EQ(Pending(), "");
    EXPECT_EQ(dev->writer.position.x, 0);
}

TEST_F(WriterTest, FixedPointPixelsAreFloored) {
    PenMove(dev, kPenMoveNow, {-1, 31}); // -1/16 and 31/16 pixels
    EXPECT_EQ(Pending(), ";PE7<=ab");    // plotter (1, -1)
}

TEST_F(WriterTest, ResetEndsWithThePenUpAtTheOrigin) {
    PutCmd(dev, ";SP1");
    dev->spool.fill = 0;
    ResetWriter(dev);
    EXPECT_EQ(Pending(), ";PE7<=__");
    EXPECT_EQ(dev->writer.lastAction, kPenMoveNow);
    EXPECT_EQ(dev->writer.peClosed, 0);
}

TEST_F(WriterTest, MapsDevicePixelsByOrientation) {
    struct Case {
        DWORD orientation;
        POINTL expected; // of device (100, 20) on a page 1000 wide and 700 high
    };
    const Case cases[] = {
        {1, {20, 100}},           {32, {20, 100}},          {2, {100, 680}},
        {0xFF000010, {100, 680}}, {16, {900, 20}},          {0xFF000002, {900, 20}},
        {0xFF000001, {680, 900}}, {0xFF000020, {680, 900}},
    };
    dev->printableWidth = 1000;
    dev->printableHeight = 700;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.orientation);
        dev->orientation = c.orientation;
        const POINTL p = ToPlotter(dev, 100, 20);
        EXPECT_EQ(p.x, c.expected.x);
        EXPECT_EQ(p.y, c.expected.y);
    }
}

TEST_F(WriterTest, ScalesToPlotterUnitsMultiplyingFirst) {
    dev->gdiResolution = 720;
    dev->unitsPerInch = 1016;
    dev->orientation = 2;
    dev->printableHeight = 7200;
    const POINTL p = ToPlotter(dev, 720, 0);
    EXPECT_EQ(p.x, 1016);
    EXPECT_EQ(p.y, 10160);
    const POINTL q = ToPlotter(dev, 1, 7199); // 1016/720 truncates to 1
    EXPECT_EQ(q.x, 1);
    EXPECT_EQ(q.y, 1);
}

} // namespace
