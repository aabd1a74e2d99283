// The built-in test plot: a technical drawing of every drawing primitive the driver
// translates, a plotter user's first check and the tests' fixture.
#pragma once

#include "tzhost/scene.h"

namespace tzhost {

// The drawing's own size in drawing units; it is scaled to fit the page, keeping its
// proportions, and its geometric pens are measured in drawing units.
constexpr LONG kTestPlotWidth = 280;
constexpr LONG kTestPlotHeight = 200;

// The test plot fitted to a page of `page` pixels: a frame and title block, lines of several
// widths and every dash style, end caps and joins at acute angles, Bezier curves, polygons with
// holes in both fill modes, clipping to a rectangle and to a region of many rectangles,
// mixes, a source bitmap through a dozen ROP3s over hatches, stretched bitmaps, and text (the
// title block, dimensions at three angles, italic, Japanese across and down, an opaque band).
Scene TestPlot(SIZEL page);

} // namespace tzhost
