// One printer of the native spooler per test, opened, and removed again afterwards.
#pragma once

#include <windows.h>
#include <winspool.h>

#include <gtest/gtest.h>

#include "tzplatform/spooler_control.h"
#include "tzwide.h"

namespace tzspooltest {

// The initializers follow the order of the DriverFiles members, so reordering those would silently
// swap paths.
inline tzspool::DriverFiles TestDriver() {
    return {TZW("TZ-455Pro"), TZW("/drivers/TZ455GFX.so"), TZW("/drivers/TZ455DAT.so"),
            TZW("/drivers/TZ455UI.so"), TZW("/drivers/TZ455.chm")};
}

class SpoolerTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(tzspool::AddPrinter(name_, TestDriver()));
        ASSERT_TRUE(OpenPrinterW(name_.data(), &printer_, nullptr));
    }
    void TearDown() override {
        // GoogleTest runs TearDown even after a fatal failure in SetUp, when the handle may still
        // be null. A test that closes printer_ itself must set it to null.
        if (printer_ != nullptr) {
            ClosePrinter(printer_);
        }
        tzspool::RemoveAllPrinters();
    }

    tzspool::Text name_ = TZW("Plotter on test");
    HANDLE printer_ = nullptr;
};

} // namespace tzspooltest
