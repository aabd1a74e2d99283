// The halftone engine's side of the raster surface: input planes, output buffer, context and
// work area, each allocation retried smaller before it gives up.
#pragma once

#include <windows.h>

namespace tzrender {

struct DevData;

// Sets up the engine for bands of `band` pixels. False when an allocation cannot be had even
// at its smallest or the engine refuses the context; what was allocated stays for FreeEngine.
bool SetUpEngine(DevData* dev, SIZEL band);

void FreeEngine(DevData* dev);

} // namespace tzrender
