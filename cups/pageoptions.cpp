/*
 * Translates a raster page header into the options from which the job's DEVMODE is built. The
 * driver's own settings arrive in cupsInteger slots, where 0 leaves quality, dither and source to
 * the printer. An unknown quality or dither throws, while an unknown source falls back to the
 * default.
 */
#include "pageoptions.h"

#include "bandpainter.h"

#include "tzdevmode.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <stdexcept>
#include <string>

namespace tzcups {
namespace {

// An inch is 254 tenths of a millimetre or 72 points, so 595 points give 2099, which the tolerance
// below still takes for a paper 2100 wide.
constexpr double kTenthsPerPoint = 254.0 / 72.0;
// A page size within this of a paper's (in 0.1 mm) is that paper.
constexpr LONG kSizeTolerance = 5;
constexpr unsigned kQualityModes = 13;
constexpr DWORD kDithers[] = {kTzPatternDither, kTzRandomDither, kTzDiffusionPhoto,
                              kTzDiffusionLines};

LONG Tenths(double points) {
    return static_cast<LONG>(std::lround(points * kTenthsPerPoint));
}

// The page's size in points: the exact one where the header has it, else the whole points.
double Points(const cups_page_header2_t& header, int axis) {
    return header.cupsPageSize[axis] > 0 ? header.cupsPageSize[axis] : header.PageSize[axis];
}

// The paper by the PPD's keyword, else by its size; a size no paper has is the job's own.
void ChoosePaper(const cups_page_header2_t& header, const std::vector<Paper>& papers,
                 tzhost::JobOptions* options) {
    // The keyword is tried on all papers before any size, so that of two papers of one size the
    // named one is taken.
    const std::string keyword = header.cupsPageSizeName;
    const LONG width = Tenths(Points(header, 0));
    const LONG length = Tenths(Points(header, 1));
    for (const Paper& paper : papers) {
        if (paper.keyword == keyword) {
            options->paperCode = static_cast<SHORT>(paper.code);
            return;
        }
    }
    // Width and length must both fit as they stand; a paper turned on its side does not match.
    for (const Paper& paper : papers) {
        if (std::abs(paper.width - width) <= kSizeTolerance &&
            std::abs(paper.length - length) <= kSizeTolerance) {
            options->paperCode = static_cast<SHORT>(paper.code);
            return;
        }
    }
    // The paper code keeps its default here, and the size alone describes the sheet.
    options->userWidth = width;
    options->userLength = length;
}

} // namespace

tzhost::JobOptions PageOptions(const cups_page_header2_t& header, const std::vector<Paper>& papers,
                               int copies) {
    tzhost::JobOptions options;
    options.hostRasterises = true;
    ChoosePaper(header, papers, &options);
    const unsigned quality = header.cupsInteger[kQualityInteger];
    if (quality > kQualityModes) {
        throw std::runtime_error("no quality mode " + std::to_string(quality - 1));
    }
    // Undoes the 1 that the PPD adds: 3 is resolution index 2, and 0 becomes -1, no choice.
    options.quality = static_cast<LONG>(quality) - 1;
    const DWORD dither = header.cupsInteger[kDitherInteger];
    if (dither != 0 &&
        std::find(std::begin(kDithers), std::end(kDithers), dither) == std::end(kDithers)) {
        throw std::runtime_error("no dither " + std::to_string(dither));
    }
    options.dither = dither;
    const unsigned source = header.cupsInteger[kSourceInteger];
    options.source = source == kRollSource    ? tzhost::Source::Roll
                     : source == kSheetSource ? tzhost::Source::Sheet
                                              : tzhost::Source::Default;
    options.autoConnect = header.cupsInteger[kAutoConnectInteger] != 0;
    const unsigned colour = header.cupsInteger[kColourInteger];
    const unsigned space = RawField(header.cupsColorSpace);
    const bool grayRaster = space != CUPS_CSPACE_RGB && space != CUPS_CSPACE_SRGB;
    options.monochrome = colour == kMonochrome;
    // A gray raster holds no colour, so it is printed as grayscale even when the colour slot says
    // colour, unless monochrome was chosen.
    options.grayscale = colour == kGrayscale || (grayRaster && !options.monochrome);
    options.paperType = header.cupsMediaType;
    // One copy or fewer is passed as 0; more are capped before the cast, as 40000 would not fit a
    // SHORT and becomes 32767.
    options.copies = static_cast<SHORT>(copies > 1 ? std::min(copies, SHRT_MAX) : 0);
    return options;
}

} // namespace tzcups
