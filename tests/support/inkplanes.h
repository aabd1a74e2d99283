// A plotter job's raster decoded by the job viewer into ink planes, and the share of each ink
// over an area of dots (native lane).
#pragma once

#include <windows.h>

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace tztest {

constexpr int kInks = 4; // black, cyan, magenta, yellow
constexpr const char* kInkNames[kInks] = {"black", "cyan", "magenta", "yellow"};

struct InkPlanes {
    std::vector<std::array<std::vector<uint8_t>, kInks>> rows;
    std::size_t width = 0; // dots of a row
    std::string error;     // the decoder's complaint, empty for a whole job

    bool Dot(std::size_t row, int ink, std::size_t column) const;
    // The share of dots of each ink over the dots [left, right) x [top, bottom).
    std::array<double, kInks> Share(const RECTL& dots) const;
};

InkPlanes DecodeInkPlanes(const std::string& job);

} // namespace tztest
