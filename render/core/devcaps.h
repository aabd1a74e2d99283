// What the driver tells GDI about the device: the device-data fill of the instance from the
// render setup, GDIINFO, DEVINFO and the default palette.
#pragma once

#include "render/core/devdata.h"
#include "render/core/setup.h"

namespace tzrender {

// Copies the render setup's values into the instance and derives pixels and plotter units.
void FillDevData(DevData* dev, const RenderSetup& setup);

// Fills min(size, sizeof(GDIINFO)) bytes; returns the halftone pattern size chosen.
ULONG FillGdiInfo(const DevData* dev, const RenderSetup& setup, ULONG size, GDIINFO* out);

// Fills min(size, sizeof(DEVINFO)) bytes and creates the default palette (deleting any
// previous one). FALSE when no palette can be made for the surface format.
BOOL FillDevInfo(DevData* dev, ULONG patternSize, ULONG size, DEVINFO* out);

} // namespace tzrender
