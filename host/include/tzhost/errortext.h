// The last-error codes the host and the tool meet, in words for their messages.
#pragma once

#include <windows.h>

#include <string>

namespace tzhost {

// "what went wrong (error N)"; only the number for a code without words here.
std::string ErrorText(DWORD error);

} // namespace tzhost
