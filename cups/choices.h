// What the PPD's choices put into a CUPS raster page header and the filter reads back: the
// page sizes by keyword, and the header's integers that carry the driver's own settings.
#pragma once

#include <windows.h>

#include <string>
#include <vector>

namespace tzcups {

// cupsInteger slots.
constexpr int kQualityInteger = 0; // the quality mode's resolution index + 1; 0 the printer's
constexpr int kDitherInteger = 1;  // a ColorSetting dither (kTzPatternDither, ...); 0 the printer's
constexpr int kSourceInteger = 2;  // kRollSource, kSheetSource; 0 the printer's
constexpr int kAutoConnectInteger = 3; // 1 joins the pages on the roll
constexpr int kColourInteger = 4;      // kColour, kGrayscale, kMonochrome

constexpr unsigned kRollSource = 1;
constexpr unsigned kSheetSource = 2;
constexpr unsigned kColour = 0;
constexpr unsigned kGrayscale = 1;
constexpr unsigned kMonochrome = 2;

struct Paper {
    std::string keyword; // the PPD's page size keyword ("A4", "ArchE1")
    std::string name;    // the data module's name ("A4 (210x297mm)")
    WORD code;           // dmPaperSize
    LONG width;          // 0.1 mm
    LONG length;
};

// The keyword of a paper: its name up to the size in brackets, without spaces.
std::string PaperKeyword(const std::string& name);

// The data module's standard papers (user-defined sizes left out), in its order; the printer's
// data module must be attached.
std::vector<Paper> StandardPapers();

} // namespace tzcups
