// The render module as GDI first meets it: loaded by path, queried, enabled.
#include <windows.h>
#include <winddi.h>

#include <gtest/gtest.h>

#include "modules.h"

#include <cstring>

namespace {

using QueryFn = BOOL(APIENTRY*)(DWORD, PVOID, DWORD, PDWORD);
using EnableFn = BOOL(APIENTRY*)(ULONG, ULONG, DRVENABLEDATA*);
using DisableFn = VOID(APIENTRY*)(VOID);
using EscapeFn = ULONG(APIENTRY*)(SURFOBJ*, ULONG, ULONG, PVOID, ULONG, PVOID);
using DrawEscapeFn = ULONG(APIENTRY*)(SURFOBJ*, ULONG, CLIPOBJ*, RECTL*, ULONG, PVOID);
using DitherFn = ULONG(APIENTRY*)(DHPDEV, ULONG, ULONG, ULONG*);
using GlyphModeFn = ULONG(APIENTRY*)(DHPDEV, FONTOBJ*);

// Loads the render module afresh for each test and reaches it the way GDI does: Export finds a
// function by its exported name, Entry finds a hook by its index in the table that DrvEnableDriver
// fills in.
class RenderModule : public ::testing::Test {
protected:
    void SetUp() override {
        const tztest::WString path = tztest::ModulePath("TZ455GFX");
        module_ = LoadLibraryW(path.c_str());
        ASSERT_NE(module_, nullptr) << tztest::Narrow(path);
    }
    // Also runs when the ASSERT in SetUp has failed, hence the null check.
    void TearDown() override {
        if (module_ != nullptr) {
            FreeLibrary(module_);
        }
    }
    // The detour through void (*)() keeps compilers from warning about a cast between unlike
    // function types. A name that isn't exported gives null, and F must match the real signature,
    // since nothing checks it.
    template <typename F>
    F Export(const char* name) {
        return reinterpret_cast<F>(reinterpret_cast<void (*)()>(GetProcAddress(module_, name)));
    }
    // The table entry of that index, from an enabled driver.
    template <typename F>
    F Entry(ULONG index) {
        // Enables the driver on each call and searches by iFunc, because a hook's place in the
        // table isn't its index: the second place holds index 7. If enabling fails, the count
        // stays 0 and the search ends in the failure below.
        DRVENABLEDATA data = {};
        EXPECT_TRUE(Export<EnableFn>("DrvEnableDriver")(0x20000, sizeof data, &data));
        for (ULONG i = 0; i < data.c; ++i) {
            if (data.pdrvfn[i].iFunc == index) {
                return reinterpret_cast<F>(reinterpret_cast<void (*)()>(data.pdrvfn[i].pfn));
            }
        }
        ADD_FAILURE() << "no entry " << index;
        return nullptr;
    }

    HMODULE module_ = nullptr;
};

TEST_F(RenderModule, AnswersTheUserModeQueryInFourBytes) {
    struct Case {
        DWORD mode;
        DWORD size;
        BOOL result;
        DWORD error;
        DWORD needed;
        DWORD buffer; // preset 0xdeadbeef
    };
    // Any size from 4 up is enough and 4 is reported either way. With 3 bytes the needed size is
    // still written but the buffer isn't; an unknown mode touches neither, so both presets
    // survive.
    const Case cases[] = {
        {DRVQUERY_USERMODE, 4, TRUE, 0, 4, TRUE},
        {DRVQUERY_USERMODE, 64, TRUE, 0, 4, TRUE},
        {DRVQUERY_USERMODE, 3, FALSE, ERROR_INSUFFICIENT_BUFFER, 4, 0xdeadbeef},
        {2, 4, FALSE, ERROR_INVALID_PARAMETER, 0x12345678, 0xdeadbeef},
    };
    auto query = Export<QueryFn>("DrvQueryDriverInfo");
    ASSERT_NE(query, nullptr);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mode);
        SCOPED_TRACE(c.size);
        DWORD buffer = 0xdeadbeef;
        DWORD needed = 0x12345678;
        SetLastError(0);
        EXPECT_EQ(query(c.mode, &buffer, c.size, &needed), c.result);
        EXPECT_EQ(GetLastError(), c.error);
        EXPECT_EQ(needed, c.needed);
        EXPECT_EQ(buffer, c.buffer);
    }
    DWORD needed = 0;
    // With no buffer the call fails although the size given is large enough, yet it still reports
    // the 4 bytes needed.
    EXPECT_FALSE(query(DRVQUERY_USERMODE, nullptr, 4, &needed));
    EXPECT_EQ(needed, 4u);
}

