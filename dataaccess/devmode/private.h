// The private part of the driver DEVMODE, all but the user sizes (chosen with the paper).
#pragma once

#include "tzdevmode.h"

namespace tzaccess {

// `in` is the incoming DEVMODE when its private part counts, else null; `stored` the
// printer's stored DEVMODE or null. The public part of `out` must be taken already: the
// margin set has to suit its source.
void TakePrivatePart(DriverDevmode& out, const DriverDevmode* in, const DriverDevmode* stored,
                     const PrinterInfoRec& info);

} // namespace tzaccess
