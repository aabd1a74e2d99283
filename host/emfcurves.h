// Curves as GDI flattens them for a device that does not take them: Béziers cut until each
// piece is within a quarter pixel of its chord, arcs of ellipses in steps of the same error.
#pragma once

#include "emfcanvas.h"

namespace tzhost::emf {

inline constexpr double kFullTurn = 6.283185307179586;

// The Bézier from `p0` through `p1`, `p2` to `p3` (page pixels), appended without `p0`.
void FlattenBezier(DPoint p0, DPoint p1, DPoint p2, DPoint p3, std::vector<DPoint>& out);

// An arc of the ellipse of `centre` and radii (logical units) from angle `from` over `sweep`
// (radians, counterclockwise with y running down as on a page), points (x + rx cos t,
// y - ry sin t) appended from its start to its end; `pixels` is the larger radius on the page.
void AppendArc(DPoint centre, double rx, double ry, double from, double sweep, double pixels,
               std::vector<DPoint>& out);

} // namespace tzhost::emf
