// The DEVMODE a host prints with: the printer's defaults, as the driver's own builder makes
// them, with a job's choices applied and the record built again, so it is fully valid.
#pragma once

#include <windows.h>

#include "tzdevmode.h"

#include <memory>
#include <string>

namespace tzhost {

enum class Source { Default, Roll, Sheet };

struct JobOptions {
    std::basic_string<WCHAR> paperName; // a form name, or empty
    SHORT paperCode = 0;                // a paper code (dmPaperSize), or 0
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
    bool hostRasterises = false;
};

// Builds through the data-access library of the host; `stringModule` is the module whose
// string table names the data module's entry points (the render module). Throws
// std::runtime_error when the printer's data module cannot be attached or a choice is not
// possible (an unknown paper or quality, copies or gap out of range).
std::unique_ptr<DriverDevmode> BuildJobDevmode(HANDLE printer, HMODULE stringModule,
                                               const JobOptions& options);

} // namespace tzhost
