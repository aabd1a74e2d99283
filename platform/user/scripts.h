// The test's scripts for modal dialogs and sheets (tzplatform/dialog_control.h).
#pragma once

#include <tzplatform/dialog_control.h>

namespace tzuser {

// Runs the oldest waiting script of that kind on the window, if there is one.
void RunModalScript(HWND dialog);
void RunSheetScript(HWND sheet);

} // namespace tzuser
