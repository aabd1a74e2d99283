#include "inkplanes.h"

#include "decoder.h"
#include "raster.h"

#include <exception>
#include <span>

namespace tztest {

bool InkPlanes::Dot(std::size_t row, int ink, std::size_t column) const {
    if (row >= rows.size()) {
        return false;
    }
    const std::vector<uint8_t>& plane = rows[row][static_cast<std::size_t>(ink)];
    return column / 8 < plane.size() && (plane[column / 8] >> (7 - column % 8) & 1) != 0;
}

std::array<double, kInks> InkPlanes::Share(const RECTL& dots) const {
    std::array<double, kInks> share = {};
    double count = 0;
    for (LONG y = dots.top; y < dots.bottom; ++y) {
        for (LONG x = dots.left; x < dots.right; ++x) {
            for (int ink = 0; ink < kInks; ++ink) {
                share[static_cast<std::size_t>(ink)] +=
                    Dot(static_cast<std::size_t>(y), ink, static_cast<std::size_t>(x)) ? 1 : 0;
            }
            ++count;
        }
    }
    for (double& s : share) {
        s = count > 0 ? s / count : 0;
    }
    return share;
}

InkPlanes DecodeInkPlanes(const std::string& job) {
    InkPlanes out;
    try {
        tzjobview::Decoder decoder(
            std::span<const uint8_t>(reinterpret_cast<const uint8_t*>(job.data()), job.size()));
        tzjobview::RasterState raster;
        tzjobview::Command command;
        while (decoder.Next(command)) {
            if (command.kind != tzjobview::Kind::Escape) {
                continue;
            }
            const tzjobview::PlaneRow* row = raster.Apply(command);
            if (row == nullptr || !row->endsRow) {
                continue;
            }
            out.width = raster.width();
            if (out.rows.size() <= row->row) {
                out.rows.resize(row->row + 1);
            }
            for (int p = 0; p < row->planes && p < kInks; ++p) {
                const auto plane = raster.Plane(p);
                out.rows[row->row][static_cast<std::size_t>(p)].assign(plane.begin(), plane.end());
            }
        }
    } catch (const std::exception& e) {
        out.error = e.what();
    }
    return out;
}

} // namespace tztest
