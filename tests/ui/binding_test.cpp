// The libraries the module loads by name for its sheets and help, reached through the
// module's own code.
#include <windows.h>

#include <compstui.h>

#include <gtest/gtest.h>

#include "core/help.h"
#include "core/propsheet.h"
#include "modules.h"
#include "tzwide.h"

#ifndef _WIN32
#include "tzplatform/control.h"
#endif

#include <algorithm>
#include <vector>

namespace {

std::vector<WORD> g_reasons;

// A sheet that cannot be built.
LONG CALLBACK RefusingSheet(PPROPSHEETUI_INFO sheet, LPARAM) {
    g_reasons.push_back(sheet != nullptr ? sheet->Reason : 0xFFFF);
    return -1;
}

#ifdef _WIN32

// The library runs the sheet's callback with the platform's calling convention, and reports
// a sheet that cannot be built.
TEST(PropertySheetBinding, RunsTheLibrarysSheetWithTheCallback) {
    g_reasons.clear();
    DWORD result = 0xdeadbeef;
    EXPECT_LT(tzui::RunPropertySheet(nullptr, RefusingSheet, 0, &result), 0);
    EXPECT_NE(std::find(g_reasons.begin(), g_reasons.end(), WORD(PROPSHEETUI_REASON_INIT)),
              g_reasons.end());
}

#else

TEST(PropertySheetBinding, ReportsAMissingLibraryAndLeavesTheResult) {
    g_reasons.clear();
    DWORD result = 0xdeadbeef;
    EXPECT_EQ(tzui::RunPropertySheet(nullptr, RefusingSheet, 0, &result), -1);
    EXPECT_EQ(result, 0xdeadbeefu);
    EXPECT_TRUE(g_reasons.empty());
    EXPECT_EQ(tzui::ShowSheet(nullptr, RefusingSheet, 0), -1);
}

// A registered server without HtmlHelpW is not used and not kept loaded; help then answers
// nothing.
TEST(HelpBinding, AnswersNothingWithoutHtmlHelp) {
    const tztest::WString server = tztest::ModulePath("TZ455DAT");
    ASSERT_TRUE(TzControlRegistrySetString(
        HKEY_CLASSES_ROOT, TZW("CLSID\\{ADB880A6-D8FF-11CF-9377-00AA003B7A11}\\InprocServer32"),
        nullptr, server.c_str()));
    EXPECT_EQ(tzui::ShowHelp(nullptr, TZW("TZ455.chm"), 1), nullptr);
    EXPECT_EQ(GetModuleHandleW(server.c_str()), nullptr);
    EXPECT_EQ(tzui::ShowHelp(nullptr, TZW("TZ455.chm"), 2), nullptr);
    TzControlRegistryClear();
}

#endif

} // namespace
