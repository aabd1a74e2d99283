// Empty documents printed end to end: the render module loaded by path and driven as GDI
// drives it, for a printer of the native spooler whose data module is the built one.
#include "tzhost/host.h"

#include <winspool.h>

#include <gtest/gtest.h>

#include "expected_job.h"
#include "modules.h"
#include "tzgdi/control.h"
#include "tzhost/jobdevmode.h"
#include "tzplatform/spooler_control.h"
#include "tzwide.h"

#include <memory>

namespace {

using namespace tzhosttest;

constexpr DWORD kMirrorAcross = 0x200; // orientation codes 1 and 2

class HostTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(tzspool::AddPrinter(name_, {TZW("TZ-455Pro"),
                                                tztest::ModulePath("TZ455GFX"),
                                                tztest::ModulePath("TZ455DAT"),
                                                {},
                                                {}}));
        ASSERT_TRUE(OpenPrinterW(name_.data(), &printer_, nullptr));
        driver_ = std::make_unique<tzhost::RenderDriver>(tztest::ModulePath("TZ455GFX"));
    }
    // The order matters: the DC was built on the driver and goes first, and the live objects are
    // counted once both are gone. The printer handle stays open until then because the DC was
    // given it.
    void TearDown() override {
        dc_.reset();
        driver_.reset();
        EXPECT_EQ(TzGdiLiveObjects(), 0u);
        ClosePrinter(printer_);
        tzspool::RemoveAllPrinters();
    }

    std::unique_ptr<DriverDevmode> Job(const tzhost::JobOptions& options = {}) {
        return tzhost::BuildJobDevmode(printer_, driver_->Module(), options);
    }
    // The fixture owns the DC, so the reference holds until the next call of Dc or TearDown.
    tzhost::PrinterDc& Dc(const DriverDevmode& job) {
        dc_ = std::make_unique<tzhost::PrinterDc>(*driver_, printer_, &job.dm, name_);
        return *dc_;
    }
    // Reads the printer's first job, and gives an empty string when nothing was spooled.
    std::string Spooled() {
        const std::vector<tzspool::Job> jobs = tzspool::Jobs(name_);
        return jobs.empty() ? std::string()
                            : std::string(jobs[0].bytes.begin(), jobs[0].bytes.end());
    }

    tzspool::Text name_ = TZW("TZ-455Pro");
    HANDLE printer_ = nullptr;
    std::unique_ptr<tzhost::RenderDriver> driver_;
    std::unique_ptr<tzhost::PrinterDc> dc_;
};

TEST_F(HostTest, TwoEmptyVectorPages) {
    const auto job = Job();
    EXPECT_EQ(tzhost::PrintEmptyPages(Dc(*job), nullptr, 2), 2);
    const std::string page =
        Sentence(*job, kMirrorAcross) + Title("TZ-455Pro", "") + kA4Scaling + kVectorSetup + ";PG;";
    // Separate pages share no setup: the second repeats the whole sequence, title included, and
    // ends with its own ";PG;".
    EXPECT_EQ(Spooled(), page + page);
}

TEST_F(HostTest, AStrokedLineOnAVectorPage) {
    tzhost::JobOptions options;
    options.monochrome = true;
    const auto job = Job(options);
    tzhost::Scene scene;
    scene.MoveTo(0, 0);
    // At 720 pixels to the inch this line is one inch long.
    scene.LineTo(720, 0, tzhost::Rgb{0, 0, 0});
    EXPECT_EQ(tzhost::PrintPages(Dc(*job), nullptr, 1, scene, {}), 1);
    EXPECT_EQ(Spooled(), Sentence(*job, kMirrorAcross) + Title("TZ-455Pro", "") + kA4Scaling +
                             kVectorSetup + kBlackInchLine + ";PG;");
}

TEST_F(HostTest, TwoAutoConnectedVectorPages) {
    tzhost::JobOptions options;
    options.autoConnect = true;
    // In tenths of a millimetre: 50 is 5 mm, and 5 / 25.4 * 720 gives 141 whole pixels.
    options.autoConnectGap = 50;
    const auto job = Job(options);
    EXPECT_EQ(tzhost::PrintEmptyPages(Dc(*job), TZW("Plan"), 2), 2);
    // 5782 x 8248 pixels, overlap 5 mm (141 pixels): the second page begins 8107 pixels,
    // 11439 plotter units, down the roll, where each joint leaves the RTL cursor.
    const std::string joint = "<=]Iu_;\x1b%1A\x1b%0B";
    const std::string first = Sentence(*job, kMirrorAcross) + Title("TZ-455Pro", "Plan") +
                              "\x1b%-1BBP;DF;IP0,0,11638,8159;SC0,11638,0,8159;IW0,0,11638,8159" +
                              kVectorSetup + joint;
    // The edges are scaled separately, at 1016 plotter units to 720 pixels, and cut to whole
    // units: pixel 8107 gives 11439 and pixel 16355 gives 23078. Their difference is 11639, one
    // more than the first page's 11638.
    const std::string second =
        ";DF;IP11439,0,23078,8159;SC0,11639,0,8159;IW0,0,11639,8159" + kVectorSetup + joint;
    // Connected pages form one plot, so ";PG;" comes once, after the last page.
    EXPECT_EQ(Spooled(), first + second + ";PG;");
}

