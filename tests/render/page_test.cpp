/*
 * Checks the exact bytes that WritePageHeader and WritePageEnd produce for vector, host-rasterised
 * and joined pages. The tests call the two directly, without DrvStartDoc or DrvStartPage, so Open
 * and some tests set the flags, origin and pen state those steps would leave. Flags in the writer
 * decide whether a call writes anything, which makes the order of header and end part of what is
 * tested.
 */
#include "render/core/pageframe.h"

#include "dev_fixture.h"

namespace {

using namespace std::string_literals;

using namespace tzrender;
using tzrendertest::DevFixture;
using tzrendertest::VectorSetup;

// The HP-GL/2 set-up of a vector page at 360 dpi, ending with the pen up at the origin.
const std::string kVectorSetup = ";MC0;TR0;WU0;NP256;PP0;\x1b%0A\x1b*t360R\x1b%0B;PE7<=__";

class PageTest : public DevFixture {
protected:
    DevData* Open(const RenderSetup& setup) {
        DevData* dev = CreateOpen(setup);
        // As DrvStartDoc leaves it for the output method.
        if ((setup.outputMethod & kOutputVectorMask) != 0) {
            dev->writer.jobFlags |= kVectorPagePrimary;
        }
        // No test here calls PlaceVectorPage, so the page is put at the origin by hand.
        dev->origin = {0, 0};
        return dev;
    }
};

TEST_F(PageTest, TitleBlockCountsNamesAndFourMore) {
    DevData* dev = Open(VectorSetup());
    // Without a sentence the output starts with the title block. Its count is 1 for "P", 0 for the
    // empty document name and 4 more, giving 5.
    dev->sentence = nullptr;
    std::strcpy(dev->printerName, "P");
    WritePageHeader(dev);
    EXPECT_EQ(Written().substr(0, 16), "*CT5,P\0\0;*FF0;\x1b"s
                                       "E");
}

TEST_F(PageTest, VectorPageWithoutPaperSizeSendsBarePageSize) {
    RenderSetup setup = VectorSetup();
    // Clearing the length alone is enough to drop both numbers from PS.
    setup.psLength = 0;
    DevData* dev = Open(setup);
    std::strcpy(dev->documentName, "Site");
    WritePageHeader(dev);
    WritePageEnd(dev);
    EXPECT_EQ(Spooled(), "\aKesto_PM;*ID105;*CT17,TZ-455Pro\0\0Site;*FF0;\x1b"s
                         "E\x1b%-1BBP;DF;PS;IP;SC;IW" +
                             kVectorSetup + ";PG;");
}

TEST_F(PageTest, EachPartIsWrittenOncePerPage) {
    DevData* dev = Open(VectorSetup());
    WritePageEnd(dev); // no header yet: no end either
    EXPECT_EQ(Written(), "");
    WritePageHeader(dev);
    const std::string header = Written();
    WritePageHeader(dev);
    EXPECT_EQ(Written(), header);
    WritePageEnd(dev);
    WritePageEnd(dev);
    EXPECT_EQ(Spooled(), header + ";PG;");
    // The previous page has ended, so a further header would normally start a new one; this flag
    // stops it.
    dev->writer.jobFlags |= kDocumentEnded;
    WritePageHeader(dev);
    EXPECT_EQ(Spooled(), header + ";PG;");
}

TEST_F(PageTest, HostRasterisedGrayPagesGetNoVectorSetupButEveryPageEnds) {
    RenderSetup setup = VectorSetup();
    setup.outputMethod = 0x81;
    setup.colourMode = 0x110;
    DevData* dev = Open(setup);
    const std::string page = "\aKesto_PM;*ID105;*CT13,TZ-455Pro\0\0;*FF0;\x1b"s
                             "E\x1b*rC\x1b%0BPG;";
    for (int i = 0; i < 2; ++i) {
        WritePageHeader(dev);
        WritePageEnd(dev);
    }
    EXPECT_EQ(Spooled(), page + page);
}

TEST_F(PageTest, HostRasterisedColourPagesLeaveTheRasterToTheEngine) {
    RenderSetup setup = VectorSetup();
    setup.outputMethod = 0x85;
    setup.colourMode = 0x1001;
    // The expected bytes equal those of one gray page above, although output method and colour
    // mode both differ.
    DevData* dev = Open(setup);
    WritePageHeader(dev);
    WritePageEnd(dev);
    EXPECT_EQ(Spooled(), "\aKesto_PM;*ID105;*CT13,TZ-455Pro\0\0;*FF0;\x1b"s
                         "E\x1b*rC\x1b%0BPG;");
}

TEST_F(PageTest, PageEndOfAJoinedPlotIsAJointAtTheOverlap) {
    struct Case {
        DWORD pageKind;
        const char* joint; // the pen move of the joint
    };
    // 2891 x 4124 pixels, overlap 70: kind 1 moves to device (0, 4054), plotter (11441, 0);
    // kind 2 to device (2821, 4124), plotter (11638, 7961).
    const Case cases[] = {{1, "<=AJu_"}, {2, "<=KVuQPn"}};
    // The plotter's first coordinate is device y, at 1016/360 units per pixel. Kind 1 takes the
    // overlap off the height: 4124 - 70 = 4054, or 11441 units. Kind 2 takes it off the width:
    // 2891 - 70 = 2821, or 7961 units.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pageKind);
        RenderSetup setup = VectorSetup();
        setup.outputMethod = 0x80008100;
        setup.pageKind = c.pageKind;
        DevData* dev = Open(setup);
        // Output of the earlier case may still be in the spooler, so only what follows this point
        // is compared.
        const size_t earlier = Spooled().size();
        // WritePageEnd writes nothing unless a header is marked as written, and none is written
        // here.
        dev->writer.jobFlags |= kPageHeaderWritten;
        dev->writer.pen.vectorOutput = 1;
        dev->writer.pen.lastAction = kPenDraw;
        WritePageEnd(dev);
        EXPECT_EQ(Spooled().substr(earlier), c.joint + ";\x1b%1A\x1b%0B"s);
        Destroy();
    }
}

} // namespace
