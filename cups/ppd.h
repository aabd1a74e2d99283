// The plotter's PPD, made from the data module's tables and the driver's own defaults: its
// papers with their printable areas, custom sizes within the printer's limits, the quality
// modes as resolutions, media types, colour modes, dithers, sources and auto-connection, and
// the filter that turns CUPS raster into a plotter job.
#pragma once

#include "plotter.h"

#include <string>

namespace tzcups {

// `filter` is the filter program as the PPD names it (a name in CUPS' filter folder, or a
// path). Throws std::runtime_error when the tables cannot be offered as a PPD.
std::string MakePpd(const Plotter& plotter, const std::string& filter);

} // namespace tzcups
