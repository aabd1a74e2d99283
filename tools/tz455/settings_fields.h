// The fields of a driver DEVMODE by name, for `tz455 settings`.
#pragma once

#include <windows.h>

#include "tzdevmode.h"

#include <cstdio>

namespace tz455 {

// Every public field, then every private field; the registered settings one per line, those
// of each paper type's list and the present setting.
void PrintDevmode(std::FILE* out, const DriverDevmode& devmode);

} // namespace tz455
