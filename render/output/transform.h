// Device pixels to plotter units, by the job's orientation code.
#pragma once

#include "devdata.h"

namespace tzrender {

POINTL ToPlotter(const DevData* dev, LONG x, LONG y);

} // namespace tzrender
