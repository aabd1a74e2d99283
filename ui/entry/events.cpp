// Printer events and colour profiles.
#include <windows.h>

#include <winddiui.h>
#include <winspool.h>

#include "tzdataaccess/values.h"
#include "tzexport.h"

namespace tzui {
namespace {

// A new printer gets the band memory budget the render module falls back to.
void InitializePrinter(LPWSTR printer_name) {
    PRINTER_DEFAULTSW defaults{nullptr, nullptr, PRINTER_ALL_ACCESS};
    HANDLE printer = nullptr;
    if (!OpenPrinterW(printer_name, &printer, &defaults)) {
        return;
    }
    DWORD budget = 0;
    if (!tzaccess::TotalBmbValue(printer, tzaccess::kReadTotalBmb, &budget)) {
        budget = tzaccess::kDefaultTotalBmb;
        tzaccess::TotalBmbValue(printer, tzaccess::kWriteTotalBmb, &budget);
    }
    ClosePrinter(printer);
}

} // namespace
} // namespace tzui

TZ_EXPORT BOOL WINAPI DrvPrinterEvent(LPWSTR printer_name, INT event, DWORD, LPARAM) {
    if (event == PRINTER_EVENT_INITIALIZE) {
        tzui::InitializePrinter(printer_name);
    }
    return TRUE;
}

// The printer has no colour profile of its own.
TZ_EXPORT BOOL WINAPI DrvQueryColorProfile(HANDLE, PDEVMODEW, ULONG, VOID*, ULONG*, ULONG*) {
    return TRUE;
}
