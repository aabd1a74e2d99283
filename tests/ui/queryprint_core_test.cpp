// DevQueryPrintEx when the module's message texts cannot be loaded: the job is refused with no
// message length, and the caller's buffer is left alone.
#include <windows.h>

#include <winddiui.h>

#include <gtest/gtest.h>

#include "core/module.h"

#include <algorithm>
#include <iterator>

// The module's own entry, linked in.
extern "C" BOOL WINAPI DevQueryPrintEx(PDEVQUERYPRINT_INFO query);

namespace {

TEST(QueryPrintWithoutMessages, RefusesWithNoLengthAndLeavesTheBuffer) {
    // The test program has no string table: every message fails to load.
    tzui::SetModule(GetModuleHandleW(nullptr));
    DEVMODEW job{};
    WCHAR text[16];
    std::fill(std::begin(text), std::end(text), WCHAR('#'));
    DEVQUERYPRINT_INFO query{sizeof query, 1, nullptr, &job, text, 16, 0xFFFFFFFF};
    EXPECT_FALSE(DevQueryPrintEx(&query)) << "a printer without data module";
    EXPECT_EQ(query.cchNeeded, 0u);
    EXPECT_TRUE(std::all_of(std::begin(text), std::end(text), [](WCHAR c) { return c == '#'; }));
    tzui::SetModule(nullptr);
}

} // namespace
