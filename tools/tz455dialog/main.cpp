// tz455dialog RENDER DATA UI OUT [IN]: the document sheet of the three driver modules as the
// user sees it. Installs them as a printer of this (Wine) system's spooler, opens the sheet
// through DocumentPropertiesW, starting from the DEVMODE file IN when given, and writes the
// DEVMODE the user chose with OK to OUT. Exit status 0 when written, 3 when the user
// cancelled, 1 when the printer or the sheet cannot be had, 2 for wrong arguments.
#include <windows.h>

#include <shellapi.h>
#include <winspool.h>

#include <cstdio>
#include <string>
#include <vector>

namespace {

constexpr WCHAR kPrinter[] = L"TZ-455Pro (settings dialog)";
constexpr WCHAR kEnvironment[] = L"Windows NT x86";
constexpr WCHAR kPort[] = L"FILE:";
constexpr WCHAR kPrintProcessor[] = L"WinPrint";
constexpr WCHAR kDatatype[] = L"RAW";
constexpr int kCancelled = 3;

int Fail(const char* what) {
    std::fprintf(stderr, "tz455dialog: %s (error %lu)\n", what, GetLastError());
    return 1;
}

void RemovePrinter() {
    PRINTER_DEFAULTSW all{nullptr, nullptr, PRINTER_ALL_ACCESS};
    HANDLE printer = nullptr;
    if (OpenPrinterW(const_cast<LPWSTR>(kPrinter), &printer, &all)) {
        DeletePrinter(printer);
        ClosePrinter(printer);
    }
    DeletePrinterDriverW(nullptr, const_cast<LPWSTR>(kEnvironment), const_cast<LPWSTR>(kPrinter));
}

HANDLE AddDriverPrinter(std::wstring render, std::wstring data, std::wstring ui) {
    RemovePrinter();
    DRIVER_INFO_3W driver{};
    driver.cVersion = 3;
    driver.pName = const_cast<LPWSTR>(kPrinter);
    driver.pEnvironment = const_cast<LPWSTR>(kEnvironment);
    driver.pDriverPath = render.data();
    driver.pDataFile = data.data();
    driver.pConfigFile = ui.data();
    driver.pDefaultDataType = const_cast<LPWSTR>(kDatatype);
    if (!AddPrinterDriverExW(nullptr, 3, reinterpret_cast<LPBYTE>(&driver),
                             APD_COPY_ALL_FILES | APD_COPY_FROM_DIRECTORY)) {
        return nullptr;
    }
    PRINTER_INFO_2W info{};
    info.pPrinterName = const_cast<LPWSTR>(kPrinter);
    info.pPortName = const_cast<LPWSTR>(kPort);
    info.pDriverName = const_cast<LPWSTR>(kPrinter);
    info.pPrintProcessor = const_cast<LPWSTR>(kPrintProcessor);
    info.pDatatype = const_cast<LPWSTR>(kDatatype);
    return AddPrinterW(nullptr, 2, reinterpret_cast<LPBYTE>(&info));
}

bool ReadFile(const std::wstring& path, std::vector<BYTE>& bytes) {
    FILE* in = _wfopen(path.c_str(), L"rb");
    if (in == nullptr) {
        return false;
    }
    BYTE chunk[4096];
    for (size_t got; (got = std::fread(chunk, 1, sizeof chunk, in)) > 0;) {
        bytes.insert(bytes.end(), chunk, chunk + got);
    }
    std::fclose(in);
    return true;
}

bool WriteFile(const std::wstring& path, const std::vector<BYTE>& bytes) {
    FILE* out = _wfopen(path.c_str(), L"wb");
    if (out == nullptr) {
        return false;
    }
    bool written = std::fwrite(bytes.data(), 1, bytes.size(), out) == bytes.size();
    return std::fclose(out) == 0 && written;
}

} // namespace

int main() {
    int argc = 0;
    LPWSTR* argv = CommandLineToArgvW(GetCommandLineW(), &argc);
    if (argv == nullptr || argc < 5 || argc > 6) {
        std::fputs("usage: tz455dialog RENDER DATA UI OUT [IN]\n", stderr);
        return 2;
    }
    std::vector<BYTE> in;
    if (argc == 6 && !ReadFile(argv[5], in)) {
        return Fail("cannot read the DEVMODE file");
    }
    HANDLE printer = AddDriverPrinter(argv[1], argv[2], argv[3]);
    if (printer == nullptr) {
        return Fail("cannot install the driver as a printer");
    }
    LONG size =
        DocumentPropertiesW(nullptr, printer, const_cast<LPWSTR>(kPrinter), nullptr, nullptr, 0);
    if (size <= static_cast<LONG>(sizeof(DEVMODEW))) {
        ClosePrinter(printer);
        RemovePrinter();
        return Fail("the driver gives no DEVMODE size");
    }
    // The sheet writes the DEVMODE only when the user presses OK.
    std::vector<BYTE> out(static_cast<size_t>(size), 0);
    DWORD mode = DM_IN_PROMPT | DM_OUT_BUFFER | (in.empty() ? 0 : DM_IN_BUFFER);
    DocumentPropertiesW(nullptr, printer, const_cast<LPWSTR>(kPrinter),
                        reinterpret_cast<PDEVMODEW>(out.data()),
                        in.empty() ? nullptr : reinterpret_cast<PDEVMODEW>(in.data()), mode);
    ClosePrinter(printer);
    RemovePrinter();
    const auto* chosen = reinterpret_cast<const DEVMODEW*>(out.data());
    if (chosen->dmSize == 0) {
        return kCancelled;
    }
    return WriteFile(argv[4], out) ? 0 : Fail("cannot write the DEVMODE file");
}
