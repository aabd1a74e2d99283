// The records of an open property sheet: the document sheet's context, which its pages edit,
// and the small context of the printer's device sheet.
#pragma once

#include <windows.h>

#include <compstui.h>

#include "tz455dat.h"
#include "tzdataaccess/forms.h"
#include "tzdevmode.h"

namespace tzui {

// What the Version page shows and how it is shown.
struct VersionPageData {
    const PrinterInfoRec* info;
    LPWSTR helpFile;
    BOOL asPropertyPage; // 0: a dialog of its own, with its OK button
};

// One per open document sheet (or no-UI call), zero-filled when allocated.
struct DocumentContext {
    HANDLE printer;
    LPWSTR printerName; // the caller's
    PrinterInfoRec info;
    DriverDevmode merged;   // the caller's DEVMODE over the printer's stored one
    DriverDevmode working;  // what the pages edit; the only copy written back
    DriverDevmode defaults; // built from nothing, for the pages' Initialize
    tzaccess::FormsList forms;
    DWORD previewKey;   // the preview picture shown (bitmap number and colour bits)
    BOOL editable;      // the caller's mode lacks DM_NOPERMISSION
    BOOL staleControls; // the Basic page must not read its media selections back on apply
    LPWSTR helpFile;    // the driver's help file, or null
    VersionPageData version;
    BOOL applied; // a page applied; cleared when the sheet is cancelled
    DWORD mode;   // the caller's fMode
    PDEVMODEW output;
    PFNCOMPROPSHEET comPropSheet;
    HANDLE sheet;
};

// One per open device sheet (the printer's properties).
struct DeviceContext {
    HANDLE printer;
    BOOL permitted; // the caller may change the printer's settings
    PrinterInfoRec info;
    VersionPageData version;
};

} // namespace tzui
