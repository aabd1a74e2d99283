// The HP-GL/2 attribute cache: what was last sent for merge, pen colours, pen, width, line
// type, ends, joins, miter limit and clip window. Nothing is assumed across a page header.
#pragma once

#include "render/output/plotwriter.h"

namespace tzrender {

// Every attribute unknown: the next request of each sends its command; the labels start afresh.
void ResetPenAttributes(PlotWriter* writer);

// Line end, join, miter limit and clip window unknown (at every page start).
void ResetLineCaches(PlotWriter* writer);

} // namespace tzrender
