/*
 * Drives the driver's GDI entry points in the order GDI uses (enable surface, start document,
 * start and send pages, end document) and compares the bytes that reach the spooler with expected
 * strings. The fixture member dev links the steps: Enable fills it, or a test sets it from Create,
 * and assertions then read the instance's flags, origin and name through it. Other tests call
 * single helpers such as PlaceVectorPage and StoreDocumentName directly on an instance. Failure
 * paths are covered too: a failed write, a reset between instances and handles that are not a
 * driver instance.
 */
#include "render/core/lifecycle.h"

#include "dev_fixture.h"
#include "tzplatform/control.h"

namespace {

using namespace std::string_literals;

using namespace tzrender;
using tzrendertest::DevFixture;
using tzrendertest::VectorSetup;

const std::string kSentence = "\aKesto_PM;*ID105;";
// The s suffix keeps the two NULs; as a plain C string the title would end at the first. The count
// 17 is 9 characters of printer name, 4 of "Plan" and 4 more. The final E is a separate literal
// because \x1bE would read as one longer hex escape.
const std::string kTitle = "*CT17,TZ-455Pro\0\0Plan;*FF0;\x1b"s
                           "E";
const std::string kVectorSetup = ";MC0;TR0;WU0;NP256;PP0;\x1b%0A\x1b*t360R\x1b%0B;PE7<=__";

class LifecycleTest : public DevFixture {
protected:
    void TearDown() override {
        TzControlReset();
        DevFixture::TearDown();
    }

    // The instance with its surface enabled, as GDI has it before the document.
    SURFOBJ* Enable(const RenderSetup& setup = VectorSetup()) {
        // Also sets the member dev, so tests may read it only after this call.
        dev = Create(setup, kSentence.c_str());
        HSURF surface = DrvEnableSurface(reinterpret_cast<DHPDEV>(dev));
        EXPECT_NE(surface, nullptr);
        return EngLockSurface(surface);
    }

    static BOOL StartDoc(SURFOBJ* so, const char16_t* name) {
        // The entry point takes a writable string, hence the copy. A null name is still passed as
        // null, not as an empty string, because the two cases differ.
        std::u16string copy = name != nullptr ? name : u"";
        return DrvStartDoc(so, name != nullptr ? reinterpret_cast<LPWSTR>(copy.data()) : nullptr,
                           1);
    }

    void PrintEmptyPages(SURFOBJ* so, int pages) {
        // A failed ASSERT here leaves only this helper; the calling test goes on to its own
        // checks.
        ASSERT_TRUE(StartDoc(so, u"Plan"));
        for (int i = 0; i < pages; ++i) {
            ASSERT_TRUE(DrvStartPage(so));
            ASSERT_TRUE(DrvSendPage(so));
        }
        ASSERT_TRUE(DrvEndDoc(so, 0));
    }

