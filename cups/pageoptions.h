// The job choices of one CUPS raster page: the page header's size, resolution, media type
// and the driver's settings that the PPD put into its integers, and the job's copies.
#pragma once

#include "choices.h"
#include "tzhost/jobdevmode.h"

#include <cups/raster.h>

#include <vector>

namespace tzcups {

// Throws std::runtime_error for a setting the PPD never gives (an unknown quality or dither).
tzhost::JobOptions PageOptions(const cups_page_header2_t& header, const std::vector<Paper>& papers,
                               int copies);

} // namespace tzcups
