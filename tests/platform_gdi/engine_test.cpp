// The engine services a driver calls: palettes, device surfaces, the abort check and the
// code-page conversions, including what they do with handles and arguments they must refuse.
#include <windows.h>
#include <winddi.h>

#include "tzgdi/control.h"
#include "tzplatform/control.h"
#include "tzwide.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Exercises the engine calls from the driver's side: objects are made, read back, then used
// wrongly or after deletion to see the call refused. The fixture ties the tests together, because
// after each one it resets the shared control state and expects a live object count of zero. A
// test must therefore delete every palette, surface and device it makes, or it fails in teardown
// even when its own checks pass. The conversion tests make no such objects and depend only on the
// code pages in force.
class EngineTest : public ::testing::Test {
protected:
    void TearDown() override {
        TzControlReset();
        EXPECT_EQ(TzGdiLiveObjects(), 0u);
    }
};

TEST_F(EngineTest, PalettesKeepTheirEntriesByMode) {
    struct Case {
        const char* name;
        ULONG mode;
        ULONG count;
        bool withEntries;
        bool made;
        std::vector<ULONG> kept;
    };
    ULONG entries[3] = {0x000000, 0x0000FF, 0xFFFFFF};
    // The bit-field case passes a count of 0 yet expects three entries, because its colours are
    // the three masks. RGB and BGR get the same masks and must keep none.
    const Case cases[] = {
        {"indexed", PAL_INDEXED, 3, true, true, {0x000000, 0x0000FF, 0xFFFFFF}},
        {"indexed without entries", PAL_INDEXED, 2, false, true, {0, 0}},
        {"indexed of no entries", PAL_INDEXED, 0, true, false, {}},
        {"bit fields", PAL_BITFIELDS, 0, false, true, {0xF800, 0x07E0, 0x001F}},
        {"RGB", PAL_RGB, 0, false, true, {}},
        {"BGR", PAL_BGR, 0, false, true, {}},
        {"unknown mode", 0x40, 3, true, false, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        HPALETTE palette = EngCreatePalette(c.mode, c.count, c.withEntries ? entries : nullptr,
                                            0xF800, 0x07E0, 0x001F);
        ASSERT_EQ(palette != nullptr, c.made);
        if (palette == nullptr) {
            continue;
        }
        ULONG mode = 0;
        ULONG count = 0;
        // The filler exposes entries the call counts but does not write: "indexed without entries"
        // must read back as real zeros.
        std::vector<ULONG> kept(8, 0xdeadbeef);
        ASSERT_TRUE(TzGdiPaletteColours(palette, &mode, &count, kept.data(), 8));
        kept.resize(count);
        EXPECT_EQ(mode, c.mode);
        EXPECT_EQ(kept, c.kept);
        EXPECT_TRUE(EngDeletePalette(palette));
        EXPECT_FALSE(EngDeletePalette(palette)); // gone: refused, not followed
    }
}

TEST_F(EngineTest, DeviceSurfacesBelongToTheirDevice) {
    HDEV device = TzGdiCreateDevice();
    int instance = 0;
    ASSERT_TRUE(TzGdiSetDeviceInstance(device, reinterpret_cast<DHPDEV>(&instance)));
    HSURF surface =
        EngCreateDeviceSurface(reinterpret_cast<DHSURF>(&instance), {100, 50}, BMF_24BPP);
    ASSERT_NE(surface, nullptr);
    SURFOBJ* so = EngLockSurface(surface);
    ASSERT_NE(so, nullptr);
    EXPECT_EQ(so->hsurf, surface);
    EXPECT_EQ(so->dhpdev, nullptr); // not associated yet
    EXPECT_TRUE(EngAssociateSurface(surface, device, HOOK_BITBLT | HOOK_TEXTOUT));
    // The pointer locked before the association sees the change, so the surface object is updated
    // in place.
    EXPECT_EQ(so->dhpdev, reinterpret_cast<DHPDEV>(&instance));
    EXPECT_EQ(so->hdev, device);
    EXPECT_EQ(so->sizlBitmap.cx, 100);
    EXPECT_EQ(so->iType, STYPE_DEVICE);

    EXPECT_FALSE(EngAssociateSurface(surface, nullptr, 0));
    // A handle of the wrong kind must be refused without harming the surface, which the next line
    // still deletes successfully.
    EXPECT_FALSE(EngDeletePalette(reinterpret_cast<HPALETTE>(surface))); // not a palette
    EXPECT_TRUE(EngDeleteSurface(surface));
    EXPECT_EQ(EngLockSurface(surface), nullptr);
    EXPECT_FALSE(EngDeleteSurface(surface));
    TzGdiDeleteDevice(device);
}

TEST_F(EngineTest, DeviceSurfacesNeedAKnownFormatAndSize) {
    // Formats run from BMF_1BPP (1) to BMF_32BPP (6), so 0 and 7 fall just outside. The null first
    // argument is not the cause, as the abort test creates surfaces with it.
    EXPECT_EQ(EngCreateDeviceSurface(nullptr, {10, 10}, 0), nullptr);
    EXPECT_EQ(EngCreateDeviceSurface(nullptr, {10, 10}, BMF_32BPP + 1), nullptr);
    EXPECT_EQ(EngCreateDeviceSurface(nullptr, {-1, 10}, BMF_1BPP), nullptr);
}

TEST_F(EngineTest, AbortIsReportedForTheDevicesSurfacesOnly) {
    HDEV device = TzGdiCreateDevice();
    HDEV other = TzGdiCreateDevice();
    HSURF surface = EngCreateDeviceSurface(nullptr, {10, 10}, BMF_1BPP);
    HSURF bystander = EngCreateDeviceSurface(nullptr, {10, 10}, BMF_1BPP);
    ASSERT_TRUE(EngAssociateSurface(surface, device, 0));
    ASSERT_TRUE(EngAssociateSurface(bystander, other, 0));
    EXPECT_FALSE(EngCheckAbort(EngLockSurface(surface)));
    EXPECT_TRUE(TzGdiAbortDevice(device));
    EXPECT_TRUE(EngCheckAbort(EngLockSurface(surface)));
    EXPECT_FALSE(EngCheckAbort(EngLockSurface(bystander)));
    EXPECT_FALSE(EngCheckAbort(nullptr));
    TzGdiDeleteDevice(device);
    // The surface outlives its device here, so the earlier abort must no longer be reported
    // through it.
    EXPECT_FALSE(EngCheckAbort(EngLockSurface(surface))); // the device is gone
    EngDeleteSurface(surface);
    EngDeleteSurface(bystander);
    TzGdiDeleteDevice(other);
}

TEST_F(EngineTest, CodePagesAreTheSystemsAnsiAndOem) {
    USHORT oem = 0;
    USHORT ansi = 0;
    EngGetCurrentCodePage(&oem, &ansi);
    EXPECT_EQ(ansi, 1252);
    EXPECT_EQ(oem, 437);
    // Setting the ANSI page moves the OEM page too, from 437 to 932.
    ASSERT_TRUE(TzControlSetAnsiCodePage(932));
    EngGetCurrentCodePage(&oem, &ansi);
    EXPECT_EQ(ansi, 932);
    EXPECT_EQ(oem, 932);
}

TEST_F(EngineTest, ConversionStopsBeforeACharacterThatDoesNotFit) {
    struct Case {
        UINT codePage;
        int capacity;
        std::string bytes;
    };
    // "Plan" and "drawing" (two double-byte characters in 932).
    std::u16string text = u"Plan\u56f3\u9762";
    // With 7 bytes, "Plan" takes 4 and the first kanji 2; the last byte cannot hold half a
    // character, so 6 are returned. Page 1252 lacks both kanji and gives one question mark for
    // each.
    const Case cases[] = {
        {932, 64, "Plan\x90\x7d\x96\xca"},
        {932, 7, "Plan\x90\x7d"},
        {932, 5, "Plan"},
        {1252, 64, "Plan??"},
        {1252, 2, "Pl"},
        {932, 0, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.codePage);
        SCOPED_TRACE(c.capacity);
        char out[64] = {};
        // The source length is in bytes, not characters: 6 UTF-16 units make 12.
        const INT n =
            EngWideCharToMultiByte(c.codePage, reinterpret_cast<LPWSTR>(text.data()),
                                   static_cast<INT>(text.size() * sizeof(WCHAR)), out, c.capacity);
        // A result of -1 must not reach the string constructor, where it would become an enormous
        // length.
        EXPECT_EQ(std::string(out, n > 0 ? n : 0), c.bytes);
    }
    char out[8];
    EXPECT_EQ(EngWideCharToMultiByte(1252, nullptr, 2, out, sizeof out), -1);
    EXPECT_EQ(EngWideCharToMultiByte(1252, reinterpret_cast<LPWSTR>(text.data()), -2, out, 8), -1);
}

} // namespace
