// The common property sheet library, loaded by name for each sheet it shows.
#pragma once

#include <windows.h>

#include <compstui.h>

namespace tzui {

// A sheet's callback as the library calls it (the platform's callback convention).
using SheetCallback = LONG(CALLBACK*)(PPROPSHEETUI_INFO info, LPARAM param);

// Runs the library's sheet with the callback and its parameter: the library's answer, with
// the sheet's result in *result; -1 when the library or its entry cannot be loaded, *result
// then untouched.
LONG RunPropertySheet(HWND owner, SheetCallback callback, LPARAM param, DWORD* result);

// Runs the sheet and answers its result: what its pages reported (CPSUI_OK, CPSUI_CANCEL,
// ...), or a negative value when the sheet could not be shown.
LONG ShowSheet(HWND owner, SheetCallback callback, LPARAM param);

// The header of both sheets: the printer's name as the title, without an Apply button, with
// this module's instance and an icon of the library's own set.
void FillSheetHeader(PROPSHEETUI_INFO_HEADER& header, LPWSTR printer_name);

} // namespace tzui
