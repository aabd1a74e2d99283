#include "sheets/pages.h"

namespace tzui {

// The module carries no page dialogs: no sheet can be built, and the sheets' set-up fails
// cleanly with ERROR_NOT_SUPPORTED.
BOOL AddDocumentPages(DocumentContext&, PPROPSHEETUI_INFO) {
    SetLastError(ERROR_NOT_SUPPORTED);
    return FALSE;
}

BOOL AddDevicePages(DeviceContext&, PPROPSHEETUI_INFO) {
    SetLastError(ERROR_NOT_SUPPORTED);
    return FALSE;
}

} // namespace tzui
