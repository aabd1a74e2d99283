// The User Size dialog (dialog 108): the short and long sides of "User Size 1" to "User Size 5"
// in the working DEVMODE, within the printer's paper limits.
#pragma once

#include <windows.h>

#include "core/contexts.h"

namespace tzui {

// Runs the dialog modally over the owner, starting at user size `ordinal` (0 to 4). OK leaves
// the sizes with their sides in order and the user size chosen last in `ordinal`; Cancel
// restores all six sizes. The forms list follows the sizes either way.
INT_PTR ShowUserSize(HWND owner, DocumentContext& context, int& ordinal);

} // namespace tzui
