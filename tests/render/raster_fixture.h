// A device instance with a raster surface whose engine orders dots with linear ink tables,
// on a page where one GDI pixel is one plotter dot, for tests of host-rasterised pages.
#pragma once

#include "dev_fixture.h"

#include "enginefixture.h"
#include "tzplatform/control.h"

#include <cstdint>
#include <vector>

namespace tzrendertest {

// Host-rasterised colour on a roll at 254 dots per inch on both sides, so that one GDI pixel
// is one plotter dot and the setup's tenths of a millimetre are pixels.
inline tzrender::RenderSetup RasterSetup(LONG width, LONG height, DWORD pageKind) {
    tzrender::RenderSetup setup = VectorSetup();
    setup.outputMethod = 0x81;
    setup.colourMode = 0x001;
    setup.pageKind = pageKind;
    setup.printableX = width;
    setup.printableY = height;
    setup.gdiResolution = 254;
    setup.deviceResolution = 254;
    setup.resolutionIndex = 0;
    setup.psLength = 0;
    setup.psWidth = 0;
    return setup;
}

inline void PutBigEndian(std::vector<uint8_t>& b, size_t at, int value) {
    b[at] = static_cast<uint8_t>(value >> 8);
    b[at + 1] = static_cast<uint8_t>(value);
}

inline const tzengine::TransferTables& Linear() {
    static const tzengine::TransferTables tables = enginetest::LinearTables(false);
    return tables;
}
inline int LinearTables(const uint8_t*, tzengine::TransferTables* tables) {
    *tables = Linear();
    return 0;
}

class RasterFixture : public DevFixture {
protected:
    void TearDown() override {
        TzControlResetAllocationFailures();
        DevFixture::TearDown();
        EXPECT_EQ(TzGdiLiveObjects(), 0u);
    }

    // An open job with a raster surface whose engine orders dots with linear ink tables; a
    // band budget in megabytes replaces the default one.
    tzrender::DevData* CreateRaster(const tzrender::RenderSetup& setup, DWORD bandBudget = 0) {
        recipe_.assign(2216, 0);
        recipe_[257] = 7;
        PutBigEndian(recipe_, 266, 2);
        PutBigEndian(recipe_, 268, 1); // ordered dots
        PutBigEndian(recipe_, 282, setup.deviceResolution);
        PutBigEndian(recipe_, 284, setup.deviceResolution);
        PutBigEndian(recipe_, 286, 3);
        tzrender::DevData* dev = Create(setup);
        dev->recipe = recipe_.data();
        if (bandBudget != 0) {
            dev->bandBudget = bandBudget;
        }
        surface_ = DrvEnableSurface(reinterpret_cast<DHPDEV>(dev));
        EXPECT_NE(surface_, nullptr);
        if (surface_ == nullptr) {
            return dev;
        }
        dev->raster.engine.BuildTables = LinearTables;
        page_ = EngLockSurface(surface_);
        DrvStartDoc(page_, nullptr, 1);
        return dev;
    }

    // Ends this job's instances and spooler document; the next Create starts a new job.
    void NextJob() {
        Destroy();
        EndDocPrinter(printer_);
        ClosePrinter(printer_);
        printer_ = nullptr;
        tzspool::ClearJobs(name_);
        TzGdiDeleteDevice(device_);
        device_ = nullptr;
    }

    std::vector<uint8_t> recipe_;
    HSURF surface_ = nullptr;
    SURFOBJ* page_ = nullptr;
};

} // namespace tzrendertest
