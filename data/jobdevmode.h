// The job DEVMODE as the colour table lookup and the printer-management sentence read it.
#pragma once

#include <windows.h>

#include "tzdevmode.h"

namespace tz455dat {

// The driver DEVMODE behind `devmode`, or null for null and for a record too short to hold
// the driver's private part.
inline const DriverDevmode* JobDevmode(const DEVMODEW* devmode) {
    if (devmode == nullptr || devmode->dmSize < kTzPublicSize ||
        devmode->dmDriverExtra < kTzDriverExtra) {
        return nullptr;
    }
    return reinterpret_cast<const DriverDevmode*>(devmode);
}

// Bit 0 of PrintMode: the host rasterises.
constexpr bool HostRasterises(const DriverDevmode& job) {
    return (job.PrintMode & kTzProcessHost) != 0;
}

// Bit 1 of PrintMode: the plotter rasterises HP-GL/2.
constexpr bool PlotterRasterises(const DriverDevmode& job) {
    return (job.PrintMode & kTzProcessPlotter) != 0;
}

} // namespace tz455dat
