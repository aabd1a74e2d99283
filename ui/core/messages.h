// The module's messages: ids of its string table (resources/messages.rc).
#pragma once

#include <windows.h>

namespace tzui {

// Why a job's DEVMODE is refused (DevQueryPrintEx).
enum JobMessage : UINT {
    kMsgSpecVersion = 2560,
    kMsgDriverVersion = 2561,
    kMsgSize = 2562,
    kMsgOrientation = 2563,
    kMsgScale = 2564,
    kMsgCopies = 2565,
    kMsgXResolution = 2566,
    kMsgColor = 2567,
    kMsgNoDriverExtra = 2568,
    kMsgPaperSize = 2569,
    kMsgNoDataModule = 2570,
    kMsgYResolution = 2571,
    kMsgDefaultSource = 2572,
    kMsgNotBuilt = 2573,
    kMsgPrivatePart = 2574,
    kMsgIcmMethod = 2575,
    kMsgIcmIntent = 2576,
    kMsgMediaType = 2577,
};

// Why the printer properties cannot be shown.
enum SheetMessage : UINT {
    kMsgDataModuleConnection = 2592,
    kMsgDataModuleVersion = 2593,
};

// Characters of the longest message, terminator excluded.
constexpr int kMessageLength = 63;

// Loads the message into `text` (kMessageLength + 1 characters); its length, 0 when there is
// none.
int LoadMessage(UINT id, WCHAR (&text)[kMessageLength + 1]);

} // namespace tzui
