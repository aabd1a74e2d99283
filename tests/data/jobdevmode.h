// Job DEVMODEs for the data module's tests.
#pragma once

#include <windows.h>

#include "tzdevmode.h"

namespace tztest {

// PrintMode values: the host or the plotter rasterises.
constexpr DWORD kHostMemory = 0x241;
constexpr DWORD kPlotterMemory = 0x242;

// The builder's defaults in the fields the data module reads: a colour job on roll media that
// the plotter rasterises at 720 dpi.
inline DriverDevmode DefaultJob() {
    DriverDevmode job{};
    job.dm.dmSize = kTzPublicSize;
    job.dm.dmDriverExtra = kTzDriverExtra;
    job.dm.dmCopies = 1;
    job.dm.dmDefaultSource = 0x120;
    job.dm.dmColor = DMCOLOR_COLOR;
    job.PrintMode = kPlotterMemory;
    job.ColorSetting = 0x202;
    job.PaperType.id = 1286;
    job.DryingTime = 30;
    job.Margin.id = 268;
    job.Margin.type = 1;
    job.QltMode.resolutionIndex = 4;
    job.DeviceResolution = 720;
    job.CoordinateUnit = 0x4000000;
    job.MirrorOff = 1;
    job.Recipe.id = 3595;
    job.DensityK = 70;
    job.DensityC = 60;
    job.DensityM = 60;
    job.DensityY = 60;
    job.EffectiveScale = 100;
    job.TopFeedLength = 10;
    job.LineQuality = 1;
    return job;
}

} // namespace tztest
