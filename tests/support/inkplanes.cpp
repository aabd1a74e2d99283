/*
 * Decodes a job's raster into one bit plane per ink and row, and measures how much ink lies on it.
 * DecodeInkPlanes feeds each command from the decoder to the raster state and copies the planes
 * whenever a row is complete. Share averages what Level reads from those planes, and both depend
 * on the dot size found while decoding.
 */
#include "inkplanes.h"

#include "command.h"
#include "decoder.h"
#include "raster.h"

#include <exception>
#include <span>

namespace tztest {

int InkPlanes::Level(std::size_t row, int ink, std::size_t column) const {
    if (row >= rows.size()) {
        return 0;
    }
    // Rows beyond the job and columns beyond a plane's bytes count as blank paper.
    const std::vector<uint8_t>& plane = rows[row][static_cast<std::size_t>(ink)];
    const std::size_t bit = column * static_cast<std::size_t>(bitsPerDot);
    if (bit / 8 >= plane.size()) {
        return 0;
    }
    // The leftmost dot sits in the highest bits. With two bits per dot, column 5 starts at bit 10:
    // byte 1, shifted right by 8 - 2 - 2 = 4.
    const int shift = 8 - bitsPerDot - static_cast<int>(bit % 8);
    return plane[bit / 8] >> shift & ((1 << bitsPerDot) - 1);
}

std::array<double, kInks> InkPlanes::Share(const RECTL& dots) const {
    std::array<double, kInks> share = {};
    const double largest = (1 << bitsPerDot) - 1;
    double count = 0;
    for (LONG y = dots.top; y < dots.bottom; ++y) {
        for (LONG x = dots.left; x < dots.right; ++x) {
            for (int ink = 0; ink < kInks; ++ink) {
                share[static_cast<std::size_t>(ink)] +=
                    Level(static_cast<std::size_t>(y), ink, static_cast<std::size_t>(x)) / largest;
            }
            ++count;
        }
    }
    for (double& s : share) {
        // An area without dots has a share of 0 rather than a division by zero.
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
            if (command.kind == tzjobview::Kind::SentenceCommand &&
                tzjobview::CommandName(command) == "*IP" && command.Has(1)) {
                out.bitsPerDot = command.Param(1) == 2 ? 2 : 1;
            }
            if (command.kind != tzjobview::Kind::Escape) {
                continue;
            }
            const tzjobview::PlaneRow* row = raster.Apply(command);
            if (row == nullptr || !row->endsRow) {
                continue;
            }
            out.width = raster.width() / static_cast<std::size_t>(out.bitsPerDot);
            if (out.rows.size() <= row->row) {
                // Rows the job skips stay in place with empty planes.
                out.rows.resize(row->row + 1);
            }
            for (int p = 0; p < row->planes && p < kInks; ++p) {
                const auto plane = raster.Plane(p);
                out.rows[row->row][static_cast<std::size_t>(p)].assign(plane.begin(), plane.end());
            }
        }
    } catch (const std::exception& e) {
        // Rows decoded before the failure are kept beside the message.
        out.error = e.what();
    }
    return out;
}

} // namespace tztest