    DevData* dev = nullptr;
};

TEST_F(LifecycleTest, TwoEmptyVectorPages) {
    SURFOBJ* so = Enable();
    PrintEmptyPages(so, 2);
    // Each unjoined page is complete in itself: it repeats the sentence, title and set-up and has
    // its own PG.
    const std::string page =
        kSentence + kTitle + "\x1b%-1BBP;DF;PS8160,11640;IP;SC;IW" + kVectorSetup + ";PG;";
    EXPECT_EQ(Spooled(), page + page);
    EXPECT_EQ(dev->writer.spool.fill, 0u);
}

TEST_F(LifecycleTest, TwoAutoConnectedVectorPages) {
    RenderSetup setup = VectorSetup();
    setup.outputMethod = 0x80008100;
    SURFOBJ* so = Enable(setup);
    PrintEmptyPages(so, 2);
    // 2891 x 4124 pixels with an overlap of 70 (5 mm); the second page starts 4054 pixels,
    // 11441 plotter units, further down the roll. The joints leave the RTL cursor there.
    const std::string joint = "<=AJu_;\x1b%1A\x1b%0B";
    const std::string first = kSentence + kTitle + "\x1b%-1BBP;DF" +
                              ";IP0,0,11638,8159;SC0,11638,0,8159;IW0,0,11638,8159" + kVectorSetup +
                              joint;
    // A joined page repeats no sentence, title or BP, and one PG closes the whole plot. At
    // 1016/360 units per pixel, page two runs from pixel 4054 to 8178, cut to 11441 and 23080
    // units. Its span is therefore 11639, one more than the first page's 11638.
    const std::string second =
        ";DF;IP11441,0,23080,8159;SC0,11639,0,8159;IW0,0,11639,8159" + kVectorSetup + joint;
    EXPECT_EQ(Spooled(), first + second + ";PG;");
    EXPECT_EQ(dev->outputMethod, 0x80008100u);
}

TEST_F(LifecycleTest, AFailedWriteEndsTheOutputButNotTheLifecycle) {
    SURFOBJ* so = Enable();
    // The first page arrives whole and nothing of the second does, yet the calls for the second
    // page still succeed. Only the next DrvStartPage reports the failure.
    ASSERT_TRUE(tzspool::SetWriteFaults(name_, {.failing_call = 2}));
    ASSERT_TRUE(StartDoc(so, u"Plan"));
    for (int i = 0; i < 2; ++i) {
        ASSERT_TRUE(DrvStartPage(so));
        ASSERT_TRUE(DrvSendPage(so));
    }
    EXPECT_NE(dev->writer.jobFlags & kWriteFailed, 0u);
    EXPECT_FALSE(DrvStartPage(so));
    EXPECT_TRUE(DrvSendPage(so));

    // A replacement instance continues the failed job, and writes nothing either.
    DevData* fresh = Create(VectorSetup());
    ASSERT_TRUE(DrvResetPDEV(reinterpret_cast<DHPDEV>(dev), reinterpret_cast<DHPDEV>(fresh)));
    EXPECT_NE(fresh->writer.jobFlags & kWriteFailed, 0u);
    // The new instance went through neither DrvEnableSurface nor DrvStartDoc, so the test gives it
    // a spool buffer itself.
    ASSERT_TRUE(SpoolAlloc(fresh));
    SpoolWrite(&fresh->writer, ";PG;", 4);
    SpoolFlush(&fresh->writer);

    EXPECT_TRUE(DrvEndDoc(so, 0));
    EXPECT_EQ(Spooled(),
              kSentence + kTitle + "\x1b%-1BBP;DF;PS8160,11640;IP;SC;IW" + kVectorSetup + ";PG;");
}

TEST_F(LifecycleTest, AutoConnectedPagesAdvanceByTheirSizeLessTheOverlap) {
    struct Case {
        DWORD pageKind;
        LONG origins[3]; // along the joined axis
        LONG farCorners[3];
    };
    // Kind 1 joins along y, where a page of 1000 less 50 advances by 950; kind 2 joins along x,
    // where 600 less 50 gives 550. The third page of kind 2 thus covers 1100 to 1700.
    const Case cases[] = {{1, {0, 950, 1900}, {1000, 1950, 2900}},
                          {2, {0, 550, 1100}, {600, 1150, 1700}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pageKind);
        RenderSetup setup = VectorSetup();
        setup.outputMethod = 0x80008100;
        setup.pageKind = c.pageKind;
        dev = Create(setup);
        dev->writer.transform.printableWidth = 600;
        dev->writer.transform.printableHeight = 1000;
        dev->overlap = 50;
        // An origin of -1 means that no page has been placed yet, so the first call must give 0
        // rather than advance.
        dev->origin = {-1, -1};
        for (int page = 0; page < 3; ++page) {
            PlaceVectorPage(dev);
            const bool down = c.pageKind == 1;
            EXPECT_EQ(down ? dev->origin.y : dev->origin.x, c.origins[page]);
            EXPECT_EQ(down ? dev->origin.x : dev->origin.y, 0);
            EXPECT_EQ(down ? dev->farCorner.y : dev->farCorner.x, c.farCorners[page]);
            EXPECT_EQ(down ? dev->farCorner.x : dev->farCorner.y, down ? 600 : 1000);
        }
        Destroy();
    }
}

TEST_F(LifecycleTest, PagesWithoutAutoConnectionStayAtTheOrigin) {
    dev = Create(VectorSetup());
    dev->origin = {-1, -1};
    PlaceVectorPage(dev);
    // The second call is the one that would advance on a joined plot.
    PlaceVectorPage(dev);
    EXPECT_EQ(dev->origin.y, 0);
    EXPECT_EQ(dev->farCorner.y, dev->writer.transform.printableHeight);
}

TEST_F(LifecycleTest, DocumentWithoutNameKeepsThePreviousName) {
    SURFOBJ* so = Enable();
    ASSERT_TRUE(StartDoc(so, u"Elevation"));
    ASSERT_TRUE(StartDoc(so, u"Plan")); // a shorter name replaces a longer one whole
    ASSERT_TRUE(DrvEndDoc(so, 0));
    ASSERT_TRUE(StartDoc(so, nullptr));
    ASSERT_TRUE(DrvStartPage(so));
    // The earlier documents print no page, so the job begins with this page's header and the title
    // directly follows the sentence.
    EXPECT_EQ(Written().substr(kSentence.size(), kTitle.size()), kTitle);
}

TEST_F(LifecycleTest, DocumentNamesAreStoredInTheAnsiCodePageAndCut) {
    dev = Create(VectorSetup());
    std::u16string longName(300, u'x');
    StoreDocumentName(dev, reinterpret_cast<WCHAR*>(longName.data()));
    EXPECT_EQ(std::string(dev->documentName), std::string(255, 'x'));

    ASSERT_TRUE(TzControlSetAnsiCodePage(932));
    std::u16string japanese = u"\u56f3\u9762"; // "drawing", Shift-JIS 90 7D 96 CA
    // The 255 characters stored before must leave no tail behind these four bytes.
    StoreDocumentName(dev, reinterpret_cast<WCHAR*>(japanese.data()));
    EXPECT_EQ(std::string(dev->documentName), "\x90\x7d\x96\xca");
}

TEST_F(LifecycleTest, SpecialDocumentsAreKnownByTheirNamePrefix) {
    struct Case {
        const char16_t* name;
        bool special;
    };
    // The match ignores case and needs all ten characters: "dovivadi2" stops one short, and the
    // last two non-empty names each differ in one character.
    const Case cases[] = {
        {u"DovIvadi21 layout", true}, {u"DOVIVADI21", true},  {u"dovivadi2", false},
        {u"dovivadi31", false},       {u"Dovivadi2l", false}, {u"", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.name, c.name + std::char_traits<char16_t>::length(c.name)));
        EXPECT_EQ(IsSpecialDocument(reinterpret_cast<const WCHAR*>(c.name)), c.special);
    }
}

