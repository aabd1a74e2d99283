// Opening printers and reading what they are: PRINTER_INFO_2 and the driver's files.
#include "pack.h"
#include "store.h"
#include "tzwide.h"

namespace tzspool {
namespace {

constexpr DWORD kDriverVersion = 3;
constexpr WCHAR kEnvironment[] = TZW("Windows NT x86");
constexpr WCHAR kPrintProcessor[] = TZW("WinPrint");
constexpr WCHAR kDatatype[] = TZW("RAW");
constexpr WCHAR kFilePort[] = TZW("FILE:");

// Runs once to measure and once to fill, so its texts may depend only on the printer, which the
// caller's lock keeps unchanged between the two passes.
PRINTER_INFO_2W PrinterInfo2(const Printer& printer, Packer& pack) {
    PRINTER_INFO_2W info{};
    info.pPrinterName = pack.Copy(printer.name);
    // An empty text still takes up a terminator in the buffer, so the caller gets a pointer to an
    // empty string here, not null.
    info.pShareName = pack.Copy(Text());
    // Jobs kept in memory or sent to a descriptor have no file name, and the port then reads
    // FILE:.
    info.pPortName = pack.Copy(printer.job_file.empty() ? kFilePort : printer.job_file);
    info.pDriverName = pack.Copy(printer.driver.name);
    info.pComment = pack.Copy(Text());
    info.pLocation = pack.Copy(Text());
    // Null when no DEVMODE is stored; otherwise the whole block, private driver bytes included.
    info.pDevMode = reinterpret_cast<LPDEVMODEW>(pack.Copy(printer.devmode));
    info.pSepFile = pack.Copy(Text());
    info.pPrintProcessor = pack.Copy(kPrintProcessor);
    info.pDatatype = pack.Copy(kDatatype);
    info.pParameters = pack.Copy(Text());
    info.cJobs = 0;
    return info;
}

// Fills the fields that the level 2 and level 3 records have in common. Whatever else Info holds
// stays zero from the initialization.
template <typename Info>
Info DriverInfo(const DriverFiles& files, Packer& pack) {
    Info info{};
    info.cVersion = kDriverVersion;
    info.pName = pack.Copy(files.name);
    info.pEnvironment = pack.Copy(kEnvironment);
    info.pDriverPath = pack.Copy(files.driver);
    info.pDataFile = pack.Copy(files.data);
    info.pConfigFile = pack.Copy(files.config);
    return info;
}

DRIVER_INFO_3W DriverInfo3(const DriverFiles& files, Packer& pack) {
    DRIVER_INFO_3W info = DriverInfo<DRIVER_INFO_3W>(files, pack);
    // Unlike the paths above, a missing help file is reported as null. The level 3 fields not set
    // here or in DriverInfo stay null.
    info.pHelpFile = pack.Copy(files.help, true);
    return info;
}

} // namespace
} // namespace tzspool

using namespace tzspool;

// The defaults argument is ignored, so a requested data type, DEVMODE or access right has no
// effect. *result is cleared before the lookup, which leaves a null handle after an unknown name.
extern "C" BOOL WINAPI OpenPrinterW(LPWSTR name, LPHANDLE result, LPPRINTER_DEFAULTSW) {
    std::lock_guard<std::mutex> guard(Lock());
    if (result == nullptr) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    *result = nullptr;
    std::shared_ptr<Printer> printer = FindPrinter(name);
    if (printer == nullptr) {
        SetLastError(ERROR_INVALID_PRINTER_NAME);
        return FALSE;
    }
    *result = NewHandle(std::move(printer));
    return TRUE;
}

// Ends the handle only; the printer stays in the list and can be opened again. The Handle object
// must not be touched after DeleteHandle.
extern "C" BOOL WINAPI ClosePrinter(HANDLE h) {
    std::lock_guard<std::mutex> guard(Lock());
    Handle* handle = FindHandle(h);
    if (handle == nullptr) {
        return FALSE;
    }
    DeleteHandle(handle);
    return TRUE;
}

extern "C" BOOL WINAPI GetPrinterW(HANDLE h, DWORD level, LPBYTE buffer, DWORD size,
                                   LPDWORD needed) {
    std::lock_guard<std::mutex> guard(Lock());
    Handle* handle = FindHandle(h);
    if (handle == nullptr) {
        return FALSE;
    }
    if (level != 2) {
        SetLastError(ERROR_INVALID_LEVEL);
        return FALSE;
    }
    // The reference stays valid even if the printer has been removed from the list, because the
    // handle shares its ownership.
    const Printer& printer = *handle->printer;
    return Deliver<PRINTER_INFO_2W>(
        buffer, size, needed, 1, [&](size_t, Packer& pack) { return PrinterInfo2(printer, pack); });
}

extern "C" BOOL WINAPI GetPrinterDriverW(HANDLE h, LPWSTR environment, DWORD level, LPBYTE buffer,
                                         DWORD size, LPDWORD needed) {
    std::lock_guard<std::mutex> guard(Lock());
    Handle* handle = FindHandle(h);
    if (handle == nullptr) {
        return FALSE;
    }
    // A null environment is accepted as the default one. A given name is compared without regard
    // to case, so WINDOWS NT X86 passes, and any other environment is refused before the level is
    // looked at.
    if (environment != nullptr && !SameName(kEnvironment, environment)) {
        SetLastError(ERROR_UNKNOWN_PRINTER_DRIVER);
        return FALSE;
    }
    const DriverFiles& files = handle->printer->driver;
    // Each level measures its own record type, so the size learned for level 2 does not serve for
    // level 3, whose record is larger. For an unsupported level *needed is left untouched.
    switch (level) {
    case 2:
        return Deliver<DRIVER_INFO_2W>(buffer, size, needed, 1, [&](size_t, Packer& pack) {
            return DriverInfo<DRIVER_INFO_2W>(files, pack);
        });
    case 3:
        return Deliver<DRIVER_INFO_3W>(buffer, size, needed, 1, [&](size_t, Packer& pack) {
            return DriverInfo3(files, pack);
        });
    default:
        SetLastError(ERROR_INVALID_LEVEL);
        return FALSE;
    }
}
