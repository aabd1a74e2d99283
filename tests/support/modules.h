// Where the tests find the driver modules the build produced: the paths arrive in the
// environment variables TZ455DAT, TZ455GFX and TZ455UI (set by CTest).
#pragma once

#include <windows.h>

#include <string>

namespace tztest {

using WString = std::basic_string<WCHAR>;

// The module's full path as the platform takes it (a drive path under Wine).
WString ModulePath(const char* module);

// Plain UTF-16 to UTF-8 for messages of failed assertions (ASCII is enough for paths).
std::string Narrow(const WString& text);

}  // namespace tztest
