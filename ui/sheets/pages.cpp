/*
 * Builds the pages of the document sheet and the device sheet from dialog templates and hands them
 * to the sheet through its callback. The first document page also carries a release callback,
 * which sets the sheet's result to OK if a page has applied and to Cancel otherwise. It acts only
 * while openSheet names its context: AddDocumentPages sets that pointer and CloseDocumentPages
 * clears it.
 */
#include "sheets/pages.h"

#include <commctrl.h>

#include "core/module.h"
#include "sheets/basicpage.h"
#include "sheets/optionpage.h"
#include "sheets/utilitypage.h"
#include "sheets/settings.h"
#include "sheets/version.h"
#include "tzdataaccess/devmode.h"

#include <basicids.rh>
#include <versionids.rh>

namespace tzui {
namespace {

// The document sheet whose pages are open: the first page's release reports its result only
// while the sheet lives (a sheet that failed to start has freed its context already).
DocumentContext* openSheet = nullptr;

// The first page's release tells the sheet whether any page applied.
UINT CALLBACK FirstPageCallback(HWND, UINT message, PROPSHEETPAGEW* record) {
    auto* context = reinterpret_cast<DocumentContext*>(record->lParam);
    if (message != PSPCB_RELEASE || context == nullptr || context != openSheet) {
        // The return value matters for PSPCB_CREATE, where 0 would keep the page from being
        // created.
        return 1;
    }
    LPARAM result = CPSUI_CANCEL;
    if (context->applied) {
        tzaccess::SetDataResolution(&context->working);
        result = CPSUI_OK;
    }
    context->comPropSheet(context->sheet, CPSFUNC_SET_RESULT, 0, result);
    return 1;
}

struct PageKind {
    WORD dialog;
    DLGPROC proc;
};
constexpr PageKind kDocumentPages[] = {
    {IDD_BASIC, BasicPageProc},
    {IDD_OPTION, OptionPageProc},
    {IDD_UTILITY, UtilityPageProc},
};

PROPSHEETPAGEW PageRecord(WORD dialog, DLGPROC proc, LPARAM parameter) {
    PROPSHEETPAGEW page{};
    page.dwSize = sizeof page;
    page.dwFlags = PSP_HASHELP;
    page.hInstance = Module();
    page.pszTemplate = MAKEINTRESOURCEW(dialog);
    page.pfnDlgProc = proc;
    page.lParam = parameter;
    return page;
}

// Creates the page and adds it to the sheet; FALSE when either fails.
BOOL AddPage(PPROPSHEETUI_INFO sheet, const PROPSHEETPAGEW& record) {
    HPROPSHEETPAGE page = CreatePropertySheetPageW(&record);
    if (page == nullptr) {
        return FALSE;
    }
    if (sheet->pfnComPropSheet(sheet->hComPropSheet, CPSFUNC_ADD_HPROPSHEETPAGE,
                               reinterpret_cast<LPARAM>(page), 0) == 0) {
        // A page the sheet did not take still belongs to this function, which must destroy it.
        DestroyPropertySheetPage(page);
        return FALSE;
    }
    return TRUE;
}

BOOL CanAddPages(PPROPSHEETUI_INFO sheet) {
    if (sheet->pfnComPropSheet == nullptr) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    return TRUE;
}

} // namespace

BOOL AddDocumentPages(DocumentContext& context, PPROPSHEETUI_INFO sheet) {
    if (!CanAddPages(sheet)) {
        return FALSE;
    }
    bool first = true;
    for (const PageKind& kind : kDocumentPages) {
        PROPSHEETPAGEW record =
            PageRecord(kind.dialog, kind.proc, reinterpret_cast<LPARAM>(&context));
        if (first) {
            // One page alone carries the callback, so the result is reported once per sheet.
            record.dwFlags |= PSP_USECALLBACK;
            record.pfnCallback = FirstPageCallback;
        }
        if (!AddPage(sheet, record)) {
            return FALSE;
        }
        first = false;
    }
    // Set only after every page is in. If adding fails midway, the release of the earlier pages
    // finds no match and leaves the context alone.
    openSheet = &context;
    return TRUE;
}

void CloseDocumentPages(DocumentContext& context) {
    // Another sheet may have taken the pointer since, and its pages must keep reporting.
    if (openSheet == &context) {
        openSheet = nullptr;
    }
}

BOOL AddDevicePages(DeviceContext& context, PPROPSHEETUI_INFO sheet) {
    return CanAddPages(sheet) &&
           AddPage(sheet, PageRecord(IDD_VERSION, VersionPageProc,
                                     reinterpret_cast<LPARAM>(&context.version)));
}

} // namespace tzui
