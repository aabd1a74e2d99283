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
    int bitsPerDot = 1;    // 2 when the sentence announces variable dots (*IP)
    std::string error;     // the decoder's complaint, empty for a whole job

    // The dot's code: 0 none; one-bit dots 1, variable dots 1 small to 3 large.
    int Level(std::size_t row, int ink, std::size_t column) const;
    bool Dot(std::size_t row, int ink, std::size_t column) const {
        return Level(row, ink, column) != 0;
    }
    // The share of ink over the dots [left, right) x [top, bottom): each dot counted by its
    // size, a large (or one-bit) dot as 1.
    std::array<double, kInks> Share(const RECTL& dots) const;
};

InkPlanes DecodeInkPlanes(const std::string& job);

} // namespace tztest
