// Whole jobs under every fault in turn: each allocation from DrvEnablePDEV to DrvDisablePDEV
// failed once, and each WritePrinter failed once. No crash, nothing leaked, and the job either
// comes out whole or fails with its message, with nothing spooled after the fault.
#include "tzhost/host.h"

#include <winspool.h>

#include <gtest/gtest.h>

#include "jobkinds.h"
#include "modules.h"
#include "tzgdi/control.h"
#include "tzhost/chart.h"
#include "tzhost/jobdevmode.h"
#include "tzplatform/control.h"
#include "tzplatform/spooler_control.h"
#include "tzwide.h"

#include <memory>
#include <string>
#include <vector>

namespace {

using hostjobs::HostRaster;
using hostjobs::Kind;
using hostjobs::kPatch;

const Kind kKinds[] = {
    {"empty vector pages", {}, 2},
    {"host-rasterised page", HostRaster(), 1},
};

// What one print gave: the spooled bytes, and the failure's message when it failed.
struct Outcome {
    std::string bytes;
    std::string failure;
    bool ended = true; // the spooler's job was ended
};

// The job without its title blocks ("*CT" to ";*FF0;"): a printer name that cannot be read
// leaves the title without it, and the job prints.
std::string WithoutTitles(std::string job) {
    for (size_t at = job.find("*CT"); at != std::string::npos; at = job.find("*CT", at)) {
        const size_t end = job.find(";*FF0;", at);
        job.erase(at, end == std::string::npos ? std::string::npos : end + 6 - at);
    }
    return job;
}

class FaultSweep : public ::testing::Test {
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
    void TearDown() override {
        driver_.reset();
        TzControlReset();
        ClosePrinter(printer_);
        tzspool::RemoveAllPrinters();
    }

    // From DrvEnablePDEV to DrvDisablePDEV, the job's DEVMODE built before.
    Outcome Print(const Kind& kind, const DriverDevmode& job) {
        tzspool::ClearJobs(name_);
        Outcome outcome;
        try {
            tzhost::PrinterDc dc(*driver_, printer_, &job.dm, name_);
            tzhost::Scene scene;
            if (kind.options.hostRasterises) {
                scene.Blit(scene.AddImage(tzhost::TestChart(kPatch)), {200, 200});
            }
            const int accepted = tzhost::PrintPages(dc, TZW("Plan"), kind.pages, scene, {});
            if (accepted != kind.pages) {
                outcome.failure = std::to_string(accepted) + " pages accepted";
            }
        } catch (const std::exception& error) {
            outcome.failure = error.what();
        }
        const std::vector<tzspool::Job> jobs = tzspool::Jobs(name_);
        if (!jobs.empty()) {
            outcome.bytes.assign(jobs[0].bytes.begin(), jobs[0].bytes.end());
            outcome.ended = jobs[0].ended;
            // A write fault in the last page leaves every page accepted: the spooler knows.
            if (jobs[0].cancelled && outcome.failure.empty()) {
                outcome.failure = "the spooler cancelled the job";
            }
        }
        return outcome;
    }

    tzspool::Text name_ = TZW("TZ-455Pro");
    HANDLE printer_ = nullptr;
    std::unique_ptr<tzhost::RenderDriver> driver_;
};

TEST_F(FaultSweep, EachFailedAllocationOfAJobCompletesItOrFailsItCleanly) {
    for (const Kind& kind : kKinds) {
        SCOPED_TRACE(kind.label);
        const auto job = tzhost::BuildJobDevmode(printer_, driver_->Module(), kind.options);
        TzControlResetAllocationFailures();
        const Outcome whole = Print(kind, *job);
        const DWORD allocations = TzControlAllocationCount();
        // What stays after a job: the data module's path in the render module's client.
        const SIZE_T blocks = TzControlLiveBlocks();
        ASSERT_EQ(whole.failure, "");
        ASSERT_GT(allocations, 0u);
        int failed = 0;
        for (DWORD nth = 1; nth <= allocations; ++nth) {
            SCOPED_TRACE(nth);
            TzControlResetAllocationFailures();
            TzControlFailAllocation(nth);
            const Outcome outcome = Print(kind, *job);
            TzControlResetAllocationFailures();
            EXPECT_EQ(TzControlLiveBlocks(), blocks);
            EXPECT_EQ(TzGdiLiveObjects(), 0u);
            EXPECT_TRUE(outcome.ended);
            if (outcome.failure.empty()) {
                EXPECT_TRUE(WithoutTitles(outcome.bytes) == WithoutTitles(whole.bytes))
                    << outcome.bytes.size() << " bytes";
            } else {
                ++failed;
                EXPECT_EQ(whole.bytes.compare(0, outcome.bytes.size(), outcome.bytes), 0);
            }
        }
        EXPECT_GT(failed, 0);
    }
}

TEST_F(FaultSweep, EachFailedWriteEndsTheJobWithNothingAfterIt) {
    for (const Kind& kind : kKinds) {
        SCOPED_TRACE(kind.label);
        const auto job = tzhost::BuildJobDevmode(printer_, driver_->Module(), kind.options);
        const Outcome whole = Print(kind, *job);
        const SIZE_T blocks = TzControlLiveBlocks();
        ASSERT_EQ(whole.failure, "");
        for (DWORD call = 1;; ++call) {
            SCOPED_TRACE(call);
            ASSERT_TRUE(tzspool::SetWriteFaults(name_, {.failing_call = call}));
            const Outcome outcome = Print(kind, *job);
            EXPECT_EQ(TzControlLiveBlocks(), blocks);
            EXPECT_EQ(TzGdiLiveObjects(), 0u);
            EXPECT_TRUE(outcome.ended);
            if (outcome.failure.empty()) {
                EXPECT_TRUE(outcome.bytes == whole.bytes) << "the fault lies past the last write";
                EXPECT_GT(call, 1u);
                break;
            }
            EXPECT_LT(outcome.bytes.size(), whole.bytes.size());
            EXPECT_EQ(whole.bytes.compare(0, outcome.bytes.size(), outcome.bytes), 0);
        }
    }
}

} // namespace
