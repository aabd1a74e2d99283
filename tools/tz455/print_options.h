// The print command's options that name the driver's tables: papers by code, name or user
// size, quality modes by index or name, the monochrome threshold, the system's code page; and
// what the summary says of the pages and the halftoning.
#pragma once

#include "tzdevmode.h"
#include "tzhost/jobdevmode.h"

#include <stdexcept>
#include <string>

namespace tz455 {

struct PrintArgumentError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// A paper code (260), a paper's full or short name ("A3 (297x420mm)", "a3", "ArchD"), or a
// user size in millimetres ("600x2500mm", 0.1 mm steps).
void ParsePaper(const std::string& text, tzhost::JobOptions& job);
// A resolution index (4) or a quality mode's name ("720dpi", "HS360dpi").
void ParseQuality(const std::string& text, tzhost::JobOptions& job);
// The monochrome threshold, 0 to 255.
void ParseThreshold(const std::string& text, tzhost::JobOptions& job);
// The system's ANSI code page that the driver converts text to: 932 (Japanese), 1252.
UINT ParseCodePage(const std::string& text);
// The code page a system of the user's locale would have: 932 for a Japanese one, else 1252.
// The locale is the first of LC_ALL, LC_CTYPE and LANG that is set and not empty.
UINT LocaleCodePage(const char* lcAll, const char* lcCtype, const char* lang);

// The pages the job holds: host-rasterised pages are written once per copy, other pages once
// and copied by the plotter.
std::string PagesWritten(int pages, const DriverDevmode& job);
// How a monochrome page is halftoned: thresholded, then error diffusion whatever the dither.
std::string MonochromeHalftoning(const DriverDevmode& job);

} // namespace tz455
