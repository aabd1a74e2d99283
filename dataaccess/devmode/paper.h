// The paper step of the DEVMODE builder: user sizes, the forms list and the chosen paper.
#pragma once

#include "tzdataaccess/forms.h"
#include "tzdevmode.h"

namespace tzaccess {

// Sets the user sizes of `out`, rebuilds `forms` with them and writes the chosen form into
// the public part (and its source, when the form's placement asks for one). `in` is the
// incoming public part when it counts, `in_private` the incoming record when its private
// part counts; either may be null, as may `stored`. Returns 0 when no forms can be built.
INT ChoosePaper(DriverDevmode& out, const DEVMODEW* in, const DriverDevmode* in_private,
                const DriverDevmode* stored, const PrinterInfoRec& info, FormsList* forms);

} // namespace tzaccess
