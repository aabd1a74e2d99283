// Device pixels to plotter units, by the job's orientation code.
#pragma once

#include "render/output/plotwriter.h"

namespace tzrender {

POINTL ToPlotter(const PlotTransform& transform, LONG x, LONG y);

} // namespace tzrender
