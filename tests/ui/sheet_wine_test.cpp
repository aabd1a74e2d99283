// The document sheet as Wine shows it: DocumentPropertiesW with a prompt runs the spooler's
// property sheet library on our DrvDocumentPropertySheets; a second thread finds the sheet,
// drives the Basic page with window messages as a user's clicks send them and presses OK.
#include "uimodule.h"

#include <commctrl.h>

#include <atomic>
#include <chrono>
#include <string>
#include <thread>

namespace {

using tzuitest::AsDriver;
using tzuitest::DevmodeBuffer;
using tzuitest::WString;

constexpr int kMediaType = 5008;
constexpr int kMediaSize = 5012;
constexpr int kSheetTabs = 0x3020; // the sheet's tab control
constexpr auto kPatience = std::chrono::seconds(30);

struct Found {
    DWORD thread;
    HWND sheet;
};

BOOL CALLBACK FindSheet(HWND window, LPARAM param) {
    auto* found = reinterpret_cast<Found*>(param);
    if (GetWindowThreadProcessId(window, nullptr) == found->thread && IsWindowVisible(window) &&
        GetDlgItem(window, kSheetTabs) != nullptr) {
        found->sheet = window;
        return FALSE;
    }
    return TRUE;
}

// What the driving thread saw of the sheet.
struct Seen {
    std::atomic<bool> done{false};
    int tabs = 0;
    WString firstTab;
    bool chose = false;
};

WString TabText(HWND tabs, int index) {
    WCHAR text[32] = {};
    TCITEMW item{};
    item.mask = TCIF_TEXT;
    item.pszText = text;
    item.cchTextMax = 32;
    SendMessageW(tabs, TCM_GETITEMW, index, reinterpret_cast<LPARAM>(&item));
    return text;
}

// Chooses the combo box's first item that starts with `text`, and tells the page so.
bool Choose(HWND page, int id, const WCHAR* text) {
    HWND combo = GetDlgItem(page, id);
    LRESULT at =
        SendMessageW(combo, CB_FINDSTRING, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(text));
    if (combo == nullptr || at == CB_ERR) {
        return false;
    }
    SendMessageW(combo, CB_SETCURSEL, static_cast<WPARAM>(at), 0);
    SendMessageW(page, WM_COMMAND, MAKEWPARAM(id, CBN_SELCHANGE), reinterpret_cast<LPARAM>(combo));
    return true;
}

void Drive(DWORD sheet_thread, Seen* seen) {
    Found found{sheet_thread, nullptr};
    const auto deadline = std::chrono::steady_clock::now() + kPatience;
    while (found.sheet == nullptr && std::chrono::steady_clock::now() < deadline) {
        EnumWindows(FindSheet, reinterpret_cast<LPARAM>(&found));
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    if (found.sheet != nullptr) {
        HWND tabs = GetDlgItem(found.sheet, kSheetTabs);
        seen->tabs = static_cast<int>(SendMessageW(tabs, TCM_GETITEMCOUNT, 0, 0));
        seen->firstTab = TabText(tabs, 0);
        auto page = reinterpret_cast<HWND>(SendMessageW(found.sheet, PSM_GETCURRENTPAGEHWND, 0, 0));
        seen->chose = Choose(page, kMediaType, L"Glossy Media") && Choose(page, kMediaSize, L"A1");
        PostMessageW(found.sheet, PSM_PRESSBUTTON, PSBTN_OK, 0);
    }
    seen->done = true;
}

class WineSheetTest : public tzuitest::UiModuleTest {};

TEST_F(WineSheetTest, TheBasicPageChangesTheDevmode) {
    tztest::TestPrinter& printer = Printer();
    ASSERT_NE(printer.handle(), nullptr) << printer.error();
    DevmodeBuffer in = Devmode(printer);
    DevmodeBuffer out(kTzDevmodeSize, 0);
    WString name = printer.name();
    Seen seen;
    std::thread driver(Drive, GetCurrentThreadId(), &seen);
    DocumentPropertiesW(nullptr, printer.handle(), name.data(),
                        reinterpret_cast<PDEVMODEW>(out.data()), &AsDriver(in).dm,
                        DM_IN_PROMPT | DM_IN_BUFFER | DM_OUT_BUFFER);
    driver.join();
    ASSERT_EQ(seen.tabs, 3) << "the sheet did not appear";
    EXPECT_EQ(seen.firstTab, L"Basic");
    EXPECT_TRUE(seen.chose);
    // Wine's library keeps no sheet result: the DEVMODE tells what the page did.
    EXPECT_EQ(AsDriver(out).PaperType.id, 1288u);
    EXPECT_EQ(AsDriver(out).dm.dmPaperSize, 258);
}

} // namespace
