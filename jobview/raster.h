// The RTL raster state of a job as the escapes build it: colour description, palette,
// compression method, raster geometry; transfers are decoded into plane rows here.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "command.h"

namespace tzjobview {

// How the bits of a row make colours.
enum class Encoding : uint8_t {
    IndexedByPlane, // bit k of a pixel's index from plane k
    IndexedByPixel, // one plane of n-bit indices
    DirectByPlane,  // red, green, blue planes of 8 bits
    DirectByPixel,  // one plane of red, green, blue bytes
    Kcmy,           // black, cyan, magenta, yellow ink planes ("\e*r-4U")
};

struct Rgb {
    uint8_t r = 0, g = 0, b = 0;
    bool operator==(const Rgb&) const = default;
};

struct ColourDescription {
    Encoding encoding = Encoding::IndexedByPlane;
    int bitsPerIndex = 1;
};

// One decoded plane of one row.
struct PlaneRow {
    std::size_t row = 0; // rows since the raster started, skipped rows included
    int plane = 0;
    int planes = 1;
    int method = 0;
    std::size_t encoded = 0;
    int decoded = 0; // bytes the data produced (may exceed the plane)
    bool endsRow = false;
};

class RasterState {
public:
    RasterState();

    // Follows one escape. A transfer is decoded and returned; nullptr for any other escape.
    // Throws DecodeError for damaged data and for forms it cannot show.
    const PlaneRow* Apply(const Command& escape);

    bool active() const { return active_; }
    bool scaled() const { return scaled_; }
    bool transparent() const { return transparent_; }
    int resolution() const { return resolution_; }
    std::size_t width() const { return width_; } // pixels (bits of a plane row for ink planes)
    std::size_t height() const { return height_; }
    double destinationWidth() const { return destinationWidth_; } // decipoints, 0 when unset
    double destinationHeight() const { return destinationHeight_; }
    const ColourDescription& description() const { return description_; }
    std::span<const Rgb> palette() const { return palette_; }
    int planesPerRow() const;
    std::size_t rowsStarted() const { return row_; }

    // The decoded planes of the row the last transfer belongs to, each planeBytes() long.
    std::span<const uint8_t> Plane(int plane) const;
    std::size_t planeBytes() const { return planeBytes_; }
    // Whether the plane holds any set bit.
    bool Inked(int plane) const { return inked_[static_cast<std::size_t>(plane)]; }

private:
    void Reset();
    void Start(const Command& command, bool scaled);
    void Describe(const Command& command);
    void SetDefaultPalette();
    std::size_t PlaneBytesFor(std::size_t pixels) const;
    const PlaneRow* Transfer(const Command& command, bool endsRow);

    bool active_ = false;
    bool scaled_ = false;
    bool transparent_ = false;
    bool implicitWidth_ = false;
    int method_ = 0;
    int resolution_ = 0;
    std::size_t requestedWidth_ = 0;
    std::size_t width_ = 0;
    std::size_t height_ = 0;
    double destinationWidth_ = 0;
    double destinationHeight_ = 0;
    ColourDescription description_;
    std::vector<Rgb> palette_;
    std::vector<std::vector<Rgb>> paletteStack_;
    std::vector<ColourDescription> descriptionStack_;
    std::array<int, 3> components_ = {};
    std::size_t row_ = 0;
    int plane_ = 0;
    std::size_t planeBytes_ = 0;
    std::vector<uint8_t> planes_;
    std::vector<bool> inked_;
    PlaneRow last_;
};

} // namespace tzjobview
