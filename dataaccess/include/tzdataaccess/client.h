// The data-module client: finds the data module of a printer's driver, loads it, resolves its
// table functions by the names in the linking module's string table (ids 0 to 30) and calls
// them under one process-wide lock, filling the records' names from the data module's
// strings. One copy of its state per linking module.
//
// Every function returns nonzero for success and 0 for failure; a missing data module or
// entry point, or a failing table function, all give 0.
#pragma once

#include <windows.h>
#include <winspool.h>

#include "tz455dat.h"
#include "tzdataaccess/formrec.h"

namespace tzaccess {

// Last-error codes of AttachAndCheck.
constexpr DWORD kErrorNotAttached = 0x20000001;   // the data module could not be loaded
constexpr DWORD kErrorNoPrinterInfo = 0x20000002; // xRtlPrinterInfo failed
constexpr DWORD kErrorOtherVersion = 0x20000003;  // the data module is of another version

// The client lock, which the render module calls its driver lock: Start initialises it and
// makes `string_module` (the linking module) the module whose strings name the entry points
// and the printer data values; Stop releases the data module and deletes the lock. The render
// module starts in DrvEnableDriver and stops in DrvDisableDriver, the interface module at
// process attach and detach. Until Start, calls run unlocked. Start may be called again, and
// from several threads at once.
void Start(HMODULE string_module);
void Stop();
// Stop for a DllMain's process detach, which runs under the loader lock: the client's calls
// take the loader lock inside the client lock, so this takes neither lock nor unloads the data
// module (a DllMain must not): it forgets the data module, which stays loaded until the
// process ends, frees the path and deletes the lock. No other thread may be using the client.
void StopInDllMain();

// A non-null module becomes the string module; a non-null path replaces the stored one. A
// new path unloads a data module loaded from another.
INT SetPath(HMODULE string_module, LPCWSTR path);
INT Load();
void Unload();
void Release();

// Makes sure the data module of this printer's driver (pDataFile of its DRIVER_INFO_2) is
// loaded.
INT Attach(HANDLE printer);
// Attach, read the printer information and check its version; on failure the last error is
// one of the three codes above.
INT AttachAndCheck(HANDLE printer, PrinterInfoRec* info);

// The named entry point (string id of the linking module) in the loaded data module.
FARPROC Resolve(UINT name_id);

// One wrapper per table function, with the function's own arguments and result. Enum and
// Search wrappers fill the record's name and return 1 on success.
INT PrinterInfo(PrinterInfoRec* info);
INT GdiDpiEnum(WORD* entries, INT capacity);
INT DevDpiEnum(WORD* entries, INT capacity);
INT QltModeQuery();
INT QltModeEnum(LONG row, QltModeRec* record);
INT QltModeSearch(LONG resolution_index, QltModeRec* record);
INT MediaQuery();
INT MediaEnum(LONG row, MediaRec* record);
INT MediaSearch(WORD media_code, MediaRec* record);
INT PtypeQuery();
INT PtypeEnum(LONG row, PtypeRec* record);
INT PtypeSearch(DWORD id, PtypeRec* record);
INT MarginQuery();
INT MarginEnum(LONG row, MarginRec* record);
INT MarginSearch(DWORD id, MarginRec* record);
INT PaperQuery();
// The paper of that row as a form record; the form is left alone when the call fails.
INT PaperEnum(LONG row, FormRec* form);
INT CCRmQuery();
INT CCRmEnum(LONG row, CCRmRec* record);
INT CCRmSearch(DWORD id, CCRmRec* record);
INT LookUpTblSearch(const DEVMODEW* devmode, WORD device_resolution, LutRef* ref);
INT MpmSentence(CHAR* buffer, INT capacity, const DEVMODEW* devmode);

// A colour table block of the loaded data module (resource type 258): its address, valid
// while the data module stays loaded, and its size in *size; null and 0 when there is none.
const void* ColourBlock(UINT id, DWORD* size);

// LoadStringW from the data module's string table; 0 when it is not loaded.
INT DataString(UINT id, LPWSTR buffer, INT capacity);

} // namespace tzaccess
