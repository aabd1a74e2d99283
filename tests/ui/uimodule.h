// The built TZ455UI loaded by path, its entry points resolved by name, and printers of this
// lane's spooler whose driver it is.
#pragma once

#include <windows.h>

#include <compstui.h>
#include <winddiui.h>
#include <winspool.h>

#include <gtest/gtest.h>

#include "modules.h"
#include "printers.h"
#include "tzdevmode.h"

#include <memory>
#include <vector>

namespace tzuitest {

using tztest::WString;

struct UiEntries {
    LONG(WINAPI* DrvDocumentPropertySheets)(PPROPSHEETUI_INFO, LPARAM);
    LONG(WINAPI* DrvDevicePropertySheets)(PPROPSHEETUI_INFO, LPARAM);
    LONG(WINAPI* DrvDocumentProperties)(HWND, HANDLE, LPWSTR, PDEVMODEW, PDEVMODEW, DWORD);
    LONG(WINAPI* DrvAdvancedDocumentProperties)(HWND, HANDLE, LPWSTR, PDEVMODEW, PDEVMODEW);
    BOOL(WINAPI* PrinterProperties)(HWND, HANDLE);
    BOOL(WINAPI* DrvConvertDevMode)(LPWSTR, PDEVMODEW, PDEVMODEW, PLONG, DWORD);
    DWORD(WINAPI* DrvDeviceCapabilities)(HANDLE, LPWSTR, WORD, PVOID, PDEVMODEW);
    BOOL(WINAPI* DevQueryPrintEx)(PDEVQUERYPRINT_INFO);
    BOOL(WINAPI* DrvPrinterEvent)(LPWSTR, INT, DWORD, LPARAM);
    BOOL(WINAPI* DrvQueryColorProfile)(HANDLE, PDEVMODEW, ULONG, VOID*, ULONG*, ULONG*);
};

// A whole driver DEVMODE in memory of exactly its size.
using DevmodeBuffer = std::vector<BYTE>;

inline DriverDevmode& AsDriver(DevmodeBuffer& buffer) {
    return *reinterpret_cast<DriverDevmode*>(buffer.data());
}

class UiModuleTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // A printer whose driver's data file is `data_module` (an environment variable naming a
    // module's path), kept until the test ends.
    tztest::TestPrinter& Printer(const char* data_module = "TZ455DAT");

    // The DEVMODE the no-UI path makes for the printer from `input` (or from nothing).
    DevmodeBuffer Devmode(tztest::TestPrinter& printer, const DEVMODEW* input = nullptr);

    // The module's string `id`.
    WString Message(UINT id) const;

    HMODULE module_ = nullptr;
    UiEntries ui_{};

private:
    std::vector<std::unique_ptr<tztest::TestPrinter>> printers_;
};

} // namespace tzuitest
