// The settings of a job DEVMODE that the colour table lookup and the printer-management
// sentence read.
#pragma once

#include <windows.h>

namespace tz455dat {

struct JobSettings {
    SHORT copies;        // dmCopies
    SHORT defaultSource; // dmDefaultSource, the media code
    SHORT color;         // dmColor: 1 monochrome, 2 colour
    DWORD printMode;     // process in bits 0-3, auto-connection in bit 14
    DWORD colorSetting;  // dither in bits 8-15
    DWORD paperTypeId;   // of the paper-type record
    DWORD dryingOn;
    WORD dryingTime;        // seconds
    DWORD marginType;       // of the margin record
    LONG resolutionIndex;   // of the quality-mode record
    SHORT deviceResolution; // 360, 720 or 1440
    DWORD coordinateUnit;   // 0x4000000, 0x1000000 or 0x2000000
    DWORD mirrorOff;
    DWORD recipeId; // of the recipe record
    SHORT densityK, densityC, densityM, densityY;
    DWORD rotate;         // bit 8 and bit 9: the two mirror axes
    DWORD effectiveScale; // percent
    DWORD passIndex;
    DWORD uniDirectional;
    DWORD topFeedOn;
    DWORD topFeedLength; // mm
    SHORT variableDot;
    SHORT lineQuality;
    DWORD qrtEnabled;
    DWORD qrtTool;
    SHORT effect;
};

// Reads the settings of a driver DEVMODE: fails for null and for a record too short to hold
// the driver's private part.
bool ReadJobSettings(const DEVMODEW* devmode, JobSettings* settings);

// Bits 0-3 of PrintMode: who rasterises.
constexpr DWORD kProcessMask = 0xF;
constexpr DWORD kProcessHost = 1;
constexpr DWORD kPrintModeHostBit = 0x1;
constexpr DWORD kPrintModePlotterBit = 0x2;
constexpr DWORD kPrintModeAutoConnect = 0x4000;

// Bit 0 of PrintMode: the host rasterises.
constexpr bool HostRasterises(const JobSettings& job) {
    return (job.printMode & kPrintModeHostBit) != 0;
}

// Bit 1 of PrintMode: the plotter rasterises HP-GL/2.
constexpr bool PlotterRasterises(const JobSettings& job) {
    return (job.printMode & kPrintModePlotterBit) != 0;
}

} // namespace tz455dat
