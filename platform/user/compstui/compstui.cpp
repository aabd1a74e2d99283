// The property sheet library's stand-in: runs a printer interface's sheet callback as the
// library does (INIT, where the callback adds its pages; the sheet's header; the sheet itself;
// the result the pages report; DESTROY) and shows the pages with the platform's PropertySheetW.
#include <windows.h>

#include <commctrl.h>
#include <compstui.h>

#include "tzexport.h"

#include <vector>

namespace {

constexpr WORD kInfoVersion = PROPSHEETUI_INFO_VERSION;
constexpr int kTitleLength = 260;

// One per CommonPropertySheetUIW call; its address is the sheet handle the callback gets.
struct SheetRun {
    PFNPROPSHEETUI callback;
    PROPSHEETUI_INFO info;
    std::vector<HPROPSHEETPAGE> pages;
    LRESULT result = CPSUI_CANCEL;
};

SheetRun* RunOf(HANDLE sheet) {
    return static_cast<SheetRun*>(sheet);
}

void Call(SheetRun& run, WORD reason, LPARAM param) {
    run.info.Reason = reason;
    run.callback(&run.info, param);
}

// The functions of the sheet that the callback and its pages call. Adding a page answers a
// handle of it, 0 when none is given.
LONG_PTR CALLBACK ComPropSheet(HANDLE sheet, UINT function, LPARAM param1, LPARAM param2) {
    SheetRun& run = *RunOf(sheet);
    switch (function) {
    case CPSFUNC_ADD_HPROPSHEETPAGE: {
        auto page = reinterpret_cast<HPROPSHEETPAGE>(param1);
        if (page == nullptr) {
            return 0;
        }
        run.pages.push_back(page);
        return static_cast<LONG_PTR>(run.pages.size());
    }
    case CPSFUNC_SET_RESULT: {
        run.result = param2;
        SETRESULT_INFO result{sizeof result, 0, reinterpret_cast<HANDLE>(param1), param2};
        Call(run, PROPSHEETUI_REASON_SET_RESULT, reinterpret_cast<LPARAM>(&result));
        return 1;
    }
    default:
        return -1;
    }
}

// Pages added by a callback that then refuses the sheet go with the library.
void DestroyPages(SheetRun& run) {
    for (HPROPSHEETPAGE page : run.pages) {
        DestroyPropertySheetPage(page);
    }
    run.pages.clear();
}

} // namespace

// The sheet's result (CPSUI_OK, CPSUI_CANCEL) in *result and as the answer; -1 when the
// callback refuses to start the sheet or the sheet cannot be shown.
TZ_EXPORT LONG WINAPI CommonPropertySheetUIW(HWND owner, PFNPROPSHEETUI callback, LPARAM param,
                                             LPDWORD result) {
    if (callback == nullptr) {
        return ERR_CPSUI_GETLASTERROR;
    }
    SheetRun run{callback, {}, {}, CPSUI_CANCEL};
    run.info = {sizeof(PROPSHEETUI_INFO),
                kInfoVersion,
                0,
                PROPSHEETUI_REASON_INIT,
                &run,
                ComPropSheet,
                param,
                0,
                0};
    if (callback(&run.info, 0) <= 0) {
        DestroyPages(run);
        return ERR_CPSUI_GETLASTERROR;
    }
    PROPSHEETUI_INFO_HEADER header{};
    header.cbSize = sizeof header;
    header.hWndParent = owner;
    Call(run, PROPSHEETUI_REASON_GET_INFO_HEADER, reinterpret_cast<LPARAM>(&header));
    WCHAR title[kTitleLength] = {};
    if (header.pTitle != nullptr) {
        for (int n = 0; n + 1 < kTitleLength && header.pTitle[n] != 0; ++n) {
            title[n] = header.pTitle[n];
        }
    }
    PROPSHEETHEADERW sheet{};
    sheet.dwSize = sizeof sheet;
    sheet.dwFlags = PSH_PROPTITLE | PSH_NOAPPLYNOW;
    sheet.hwndParent = owner;
    sheet.hInstance = header.hInst;
    sheet.pszCaption = title;
    sheet.nPages = static_cast<UINT>(run.pages.size());
    sheet.phpage = run.pages.data();
    // The sheet destroys the pages it was given.
    INT_PTR shown = PropertySheetW(&sheet);
    run.pages.clear();
    Call(run, PROPSHEETUI_REASON_DESTROY, run.result == CPSUI_OK);
    if (shown < 0) {
        return ERR_CPSUI_GETLASTERROR;
    }
    if (result != nullptr) {
        *result = static_cast<DWORD>(run.result);
    }
    return static_cast<LONG>(run.result);
}
