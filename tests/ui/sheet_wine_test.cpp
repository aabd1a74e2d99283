// The document sheet as Wine shows it: DocumentPropertiesW with a prompt runs the spooler's
// property sheet library on our DrvDocumentPropertySheets; a second thread finds the sheet,
// shows each page and keeps its picture, drives the Basic page with window messages as a
// user's clicks send them and presses OK; or sends the Utility page's commands into a file
// port, answering their confirmations; or saves and loads the Option page's settings through
// the common file dialogs.
#include "uimodule.h"

#include <commctrl.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <string>
#include <thread>
#include <vector>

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

// The sheet of the thread once it shows; null when it does not.
HWND WaitForSheet(DWORD sheet_thread) {
    Found found{sheet_thread, nullptr};
    const auto deadline = std::chrono::steady_clock::now() + kPatience;
    while (found.sheet == nullptr && std::chrono::steady_clock::now() < deadline) {
        EnumWindows(FindSheet, reinterpret_cast<LPARAM>(&found));
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return found.sheet;
}

// Shows the page of the sheet; its window.
HWND ShowPage(HWND sheet, int index) {
    SendMessageW(sheet, PSM_SETCURSEL, static_cast<WPARAM>(index), 0);
    return reinterpret_cast<HWND>(SendMessageW(sheet, PSM_GETCURRENTPAGEHWND, 0, 0));
}

void Drive(DWORD sheet_thread, Seen* seen) {
    if (HWND sheet = WaitForSheet(sheet_thread)) {
        HWND tabs = GetDlgItem(sheet, kSheetTabs);
        seen->tabs = static_cast<int>(SendMessageW(tabs, TCM_GETITEMCOUNT, 0, 0));
        seen->firstTab = TabText(tabs, 0);
        ShowEachPage(sheet, seen->tabs);
        auto page = reinterpret_cast<HWND>(SendMessageW(sheet, PSM_GETCURRENTPAGEHWND, 0, 0));
        seen->chose = Choose(page, kMediaType, L"Glossy Media") && Choose(page, kMediaSize, L"A1");
        PostMessageW(sheet, PSM_PRESSBUTTON, PSBTN_OK, 0);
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

constexpr int kUtilityPage = 2;

// The Utility page's buttons with their confirmation's caption and the job's bytes.
struct Maintenance {
    int button;
    const WCHAR* caption;
    const char* bytes;
};
constexpr Maintenance kMaintenance[] = {
    {7000, L"Head Cleaning", "\aKesto_PM;*HU0;*FF1;"},
    {7002, L"Nozzle Check", "\aKesto_PM;*DG5;*FF1;"},
    {7004, L"Plotter Settings", "\aKesto_PM;*DG2;*FF1;"},
    {7006, L"Color Palette", "\aKesto_PM;*DG0;*FF1;"},
};

struct FoundBox {
    DWORD thread;
    const WCHAR* caption;
    HWND box;
};

BOOL CALLBACK FindBox(HWND window, LPARAM param) {
    auto* found = reinterpret_cast<FoundBox*>(param);
    WCHAR text[64] = {};
    WCHAR class_name[16] = {};
    GetWindowTextW(window, text, 64);
    GetClassNameW(window, class_name, 16);
    if (GetWindowThreadProcessId(window, nullptr) == found->thread && IsWindowVisible(window) &&
        WString(text) == found->caption && WString(class_name) == L"#32770") {
        found->box = window;
        return FALSE;
    }
    return TRUE;
}

// The sheet thread's message box with the caption, once it shows; null when none does.
HWND WaitForBox(DWORD thread, const WCHAR* caption) {
    FoundBox found{thread, caption, nullptr};
    const auto deadline = std::chrono::steady_clock::now() + kPatience;
    while (found.box == nullptr && std::chrono::steady_clock::now() < deadline) {
        EnumWindows(FindBox, reinterpret_cast<LPARAM>(&found));
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return found.box;
}

std::string ReadPort(const WString& port) {
    HANDLE file = CreateFileW(port.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE,
                              nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    std::string bytes;
    char chunk[256];
    DWORD read = 0;
    while (file != INVALID_HANDLE_VALUE && ReadFile(file, chunk, sizeof chunk, &read, nullptr) &&
           read > 0) {
        bytes.append(chunk, read);
    }
    if (file != INVALID_HANDLE_VALUE) {
        CloseHandle(file);
    }
    return bytes;
}

// What the port's file holds once the spooler has written the job into it, or after the
// deadline.
std::string WaitForJob(const WString& port, std::chrono::milliseconds patience) {
    const auto deadline = std::chrono::steady_clock::now() + patience;
    std::string bytes = ReadPort(port);
    while (bytes.empty() && std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        bytes = ReadPort(port);
    }
    return bytes;
}

// The port rewrites its file from the start without truncating it: empty it first.
void EmptyPort(const WString& port) {
    HANDLE file = CreateFileW(port.c_str(), GENERIC_WRITE, FILE_SHARE_READ, nullptr, CREATE_ALWAYS,
                              FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file != INVALID_HANDLE_VALUE) {
        CloseHandle(file);
    }
}

// A printer of the test printer's driver that prints into a file port; Wine's spooler keeps
// the port a printer was added with.
class FilePortPrinter {
public:
    FilePortPrinter(const WString& driver, const WString& port) : name_(driver + L" to a file") {
        Remove();
        WString monitor = L",XcvMonitor Local Port";
        PRINTER_DEFAULTSW access = {nullptr, nullptr, SERVER_ACCESS_ADMINISTER};
        HANDLE xcv = nullptr;
        if (OpenPrinterW(monitor.data(), &xcv, &access)) {
            DWORD needed = 0;
            DWORD status = 0;
            XcvDataW(xcv, L"AddPort", reinterpret_cast<PBYTE>(const_cast<WCHAR*>(port.c_str())),
                     static_cast<DWORD>((port.size() + 1) * sizeof(WCHAR)), nullptr, 0, &needed,
                     &status);
            ClosePrinter(xcv);
        }
        PRINTER_INFO_2W info{};
        info.pPrinterName = name_.data();
        info.pPortName = const_cast<LPWSTR>(port.c_str());
        info.pDriverName = const_cast<LPWSTR>(driver.c_str());
        info.pPrintProcessor = const_cast<LPWSTR>(L"WinPrint");
        info.pDatatype = const_cast<LPWSTR>(L"RAW");
        handle_ = AddPrinterW(nullptr, 2, reinterpret_cast<LPBYTE>(&info));
    }
    ~FilePortPrinter() { Remove(); }
    FilePortPrinter(const FilePortPrinter&) = delete;
    FilePortPrinter& operator=(const FilePortPrinter&) = delete;

    HANDLE handle() const { return handle_; }
    WString& name() { return name_; }

private:
    void Remove() {
        if (handle_ != nullptr) {
            ClosePrinter(handle_);
            handle_ = nullptr;
        }
        PRINTER_DEFAULTSW all{nullptr, nullptr, PRINTER_ALL_ACCESS};
        HANDLE printer = nullptr;
        if (OpenPrinterW(name_.data(), &printer, &all)) {
            DeletePrinter(printer);
            ClosePrinter(printer);
        }
    }

    WString name_;
    HANDLE handle_ = nullptr;
};

// What the port held after Cancel in the first confirmation, and after each command.
struct UtilitySeen {
    bool found = false;
    std::string cancelled = "no confirmation";
    std::vector<std::string> jobs;
};

// Clicks the page's button and answers its confirmation; false when no confirmation showed.
// The sheet thread has finished the command when this returns.
// A click on the window's button as the button tells it, queued for the window's thread.
void PostClick(HWND window, int button) {
    PostMessageW(window, WM_COMMAND, MAKEWPARAM(button, BN_CLICKED),
                 reinterpret_cast<LPARAM>(GetDlgItem(window, button)));
}

// Presses the box's button and waits until the box is gone and its owner's thread is back in
// its own message loop.
void Close(HWND box, int button, HWND page) {
    PostClick(box, button);
    const auto deadline = std::chrono::steady_clock::now() + kPatience;
    while (IsWindow(box) && std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    SendMessageW(page, WM_NULL, 0, 0);
}

bool Answer(HWND page, DWORD thread, const Maintenance& command, int answer) {
    PostClick(page, command.button);
    HWND box = WaitForBox(thread, command.caption);
    if (box == nullptr) {
        return false;
    }
    Close(box, answer, page);
    return true;
}

void DriveUtility(DWORD sheet_thread, const WString& port, UtilitySeen* seen) {
    HWND sheet = WaitForSheet(sheet_thread);
    if (sheet == nullptr) {
        return;
    }
    seen->found = true;
    HWND page = ShowPage(sheet, kUtilityPage);
    EmptyPort(port);
    if (Answer(page, sheet_thread, kMaintenance[0], IDCANCEL)) {
        // Wine's spooler writes a job into the port a moment after it ends.
        seen->cancelled = WaitForJob(port, std::chrono::milliseconds(1000));
    }
    for (const Maintenance& command : kMaintenance) {
        EmptyPort(port);
        const bool answered = Answer(page, sheet_thread, command, IDOK);
        seen->jobs.push_back(answered ? WaitForJob(port, kPatience) : "no confirmation");
    }
    PostMessageW(sheet, PSM_PRESSBUTTON, PSBTN_OK, 0);
}

TEST_F(WineSheetTest, TheUtilityPageSendsEachCommandAsAJobOfItsOwn) {
    tztest::TestPrinter& printer = Printer();
    ASSERT_NE(printer.handle(), nullptr) << printer.error();
    WCHAR folder[MAX_PATH] = {};
    WString port = WString(folder, GetTempPathW(MAX_PATH, folder)) + L"tz455-utility.prn";
    EmptyPort(port);
    FilePortPrinter plotter(printer.name(), port);
    ASSERT_NE(plotter.handle(), nullptr) << GetLastError();
    DevmodeBuffer in = Devmode(printer);
    DevmodeBuffer out(kTzDevmodeSize, 0);
    UtilitySeen seen;
    std::thread driver(DriveUtility, GetCurrentThreadId(), port, &seen);
    DocumentPropertiesW(nullptr, plotter.handle(), plotter.name().data(),
                        reinterpret_cast<PDEVMODEW>(out.data()), &AsDriver(in).dm,
                        DM_IN_PROMPT | DM_IN_BUFFER | DM_OUT_BUFFER);
    driver.join();
    ASSERT_TRUE(seen.found) << "the sheet did not appear";
    EXPECT_EQ(seen.cancelled, "") << "Cancel in the confirmation sends nothing";
    ASSERT_EQ(seen.jobs.size(), std::size(kMaintenance));
    for (size_t n = 0; n < seen.jobs.size(); ++n) {
        EXPECT_EQ(seen.jobs[n], std::string(kMaintenance[n].bytes, 20)) << n;
    }
}

constexpr int kOptionPage = 1;
constexpr int kCopies = 6016;
constexpr int kLoad = 6025;
constexpr int kSave = 6026;
// The file name box of the file dialogs: a combo box in the Explorer style, else an edit box.
constexpr int kFileNameCombo = 0x47C;
constexpr int kFileNameEdit = 0x480;

// Clicks the page's button, enters the name in the file dialog it opens and presses its OK;
// false when no dialog showed. The sheet thread has finished the command when this returns.
bool ChooseFile(HWND page, DWORD thread, int button, const WCHAR* caption, const WString& path) {
    PostClick(page, button);
    HWND dialog = WaitForBox(thread, caption);
    if (dialog == nullptr) {
        return false;
    }
    HWND name = GetDlgItem(dialog, kFileNameCombo);
    SetWindowTextW(name != nullptr ? name : GetDlgItem(dialog, kFileNameEdit), path.c_str());
    Close(dialog, IDOK, page);
    return true;
}

struct FilesSeen {
    bool saved = false;
    bool loaded = false;
    WString copies;
};

// Saves with 7 copies, changes them to 2, loads the file: the page shows 7 again.
void DriveFiles(DWORD sheet_thread, const WString& path, FilesSeen* seen) {
    HWND sheet = WaitForSheet(sheet_thread);
    if (sheet == nullptr) {
        return;
    }
    HWND page = ShowPage(sheet, kOptionPage);
    SetDlgItemTextW(page, kCopies, L"7");
    seen->saved = ChooseFile(page, sheet_thread, kSave, L"Save Parameter File", path);
    SetDlgItemTextW(page, kCopies, L"2");
    seen->loaded = ChooseFile(page, sheet_thread, kLoad, L"Load Parameter File", path + L".KPF");
    WCHAR copies[8] = {};
    GetDlgItemTextW(page, kCopies, copies, 8);
    seen->copies = copies;
    PostMessageW(sheet, PSM_PRESSBUTTON, PSBTN_OK, 0);
}

TEST_F(WineSheetTest, TheOptionPageSavesAndLoadsThroughTheFileDialogs) {
    tztest::TestPrinter& printer = Printer();
    ASSERT_NE(printer.handle(), nullptr) << printer.error();
    WCHAR folder[MAX_PATH] = {};
    WString path = WString(folder, GetTempPathW(MAX_PATH, folder)) + L"tz455-settings";
    DeleteFileW((path + L".KPF").c_str());
    DevmodeBuffer in = Devmode(printer);
    DevmodeBuffer out(kTzDevmodeSize, 0);
    WString name = printer.name();
    FilesSeen seen;
    std::thread driver(DriveFiles, GetCurrentThreadId(), path, &seen);
    DocumentPropertiesW(nullptr, printer.handle(), name.data(),
                        reinterpret_cast<PDEVMODEW>(out.data()), &AsDriver(in).dm,
                        DM_IN_PROMPT | DM_IN_BUFFER | DM_OUT_BUFFER);
    driver.join();
    EXPECT_TRUE(seen.saved) << "no save dialog";
    EXPECT_TRUE(seen.loaded) << "no load dialog";
    HANDLE file = CreateFileW((path + L".KPF").c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr,
                              OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    ASSERT_NE(file, INVALID_HANDLE_VALUE) << "the file gets the default extension";
    const DWORD size = GetFileSize(file, nullptr);
    CloseHandle(file);
    const DriverDevmode& devmode = AsDriver(out);
    DWORD records = 0;
    for (SHORT count : devmode.SettingCounts) {
        records += static_cast<DWORD>(count);
    }
    EXPECT_EQ(size, 4 + 176 + 112 * records);
    EXPECT_EQ(seen.copies, L"7");
    EXPECT_EQ(devmode.dm.dmCopies, 7);
    DeleteFileW((path + L".KPF").c_str());
}

// The dialogs of the pages, each kept as a picture beside the test ("dialog-NAME.bmp").
constexpr int kAdvanced = 5010;
constexpr int kUserSize = 5013;
constexpr int kMinimise = 6014;
constexpr int kVersion = 6029;
constexpr int kAdvColour = 8003;
constexpr int kAdvMonochrome = 8005;
constexpr int kAdvByDriver = 8025;
constexpr int kAdvByPlotter = 8026;
constexpr int kAdvCorrection = 8029;
constexpr int kAdvName = 8038;
constexpr int kAdvAdd = 8040;
constexpr const WCHAR* kRegisteredName = L"Wine Plotter";

// The dialog the window's button opens on the sheet thread; null when none shows.
HWND OpenDialog(HWND window, DWORD thread, int button, const WCHAR* caption) {
    PostClick(window, button);
    return WaitForBox(thread, caption);
}

void Keep(HWND dialog, const char* name) {
    RedrawWindow(dialog, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN);
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    Screenshot(dialog, std::string("dialog-") + name + ".bmp");
}

// Presses the dialog's button and waits until the dialog is gone.
void CloseDialog(HWND dialog, int button) {
    PostClick(dialog, button);
    const auto deadline = std::chrono::steady_clock::now() + kPatience;
    while (IsWindow(dialog) && std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
}

// Opens the dialog, keeps its picture and closes it with the button; false when none showed.
bool Visit(HWND window, DWORD thread, int button, const WCHAR* caption, const char* name,
           int close) {
    HWND dialog = OpenDialog(window, thread, button, caption);
    if (dialog == nullptr) {
        return false;
    }
    Keep(dialog, name);
    CloseDialog(dialog, close);
    return true;
}

struct DialogsSeen {
    std::vector<std::string> shown;
    bool advanced = false;
};

// In the Advanced dialog: each colour dialog its modes open, then the plotter's correction in
// colour registered under a name and confirmed.
void DriveAdvanced(HWND advanced, DWORD thread, DialogsSeen* seen) {
    struct ColourDialog {
        int colourMode;
        int correction;
        const WCHAR* caption;
        const char* name;
    };
    constexpr ColourDialog kColourDialogs[] = {
        {kAdvMonochrome, kAdvByDriver, L"Color Adjustment (Monochrome)", "monochrome-adjustment"},
        {kAdvColour, kAdvByDriver, L"Color Adjustment (Color)", "colour-adjustment"},
        {kAdvColour, kAdvByPlotter, L"Ink Density", "ink-density"},
    };
    for (const ColourDialog& dialog : kColourDialogs) {
        PostClick(advanced, dialog.colourMode);
        PostClick(advanced, dialog.correction);
        if (Visit(advanced, thread, kAdvCorrection, dialog.caption, dialog.name, IDCANCEL)) {
            seen->shown.push_back(dialog.name);
        }
    }
    SetDlgItemTextW(advanced, kAdvName, kRegisteredName);
    PostClick(advanced, kAdvAdd);
    SendMessageW(advanced, WM_NULL, 0, 0);
    Keep(advanced, "advanced");
    CloseDialog(advanced, IDOK);
}

void DriveDialogs(DWORD sheet_thread, DialogsSeen* seen) {
    HWND sheet = WaitForSheet(sheet_thread);
    if (sheet == nullptr) {
        return;
    }
    HWND basic = ShowPage(sheet, 0);
    if (HWND advanced = OpenDialog(basic, sheet_thread, kAdvanced, L"Advanced")) {
        seen->advanced = true;
        DriveAdvanced(advanced, sheet_thread, seen);
    }
    if (Visit(basic, sheet_thread, kUserSize, L"User Size", "user-size", IDCANCEL)) {
        seen->shown.push_back("user-size");
    }
    HWND option = ShowPage(sheet, kOptionPage);
    PostMessageW(GetDlgItem(option, kMinimise), BM_CLICK, 0, 0);
    if (HWND warning = WaitForBox(sheet_thread, L"Warning")) {
        Keep(warning, "warning");
        CloseDialog(warning, IDOK);
        seen->shown.push_back("warning");
    }
    if (Visit(option, sheet_thread, kVersion, L"Version", "version", IDOK)) {
        seen->shown.push_back("version");
    }
    PostMessageW(sheet, PSM_PRESSBUTTON, PSBTN_OK, 0);
}

// A quality registered in the Advanced dialog under a name comes back selected and in force.
TEST_F(WineSheetTest, TheAdvancedDialogRegistersASettingAndEveryDialogShows) {
    tztest::TestPrinter& printer = Printer();
    ASSERT_NE(printer.handle(), nullptr) << printer.error();
    DevmodeBuffer in = Devmode(printer);
    DevmodeBuffer out(kTzDevmodeSize, 0);
    WString name = printer.name();
    DialogsSeen seen;
    std::thread driver(DriveDialogs, GetCurrentThreadId(), &seen);
    DocumentPropertiesW(nullptr, printer.handle(), name.data(),
                        reinterpret_cast<PDEVMODEW>(out.data()), &AsDriver(in).dm,
                        DM_IN_PROMPT | DM_IN_BUFFER | DM_OUT_BUFFER);
    driver.join();
    ASSERT_TRUE(seen.advanced) << "the Advanced dialog did not appear";
    EXPECT_EQ(seen.shown,
              (std::vector<std::string>{"monochrome-adjustment", "colour-adjustment", "ink-density",
                                        "user-size", "warning", "version"}));
    const DriverDevmode& before = AsDriver(in);
    const DriverDevmode& devmode = AsDriver(out);
    const int media = static_cast<int>(devmode.PaperType.id) - kTzFirstMediaCode;
    ASSERT_GE(media, 0);
    const int count = devmode.SettingCounts[media];
    ASSERT_EQ(count, before.SettingCounts[media] + 1);
    const RegSetting& added = devmode.RegisteredSettings[media][count - 1];
    EXPECT_EQ(WString(reinterpret_cast<const wchar_t*>(added.name)), kRegisteredName);
    EXPECT_EQ(added.factoryNumber, 0);
    EXPECT_EQ(added.colourMode, kTzSettingColour);
    EXPECT_EQ(added.colourManagement, kTzByPlotter);
    EXPECT_EQ(devmode.SelectedSetting, count - 1);
    EXPECT_EQ(devmode.Recipe.id, 3595u) << "the plotter's correction is in force";
    EXPECT_EQ(devmode.MinimizeMargin, 1u);
}

struct PrinterSheetSeen {
    int tabs = 0;
    WString tab;
};

void DrivePrinterSheet(DWORD sheet_thread, PrinterSheetSeen* seen) {
    if (HWND sheet = WaitForSheet(sheet_thread)) {
        HWND tabs = GetDlgItem(sheet, kSheetTabs);
        seen->tabs = static_cast<int>(SendMessageW(tabs, TCM_GETITEMCOUNT, 0, 0));
        seen->tab = TabText(tabs, 0);
        Keep(sheet, "printer-sheet");
        PostMessageW(sheet, PSM_PRESSBUTTON, PSBTN_OK, 0);
    }
}

TEST_F(WineSheetTest, ThePrintersSheetShowsTheVersionPage) {
    tztest::TestPrinter& printer = Printer();
    ASSERT_NE(printer.handle(), nullptr) << printer.error();
    PrinterSheetSeen seen;
    std::thread driver(DrivePrinterSheet, GetCurrentThreadId(), &seen);
    ui_.PrinterProperties(nullptr, printer.handle());
    driver.join();
    EXPECT_EQ(seen.tabs, 1);
    EXPECT_EQ(seen.tab, L"Version");
}

} // namespace
