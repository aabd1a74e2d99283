// The job settings: the application's DEVMODE rebuilt into a full driver DEVMODE, and the
// render setup derived from it.
#pragma once

#include <windows.h>

#include "render/core/setup.h"
#include "tzdataaccess/placement.h"
#include "tzdevmode.h"

namespace tzrender {

// Attaches the data module of the printer's driver, builds the job's DEVMODE into `settings`
// (with the printer's stored DEVMODE as base), places the page and fills `setup`; adds the
// mirror axis bit to the job's Rotate. Returns 1, or 0 when the data module cannot be
// attached or checked (last error 0x20000001 to 0x20000003) or the DEVMODE cannot be built.
INT SetGraphicsDriverInterf(HANDLE printer, LPWSTR deviceName, const DEVMODEW* application,
                            DriverDevmode* settings, RenderSetup* setup);

// The two words of the render setup that decide the output: the method (host or plotter
// rasterising, vector variant, auto-connection for pages of that orientation code) and the
// surface format with the dither.
DWORD OutputMethodWord(const DriverDevmode& job, DWORD orientation);
DWORD ColourModeWord(const DriverDevmode& job);

// The render setup of the job on the placed page.
void MakeRenderSetup(const DriverDevmode& job, const tzaccess::PlacementResult& page,
                     RenderSetup* setup);

} // namespace tzrender