TEST_F(LifecycleTest, ResetCarriesAnOpenJobToTheNewInstance) {
    SURFOBJ* so = Enable();
    DevData* old = dev;
    ASSERT_TRUE(StartDoc(so, u"Plan"));
    DevData* closedJob = Create(VectorSetup());
    DevData* fresh = Create(VectorSetup());
    const auto handle = [](DevData* d) { return reinterpret_cast<DHPDEV>(d); };
    // The instance without an open job goes first, while fresh is still untouched, to show that
    // such a reset succeeds and carries no flags over.
    EXPECT_TRUE(DrvResetPDEV(handle(closedJob), handle(fresh)));
    EXPECT_EQ(fresh->writer.jobFlags, 0u);
    EXPECT_TRUE(DrvResetPDEV(handle(old), handle(fresh)));
    EXPECT_EQ(fresh->writer.jobFlags, kJobOpen | kVectorPagePrimary); // as the document started it
    EXPECT_EQ(std::string(fresh->documentName), "Plan");
    // The position starts afresh, so the first page placed on the new instance begins at 0.
    EXPECT_EQ(fresh->origin.x, -1);
    ASSERT_TRUE(SpoolAlloc(fresh));
    SpoolWrite(&fresh->writer, ";PG;", 4);
    SpoolFlush(&fresh->writer);
    EXPECT_EQ(Spooled(), ";PG;");

    // Cleared first, so that the error read below must come from the refused call.
    SetLastError(0);
    EXPECT_FALSE(DrvResetPDEV(nullptr, handle(fresh)));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_PARAMETER));
}

TEST_F(LifecycleTest, EntryPointsRefuseForeignInstances) {
    // The division rounds down; the extra word makes the buffer at least as large as DevData, so a
    // check of its last word stays inside it.
    std::vector<DWORD> words(sizeof(DevData) / sizeof(DWORD) + 1);
    words[0] = kDevSignature; // right first word, wrong last word
    SURFOBJ foreign = {};
    foreign.dhpdev = reinterpret_cast<DHPDEV>(words.data());
    SetLastError(0);
    EXPECT_FALSE(DrvStartDoc(&foreign, nullptr, 1));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_PARAMETER));
    EXPECT_FALSE(DrvStartPage(&foreign));
    EXPECT_FALSE(DrvSendPage(&foreign));
    EXPECT_FALSE(DrvEndDoc(&foreign, 0));
    EXPECT_FALSE(DrvStartPage(nullptr));
    EXPECT_EQ(DrvEnableSurface(nullptr), nullptr);
}

} // namespace
