/*
 * Checks that enabling the device creates an engine surface tied to its DevData, with the bitmap
 * format that fits the colour mode, and a spool buffer. Disabling must release both. The failure
 * cases stop the call at the buffer or at the engine's association and expect a null handle with
 * no engine object left behind.
 */
#include "dev_fixture.h"
#include "tzplatform/control.h"

namespace {

using namespace tzrender;
using tzrendertest::DevFixture;
using tzrendertest::VectorSetup;

class SurfaceTest : public DevFixture {
protected:
    void TearDown() override {
        TzControlResetAllocationFailures();
        DevFixture::TearDown();
    }
};

TEST_F(SurfaceTest, VectorModesGetAHookedDeviceSurface) {
    struct Case {
        DWORD colourMode;
        ULONG format;
    };
    const Case cases[] = {{0x101, BMF_24BPP}, {0x110, BMF_1BPP}, {0x102, BMF_8BPP}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.colourMode);
        RenderSetup setup = VectorSetup();
        setup.colourMode = c.colourMode;
        DevData* dev = Create(setup);
        HSURF surface = DrvEnableSurface(reinterpret_cast<DHPDEV>(dev));
        ASSERT_NE(surface, nullptr);
        TzGdiSurface info = {};
        ASSERT_TRUE(TzGdiSurfaceInfo(surface, &info));
        EXPECT_EQ(info.dhsurf, reinterpret_cast<DHSURF>(dev));
        EXPECT_EQ(info.device, device_);
        EXPECT_EQ(info.hooks, 0x4FBu);
        EXPECT_EQ(info.format, c.format);
        EXPECT_EQ(info.size.cx, 2891);
        EXPECT_EQ(info.size.cy, 4124);
        EXPECT_EQ(info.type, static_cast<ULONG>(STYPE_DEVICE));
        // The locked surface must lead back to the same DevData, because drawing calls receive
        // only the surface.
        EXPECT_EQ(EngLockSurface(surface)->dhpdev, reinterpret_cast<DHPDEV>(dev));
        EXPECT_EQ(dev->writer.spool.capacity, 0x10000u);

        // The surface is disabled before Destroy, while the DevData it points to still exists.
        DrvDisableSurface(reinterpret_cast<DHPDEV>(dev));
        EXPECT_FALSE(TzGdiSurfaceInfo(surface, &info));
        EXPECT_EQ(dev->writer.spool.buffer, nullptr);
        EXPECT_EQ(TzGdiLiveObjects(), 0u);
        Destroy();
    }
}

TEST_F(SurfaceTest, NoSurfaceWithoutASpoolBuffer) {
    DevData* dev = Create(VectorSetup());
    // The limit is set after Create, so that only the allocations of DrvEnableSurface fail.
    TzControlFailAllocationsAbove(1);
    EXPECT_EQ(DrvEnableSurface(reinterpret_cast<DHPDEV>(dev)), nullptr);
    EXPECT_EQ(TzGdiLiveObjects(), 0u);
}

TEST_F(SurfaceTest, NoSurfaceWhenTheEngineRefusesIt) {
    DevData* dev = Create(VectorSetup());
    dev->hdev = nullptr; // not a device of the engine: the surface cannot be associated
    EXPECT_EQ(DrvEnableSurface(reinterpret_cast<DHPDEV>(dev)), nullptr);
    // The buffer must not outlive the failed call, as no surface exists whose disabling would
    // release it.
    EXPECT_EQ(dev->writer.spool.buffer, nullptr);
    EXPECT_EQ(TzGdiLiveObjects(), 0u);
}

} // namespace
