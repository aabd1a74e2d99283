// The registered settings of a DEVMODE as one group: the selected number, the eight counts
// and the 168 records.
#pragma once

#include "tzdevmode.h"

namespace tzaccess {

// Takes the group from `in` when it is valid there, else from `stored`, else writes the
// factory lists. Records are copied field by field, so reserved fields end up 0 and every
// name terminated. Either source may be null.
void TakeRegisteredSettings(DriverDevmode& out, const DriverDevmode* in,
                            const DriverDevmode* stored);

} // namespace tzaccess