TEST_F(HostTest, DisablingTheDriverUnloadsTheDataModule) {
    const tztest::WString data = tztest::ModulePath("TZ455DAT");
    {
        // The inner scope ends the DC while the driver lives on, which shows that the data module
        // stays loaded until the driver itself is released.
        tzhost::PrinterDc dc(*driver_, printer_, nullptr, name_);
        ASSERT_EQ(tzhost::PrintEmptyPages(dc, nullptr, 1), 1);
    }
    EXPECT_NE(GetModuleHandleW(data.c_str()), nullptr) << "loaded for the job";
    driver_.reset();
    EXPECT_EQ(GetModuleHandleW(data.c_str()), nullptr);
}

TEST_F(HostTest, AFailedWriteStopsTheOutputAndTheJobStillEnds) {
    ASSERT_TRUE(tzspool::SetWriteFaults(name_, {.failing_call = 2}));
    const auto job = Job();
    // Page 1 reaches the spooler, page 2 fails on its way, page 3 is refused.
    EXPECT_EQ(tzhost::PrintEmptyPages(Dc(*job), nullptr, 3), 2);
    EXPECT_EQ(Spooled(), Sentence(*job, kMirrorAcross) + Title("TZ-455Pro", "") + kA4Scaling +
                             kVectorSetup + ";PG;");
    EXPECT_TRUE(tzspool::Jobs(name_)[0].ended);
}

TEST_F(HostTest, ANewInstanceInTheMiddleOfADocumentContinuesIt) {
    const auto portrait = Job();
    tzhost::JobOptions options;
    options.landscape = true;
    const auto landscape = Job(options);
    tzhost::PrinterDc& dc = Dc(*portrait);
    dc.StartDoc(TZW("Plan"));
    ASSERT_TRUE(dc.StartPage());
    dc.SendPage();
    // Falls between two pages, after SendPage and before the next StartPage. The output of both
    // instances is then expected in the same spooler job, each with its own full setup and the
    // title "Plan".
    dc.Reset(&landscape->dm);
    EXPECT_EQ(dc.GdiInfo().ulHorzRes, 8248u); // the page turned: 291 mm across
    ASSERT_TRUE(dc.StartPage());
    dc.SendPage();
    dc.EndDoc();
    const std::string first = Sentence(*portrait, kMirrorAcross) + Title("TZ-455Pro", "Plan") +
                              kA4Scaling + kVectorSetup + ";PG;";
    // Orientation code 2 puts device (0, 0) at plotter (0, 8159), the far edge of the page.
    const std::string second = Sentence(*landscape, kMirrorAcross) + Title("TZ-455Pro", "Plan") +
                               kA4Scaling +
                               ";MC0;TR0;WU0;NP256;PP0;\x1b%0A\x1b*t720R\x1b%0B;PE7<=_]\\n;PG;";
    EXPECT_EQ(Spooled(), first + second);
}

TEST_F(HostTest, AnAbortedDocumentEndsItsOpenPage) {
    const auto job = Job();
    tzhost::PrinterDc& dc = Dc(*job);
    dc.StartDoc(TZW("Plan"));
    ASSERT_TRUE(dc.StartPage());
    // The page was started but not sent, yet its setup and closing ";PG;" are expected in the job,
    // so the plotter is not left inside an open page.
    dc.AbortDoc();
    EXPECT_TRUE(EngCheckAbort(dc.Surface()));
    EXPECT_EQ(Spooled(), Sentence(*job, kMirrorAcross) + Title("TZ-455Pro", "Plan") + kA4Scaling +
                             kVectorSetup + ";PG;");
}

TEST_F(HostTest, TheDriverCannotBeUsedWithoutItsDataModule) {
    ASSERT_TRUE(tzspool::AddPrinter(
        name_,
        {TZW("TZ-455Pro"), tztest::ModulePath("TZ455GFX"), TZW("/nowhere/TZ455DAT.so"), {}, {}}));
    // The handle from SetUp was opened before the printer was redefined, so it is replaced;
    // TearDown closes the new one.
    ClosePrinter(printer_);
    ASSERT_TRUE(OpenPrinterW(name_.data(), &printer_, nullptr));
    EXPECT_THROW(Job(), std::runtime_error);
    // Job cannot supply a DEVMODE here, so an empty one is used. The constructor throws before dc_
    // is assigned, which leaves it null for TearDown.
    EXPECT_THROW(Dc(DriverDevmode{}), std::runtime_error);
}

} // namespace
