// The render module as GDI drives it, under Wine: the second link that imports the engine
// services from TZENGHOST.dll.
#include <windows.h>
#include <winddi.h>

#include <gtest/gtest.h>

#include "tzgdi/control.h"
#include "tzwide.h"

#include <string>

namespace {

using EnableFn = BOOL(APIENTRY*)(ULONG, ULONG, DRVENABLEDATA*);

std::basic_string<WCHAR> HostedModule() {
    WCHAR path[MAX_PATH];
    const DWORD n = GetModuleFileNameW(nullptr, path, MAX_PATH);
    std::basic_string<WCHAR> dir(path, n);
    dir.resize(dir.find_last_of(TZW("\\/")) + 1);
    return dir + TZW("TZ455GFX.dll");
}

TEST(HostedRenderModule, LoadsWithTheEngineServicesOfTheHost) {
    HMODULE module = LoadLibraryW(HostedModule().c_str());
    ASSERT_NE(module, nullptr) << GetLastError();
    auto enable = reinterpret_cast<EnableFn>(
        reinterpret_cast<void (*)()>(GetProcAddress(module, "DrvEnableDriver")));
    ASSERT_NE(enable, nullptr);
    DRVENABLEDATA data = {};
    ASSERT_TRUE(enable(0x20000, sizeof data, &data));
    EXPECT_EQ(data.c, 25u);
    EXPECT_EQ(TzGdiLiveObjects(), 0u);
    FreeLibrary(module);
}

} // namespace
