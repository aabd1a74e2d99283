// The page a plot covers, as the job gives it: the page size of PS, read as the driver writes
// it (the extent across the feed, then the extent along it), and the scaling frames (IP with
// four numbers) by which auto-connected pages place themselves.
#pragma once

#include <optional>
#include <string>

#include "canvas.h"
#include "command.h"

namespace tzjobview {

// The far corner (X along the feed, Y across it) of the page that a PS instruction with both
// numbers sets; nullopt for PS without them.
std::optional<std::pair<double, double>> PageSizeCorner(const Command& pageSize);

class PageExtent {
public:
    void AddPageSize(double farX, double farY);
    void AddFrame(double x1, double y1, double x2, double y2);

    const Area& area() const { return area_; }
    // Where the area comes from, as the listing says it.
    std::string Describe(int unitsPerInch) const;

private:
    Area area_;
    bool pageSize_ = false;
    bool frames_ = false;
};

} // namespace tzjobview
