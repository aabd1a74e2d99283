/*
 * Keeps the raster part of a job's state and turns its commands into decoded plane rows. Commands
 * enter through Apply, which either updates settings such as width, method, palette and colour
 * description, or passes row data to Transfer. Transfer decodes into one buffer that holds all
 * planes of the current row and serves as the seed for the next, and Plane gives views into it.
 * The colour description decides the number of planes, their size in bytes and the palette's
 * length, so changing it ends the running raster. Bad input is reported by DecodeError with the
 * command's offset.
 */
#include "raster.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "decode_error.h"
#include "render/raster/rowcodec.h"

namespace tzjobview {
namespace {

constexpr std::size_t kMaxPlaneBytes = 1 << 20;
constexpr std::size_t kMaxPaletteDepth = 32;
constexpr std::size_t kDescriptionBytes = 6;
constexpr int kMaxPlanes = 8;
constexpr uint8_t kRgbSpace = 0;
constexpr uint8_t kDirectBits = 8;
constexpr int kKcmyPlanes = 4;

// Colours of the first eight entries of a new palette with more than two entries.
constexpr Rgb kDefaultColours[] = {
    {0, 0, 0},   {255, 0, 0},   {0, 255, 0},   {255, 255, 0},
    {0, 0, 255}, {255, 0, 255}, {0, 255, 255}, {255, 255, 255},
};

// std::to_string on a double would print six decimals; the cast drops the fraction, so 5.0 reads
// "5" in messages.
std::string Whole(double value) {
    return std::to_string(static_cast<long long>(value));
}

} // namespace

RasterState::RasterState() {
    Reset();
}

// The description is cleared before SetDefaultPalette, which takes the palette's length from it.
// The plane buffer may stay empty here because active_ is false, so the next transfer goes through
// Start and allocates it.
void RasterState::Reset() {
    active_ = scaled_ = transparent_ = implicitWidth_ = false;
    method_ = resolution_ = 0;
    requestedWidth_ = width_ = height_ = 0;
    destinationWidth_ = destinationHeight_ = 0;
    description_ = {};
    SetDefaultPalette();
    paletteStack_.clear();
    descriptionStack_.clear();
    components_ = {};
    row_ = 0;
    plane_ = 0;
    planeBytes_ = 0;
    planes_.clear();
}

// Encodings by pixel carry the whole row in one plane; the others need one transfer per plane.
int RasterState::planesPerRow() const {
    switch (description_.encoding) {
    case Encoding::IndexedByPlane:
        return description_.bitsPerIndex;
    case Encoding::DirectByPlane:
        return 3;
    case Encoding::Kcmy:
        return kKcmyPlanes;
    case Encoding::IndexedByPixel:
    case Encoding::DirectByPixel:
        break;
    }
    return 1;
}

// Bytes of one plane, rounded up to whole bytes. Ten pixels take 5 bytes by pixel at 4 bits per
// index (40 bits), 2 bytes as a one-bit plane, 10 as a direct plane and 30 as direct pixels.
std::size_t RasterState::PlaneBytesFor(std::size_t pixels) const {
    switch (description_.encoding) {
    case Encoding::IndexedByPixel:
        return (pixels * static_cast<std::size_t>(description_.bitsPerIndex) + 7) / 8;
    case Encoding::DirectByPlane:
        return pixels;
    case Encoding::DirectByPixel:
        return pixels * 3;
    case Encoding::IndexedByPlane:
    case Encoding::Kcmy:
        break;
    }
    return (pixels + 7) / 8;
}

// An indexed description gets 2^bits entries, for example 8 for 3 bits; direct and KCMY ones get
// an empty palette. With two entries, 0 is white and the other keeps Rgb{}. Entries past the
// eighth also keep Rgb{}.
void RasterState::SetDefaultPalette() {
    const std::size_t entries = description_.encoding == Encoding::IndexedByPlane ||
                                        description_.encoding == Encoding::IndexedByPixel
                                    ? std::size_t{1} << description_.bitsPerIndex
                                    : 0;
    palette_.assign(entries, Rgb{});
    if (entries == 2) {
        palette_[0] = {255, 255, 255};
        return;
    }
    std::copy_n(kDefaultColours, std::min<std::size_t>(entries, 8), palette_.begin());
}

// Checks everything before it stores anything, so a rejected command leaves the previous
// description and palette in place.
void RasterState::Describe(const Command& command) {
    if (command.data.size() < kDescriptionBytes) {
        throw DecodeError(command.offset, "configure image data needs 6 bytes, found " +
                                              std::to_string(command.data.size()));
    }
    const uint8_t space = command.data[0];
    const uint8_t encoding = command.data[1];
    const int bits = command.data[2];
    if (space != kRgbSpace || encoding > 3) {
        throw DecodeError(command.offset, "configure image data: only the RGB colour space with "
                                          "encodings 0 to 3 can be shown");
    }
    ColourDescription description;
    description.encoding = static_cast<Encoding>(encoding);
    description.bitsPerIndex = bits;
    const bool direct = encoding >= 2;
    if (direct) {
        if (command.data[3] != kDirectBits || command.data[4] != kDirectBits ||
            command.data[5] != kDirectBits) {
            throw DecodeError(command.offset,
                              "configure image data: direct colour needs 8 bits per primary");
        }
    } else if (bits < 1 || bits > kMaxPlanes ||
               (encoding == 1 && bits != 1 && bits != 2 && bits != 4 && bits != 8)) {
        throw DecodeError(command.offset, "configure image data: " + std::to_string(bits) +
                                              " bits per index do not fit its encoding");
    }
    description_ = description;
    SetDefaultPalette();
}

// Begins a raster at row 0 with zeroed planes, which also gives method 3 a blank seed for its
// first row. Without a requested width each plane gets the full 1 MiB until the first transfer
// shows the real size.
void RasterState::Start(const Command& command, bool scaled) {
    active_ = true;
    scaled_ = scaled;
    row_ = 0;
    plane_ = 0;
    implicitWidth_ = requestedWidth_ == 0;
    width_ = requestedWidth_;
    planeBytes_ = implicitWidth_ ? kMaxPlaneBytes : PlaneBytesFor(width_);
    if (planeBytes_ > kMaxPlaneBytes) {
        throw DecodeError(command.offset, "raster width " + std::to_string(width_) +
                                              " needs more than 1 MiB per plane row");
    }
    planes_.assign(planeBytes_ * static_cast<std::size_t>(planesPerRow()), 0);
    inked_.assign(static_cast<std::size_t>(planesPerRow()), false);
}

// The view points into planes_, so the next transfer, skip or start changes or invalidates what it
// shows. The plane number must be below planesPerRow().
std::span<const uint8_t> RasterState::Plane(int plane) const {
    return std::span<const uint8_t>(planes_).subspan(static_cast<std::size_t>(plane) * planeBytes_,
                                                     planeBytes_);
}

// Decodes one plane of the current row, starting a raster if none is active. The returned pointer
// refers to last_, which the next transfer overwrites.
const PlaneRow* RasterState::Transfer(const Command& command, bool endsRow) {
    if (!active_) {
        Start(command, false);
    }
    const int planes = planesPerRow();
    // The row's last plane has to come with the transfer that ends the row. With 3 planes, three
    // transfers that leave the row open bring plane_ to 3, and a fourth is refused as plane 4.
    if (plane_ >= planes) {
        throw DecodeError(command.offset, "plane " + std::to_string(plane_ + 1) +
                                              " of a row whose colour description has " +
                                              std::to_string(planes));
    }
    if (method_ != 0 && method_ != 2 && method_ != 3) {
        throw DecodeError(command.offset, "compression method " + std::to_string(method_) +
                                              " is not one of 0, 2 and 3");
    }
    uint8_t* plane = planes_.data() + static_cast<std::size_t>(plane_) * planeBytes_;
    // Methods 0 and 2 may produce less than a full plane, so old bytes must go first; a plane not
    // marked as inked is already zero and needs no clearing. Method 3 keeps the old bytes because
    // it codes changes against the row before.
    if (method_ != 3 && inked_[static_cast<std::size_t>(plane_)]) {
        std::memset(plane, 0, planeBytes_);
    }
    const int decoded =
        tzraster::DecodeRow(method_, command.data.data(), command.data.size(), plane, planeBytes_);
    if (decoded < 0) {
        throw DecodeError(command.offset, "damaged method-" + std::to_string(method_) +
                                              " data: a count runs past the " +
                                              std::to_string(command.data.size()) +
                                              " bytes of the transfer");
    }
    if (implicitWidth_) {
        // Without a source width the first transfer sets the plane size.
        implicitWidth_ = false;
        const std::size_t bytes =
            std::min<std::size_t>(static_cast<std::size_t>(decoded), kMaxPlaneBytes);
        // The copy is needed because the assign below overwrites the buffer, and may reallocate
        // it, while the decoded bytes still lie in it.
        std::vector<uint8_t> first(plane, plane + bytes);
        planeBytes_ = bytes;
        planes_.assign(planeBytes_ * static_cast<std::size_t>(planes), 0);
        std::copy(first.begin(), first.end(),
                  planes_.begin() + static_cast<std::ptrdiff_t>(plane_) *
                                        static_cast<std::ptrdiff_t>(planeBytes_));
        // Turns bytes back into pixels, the reverse of PlaneBytesFor: 100 bytes give 200 pixels at
        // 4 bits by pixel, 33 as direct pixels, 100 as a direct plane and 800 as a one-bit plane.
        width_ = description_.encoding == Encoding::IndexedByPixel
                     ? bytes * 8 / static_cast<std::size_t>(description_.bitsPerIndex)
                 : description_.encoding == Encoding::DirectByPixel ? bytes / 3
                 : description_.encoding == Encoding::DirectByPlane ? bytes
                                                                    : bytes * 8;
    }
    last_ = {row_, plane_, planes, method_, command.data.size(), decoded, endsRow};
    // Rows of methods 0 and 2 are zero past what they produced.
    const std::size_t filled =
        method_ == 3 ? planeBytes_
                     : std::min<std::size_t>(static_cast<std::size_t>(decoded), planeBytes_);
    // Computed afresh, since fixing the implicit width replaces the buffer and changes
    // planeBytes_.
    const uint8_t* current = planes_.data() + static_cast<std::size_t>(plane_) * planeBytes_;
    inked_[static_cast<std::size_t>(plane_)] =
        std::any_of(current, current + filled, [](uint8_t byte) { return byte != 0; });
    if (endsRow) {
        const std::size_t sent = static_cast<std::size_t>(plane_) + 1;
        // Planes the row left out count as blank. Without this they would still show the previous
        // row; ending after 1 of 3 planes clears planes 1 and 2.
        std::fill(planes_.begin() + static_cast<std::ptrdiff_t>(sent * planeBytes_), planes_.end(),
                  0);
        std::fill(inked_.begin() + static_cast<std::ptrdiff_t>(sent), inked_.end(), false);
        ++row_;
        plane_ = 0;
    } else {
        ++plane_;
    }
    return &last_;
}

// Returns a row description for the two transfer commands and null for the rest; codes not listed
// are ignored.
const PlaneRow* RasterState::Apply(const Command& command) {
    const double value = command.Param(0);
    const bool describes = command.code == EscCode('*', 'v', 'W') ||
                           command.code == EscCode('*', 'r', 'U') ||
                           command.code == EscCode('*', 'p', 'P');
    if (describes) {
        // A new colour description ends the raster whose rows were laid out by the old one.
        active_ = false;
    }
    switch (command.code) {
    case kResetCode:
        Reset();
        break;
    case EscCode('*', 'r', 'A'):
        Start(command, value >= 2);
        break;
    case EscCode('*', 'r', 'C'):
        active_ = false;
        break;
    case EscCode('*', 'r', 'S'):
        // Takes effect at the next Start; a raster already running keeps its width.
        requestedWidth_ = static_cast<std::size_t>(value);
        break;
    case EscCode('*', 'r', 'T'):
        height_ = static_cast<std::size_t>(value);
        break;
    case EscCode('*', 'r', 'U'):
        if (value == -4) {
            description_ = {Encoding::Kcmy, 1};
        } else if (value == 1 || value == 3 || value == -3) {
            description_ = {Encoding::IndexedByPlane, value == 1 ? 1 : 3};
        } else {
            throw DecodeError(command.offset,
                              "simple colour " + Whole(value) + " is not one of -4, -3, 1 and 3");
        }
        SetDefaultPalette();
        if (value == -3) {
            // The reversed palette runs from white at 0 to black at 7, and entry 1 becomes {0,
            // 255, 255}.
            std::reverse(palette_.begin(), palette_.end());
        }
        break;
    case EscCode('*', 't', 'R'):
        resolution_ = static_cast<int>(value);
        break;
    case EscCode('*', 't', 'H'):
        destinationWidth_ = value;
        break;
    case EscCode('*', 't', 'V'):
        destinationHeight_ = value;
        break;
    case EscCode('*', 'b', 'M'):
        // Stored unchecked; Transfer refuses an unknown method only when data arrives under it.
        method_ = static_cast<int>(value);
        break;
    case EscCode('*', 'b', 'Y'):
        if (!active_) {
            Start(command, false);
        }
        row_ += static_cast<std::size_t>(value);
        plane_ = 0;
        // Skipped rows are blank, so the seed for a following method 3 row must be blank too.
        std::fill(planes_.begin(), planes_.end(), 0);
        std::fill(inked_.begin(), inked_.end(), false);
        break;
    case EscCode('*', 'b', 'V'):
        return Transfer(command, false);
    case EscCode('*', 'b', 'W'):
        return Transfer(command, true);
    case EscCode('*', 'v', 'W'):
        Describe(command);
        break;
    case EscCode('*', 'v', 'A'):
    case EscCode('*', 'v', 'B'):
    case EscCode('*', 'v', 'C'):
        // The low byte of the code is the final letter, so A, B and C select components 0, 1 and
        // 2.
        components_[(command.code & 0xFF) - 'A'] = static_cast<int>(value);
        break;
    case EscCode('*', 'v', 'I'):
        if (value >= static_cast<double>(palette_.size())) {
            throw DecodeError(command.offset, "palette entry " + Whole(value) + " beyond the " +
                                                  std::to_string(palette_.size()) +
                                                  " entries of the colour description");
        }
        palette_[static_cast<std::size_t>(value)] = {
            static_cast<uint8_t>(std::clamp(components_[0], 0, 255)),
            static_cast<uint8_t>(std::clamp(components_[1], 0, 255)),
            static_cast<uint8_t>(std::clamp(components_[2], 0, 255))};
        // A component not set again before the next entry is assigned counts as 0.
        components_ = {};
        break;
    case EscCode('*', 'v', 'N'):
        transparent_ = value == 0;
        break;
    case EscCode('*', 'p', 'P'):
        // Zero pushes and any other value pops; a pop from an empty stack changes neither palette
        // nor description. Both stacks move together because a palette's length fits only its own
        // description, so one depth check covers both.
        if (value == 0) {
            if (paletteStack_.size() == kMaxPaletteDepth) {
                throw DecodeError(command.offset, "more than 32 palettes pushed");
            }
            paletteStack_.push_back(palette_);
            descriptionStack_.push_back(description_);
        } else if (!paletteStack_.empty()) {
            palette_ = paletteStack_.back();
            description_ = descriptionStack_.back();
            paletteStack_.pop_back();
            descriptionStack_.pop_back();
        }
        break;
    default:
        break;
    }
    return nullptr;
}

} // namespace tzjobview
