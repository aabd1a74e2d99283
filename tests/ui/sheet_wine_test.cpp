// The document sheet as Wine shows it: DocumentPropertiesW with a prompt runs the spooler's
// property sheet library on our DrvDocumentPropertySheets; a second thread finds the sheet,
// shows each page and keeps its picture, drives the Basic page with window messages as a
// user's clicks send them and presses OK.
#include "uimodule.h"

#include <commctrl.h>

#include <atomic>
#include <chrono>
#include <cstdio>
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

// The sheet as the screen shows it, written as a 24-bit BMP file.
void Screenshot(HWND sheet, const std::string& path) {
    RECT rect{};
    GetWindowRect(sheet, &rect);
    const int width = rect.right - rect.left;
    const int height = rect.bottom - rect.top;
    BITMAPINFOHEADER header{sizeof header, width, height, 1, 24, BI_RGB, 0, 0, 0, 0, 0};
    void* bits = nullptr;
    HDC screen = GetDC(nullptr);
    HDC memory = CreateCompatibleDC(screen);
    HBITMAP bitmap = CreateDIBSection(screen, reinterpret_cast<BITMAPINFO*>(&header),
                                      DIB_RGB_COLORS, &bits, nullptr, 0);
    HGDIOBJ previous = SelectObject(memory, bitmap);
    BitBlt(memory, 0, 0, width, height, screen, rect.left, rect.top, SRCCOPY);
    GdiFlush();
    const DWORD row = (static_cast<DWORD>(width) * 3 + 3) & ~3u;
    const DWORD size = row * static_cast<DWORD>(height);
    BITMAPFILEHEADER file{0x4D42, static_cast<DWORD>(sizeof file + sizeof header + size), 0, 0,
                          static_cast<DWORD>(sizeof file + sizeof header)};
    if (FILE* out = std::fopen(path.c_str(), "wb")) {
        std::fwrite(&file, sizeof file, 1, out);
        std::fwrite(&header, sizeof header, 1, out);
        std::fwrite(bits, size, 1, out);
        std::fclose(out);
    }
    SelectObject(memory, previous);
    DeleteObject(bitmap);
    DeleteDC(memory);
    ReleaseDC(nullptr, screen);
}

// Each page shown once and kept as a picture beside the test ("sheet-page-N.bmp").
void ShowEachPage(HWND sheet, int pages) {
    for (int n = pages - 1; n >= 0; --n) {
        SendMessageW(sheet, PSM_SETCURSEL, static_cast<WPARAM>(n), 0);
        RedrawWindow(sheet, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN);
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        Screenshot(sheet, "sheet-page-" + std::to_string(n + 1) + ".bmp");
    }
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
        ShowEachPage(found.sheet, seen->tabs);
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
