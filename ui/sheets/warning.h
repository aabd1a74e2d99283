// The Warning dialog (dialog 110): the minimised margins do not print borderless. Its check box
// keeps it from showing again for the DEVMODE.
#pragma once

#include <windows.h>

#include "core/contexts.h"

namespace tzui {

// Whether the DEVMODE still asks for the warning.
bool WantsBorderlessWarning(const DriverDevmode& devmode);

// Runs the dialog modally over the owner; the check box sets or clears the DEVMODE's flag.
// IDOK, or IDCANCEL when closed from the system menu.
INT_PTR ShowBorderlessWarning(HWND owner, DocumentContext& context);

} // namespace tzui
