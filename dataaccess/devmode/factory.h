// The factory registered settings that come with the driver: 59 records in eight lists, one
// per paper type.
#pragma once

#include "tzdevmode.h"

namespace tzaccess {

// Replaces every list of `devmode` with the factory lists and selects the first record.
// Names come from the data module's string table.
void WriteFactorySettings(DriverDevmode& devmode);

} // namespace tzaccess
