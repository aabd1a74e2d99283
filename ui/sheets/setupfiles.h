// The Option page's "Save" and "Load": the file dialogs, the setup-parameter file on disk and
// what the user is told when it cannot be written or read.
#pragma once

#include <windows.h>

#include "core/contexts.h"

namespace tzui {

// Asks for a file and writes the working DEVMODE's settings into it.
void SaveSetupFile(HWND page, DocumentContext& context);

// Asks for a file and loads it into the working DEVMODE with the forms list; true when it was
// loaded. A refused file leaves both as they were, and the user is told what is wrong.
bool LoadSetupFile(HWND page, DocumentContext& context);

} // namespace tzui
