// The pages of the two property sheets, added through the sheet's callback.
#pragma once

#include <windows.h>

#include <compstui.h>

#include "core/contexts.h"

namespace tzui {

// Adds the document sheet's pages with the context as their parameter; FALSE when a page
// cannot be created or added.
BOOL AddDocumentPages(DocumentContext& context, PPROPSHEETUI_INFO sheet);

// The sheet's pages no longer act on the context, which goes with the sheet.
void CloseDocumentPages(DocumentContext& context);

// Adds the device sheet's Version page; FALSE when it cannot be created or added.
BOOL AddDevicePages(DeviceContext& context, PPROPSHEETUI_INFO sheet);

} // namespace tzui
