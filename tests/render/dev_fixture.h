// A device instance built by hand from a render setup, on a printer of the native spooler
// with an open spooler job, for tests below the level of DrvEnablePDEV.
#pragma once

#include <windows.h>
#include <winddi.h>
#include <winspool.h>

#include <gtest/gtest.h>

#include "render/core/devcaps.h"
#include "render/core/devdata.h"
#include "render/core/setup.h"
#include "render/output/spool.h"
#include "render/core/spoolbuffer.h"
#include "tzgdi/control.h"
#include "tzplatform/spooler_control.h"
#include "tzwide.h"

#include <cstring>
#include <string>
#include <vector>

namespace tzrendertest {

// A4 on roll, upright, 3 mm margins, 360 dpi, 4 plotter units per 0.1 mm, colour, the
// plotter rasterising: the job as the interface module writes it by default.
inline tzrender::RenderSetup VectorSetup() {
    tzrender::RenderSetup setup = {};
    setup.paperX = 2100;
    setup.paperY = 2970;
    setup.psLength = 2040;
    setup.psWidth = 2910;
    setup.offsetX = 30;
    setup.offsetY = 30;
    setup.printableX = 2040;
    setup.printableY = 2910;
    setup.outputMethod = 0x8100;
    setup.orientation = 1;
    setup.pageKind = 1;
    setup.scale = 100;
    setup.gdiResolution = 360;
    setup.deviceResolution = 720;
    setup.unitsPerTenthMm = 4;
    setup.autoConnectGap = 50;
    setup.resolutionIndex = 4;
    setup.colourMode = 0x101;
    setup.outputMode = 3;
    setup.adjustMode = 1;
    setup.copies = 1;
    return setup;
}

class DevFixture : public ::testing::Test {
protected:
    void TearDown() override {
        Destroy();
        if (printer_ != nullptr) {
            EndDocPrinter(printer_);
            ClosePrinter(printer_);
        }
        tzspool::RemoveAllPrinters();
        if (device_ != nullptr) {
            TzGdiDeleteDevice(device_);
        }
    }

    // The instance for `setup`, with the job's spooler document started.
    tzrender::DevData* Create(const tzrender::RenderSetup& setup,
                              const char* sentence = "\aKesto_PM;*ID105;") {
        if (printer_ == nullptr) {
            EXPECT_TRUE(tzspool::AddPrinter(
                name_, {TZW("TZ-455Pro"), TZW("gfx"), TZW("dat"), TZW("ui"), TZW("")}));
            EXPECT_TRUE(OpenPrinterW(name_.data(), &printer_, nullptr));
            WCHAR document[] = TZW("Plan");
            DOC_INFO_1W info = {document, nullptr, nullptr};
            EXPECT_NE(StartDocPrinterW(printer_, 1, reinterpret_cast<LPBYTE>(&info)), 0u);
            device_ = TzGdiCreateDevice();
        }
        tzrender::BlockList* blocks = tzrender::CreateBlockList();
        auto* dev = static_cast<tzrender::DevData*>(
            tzrender::BlockAlloc(blocks, sizeof(tzrender::DevData)));
        std::memset(static_cast<void*>(dev), 0, sizeof *dev);
        dev->blocks = blocks;
        dev->writer.printer = printer_;
        dev->hdev = device_;
        tzrender::FillDevData(dev, setup);
        if (sentence != nullptr) {
            dev->sentence = static_cast<CHAR*>(tzrender::BlockAlloc(blocks, strlen(sentence) + 1));
            std::strcpy(dev->sentence, sentence);
        }
        std::strcpy(dev->printerName, "TZ-455Pro");
        TzGdiSetDeviceInstance(device_, reinterpret_cast<DHPDEV>(dev));
        dev_ = dev;
        devs_.push_back(dev);
        return dev;
    }

    // An instance with its spool buffer and an open job, ready for the writer.
    tzrender::DevData* CreateOpen(const tzrender::RenderSetup& setup = VectorSetup()) {
        tzrender::DevData* dev = Create(setup);
        EXPECT_TRUE(tzrender::SpoolAlloc(dev));
        dev->writer.jobFlags |= tzrender::kJobOpen;
        return dev;
    }

    // Frees every instance made so far.
    void Destroy() {
        for (tzrender::DevData* dev : devs_) {
            DrvDisableSurface(reinterpret_cast<DHPDEV>(dev));
            DrvDisablePDEV(reinterpret_cast<DHPDEV>(dev));
        }
        devs_.clear();
        dev_ = nullptr;
    }

    // What reached the spooler.
    std::string Spooled() {
        const std::vector<tzspool::Job> jobs = tzspool::Jobs(name_);
        return jobs.empty() ? std::string()
                            : std::string(jobs[0].bytes.begin(), jobs[0].bytes.end());
    }

    // What the spool buffer holds and has not flushed.
    std::string Pending() const {
        return std::string(reinterpret_cast<const char*>(dev_->writer.spool.buffer),
                           dev_->writer.spool.fill);
    }

    // Everything written so far.
    std::string Written() { return Spooled() + Pending(); }

    tzspool::Text name_ = TZW("TZ-455Pro test");
    HANDLE printer_ = nullptr;
    HDEV device_ = nullptr;
    tzrender::DevData* dev_ = nullptr; // the newest
    std::vector<tzrender::DevData*> devs_;
};

} // namespace tzrendertest
