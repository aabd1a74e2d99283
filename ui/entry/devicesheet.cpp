// The printer's properties: the device sheet and PrinterProperties, which shows it after
// finding out whether the user may change the printer's settings.
#include <windows.h>

#include <compstui.h>
#include <winddiui.h>
#include <winspool.h>

#include "core/contexts.h"
#include "core/messages.h"
#include "core/propsheet.h"
#include "core/setup.h"
#include "sheets/pages.h"
#include "tzdataaccess/client.h"
#include "tzdataaccess/values.h"
#include "tzexport.h"

namespace tzui {
namespace {

// The warning shown when the data module cannot serve the sheet, by the client's last error.
struct ConnectionMessage {
    // The value GetLastError gives after AttachAndCheck has failed.
    DWORD error;
    UINT message;
};
// Two causes share the connection message; only a version mismatch has its own.
constexpr ConnectionMessage kConnectionMessages[] = {
    {tzaccess::kErrorNotAttached, kMsgDataModuleConnection},
    {tzaccess::kErrorNoPrinterInfo, kMsgDataModuleConnection},
    {tzaccess::kErrorOtherVersion, kMsgDataModuleVersion},
};

// Stays silent when the error is not in the table or its text cannot be loaded.
void WarnConnection(DWORD error) {
    for (const ConnectionMessage& entry : kConnectionMessages) {
        WCHAR text[kMessageLength + 1];
        if (entry.error == error && LoadMessage(entry.message, text) > 0) {
            MessageBoxW(nullptr, text, nullptr, MB_ICONWARNING);
            return;
        }
    }
}

// Builds the context in the order its parts depend on each other and gives it to the sheet only at
// the end. Each failure frees what exists so far and returns -1, so UserData never refers to a
// freed context.
LONG InitDeviceSheet(PROPSHEETUI_INFO& sheet, const DEVICEPROPERTYHEADER& header) {
    auto* context = NewContext<DeviceContext>();
    if (context == nullptr) {
        return -1;
    }
    context->printer = header.hPrinter;
    context->permitted = (header.Flags & DPS_NOPERMISSION) == 0;
    if (!tzaccess::AttachAndCheck(header.hPrinter, &context->info)) {
        // The error is read before FreeContext, which could change it.
        WarnConnection(GetLastError());
        FreeContext(context);
        return -1;
    }
    // version points at info inside the same allocation, so the two live and die together. TRUE
    // marks the version display as a page of this sheet, not a dialog of its own.
    context->version = {&context->info, CopyHelpFile(header.hPrinter), TRUE};
    if (!AddDevicePages(*context, &sheet)) {
        FreeText(context->version.helpFile);
        FreeContext(context);
        return -1;
    }
    sheet.UserData = reinterpret_cast<ULONG_PTR>(context);
    sheet.Result = 0;
    return 1;
}

// Clearing UserData makes a repeated call do nothing.
void DestroyDeviceSheet(PROPSHEETUI_INFO& sheet) {
    auto* context = reinterpret_cast<DeviceContext*>(sheet.UserData);
    if (context != nullptr) {
        FreeText(context->version.helpFile);
        FreeContext(context);
        sheet.UserData = 0;
    }
}

} // namespace
} // namespace tzui

using namespace tzui;

// The library calls this once per reason. INIT creates the context, DESTROY frees it, and between
// them SET_RESULT stores the result. The device header comes from lParamInit, the parameter the
// sheet was started with, while the meaning of param changes with the reason.
TZ_EXPORT LONG WINAPI DrvDevicePropertySheets(PPROPSHEETUI_INFO sheet, LPARAM param) {
    const auto* header =
        sheet != nullptr ? reinterpret_cast<PDEVICEPROPERTYHEADER>(sheet->lParamInit) : nullptr;
    if (header == nullptr) {
        return -1;
    }
    switch (sheet->Reason) {
    case PROPSHEETUI_REASON_INIT:
        return InitDeviceSheet(*sheet, *header);
    case PROPSHEETUI_REASON_GET_INFO_HEADER: {
        auto* info = reinterpret_cast<PPROPSHEETUI_INFO_HEADER>(param);
        if (info == nullptr) {
            return -1;
        }
        FillSheetHeader(*info, header->pszPrinterName);
        return 1;
    }
    case PROPSHEETUI_REASON_DESTROY:
        DestroyDeviceSheet(*sheet);
        return 1;
    case PROPSHEETUI_REASON_SET_RESULT: {
        const auto* result = reinterpret_cast<PSETRESULT_INFO>(param);
        if (result == nullptr) {
            return -1;
        }
        // The value kept here is what the library hands back as the sheet's result, which
        // ShowSheet returns.
        sheet->Result = static_cast<ULONG_PTR>(result->Result);
        return 1;
    }
    default:
        return -1;
    }
}

// Writing "Permission" is the probe: a user who may not change the printer cannot write it.
TZ_EXPORT BOOL WINAPI PrinterProperties(HWND window, HANDLE printer) {
    // A local is enough, because ShowSheet does not return until the sheet has closed.
    DEVICEPROPERTYHEADER header{sizeof header, 0, printer, nullptr};
    DWORD permission = 1;
    if (!tzaccess::SetPrinterValue(printer, tzaccess::kValuePermission,
                                   reinterpret_cast<LPBYTE>(&permission), sizeof permission,
                                   REG_DWORD)) {
        // A failed write does not stop the sheet; it still opens, with the context's permitted set
        // to FALSE.
        header.Flags |= DPS_NOPERMISSION;
    }
    // CPSUI_CANCEL is 0 and a sheet that could not be shown gives a negative value, so both return
    // FALSE, while CPSUI_OK, which is 1, returns TRUE.
    return ShowSheet(window, DrvDevicePropertySheets, reinterpret_cast<LPARAM>(&header)) > 0;
}
