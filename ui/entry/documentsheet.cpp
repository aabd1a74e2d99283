// The document properties: the document sheet, the no-UI path the spooler and applications
// use to get a driver DEVMODE, and the two document-properties entry points around them.
#include <windows.h>

#include <compstui.h>
#include <winddiui.h>

#include "core/contexts.h"
#include "core/propsheet.h"
#include "core/setup.h"
#include "sheets/pages.h"
#include "tzexport.h"

#include <cstring>

namespace tzui {
namespace {

// The modes of the advanced document properties.
constexpr DWORD kAdvancedMode = DM_COPY | DM_PROMPT | DM_ADVANCED;

// Answers without showing any window. The required size goes to cbOut first, so a size query, with
// fMode 0 or no output buffer, ends before a context is allocated. Returns the size for a query, 1
// on success and -1 on failure.
LONG NoUiDocument(PDOCUMENTPROPERTYHEADER header) {
    if (header == nullptr) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return -1;
    }
    header->cbOut = kTzDevmodeSize;
    if (header->fMode == 0 || header->pdmOut == nullptr) {
        return kTzDevmodeSize;
    }
    auto* context = NewContext<DocumentContext>();
    if (context == nullptr) {
        return -1;
    }
    const CallerPrinter printer(header->hPrinter, header->pszPrinterName);
    // A context goes to ReleaseDocument only once this has succeeded; after a failure it is just
    // freed.
    if (!SetUpDocument(*context, printer.handle(), header->pszPrinterName, header->pdmIn,
                       header->fMode)) {
        FreeContext(context);
        return -1;
    }
    // A mode with neither bit, such as DM_IN_BUFFER alone, still runs the whole setup and returns
    // 1, but leaves the output buffer untouched.
    if ((header->fMode & (DM_UPDATE | DM_COPY)) != 0) {
        std::memcpy(header->pdmOut, &context->merged, kTzDevmodeSize);
    }
    ReleaseDocument(*context);
    FreeContext(context);
    return 1;
}

// Builds the context that lives as long as the sheet. Each failure path undoes what was done so
// far and leaves UserData unset, so ownership passes to the sheet only on success.
LONG InitDocumentSheet(PROPSHEETUI_INFO& sheet, const DOCUMENTPROPERTYHEADER& header) {
    auto* context = NewContext<DocumentContext>();
    if (context == nullptr) {
        return -1;
    }
    if (!SetUpDocument(*context, header.hPrinter, header.pszPrinterName, header.pdmIn,
                       header.fMode)) {
        FreeContext(context);
        return -1;
    }
    context->mode = header.fMode;
    context->output = header.pdmOut;
    context->comPropSheet = sheet.pfnComPropSheet;
    context->sheet = sheet.hComPropSheet;
    // The advanced dialog edits the working copy, so it has to hold the merged settings before the
    // pages are added.
    context->working = context->merged;
    if (!AddDocumentPages(*context, &sheet)) {
        ReleaseDocument(*context);
        FreeContext(context);
        return -1;
    }
    // Carries the context from the INIT call to the DESTROY call, which frees it.
    sheet.UserData = reinterpret_cast<ULONG_PTR>(context);
    sheet.Result = 0;
    return 1;
}

// The pages are closed while the context still exists. Clearing UserData makes a repeated call do
// nothing.
void DestroyDocumentSheet(PROPSHEETUI_INFO& sheet) {
    auto* context = reinterpret_cast<DocumentContext*>(sheet.UserData);
    if (context != nullptr) {
        CloseDocumentPages(*context);
        ReleaseDocument(*context);
        FreeContext(context);
        sheet.UserData = 0;
    }
}

// IDOK for a positive sheet result, IDCANCEL for 0; a sheet that could not be shown answers
// its negative value.
LONG DialogAnswer(LONG sheet_result) {
    if (sheet_result < 0) {
        return sheet_result;
    }
    return sheet_result > 0 ? IDOK : IDCANCEL;
}

} // namespace
} // namespace tzui

using namespace tzui;

// With no sheet, param is the document header itself. With a sheet, its meaning depends on the
// reason, and the header comes from lParamInit instead.
TZ_EXPORT LONG WINAPI DrvDocumentPropertySheets(PPROPSHEETUI_INFO sheet, LPARAM param) {
    if (sheet == nullptr) {
        return NoUiDocument(reinterpret_cast<PDOCUMENTPROPERTYHEADER>(param));
    }
    const auto* header = reinterpret_cast<PDOCUMENTPROPERTYHEADER>(sheet->lParamInit);
    switch (sheet->Reason) {
    case PROPSHEETUI_REASON_INIT:
        return header != nullptr ? InitDocumentSheet(*sheet, *header) : -1;
    case PROPSHEETUI_REASON_GET_INFO_HEADER: {
        auto* info = reinterpret_cast<PPROPSHEETUI_INFO_HEADER>(param);
        if (header == nullptr || info == nullptr) {
            return -1;
        }
        FillSheetHeader(*info, header->pszPrinterName);
        return 1;
    }
    case PROPSHEETUI_REASON_DESTROY:
        DestroyDocumentSheet(*sheet);
        return 1;
    default:
        return -1;
    }
}

TZ_EXPORT LONG WINAPI DrvDocumentProperties(HWND window, HANDLE printer, LPWSTR device_name,
                                            PDEVMODEW output, PDEVMODEW input, DWORD mode) {
    if (mode == 0 || output == nullptr) {
        return kTzDevmodeSize;
    }
    // The structure takes the input DEVMODE before the output one, the reverse of this function's
    // parameters. It is a local, valid only until this call returns.
    DOCUMENTPROPERTYHEADER header{sizeof header, 0, printer, device_name, input, output, 0, mode};
    if ((mode & DM_PROMPT) != 0) {
        return DialogAnswer(
            ShowSheet(window, DrvDocumentPropertySheets, reinterpret_cast<LPARAM>(&header)));
    }
    // Mode and output were tested above, so the size answer cannot come back here: the result is 1
    // or -1.
    const LONG answer = DrvDocumentPropertySheets(nullptr, reinterpret_cast<LPARAM>(&header));
    return answer == 1 ? IDOK : answer;
}

// The mode includes DM_PROMPT, so a call with an output buffer goes through the dialog. Cancelling
// and failing both give 0.
TZ_EXPORT LONG WINAPI DrvAdvancedDocumentProperties(HWND window, HANDLE printer, LPWSTR device_name,
                                                    PDEVMODEW output, PDEVMODEW input) {
    if (output == nullptr) {
        return kTzDevmodeSize;
    }
    return DrvDocumentProperties(window, printer, device_name, output, input, kAdvancedMode) == IDOK
               ? 1
               : 0;
}
