// The public part of the driver DEVMODE.
#pragma once

#include "tzdevmode.h"

namespace tzaccess {

// Takes orientation, colour, scale, copies, source and colour matching from `in` (null when
// it does not count) field by field where dmFields declares a valid value, else from
// `stored`, else from the defaults; the paper and the resolution are chosen later.
void TakePublicPart(DriverDevmode& out, const DEVMODEW* in, const DEVMODEW* stored,
                    const PrinterInfoRec& info);

} // namespace tzaccess
