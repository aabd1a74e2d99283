/*
 * Runs the plotter's maintenance commands and opens its status monitor from a property page. A
 * click on a command button asks for confirmation and then sends the command's bytes as a print
 * job of their own to the context's printer. The monitor button first looks for a running monitor
 * window and starts the program only when there is none. Captions, questions and document names
 * are read from controls of the page itself, so the code depends on how their numbers are laid
 * out.
 */
#include "sheets/utilitypage.h"

#include <commctrl.h>
#include <winreg.h>
#include <winspool.h>

#include "core/contexts.h"
#include "sheets/helptopics.h"
#include "sheets/settings.h"
#include "tzdataaccess/maintenance.h"
#include "tzwide.h"

#include <string>

#include <utilityids.rh>

namespace tzui {
namespace {

constexpr int kTextsPerCommand = 3; // caption, question, document name
constexpr int kButtonStep = 2;      // a button, then its description

// The plotter maker's status monitor: where it is installed, its program and its window.
constexpr WCHAR kMonitorKey[] = TZW("SOFTWARE\\Kesto\\KestoGLSpool");
constexpr WCHAR kMonitorDirectory[] = TZW("InstDir");
constexpr WCHAR kMonitorProgram[] = TZW("\\PlotWatch.exe");
constexpr UINT kMonitorNotice = WM_APP + 0x66;
// Bounds the window searches of NotifyMonitor, which follow each other without a pause.
constexpr int kMonitorSearches = 10000;
constexpr size_t kPathCapacity = 256;
constexpr UINT kStarted = 32; // WinExec's answers below this are failures

// The buttons greyed when the sheet may not be edited.
constexpr int kButtons[] = {IDC_UTIL_HEAD_CLEANING, IDC_UTIL_NOZZLE_CHECK, IDC_UTIL_SETTINGS_PLOT,
                            IDC_UTIL_PALETTE_PLOT, IDC_UTIL_MONITOR};

constexpr HelpTopic kHelpTopics[] = {
    {IDC_UTIL_HEAD_CLEANING, IDC_UTIL_HEAD_CLEANING_TEXT, 125},
    {IDC_UTIL_NOZZLE_CHECK, IDC_UTIL_NOZZLE_CHECK_TEXT, 126},
    {IDC_UTIL_SETTINGS_PLOT, IDC_UTIL_SETTINGS_PLOT_TEXT, 127},
    {IDC_UTIL_PALETTE_PLOT, IDC_UTIL_PALETTE_PLOT_TEXT, 128},
    {IDC_UTIL_MONITOR, IDC_UTIL_MONITOR_TEXT, 95},
};
constexpr DWORD kPageHelp = 57;

// Reads a text kept in one of the page's controls; anything beyond 255 characters is cut.
Text HiddenText(HWND page, int id) {
    WCHAR text[256] = {};
    GetDlgItemTextW(page, id, text, static_cast<int>(std::size(text)));
    return text;
}

// One job of one page holding the command's bytes; false when a spooler call fails.
bool SendCommand(HANDLE printer, const Text& document, const char* bytes) {
    DOC_INFO_1W info{};
    // The structure's members are not const, hence the cast. The others stay null: no output file
    // and no data type is named.
    info.pDocName = const_cast<LPWSTR>(document.c_str());
    if (StartDocPrinterW(printer, 1, reinterpret_cast<LPBYTE>(&info)) == 0) {
        return false;
    }
    // Once the document is started, the steps below close what was opened even when one fails: the
    // page if it was started, the document in any case. The result is true only if all succeeded.
    bool page = StartPagePrinter(printer) != 0;
    DWORD written = 0;
    bool sent = page &&
                WritePrinter(printer, const_cast<char*>(bytes),
                             static_cast<DWORD>(tzaccess::kMaintenanceSize), &written) != 0 &&
                written == tzaccess::kMaintenanceSize;
    bool page_ended = page && EndPagePrinter(printer) != 0;
    bool ended = EndDocPrinter(printer) != 0;
    return sent && page_ended && ended;
}

void RunCommand(HWND page, const DocumentContext& context,
                const tzaccess::MaintenanceCommand& command) {
    // Buttons are two numbers apart, their texts three. The second button is 2 above the first: 2
    // / 2 * 3 = 3, so its caption, question and document name are at offsets 3, 4 and 5.
    int texts = IDC_UTIL_FIRST_TEXT +
                (command.button - IDC_UTIL_HEAD_CLEANING) / kButtonStep * kTextsPerCommand;
    if (MessageBoxW(page, HiddenText(page, texts + 1).c_str(), HiddenText(page, texts).c_str(),
                    MB_ICONQUESTION | MB_OKCANCEL) != IDOK) {
        return;
    }
    if (!SendCommand(context.printer, HiddenText(page, texts + 2), command.bytes)) {
        MessageBoxW(nullptr, TZW("error"), TZW("error"), MB_ICONWARNING);
    }
}

// The installed monitor's program path in the ANSI code page; empty when it is not installed.
std::string MonitorProgram() {
    HKEY key = nullptr;
    if (RegOpenKeyExW(HKEY_LOCAL_MACHINE, kMonitorKey, 0, KEY_READ, &key) != ERROR_SUCCESS) {
        return {};
    }
    WCHAR directory[kPathCapacity] = {};
    DWORD type = 0;
    DWORD size = 0;
    // The first query gets type and size without data, so a value of another type or one that
    // would fill the buffer is refused before it is read. The second query passes that size as its
    // limit and fails if the value has grown since.
    bool read =
        RegQueryValueExW(key, kMonitorDirectory, nullptr, &type, nullptr, &size) == ERROR_SUCCESS &&
        type == REG_SZ && size < sizeof directory &&
        RegQueryValueExW(key, kMonitorDirectory, nullptr, &type,
                         reinterpret_cast<LPBYTE>(directory), &size) == ERROR_SUCCESS;
    RegCloseKey(key);
    Text path = Bounded(directory, kPathCapacity) + kMonitorProgram;
    char ansi[kPathCapacity] = {};
    // A path that does not fit the ANSI buffer makes the conversion return 0 and counts as not
    // installed.
    if (!read || WideCharToMultiByte(CP_ACP, 0, path.c_str(), -1, ansi, sizeof ansi, nullptr,
                                     nullptr) == 0) {
        return {};
    }
    return ansi;
}

// Tells the running monitor of the sheet's printer and brings it forward; false when it is
// not running.
bool NotifyMonitor(HWND page, const DocumentContext& context) {
    Text title = HiddenText(page, IDC_UTIL_MONITOR_TITLE);
    for (int n = 0; n < kMonitorSearches; ++n) {
        HWND monitor = FindWindowW(nullptr, title.c_str());
        if (monitor != nullptr) {
            // Does not wait for the monitor to handle the message, so a busy monitor cannot hold
            // up the sheet.
            SendNotifyMessageW(monitor, kMonitorNotice,
                               reinterpret_cast<WPARAM>(context.printerName), 0);
            SetForegroundWindow(monitor);
            return true;
        }
    }
    return false;
}

// A monitor that starts but shows no window is not reported.
void StartMonitor(HWND page, const DocumentContext& context) {
    // Asked before starting anything, so a second click brings the running monitor forward and
    // starts no other.
    if (NotifyMonitor(page, context)) {
        return;
    }
    const std::string program = MonitorProgram();
    // Quoted: unquoted, a folder name with a blank would run whatever program its first word
    // names.
    const std::string command = "\"" + program + "\"";
    // The test is on the program, since the quoted command is not empty even without a path. It
    // comes first, so WinExec is not called then.
    if (program.empty() || WinExec(command.c_str(), SW_SHOWNORMAL) < kStarted) {
        MessageBoxW(page, HiddenText(page, IDC_UTIL_MONITOR_FAILED).c_str(), nullptr,
                    MB_ICONWARNING);
        return;
    }
    // Searches again to give the new program time to open its window; the answer is ignored on
    // purpose.
    NotifyMonitor(page, context);
}

void Command(HWND page, const DocumentContext& context, int id) {
    if (id == IDC_UTIL_MONITOR) {
        StartMonitor(page, context);
    }
    // The table of commands decides which buttons send a job; an id that is not in it does nothing
    // here.
    for (const tzaccess::MaintenanceCommand& command : tzaccess::kMaintenanceCommands) {
        if (command.button == id) {
            RunCommand(page, context, command);
        }
    }
}

BOOL Message(HWND page, DocumentContext& context, UINT message, WPARAM wparam, LPARAM lparam) {
    switch (message) {
    case WM_COMMAND:
        if (HIWORD(wparam) == BN_CLICKED) {
            Command(page, context, LOWORD(wparam));
        }
        return TRUE;
    case WM_NOTIFY:
        // A dialog procedure's return value just says that the message was handled; the sheet
        // reads its answer from DWLP_MSGRESULT.
        SetWindowLongPtrW(
            page, DWLP_MSGRESULT,
            SheetNotify(page, context, reinterpret_cast<NMHDR*>(lparam)->code, kPageHelp));
        return TRUE;
    case WM_HELP:
    case WM_CONTEXTMENU:
        ShowControlHelp(page, context.helpFile, kHelpTopics, kPageHelp, message, wparam, lparam);
        return TRUE;
    default:
        return FALSE;
    }
}

} // namespace

INT_PTR CALLBACK UtilityPageProc(HWND page, UINT message, WPARAM wparam, LPARAM lparam) {
    if (message == WM_INITDIALOG) {
        // The context is stored here whether or not the sheet is editable, because help and the
        // sheet notifications need it in both cases.
        if (!KeepPageContext(page, lparam).editable) {
            for (int id : kButtons) {
                EnableWindow(GetDlgItem(page, id), FALSE);
            }
        }
        return TRUE;
    }
    DocumentContext* context = PageContext(page);
    // Before WM_INITDIALOG there is no context, and messages are reported as not handled.
    return context != nullptr ? Message(page, *context, message, wparam, lparam) : FALSE;
}

} // namespace tzui
