// The private settings that are plain values: when a value is valid and what replaces it
// when neither the incoming nor the stored DEVMODE has a valid one.
#pragma once

#include "tzdevmode.h"

namespace tzaccess {

// Fills the plain settings of `out`: each group of fields comes whole from `in` when all its
// fields are valid there, else from `stored` on the same condition, else from the defaults.
// Either source may be null.
void TakePlainSettings(DriverDevmode& out, const DriverDevmode* in, const DriverDevmode* stored);

bool IsValidPrintMode(DWORD value);
bool IsValidColorSetting(DWORD value);

} // namespace tzaccess
