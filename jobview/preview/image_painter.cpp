/*
 * Resamples raster rows onto the canvas by averaging, one picture row at a time. The constructor
 * works out which source pixels fall on each visible column; AddRow adds each arriving row to
 * running sums, and Flush averages them and blends the result into the canvas once a row belongs
 * further down. Source rows have to arrive in ascending order, since the current picture row only
 * moves forward. Finish has to follow the last row, or the sums still held are not painted. Ink
 * planes are summed as light left, other encodings as colour plus a count of opaque pixels.
 */
#include "image_painter.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>

#include "rop.h"

namespace tzjobview {
namespace {

constexpr double kTwoBitLevels = 3;

// Set bits from bit `from` to bit `to` (exclusive) of an MSB-first bit row, each byte masked.
std::size_t CountBits(const uint8_t* row, std::size_t from, std::size_t to, uint8_t mask) {
    // Also keeps `to - 1` below from wrapping round when `to` is 0.
    if (from >= to) {
        return 0;
    }
    const std::size_t first = from >> 3, last = (to - 1) >> 3;
    // For bits 3 to 12, head is 0x1F (bits 3 to 7 of byte 0) and tail 0xF0 (bits 8 to 11 of byte
    // 1): nine bits in all.
    const uint8_t head = static_cast<uint8_t>(0xFF >> (from & 7));
    const uint8_t tail = static_cast<uint8_t>(0xFF << (7 - ((to - 1) & 7)));
    if (first == last) {
        return static_cast<std::size_t>(__builtin_popcount(row[first] & head & tail & mask));
    }
    std::size_t count = static_cast<std::size_t>(__builtin_popcount(row[first] & head & mask));
    std::size_t i = first + 1;
    const uint64_t wide = 0x0101010101010101ULL * mask;
    // Eight whole bytes at a time, stopping short of the last byte, which needs the tail mask.
    // memcpy allows any alignment, and byte order does not change a bit count.
    for (; i + 8 <= last; i += 8) {
        uint64_t word;
        std::memcpy(&word, row + i, sizeof word);
        count += static_cast<std::size_t>(__builtin_popcountll(word & wide));
    }
    for (; i < last; ++i) {
        count += static_cast<std::size_t>(__builtin_popcount(row[i] & mask));
    }
    return count + static_cast<std::size_t>(__builtin_popcount(row[last] & tail & mask));
}

// The ink of dots [from, to): bits, or two-bit codes in thirds.
double InkOf(const uint8_t* row, std::size_t from, std::size_t to, bool twoBitDots) {
    if (!twoBitDots) {
        return static_cast<double>(CountBits(row, from, to, 0xFF));
    }
    // 0xAA picks the high bit of each code, worth 2, and 0x55 the low bit, worth 1. Levels 3, 1
    // and 0 (11 01 00) give large 1 and small 2, so (2 + 2) / 3 = 1.33 dots of ink.
    const std::size_t large = CountBits(row, 2 * from, 2 * to, 0xAA);
    const std::size_t small = CountBits(row, 2 * from, 2 * to, 0x55);
    return static_cast<double>(2 * large + small) / kTwoBitLevels;
}

uint32_t Pack(double r, double g, double b) {
    auto channel = [](double v) {
        return static_cast<uint32_t>(std::clamp(std::lround(v), 0L, 255L));
    };
    return channel(r) << 16 | channel(g) << 8 | channel(b);
}

uint32_t PaletteColour(const RasterState& raster, std::size_t index) {
    const auto palette = raster.palette();
    // An index past the end of the palette gives black.
    if (index >= palette.size()) {
        return 0;
    }
    const Rgb& c = palette[index];
    return static_cast<uint32_t>(c.r) << 16 | static_cast<uint32_t>(c.g) << 8 | c.b;
}

// A source row number, however far off the picture the row lies.
std::size_t RowIndex(double row) {
    // Converting a negative or too large double to an integer is undefined, so the clamp comes
    // first; 2^62 still fits a 64-bit size.
    return static_cast<std::size_t>(std::clamp(row, 0.0, 0x1p62));
}

int Bit(const uint8_t* row, std::size_t pixel) {
    return row[pixel >> 3] >> (7 - (pixel & 7)) & 1;
}

int TwoBitLevel(const uint8_t* row, std::size_t dot) {
    // Four dots to a byte, the first in the top two bits: dot 5 lies in byte 1, shifted down by 4.
    return row[dot >> 2] >> (6 - 2 * (dot & 3)) & 3;
}

// The light a two-bit black dot of one level and a colour dot of another leave.
constexpr auto kTwoBitLight = [] {
    std::array<std::array<double, 4>, 4> light = {};
    for (int k = 0; k < 4; ++k) {
        for (int c = 0; c < 4; ++c) {
            // Black of level 1 with colour of level 2 leaves 2/3 * 1/3 = 2/9 of the light.
            light[k][c] = (1 - k / kTwoBitLevels) * (1 - c / kTwoBitLevels);
        }
    }
    return light;
}();

} // namespace

ImagePainter::ImagePainter(Canvas& canvas, const ImageGeometry& geometry, int rop, bool twoBitDots)
    : canvas_(canvas), geometry_(geometry), rop_(rop), twoBitDots_(twoBitDots) {
    const double scale = canvas.pixelsPerUnit();
    const double columnPixels = geometry.columnStep * scale;
    rowPixels_ = geometry.rowStep * scale;
    originRow_ = canvas.PixelRow(geometry.origin.x);
    const double originColumn = canvas.Column(geometry.origin.y);
    const double endColumn = originColumn + static_cast<double>(geometry.pixels) * columnPixels;
    firstColumn_ = static_cast<int>(
        std::clamp(std::floor(originColumn), 0.0, static_cast<double>(canvas.width())));
    endColumn_ = static_cast<int>(
        std::clamp(std::ceil(endColumn), 0.0, static_cast<double>(canvas.width())));
    for (int c = firstColumn_; c < endColumn_; ++c) {
        const double from = std::floor((c - originColumn) / columnPixels);
        // Reduced to half size (columnPixels 0.5, originColumn 0), column 3 sums source pixels 6
        // and 7. Enlarged four times, column 5 would get the empty range 1 to 1, so `from + 1`
        // gives it pixel 1.
        const double to = std::max(from + 1, std::floor((c + 1 - originColumn) / columnPixels));
        const double limit = static_cast<double>(geometry.pixels);
        sourceStart_.push_back(static_cast<uint32_t>(std::clamp(from, 0.0, limit)));
        sourceEnd_.push_back(static_cast<uint32_t>(std::clamp(to, 0.0, limit)));
    }
    sums_.assign(sourceStart_.size() * kSums, 0);
    // A picture starting above the canvas begins at picture row 0, and AddRow drops the source
    // rows that lie before it.
    outputRow_ = static_cast<int>(
        std::clamp(std::floor(originRow_), 0.0, static_cast<double>(canvas.height())));
}

std::size_t ImagePainter::FirstRow(int outputRow) const {
    // Rows map as columns do: at rowPixels_ 0.25 and originRow_ 0, picture row 2 covers source
    // rows 8 to 11, so FirstRow is 8 and EndRow 12.
    return RowIndex(std::floor((outputRow - originRow_) / rowPixels_));
}

std::size_t ImagePainter::EndRow(int outputRow) const {
    const double from = std::floor((outputRow - originRow_) / rowPixels_);
    return RowIndex(std::max(from + 1, std::floor((outputRow + 1 - originRow_) / rowPixels_)));
}

void ImagePainter::AddRow(const RasterState& raster, std::size_t row, int planesSent) {
    // Paints the picture rows that end before this source row. It has to run before inkPlanes_ is
    // set below, because Flush reads that flag for the rows already summed.
    while (outputRow_ < canvas_.height() && EndRow(outputRow_) <= row) {
        Flush();
    }
    if (outputRow_ >= canvas_.height() || row < FirstRow(outputRow_) || sourceStart_.empty()) {
        return;
    }
    const ColourDescription& description = raster.description();
    inkPlanes_ = description.encoding == Encoding::Kcmy;
    const bool onePlane =
        (description.encoding == Encoding::IndexedByPlane && planesSent == 1) ||
        (description.encoding == Encoding::IndexedByPixel && description.bitsPerIndex == 1);
    if (inkPlanes_) {
        AddInk(raster);
    } else if (onePlane) {
        AddTwoColours(raster, PaletteColour(raster, 0), PaletteColour(raster, 1));
    } else {
        AddColours(raster);
    }
    // Rows without ink count too: this is the divisor of the averages. Source rows that were
    // skipped are not in it.
    ++rows_;
}

// Each dot shows the colour of its combination of inks: black leaves no light, and each of
// cyan, magenta and yellow takes away the light of its channel. The sums hold the light left
// in red, green and blue, dot by dot.
void ImagePainter::AddInk(const RasterState& raster) {
    const bool black = raster.Inked(kBlack);
    for (int ink = kCyan; ink <= kYellow; ++ink) {
        const int channel = ink - kCyan;
        const bool coloured = raster.Inked(ink);
        // The light left by black and colour multiplies dot by dot, so separate totals of the two
        // would not do.
        if (twoBitDots_ && (black || coloured)) {
            AddTwoBitLight(raster.Plane(kBlack).data(), raster.Plane(ink).data(), channel);
            continue;
        }
        const uint8_t* covered = nullptr;
        // A dot under both inks is dark just once, hence the union; adding the two counts would
        // take its light away twice.
        if (black && coloured) {
            const auto k = raster.Plane(kBlack), c = raster.Plane(ink);
            covered_.resize(k.size());
            for (std::size_t i = 0; i < k.size(); ++i) {
                covered_[i] = k[i] | c[i];
            }
            covered = covered_.data();
        } else if (black || coloured) {
            covered = raster.Plane(black ? kBlack : ink).data();
        }
        for (std::size_t c = 0; c < sourceStart_.size(); ++c) {
            const std::size_t dots = sourceEnd_[c] - sourceStart_[c];
            const std::size_t dark =
                covered == nullptr ? 0 : CountBits(covered, sourceStart_[c], sourceEnd_[c], 0xFF);
            sums_[c * kSums + static_cast<std::size_t>(channel)] +=
                static_cast<double>(dots - dark);
        }
    }
}

// Two-bit dots: a dot of level l of 3 takes away l thirds of the light.
void ImagePainter::AddTwoBitLight(const uint8_t* black, const uint8_t* ink, int channel) {
    for (std::size_t c = 0; c < sourceStart_.size(); ++c) {
        double light = 0;
        for (std::size_t dot = sourceStart_[c]; dot < sourceEnd_[c]; ++dot) {
            light += kTwoBitLight[TwoBitLevel(black, dot)][TwoBitLevel(ink, dot)];
        }
        sums_[c * kSums + static_cast<std::size_t>(channel)] += light;
    }
}

void ImagePainter::AddTwoColours(const RasterState& raster, uint32_t background, uint32_t ink) {
    const bool transparent = raster.transparent();
    if (!raster.Inked(0)) {
        // Rows of the first colour alone are counted, not summed pixel by pixel.
        ++emptyRows_;
        emptyColour_ = background;
        // Transparent white rows add nothing in Flush but still count in rows_, which lowers the
        // coverage.
        emptyTransparent_ = transparent && background == kWhite;
        return;
    }
    const bool twoBit = twoBitDots_ && raster.description().encoding == Encoding::IndexedByPlane;
    const uint8_t* plane = raster.Plane(0).data();
    for (std::size_t c = 0; c < sourceStart_.size(); ++c) {
        const double count = sourceEnd_[c] - sourceStart_[c];
        const double inked = InkOf(plane, sourceStart_[c], sourceEnd_[c], twoBit);
        double* sums = &sums_[c * kSums];
        const double parts[2] = {count - inked, inked};
        const uint32_t colours[2] = {background, ink};
        for (int i = 0; i < 2; ++i) {
            // Transparent white goes into neither the colours nor kOpaque. With 2 of 8 source
            // pixels black on it, kOpaque is 2, so Flush takes pure black at coverage 255 * 2 / 8,
            // rounded to 64.
            if (transparent && colours[i] == kWhite) {
                continue;
            }
            sums[kRed] += parts[i] * (colours[i] >> 16 & 0xFF);
            sums[kGreen] += parts[i] * (colours[i] >> 8 & 0xFF);
            sums[kBlue] += parts[i] * (colours[i] & 0xFF);
            sums[kOpaque] += parts[i];
        }
    }
}

void ImagePainter::AddColours(const RasterState& raster) {
    const ColourDescription& description = raster.description();
    const std::size_t from = sourceStart_.front(), to = sourceEnd_.back();
    colours_.resize(to);
    opaque_.resize(to);
    const bool transparent = raster.transparent();
    const int bits = description.bitsPerIndex;
    // Decoding comes before summing because in an enlarged picture several columns share a pixel,
    // which is thus looked up once.
    for (std::size_t p = from; p < to; ++p) {
        uint32_t colour = 0;
        switch (description.encoding) {
        case Encoding::IndexedByPlane: {
            std::size_t index = 0;
            for (int plane = 0; plane < raster.planesPerRow(); ++plane) {
                // Plane n supplies bit n of the index: planes 0 and 2 set give 5.
                index |= static_cast<std::size_t>(Bit(raster.Plane(plane).data(), p)) << plane;
            }
            colour = PaletteColour(raster, index);
            break;
        }
        case Encoding::IndexedByPixel: {
            const std::size_t bit = p * static_cast<std::size_t>(bits);
            // Indices are packed from the top bit down: pixel 3 at 4 bits starts at bit 12, so the
            // shift is 0 and the low half of byte 1 is taken. This holds for 1, 2, 4 and 8 bits,
            // where no index straddles two bytes.
            const int shift = 8 - bits - static_cast<int>(bit & 7);
            const int index = raster.Plane(0)[bit >> 3] >> shift & ((1 << bits) - 1);
            colour = PaletteColour(raster, static_cast<std::size_t>(index));
            break;
        }
        case Encoding::DirectByPlane:
            colour = static_cast<uint32_t>(raster.Plane(0)[p]) << 16 |
                     static_cast<uint32_t>(raster.Plane(1)[p]) << 8 | raster.Plane(2)[p];
            break;
        case Encoding::DirectByPixel: {
            const auto plane = raster.Plane(0);
            colour = static_cast<uint32_t>(plane[3 * p]) << 16 |
                     static_cast<uint32_t>(plane[3 * p + 1]) << 8 | plane[3 * p + 2];
            break;
        }
        case Encoding::Kcmy:
            break;
        }
        colours_[p] = colour;
        opaque_[p] = !(transparent && colour == kWhite);
    }
    for (std::size_t c = 0; c < sourceStart_.size(); ++c) {
        double* sums = &sums_[c * kSums];
        for (std::size_t p = sourceStart_[c]; p < sourceEnd_[c]; ++p) {
            if (opaque_[p] != 0) {
                sums[kRed] += colours_[p] >> 16 & 0xFF;
                sums[kGreen] += colours_[p] >> 8 & 0xFF;
                sums[kBlue] += colours_[p] & 0xFF;
                sums[kOpaque] += 1;
            }
        }
    }
}

// Paints the sums into the current picture row and every following one that shows the same
// source rows, then starts the next row.
void ImagePainter::Flush() {
    const std::size_t first = FirstRow(outputRow_);
    int last = outputRow_ + 1;
    // Enlarged, several picture rows show one source row. They have to be painted together,
    // because the sums are cleared afterwards.
    while (last < canvas_.height() && FirstRow(last) == first &&
           EndRow(last) == EndRow(outputRow_)) {
        ++last;
    }
    if (rows_ > 0) {
        for (std::size_t c = 0; c < sourceStart_.size(); ++c) {
            double* sums = &sums_[c * kSums];
            const double pixels = sourceEnd_[c] - sourceStart_[c];
            const double total = static_cast<double>(rows_) * pixels;
            // Columns past the end of the source row have no pixels and would divide by zero.
            if (total <= 0) {
                continue;
            }
            // Adds in one step the rows that AddTwoColours only counted; this must precede the
            // averages below.
            if (emptyRows_ > 0 && !emptyTransparent_) {
                const double count = static_cast<double>(emptyRows_) * pixels;
                sums[kRed] += count * (emptyColour_ >> 16 & 0xFF);
                sums[kGreen] += count * (emptyColour_ >> 8 & 0xFF);
                sums[kBlue] += count * (emptyColour_ & 0xFF);
                sums[kOpaque] += count;
            }
            uint32_t source;
            int coverage = 255;
            if (inkPlanes_) {
                // Each dot gave between 0 and 1 of light: 6 lit dots of 8 give 255 * 6 / 8 = 191.
                // Coverage stays 255, so white areas are painted too.
                source = Pack(255 * sums[kRed] / total, 255 * sums[kGreen] / total,
                              255 * sums[kBlue] / total);
            } else {
                if (sums[kOpaque] <= 0) {
                    continue;
                }
                // Averaged over the opaque pixels only, so that transparent ones thin the result
                // through coverage instead of tinting the colour.
                source = Pack(sums[kRed] / sums[kOpaque], sums[kGreen] / sums[kOpaque],
                              sums[kBlue] / sums[kOpaque]);
                coverage = static_cast<int>(std::lround(255 * sums[kOpaque] / total));
            }
            const int column = firstColumn_ + static_cast<int>(c);
            for (int y = outputRow_; y < last; ++y) {
                uint32_t& pixel = canvas_.Row(y)[column];
                pixel = Blend(pixel, Rop3(rop_, 0, source, pixel), coverage);
            }
        }
        std::fill(sums_.begin(), sums_.end(), 0);
        rows_ = emptyRows_ = 0;
        canvas_.Touched();
    }
    // Moves on even if no source row arrived, leaving those picture rows as they were.
    outputRow_ = last;
}

void ImagePainter::Finish() {
    // No later row will push out the last sums. Flush zeroes rows_, so a second call paints
    // nothing.
    if (rows_ > 0 && outputRow_ < canvas_.height()) {
        Flush();
    }
}

} // namespace tzjobview
