/*
 * Installs a driver and a printer in Wine's spooler for the life of one object, and takes both
 * away again. The constructor clears leftovers of the same name, adds the driver, then the printer
 * that refers to it. If a step fails, it stops with a message and a null handle. The destructor
 * uses the same removal as the constructor.
 */
#include "printers.h"

#include <winspool.h>

#include "tzwide.h"

#include <vector>

namespace tztest {
namespace {

const WCHAR kEnvironment[] = TZW("Windows NT x86");
const WCHAR kPort[] = TZW("FILE:");
const WCHAR kPrintProcessor[] = TZW("WinPrint");
const WCHAR kDatatype[] = TZW("RAW");

// Reads the thread's last error, so it has to be called straight after the call that failed.
std::string Failed(const char* what) {
    return std::string(what) + " failed, error " + std::to_string(GetLastError());
}

} // namespace

TestPrinter::TestPrinter(const char* data_module, Interface interface) {
    const std::string name = std::string("TZ-455Pro with ") + data_module;
    name_.assign(name.begin(), name.end());
    driver_ = name_;
    // The names must be set by now, since removal goes by them; the handle is still null.
    Remove();

    WString render = ModulePath("TZ455GFX");
    WString data = ModulePath(data_module);
    WString ui = ModulePath(interface == Interface::kBuilt ? "TZ455UI" : "TZSPOOLUI");
    DRIVER_INFO_3W driver{};
    driver.cVersion = 3;
    driver.pName = driver_.data();
    driver.pEnvironment = const_cast<LPWSTR>(kEnvironment);
    driver.pDriverPath = render.data();
    driver.pDataFile = data.data();
    driver.pConfigFile = ui.data();
    driver.pDefaultDataType = const_cast<LPWSTR>(kDatatype);
    if (!AddPrinterDriverExW(nullptr, 3, reinterpret_cast<LPBYTE>(&driver),
                             APD_COPY_ALL_FILES | APD_COPY_FROM_DIRECTORY)) {
        error_ = Failed("AddPrinterDriverExW");
        return;
    }
    PRINTER_INFO_2W info{};
    info.pPrinterName = name_.data();
    info.pPortName = const_cast<LPWSTR>(kPort);
    info.pDriverName = driver_.data();
    info.pPrintProcessor = const_cast<LPWSTR>(kPrintProcessor);
    info.pDatatype = const_cast<LPWSTR>(kDatatype);
    HANDLE added = AddPrinterW(nullptr, 2, reinterpret_cast<LPBYTE>(&info));
    if (added == nullptr) {
        error_ = Failed("AddPrinterW");
        return;
    }
    // The handle from AddPrinterW is kept as the opened printer and closed in Remove.
    handle_ = added;
}

bool TestPrinter::LoseDataFile() {
    DWORD needed = 0;
    // The first call only asks for the size; if that stays 0, there is nothing to look up.
    GetPrinterDriverW(handle_, nullptr, 2, nullptr, 0, &needed);
    std::vector<BYTE> buffer(needed);
    if (needed == 0 || !GetPrinterDriverW(handle_, nullptr, 2, buffer.data(), needed, &needed)) {
        return false;
    }
    // The installed copy in the spooler's driver folder, not the build's file.
    return DeleteFileW(reinterpret_cast<const DRIVER_INFO_2W*>(buffer.data())->pDataFile) != FALSE;
}

TestPrinter::~TestPrinter() {
    Remove();
}

// Also clears what an earlier, interrupted run left in the prefix.
void TestPrinter::Remove() {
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
    // The driver goes last, since a driver that a printer still uses cannot be deleted.
    DeletePrinterDriverW(nullptr, const_cast<LPWSTR>(kEnvironment), driver_.data());
}

} // namespace tztest
