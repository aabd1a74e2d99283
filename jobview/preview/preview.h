// The preview of one page of a job: the job is read twice, once to find the extent of the
// page and once to draw it, so that only the picture itself is held.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "canvas.h"

namespace tzjobview {

struct PreviewOptions {
    double dpi = 50;
    int page = 1;         // pages joined by auto-connection count as one
    int unitsPerInch = 0; // 0: as the job's sentence says
    // The job was printed on a sheet. The driver sends a sheet's page turned by 180 degrees:
    // the plotter prints the sheet from the page's bottom edge, so that the page comes out
    // upright on the sheet, as on a roll. The job itself does not say which media it is for.
    bool sheet = false;
    std::size_t maxPixels = std::size_t{1} << 26;
    std::vector<std::string>* warnings = nullptr; // receives what was skipped, when given
};

// Throws DecodeError for damaged bytes and std::runtime_error for a page the job does not
// have, a page with nothing to show, or a picture beyond maxPixels.
std::unique_ptr<Canvas> RenderPage(std::span<const uint8_t> job, const PreviewOptions& options);

} // namespace tzjobview