TEST_F(RenderModule, RefusesOldEnginesAndShortRecords) {
    auto enable = Export<EnableFn>("DrvEnableDriver");
    ASSERT_NE(enable, nullptr);
    struct Case {
        ULONG version;
        ULONG size;
    };
    // 0x1FFFF is the last version below the accepted 0x20000. 11 bytes can't hold two ULONGs and a
    // pointer, which take at least 12.
    const Case cases[] = {{0x1FFFF, sizeof(DRVENABLEDATA)}, {0x20000, 11}, {0x20000, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.version);
        SCOPED_TRACE(c.size);
        // The sevens show whether a refused call has written to the record.
        DRVENABLEDATA data = {7, 7, nullptr};
        SetLastError(0);
        EXPECT_FALSE(enable(c.version, c.size, &data));
        EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_PARAMETER));
        EXPECT_EQ(data.c, 7u);
    }
}

TEST_F(RenderModule, HandsOutTheTwentyFiveEntriesInTheirOrder) {
    const ULONG expected[] = {0,  7,  1,  2,  3,  4,  32, 33, 35, 34, 18, 13, 20,
                              23, 24, 14, 15, 16, 12, 37, 57, 58, 17, 19, 25};
    DRVENABLEDATA data = {};
    // A newer engine and a record longer than needed are both accepted; the driver still answers
    // with its own version, 0x20000.
    ASSERT_TRUE(Export<EnableFn>("DrvEnableDriver")(0x30000, sizeof data + 4, &data));
    EXPECT_EQ(data.iDriverVersion, 0x20000u);
    // Has to stop the test on a mismatch, as the loop uses this count to index the expected list.
    ASSERT_EQ(data.c, 25u);
    for (ULONG i = 0; i < data.c; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(data.pdrvfn[i].iFunc, expected[i]);
        EXPECT_NE(data.pdrvfn[i].pfn, nullptr);
    }
    Export<DisableFn>("DrvDisableDriver")();
}

TEST_F(RenderModule, EscapeReadsTheQueriedNumberAsThirtyTwoBits) {
    auto escape = Entry<EscapeFn>(INDEX_DrvEscape);
    ASSERT_NE(escape, nullptr);
    struct Case {
        ULONG escape;
        DWORD queried;
        ULONG result;
    };
    // QUERYESCSUPPORT is 8, so 0x10008 matches it only in the low 16 bits and is refused here.
    // NEXTBAND succeeds whatever its input holds.
    const Case cases[] = {
        {QUERYESCSUPPORT, NEXTBAND, 1},
        {QUERYESCSUPPORT, QUERYESCSUPPORT, 1},
        {QUERYESCSUPPORT, 0x10008, 0},
        {QUERYESCSUPPORT, 4, 0},
        {NEXTBAND, 0, 1},
        {NEXTBAND, 12345, 1},
        {4096, QUERYESCSUPPORT, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.escape);
        SCOPED_TRACE(c.queried);
        DWORD in = c.queried;
        DWORD out = 0xdeadbeef;
        EXPECT_EQ(escape(nullptr, c.escape, sizeof in, &in, sizeof out, &out), c.result);
        // The answer is the return value alone; the output buffer stays untouched even for
        // supported escapes.
        EXPECT_EQ(out, 0xdeadbeefu);
    }
    // The number is a supported one, but two bytes of input are too few for a 32-bit read, so the
    // answer is 0.
    WORD shortInput = QUERYESCSUPPORT;
    EXPECT_EQ(escape(nullptr, QUERYESCSUPPORT, sizeof shortInput, &shortInput, 0, nullptr), 0u);
}

TEST_F(RenderModule, DrawEscapeReadsTheQueriedNumberAsSixteenBits) {
    auto drawEscape = Entry<DrawEscapeFn>(INDEX_DrvDrawEscape);
    ASSERT_NE(drawEscape, nullptr);
    struct Case {
        ULONG escape;
        DWORD queried;
        ULONG result;
    };
    // Refusal is 0xFFFFFFFF here, not 0 as in DrvEscape. NEXTBAND, which DrvEscape supports, is
    // refused both when queried and when called.
    const Case cases[] = {
        {QUERYESCSUPPORT, QUERYESCSUPPORT, 1},
        {QUERYESCSUPPORT, 0x10008, 1}, // only the low 16 bits count
        {QUERYESCSUPPORT, NEXTBAND, 0xFFFFFFFF},
        {NEXTBAND, QUERYESCSUPPORT, 0xFFFFFFFF},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.escape);
        SCOPED_TRACE(c.queried);
        DWORD in = c.queried;
        EXPECT_EQ(drawEscape(nullptr, c.escape, nullptr, nullptr, sizeof in, &in), c.result);
    }
}

TEST_F(RenderModule, ConstantHooks) {
    ULONG colour = 0xdeadbeef;
    // Both hooks are called with a null device, so they must answer without looking at it. The
    // dither hook also leaves the caller's colour buffer as it was.
    EXPECT_EQ(Entry<DitherFn>(INDEX_DrvDitherColor)(nullptr, 0, 0x808080, &colour),
              static_cast<ULONG>(DCR_SOLID));
    EXPECT_EQ(colour, 0xdeadbeefu);
    EXPECT_EQ(Entry<GlyphModeFn>(INDEX_DrvGetGlyphMode)(nullptr, nullptr),
              static_cast<ULONG>(FO_GLYPHBITS));
}

} // namespace
