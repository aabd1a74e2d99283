// Device instances of one loaded render module printing on threads of their own, as GDI may
// drive them: every job comes out byte for byte as when it is printed alone.
#include "tzhost/host.h"

#include <winspool.h>

#include <gtest/gtest.h>

#include "jobkinds.h"
#include "modules.h"
#include "tzhost/chart.h"
#include "tzhost/jobdevmode.h"
#include "tzplatform/spooler_control.h"
#include "tzwide.h"

#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace {

using hostjobs::HostRaster;
using hostjobs::Kind;
using hostjobs::kPatch;

tzhost::JobOptions Vector(bool landscape, bool autoConnect, SHORT copies) {
    tzhost::JobOptions options;
    options.landscape = landscape;
    options.autoConnect = autoConnect;
    options.copies = copies;
    return options;
}

const Kind kKinds[] = {
    {"vector", Vector(false, false, 0), 2},
    {"vector landscape", Vector(true, false, 0), 1},
    {"vector auto-connected", Vector(false, true, 0), 3},
    {"vector two copies", Vector(false, false, 2), 1},
    {"raster colour", HostRaster(false, false, kTzRandomDither), 1},
    {"raster colour photo", HostRaster(false, false, kTzDiffusionPhoto), 1},
    {"raster grey", HostRaster(false, true, kTzPatternDither), 1},
    {"raster mono", HostRaster(true, false, kTzDiffusionLines), 1},
};

// A few shapes and the chart at its own size in the page's corner.
tzhost::Scene Drawing() {
    tzhost::Scene scene;
    scene.FillRect({100, 100, 900, 500}, {200, 40, 40});
    scene.MoveTo(50, 50);
    scene.LineTo(1200, 1600, {0, 0, 160}, 3);
    scene.Polygon({{300, 900}, {1100, 700}, {700, 1500}}, {30, 160, 60});
    scene.Blit(scene.AddImage(tzhost::TestChart(kPatch)), {200, 1800});
    return scene;
}

class ConcurrentJobs : public ::testing::Test {
protected:
    void SetUp() override {
        driver_ = std::make_unique<tzhost::RenderDriver>(tztest::ModulePath("TZ455GFX"));
    }
    void TearDown() override {
        driver_.reset();
        tzspool::RemoveAllPrinters();
    }

    // Prints the job of that kind on a printer of its own; returns the job's bytes.
    std::string Print(const Kind& kind, int printer) const {
        const tzspool::Text name = TZW("TZ-455Pro ") + tzspool::Text(1, WCHAR('0' + printer));
        if (!tzspool::AddPrinter(name, {TZW("TZ-455Pro"),
                                        tztest::ModulePath("TZ455GFX"),
                                        tztest::ModulePath("TZ455DAT"),
                                        {},
                                        {}})) {
            return "no printer";
        }
        HANDLE handle = nullptr;
        OpenPrinterW(const_cast<WCHAR*>(name.c_str()), &handle, nullptr);
        std::string bytes;
        try {
            const auto job = tzhost::BuildJobDevmode(handle, driver_->Module(), kind.options);
            tzhost::PrinterDc dc(*driver_, handle, &job->dm, name);
            const tzhost::Scene scene = kind.options.hostRasterises ? Drawing() : tzhost::Scene();
            tzhost::PrintPages(dc, TZW("Plan"), kind.pages, scene, {});
            const std::vector<tzspool::Job> jobs = tzspool::Jobs(name);
            bytes =
                jobs.empty() ? "no job" : std::string(jobs[0].bytes.begin(), jobs[0].bytes.end());
        } catch (const std::exception& error) {
            bytes = error.what();
        }
        ClosePrinter(handle);
        tzspool::RemovePrinter(name);
        return bytes;
    }

    std::unique_ptr<tzhost::RenderDriver> driver_;
};

TEST_F(ConcurrentJobs, EachJobOnItsOwnThreadComesOutAsWhenPrintedAlone) {
    constexpr int kJobs = sizeof kKinds / sizeof kKinds[0];
    // Together first: the first jobs of the process find the data module not yet loaded.
    std::vector<std::string> together(kJobs);
    std::vector<std::thread> threads;
    for (int i = 0; i < kJobs; ++i) {
        threads.emplace_back([&, i] { together[i] = Print(kKinds[i], i); });
    }
    for (std::thread& thread : threads) {
        thread.join();
    }
    for (int i = 0; i < kJobs; ++i) {
        SCOPED_TRACE(kKinds[i].label);
        const std::string alone = Print(kKinds[i], i);
        ASSERT_EQ(alone.rfind("\aKesto_PM", 0), 0u) << alone;
        EXPECT_TRUE(together[i] == alone) << together[i].size() << " bytes, alone " << alone.size();
    }
}

} // namespace
