// Quality modes and recipes as the DEVMODE holds them: the data module's records for a key,
// and the plotter resolution class of a quality mode.
#pragma once

#include "tzdevmode.h"

namespace tzaccess {

// The plotter resolution class of a resolution index: 720 for 4 to 7, 1440 for 8 to 11,
// else 360.
SHORT ResolutionClass(LONG resolution_index);

// The data module's record with that key, or a record holding only the key when the data
// module has none.
QltModeRec QualityRecord(LONG resolution_index);
CCRmRec RecipeRecord(DWORD id);

} // namespace tzaccess
