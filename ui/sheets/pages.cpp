#include "sheets/pages.h"

#include <commctrl.h>

#include "core/module.h"
#include "sheets/basicpage.h"
#include "sheets/optionpage.h"
#include "sheets/utilitypage.h"
#include "sheets/settings.h"
#include "tzdataaccess/devmode.h"

#include <basicids.rh>

namespace tzui {
namespace {

// The document sheet whose pages are open: the first page's release reports its result only
// while the sheet lives (a sheet that failed to start has freed its context already).
DocumentContext* openSheet = nullptr;

// The first page's release tells the sheet whether any page applied.
UINT CALLBACK FirstPageCallback(HWND, UINT message, PROPSHEETPAGEW* record) {
    auto* context = reinterpret_cast<DocumentContext*>(record->lParam);
    if (message != PSPCB_RELEASE || context == nullptr || context != openSheet) {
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

HPROPSHEETPAGE MakePage(const PageKind& kind, DocumentContext& context, bool first) {
    PROPSHEETPAGEW page{};
    page.dwSize = sizeof page;
    page.dwFlags = PSP_HASHELP | (first ? PSP_USECALLBACK : 0);
    page.hInstance = Module();
    page.pszTemplate = MAKEINTRESOURCEW(kind.dialog);
    page.pfnDlgProc = kind.proc;
    page.lParam = reinterpret_cast<LPARAM>(&context);
    page.pfnCallback = first ? FirstPageCallback : nullptr;
    return CreatePropertySheetPageW(&page);
}

} // namespace

BOOL AddDocumentPages(DocumentContext& context, PPROPSHEETUI_INFO sheet) {
    if (sheet->pfnComPropSheet == nullptr) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    bool first = true;
    for (const PageKind& kind : kDocumentPages) {
        HPROPSHEETPAGE page = MakePage(kind, context, first);
        if (page == nullptr) {
            return FALSE;
        }
        if (sheet->pfnComPropSheet(sheet->hComPropSheet, CPSFUNC_ADD_HPROPSHEETPAGE,
                                   reinterpret_cast<LPARAM>(page), 0) == 0) {
            DestroyPropertySheetPage(page);
            return FALSE;
        }
        first = false;
    }
    openSheet = &context;
    return TRUE;
}

void CloseDocumentPages(DocumentContext& context) {
    if (openSheet == &context) {
        openSheet = nullptr;
    }
}

// The Version page is not built yet: the printer's sheet cannot be shown.
BOOL AddDevicePages(DeviceContext&, PPROPSHEETUI_INFO) {
    SetLastError(ERROR_NOT_SUPPORTED);
    return FALSE;
}

} // namespace tzui
