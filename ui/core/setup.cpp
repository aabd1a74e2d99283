/*
 * Prepares and releases what a sheet works on. SetUpDocument attaches to the data module first,
 * because both DEVMODE builds need the printer information that this yields, then adds the
 * defaults and the help file. ReleaseDocument undoes the allocations but leaves the context itself
 * to FreeContext. CallerPrinter separately supplies a printer handle and closes it only if it
 * opened it.
 */
#include "core/setup.h"

#include <winddiui.h>
#include <winspool.h>

#include "tzdataaccess/client.h"
#include "tzdataaccess/devmode.h"

namespace tzui {
namespace {

// The driver's DRIVER_INFO_3 in a zero-filled allocation, or null.
DRIVER_INFO_3W* ReadDriverInfo3(HANDLE printer) {
    DWORD needed = 0;
    // This call is expected to fail; it only reports the bytes needed for the structure and the
    // strings stored behind it.
    GetPrinterDriverW(printer, nullptr, 3, nullptr, 0, &needed);
    // Also catches a failed query that left needed at 0.
    if (needed < sizeof(DRIVER_INFO_3W)) {
        return nullptr;
    }
    auto* info = static_cast<DRIVER_INFO_3W*>(GlobalAlloc(GPTR, needed));
    if (info != nullptr &&
        !GetPrinterDriverW(printer, nullptr, 3, reinterpret_cast<LPBYTE>(info), needed, &needed)) {
        GlobalFree(info);
        return nullptr;
    }
    return info;
}

// Works at any stage of the setup because the context starts zeroed. The error is set last, since
// the freeing calls could change it.
BOOL Fail(DocumentContext& context) {
    ReleaseDocument(context);
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
}

} // namespace

CallerPrinter::CallerPrinter(HANDLE handle, LPWSTR name) : handle_(handle) {
    // A handle from the caller wins over the name and stays the caller's to close.
    if (handle_ == nullptr && name != nullptr) {
        opened_ = OpenPrinterW(name, &handle_, nullptr) != FALSE;
        if (!opened_) {
            handle_ = nullptr;
        }
    }
}

CallerPrinter::~CallerPrinter() {
    if (opened_) {
        ClosePrinter(handle_);
    }
}

LPWSTR CopyHelpFile(HANDLE printer) {
    DRIVER_INFO_3W* info = ReadDriverInfo3(printer);
    if (info == nullptr) {
        return nullptr;
    }
    // pHelpFile points into the info allocation, so the text must be copied before that is freed.
    LPWSTR copy = nullptr;
    if (info->pHelpFile != nullptr && info->pHelpFile[0] != 0) {
        const SIZE_T length = static_cast<SIZE_T>(lstrlenW(info->pHelpFile)) + 1;
        copy = static_cast<LPWSTR>(GlobalAlloc(GPTR, length * sizeof(WCHAR)));
        if (copy != nullptr) {
            lstrcpyW(copy, info->pHelpFile);
        }
    }
    GlobalFree(info);
    return copy;
}

void FreeText(LPWSTR text) {
    if (text != nullptr) {
        GlobalFree(text);
    }
}

void FreeContext(void* context) {
    if (context != nullptr) {
        GlobalFree(context);
    }
}

BOOL SetUpDocument(DocumentContext& context, HANDLE printer, LPWSTR printer_name,
                   const DEVMODEW* input, DWORD mode) {
    // Handle and name are stored as given, not copied, so both must outlive the context.
    context.printer = printer;
    context.printerName = printer_name;
    if (!tzaccess::AttachAndCheck(printer, &context.info)) {
        return Fail(context);
    }
    if (!tzaccess::BuildDevmode(&context.merged, input, printer, printer_name, &context.info,
                                &context.forms, TRUE)) {
        return Fail(context);
    }
    // The builder sets the paper limits of the information it is given by the DEVMODE's mode;
    // the context's information keeps those of the merged DEVMODE.
    PrinterInfoRec default_info = context.info;
    tzaccess::FormsList default_forms{};
    tzaccess::BuildDevmode(&context.defaults, nullptr, printer, printer_name, &default_info,
                           &default_forms, FALSE);
    tzaccess::FreeForms(&default_forms);
    context.editable = (mode & DM_NOPERMISSION) == 0;
    context.helpFile = CopyHelpFile(printer);
    // version borrows the address of info and the help file's pointer. The context must therefore
    // stay where it is in memory, and the text is freed once, through context.helpFile.
    context.version = {&context.info, context.helpFile, FALSE};
    return TRUE;
}

void ReleaseDocument(DocumentContext& context) {
    tzaccess::FreeForms(&context.forms);
    FreeText(context.helpFile);
    context.helpFile = nullptr;
    // This is the same pointer as context.helpFile, so it is cleared with it and not freed.
    context.version.helpFile = nullptr;
}

} // namespace tzui
