/*
 * Gathers the page's area as the union of page sizes and scaling frames, and puts it into words.
 * Two flags record which of them contributed, and Describe names the source of the area by these
 * flags.
 */
#include "page_extent.h"

#include <algorithm>
#include <cstdio>

#include "format.h"

namespace tzjobview {
namespace {

constexpr double kMillimetresPerInch = 25.4;

std::string Millimetres(double units, int unitsPerInch) {
    char text[32];
    // 1016 units at 1016 per inch give 25.4.
    std::snprintf(text, sizeof text, "%.1f", units * kMillimetresPerInch / unitsPerInch);
    return text;
}

} // namespace

std::optional<std::pair<double, double>> PageSizeCorner(const Command& pageSize) {
    if (!pageSize.Has(1)) {
        return std::nullopt;
    }
    // The numbers swap places: a size of 100,200 gives X 200 and Y 100, as the first is the extent
    // across the feed.
    return std::pair{pageSize.Param(1), pageSize.Param(0)};
}

void PageExtent::AddPageSize(double farX, double farY) {
    area_ = area_.Union({0, 0, farX, farY});
    pageSize_ = true;
}

void PageExtent::AddFrame(double x1, double y1, double x2, double y2) {
    // Sorted, so that a frame given by any two opposite corners yields the low corner first.
    area_ = area_.Union({std::min(x1, x2), std::min(y1, y2), std::max(x1, x2), std::max(y1, y2)});
    frames_ = true;
}

std::string PageExtent::Describe(int unitsPerInch) const {
    if (area_.empty()) {
        return "none given (no PS, no scaling frames): the preview shows the extent of what "
               "the page draws";
    }
    const double along = area_.x1 - area_.x0, across = area_.y1 - area_.y0;
    std::string text = FormatNumber(along) + " x " + FormatNumber(across) +
                       " plotter units along and across the feed (" +
                       Millimetres(along, unitsPerInch) + " x " +
                       Millimetres(across, unitsPerInch) + " mm at " +
                       std::to_string(unitsPerInch) + " units per inch), ";
    if (!pageSize_) {
        return text + "assumed from the scaling frames (IP) of the joined pages: no PS";
    }
    return text + (frames_ ? "from PS and the scaling frames (IP)" : "from PS");
}

} // namespace tzjobview
