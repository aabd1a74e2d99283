// The DEVMODE a host prints with: the printer's defaults, as the driver's own builder makes
// them, with a job's choices applied and the record built again, so it is fully valid.
#pragma once

#include <windows.h>

#include "tzdevmode.h"

#include <functional>
#include <memory>
#include <string>

namespace tzhost {

enum class Source { Default, Roll, Sheet };

struct JobOptions {
    std::basic_string<WCHAR> paperName; // a paper's full or short name ("A4"), or empty
    SHORT paperCode = 0;                // a paper code (dmPaperSize), or 0
    LONG userWidth = 0;                 // a user size in 0.1 mm, or 0
    LONG userLength = 0;
    DWORD paperType = 0; // a paper type by its id (1281, ...), or 0
    bool landscape = false;
    Source source = Source::Default;
    bool autoConnect = false;
    LONG autoConnectGap = -1;             // 0.1 mm; -1 keeps the printer's
    SHORT copies = 0;                     // 0 keeps the printer's
    bool monochrome = false;              // thresholded black
    bool grayscale = false;               // shades of black
    DWORD dither = 0;                     // a ColorSetting dither (kTzPatternDither, ...), or 0
    LONG quality = -1;                    // a quality mode by resolution index, or -1
    std::basic_string<WCHAR> qualityName; // a quality mode by name ("720dpi"), or empty
    int threshold = -1;                   // monochrome black threshold 0 to 255, or -1
    bool variableDot = false;             // small, medium and large dots
    bool hostRasterises = false;
    // Settings put over the printer's defaults before the choices above (a setup-parameter
    // file's); it throws std::runtime_error when they cannot be.
    std::function<void(DriverDevmode* defaults, PrinterInfoRec* info)> settings;
};

// Builds through the data-access library of the host; `stringModule` is the module whose
// string table names the data module's entry points (the render module). The quality mode,
// the threshold and variable dots go through the driver's registered-setting path, as the interface module
// applies them, so that what follows from the quality mode (device and drawing resolution)
// follows it. Throws std::runtime_error when the printer's data module cannot be attached or
// a choice is not possible (an unknown or ambiguous paper, a user size beyond the media's
// limits, an unknown quality, copies or gap out of range).
std::unique_ptr<DriverDevmode> BuildJobDevmode(HANDLE printer, HMODULE stringModule,
                                               const JobOptions& options);

} // namespace tzhost
