/*
 * Binds the engine's colour table lookups to the tzaccess client functions.
 */
#include "render/engine/recipesetup.h"

#include "tzdataaccess/client.h"

namespace tzengine {

const ColourTableAccess kClientColourTables = {tzaccess::LookUpTblSearch, tzaccess::ColourBlock};

} // namespace tzengine
