// Setting up the records of a sheet: the document context that the document sheet and the
// no-UI path work on, the driver's help file, and the contexts' memory.
#pragma once

#include <windows.h>

#include "core/contexts.h"

namespace tzui {

// Fills a zeroed context for the printer: its printer information, the merged DEVMODE
// (`input` validated over the printer's stored DEVMODE) with the forms list, the defaults and
// the help file. FALSE with ERROR_INVALID_PARAMETER when the data module or the DEVMODE cannot
// be had; nothing stays allocated then.
BOOL SetUpDocument(DocumentContext& context, HANDLE printer, LPWSTR printer_name,
                   const DEVMODEW* input, DWORD mode);

// The printer a caller names: its handle, or, when the caller gives none but the printer's
// name (Wine's spooler while it adds a printer), the printer opened by name for as long as
// this lives.
class CallerPrinter {
public:
    CallerPrinter(HANDLE handle, LPWSTR name);
    ~CallerPrinter();
    CallerPrinter(const CallerPrinter&) = delete;
    CallerPrinter& operator=(const CallerPrinter&) = delete;

    HANDLE handle() const { return handle_; }

private:
    HANDLE handle_;
    bool opened_ = false;
};

// Frees what SetUpDocument allocated.
void ReleaseDocument(DocumentContext& context);

// The driver's help file (pHelpFile of DRIVER_INFO_3) in a new allocation; null when the
// driver has none or it cannot be read.
LPWSTR CopyHelpFile(HANDLE printer);
void FreeText(LPWSTR text);

// Zero-filled; null when memory runs out.
template <typename Context>
Context* NewContext() {
    return static_cast<Context*>(GlobalAlloc(GPTR, sizeof(Context)));
}
void FreeContext(void* context);

} // namespace tzui
