// Jobs the host tests print by kind: their settings and pages, and host-rasterised pages kept
// small enough for sweeps and threads.
#pragma once

#include "tzhost/jobdevmode.h"

namespace hostjobs {

constexpr SHORT kB5 = 274;  // the smallest paper: host-rasterised pages stay quick
constexpr LONG k360Dpi = 0; // quality mode by resolution index
constexpr LONG kPatch = 16; // the chart's patches in page pixels

struct Kind {
    const char* label;
    tzhost::JobOptions options;
    int pages;
};

// A host-rasterised job on B5 at 360 dpi, in the given colour mode and dither (0: the
// printer's).
inline tzhost::JobOptions HostRaster(bool monochrome = false, bool grayscale = false,
                                     DWORD dither = 0) {
    tzhost::JobOptions options;
    options.paperCode = kB5;
    options.quality = k360Dpi;
    options.monochrome = monochrome;
    options.grayscale = grayscale;
    options.dither = dither;
    options.hostRasterises = true;
    return options;
}

} // namespace hostjobs
