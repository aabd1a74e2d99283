// Printer data values: named values kept with the printer through the spooler, under names
// from the linking module's string table (ids 1792 to 1803).
#pragma once

#include <windows.h>

namespace tzaccess {

enum ValueName : UINT {
    kValuePermission = 1792, // written as DWORD 1 to learn whether the user may change settings
    kValueMedia = 1793,
    kValuePaperType = 1794,
    kValueMargin = 1795,
    kValueRollSaveMode = 1796,
    kValueDevHalfTone = 1797,
    kValueCsColors = 1798,
    kValueColorMonitor = 1799,
    kValueCasette1 = 1801,
    kValueCasette2 = 1802,
    kValueTotalBmb = 1803, // band memory budget in megabytes (DWORD)
};

// Band memory budget the readers of TotalBMB use when it is missing or 0.
constexpr DWORD kDefaultTotalBmb = 20;

enum TotalBmbMode : INT {
    kReadTotalBmb = 1,
    kWriteTotalBmb = 2,
};

// GetPrinterDataW under the value's name; 1 when it succeeds.
INT GetPrinterValue(HANDLE printer, UINT name_id, LPBYTE buffer, DWORD size);
// SetPrinterDataW under the value's name; 1 when it succeeds.
INT SetPrinterValue(HANDLE printer, UINT name_id, LPBYTE data, DWORD size, DWORD type);
// Reads (kReadTotalBmb) or writes as REG_DWORD (kWriteTotalBmb) "TotalBMB"; 0 for other modes.
INT TotalBmbValue(HANDLE printer, INT mode, DWORD* value);

} // namespace tzaccess
