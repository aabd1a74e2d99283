/*
 * Shows property sheets through the system's common sheet library. ShowSheet wraps
 * RunPropertySheet and folds the library's answer and the sheet's result into one value, and the
 * sheet callbacks use FillSheetHeader when asked for their header.
 */
#include "core/propsheet.h"

#include "core/module.h"

namespace tzui {
namespace {

constexpr char kLibrary[] = "compstui.dll";
constexpr char kEntry[] = "CommonPropertySheetUIW";

constexpr WORD kHeaderFlags = PSUIHDRF_PROPTITLE | PSUIHDRF_NOAPPLYNOW;
// An id in the library's icon set, not a resource of the instance given in hInst.
constexpr ULONG_PTR kSheetIcon = IDI_CPSUI_POSTSCRIPT;

using CommonPropertySheetUiW = LONG(WINAPI*)(HWND owner, SheetCallback callback, LPARAM param,
                                             LPDWORD result);

} // namespace

LONG RunPropertySheet(HWND owner, SheetCallback callback, LPARAM param, DWORD* result) {
    HMODULE library = LoadLibraryA(kLibrary);
    if (library == nullptr) {
        return -1;
    }
    const auto entry = reinterpret_cast<CommonPropertySheetUiW>(
        reinterpret_cast<void (*)()>(GetProcAddress(library, kEntry)));
    const LONG answer = entry != nullptr ? entry(owner, callback, param, result) : -1;
    // The entry returns only once the sheet has closed, so the library is no longer needed here.
    FreeLibrary(library);
    return answer;
}

LONG ShowSheet(HWND owner, SheetCallback callback, LPARAM param) {
    // Starts as cancelled, so a sheet that sets no result is not taken for an OK.
    DWORD result = CPSUI_CANCEL;
    const LONG answer = RunPropertySheet(owner, callback, param, &result);
    return answer < 0 ? answer : static_cast<LONG>(result);
}

void FillSheetHeader(PROPSHEETUI_INFO_HEADER& header, LPWSTR printer_name) {
    header.Flags = kHeaderFlags;
    header.pTitle = printer_name;
    header.hInst = Module();
    header.IconID = kSheetIcon;
}

} // namespace tzui
