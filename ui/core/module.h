// The interface module's instance handle: the module of every resource it loads (message
// texts, the data module's entry-point names) and of its property sheets.
#pragma once

#include <windows.h>

namespace tzui {

void SetModule(HINSTANCE module);
HINSTANCE Module();

} // namespace tzui
