// The Advanced dialog (dialog 101): edits one registered setting of the working DEVMODE's
// media type, registers, removes and reorders the media type's records.
#pragma once

#include <windows.h>

#include "core/contexts.h"

namespace tzui {

// Runs the dialog modally over the owner; IDOK when the user confirmed it. OK leaves either a
// record of the list or the present setting (-1) selected; Cancel restores the list.
INT_PTR ShowAdvanced(HWND owner, DocumentContext& context);

} // namespace tzui
