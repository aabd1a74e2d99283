/*
 * Turns a bitmap embedded in a metafile record into top-down 32-bit pixels. The header is read
 * first into a layout holding size, depth, masks and palette, and the row and run-length decoders
 * then work from that layout alone. Size limits and the colour table's extent are settled before
 * pixels are allocated, while the length of the bits is checked by the decoders themselves. Pixels
 * that the data leaves out become 0, fully transparent, and the bitmap is then marked as having
 * alpha.
 */
#include "dib.h"

#include <algorithm>
#include <iterator>
#include <vector>

namespace tzemf {
namespace {

constexpr uint32_t kInfoHeader = 40;
constexpr uint32_t kBiRgb = 0;
constexpr uint32_t kBiRle8 = 1;
constexpr uint32_t kBiRle4 = 2;
constexpr uint32_t kBiBitfields = 3;
constexpr uint32_t kOpaque = 0xFF000000u;
// Beyond this many pixels a bitmap is taken as damage (a plotter page at 2400 dpi of a metre
// square is far less in one picture).
constexpr uint64_t kMaxPixels = uint64_t{1} << 26;
constexpr uint32_t kDibPalColors = 1;

// The default palette's twenty colours (red, green, blue), which a device context has selected
// until a drawing selects a palette of its own.
constexpr uint8_t kDefaultPalette[20][3] = {
    {0, 0, 0},       {128, 0, 0},     {0, 128, 0},     {128, 128, 0},   {0, 0, 128},
    {128, 0, 128},   {0, 128, 128},   {192, 192, 192}, {192, 220, 192}, {166, 202, 240},
    {255, 251, 240}, {160, 160, 164}, {128, 128, 128}, {255, 0, 0},     {0, 255, 0},
    {255, 255, 0},   {0, 0, 255},     {255, 0, 255},   {0, 255, 255},   {255, 255, 255}};

// The palette is only a view, either into the record's bytes or into a table owned by the caller,
// so both must outlive the layout.
struct Layout {
    int32_t width = 0;
    int32_t height = 0; // rows, always positive
    bool bottomUp = true;
    uint32_t bits = 0;
    uint32_t compression = kBiRgb;
    uint32_t masks[4] = {};
    std::span<const uint8_t> palette; // RGBQUADs
};

// Entries are stored blue, green, red, unused. With a table of 8 bytes, index 1 ends exactly at 8
// and is read, while index 2 would end at 12 and gives black.
uint32_t PaletteColour(const Layout& l, uint32_t index) {
    if (index * 4 + 4 > l.palette.size()) {
        return kOpaque; // indices past the table are black, as GDI draws them
    }
    const uint8_t* q = l.palette.data() + index * 4;
    return kOpaque | uint32_t{q[2]} << 16 | uint32_t{q[1]} << 8 | q[0];
}

// A channel by its mask, widened to eight bits.
uint32_t Channel(uint32_t value, uint32_t mask) {
    if (mask == 0) {
        return 0;
    }
    // The loop ends because the mask is known to have a bit set. For mask 0x7C00 the shift is 10
    // and top is 31, so a field of 16 becomes 16 * 255 / 31 = 131 and a full field becomes 255.
    int shift = 0;
    while (((mask >> shift) & 1) == 0) {
        ++shift;
    }
    const uint32_t top = mask >> shift;
    return ((value & mask) >> shift) * 255 / top;
}

uint32_t MaskedColour(const Layout& l, uint32_t value, bool alpha) {
    const uint32_t a = alpha ? Channel(value, l.masks[3]) : 255;
    return a << 24 | Channel(value, l.masks[0]) << 16 | Channel(value, l.masks[1]) << 8 |
           Channel(value, l.masks[2]);
}

// A DIB_PAL_COLORS table's 16-bit indices turned into the colours of the logical palette, as
// a table of RGBQUADs; indices past the palette are black.
void PaletteTable(std::span<const uint8_t> indices, std::span<const uint8_t> logical,
                  std::vector<uint8_t>& table) {
    // Each 2-byte index grows into a 4-byte entry, so the table is twice as long as the indices;
    // the zero fill supplies the black for indices without a colour.
    table.assign(indices.size() * 2, 0);
    for (std::size_t i = 0; i < indices.size() / 2; ++i) {
        const uint32_t index = indices[2 * i] | uint32_t{indices[2 * i + 1]} << 8;
        const uint8_t* rgb = nullptr;
        if (logical.empty()) {
            rgb = index < std::size(kDefaultPalette) ? kDefaultPalette[index] : nullptr;
        } else if (index < logical.size() / 4) {
            rgb = logical.data() + 4 * index;
        }
        if (rgb != nullptr) {
            // Palette entries run red, green, blue, but an RGBQUAD starts with blue, so the outer
            // two change places.
            table[4 * i] = rgb[2], table[4 * i + 1] = rgb[1], table[4 * i + 2] = rgb[0];
        }
    }
}

Layout ReadLayout(const RecordBytes& r, std::span<const uint8_t> info, const DibPlace& place,
                  std::vector<uint8_t>& table) {
    const uint32_t usage = place.usage;
    if (info.size() < kInfoHeader) {
        r.Fail("bitmap header of " + std::to_string(info.size()) + " bytes is too short");
    }
    const uint8_t* h = info.data();
    const uint32_t headerSize = Le32(h);
    if (headerSize < kInfoHeader || headerSize > info.size()) {
        r.Fail("bitmap header size " + std::to_string(headerSize) + " does not fit its " +
               std::to_string(info.size()) + " bytes");
    }
    Layout l;
    l.width = static_cast<int32_t>(Le32(h + 4));
    const auto height = static_cast<int32_t>(Le32(h + 8));
    // One word holds both fields: 0x00180001 means 1 plane in the low half and 24 bits per pixel
    // in the high half.
    const uint32_t planes = Le32(h + 12) & 0xFFFF;
    l.bits = Le32(h + 12) >> 16;
    l.compression = Le32(h + 16);
    const uint32_t used = Le32(h + 32);
    // INT32_MIN is refused because it has no positive counterpart, so the negation below would
    // overflow.
    if (l.width <= 0 || height == 0 || height == INT32_MIN || planes != 1) {
        r.Fail("bitmap of " + std::to_string(l.width) + " x " + std::to_string(height) +
               " pixels in " + std::to_string(planes) + " planes");
    }
    l.height = height < 0 ? -height : height;
    l.bottomUp = height > 0;
    // The product is taken in 64 bits so that large sides cannot wrap past the limit; 8192 x 8192
    // is exactly the limit and still passes.
    if (uint64_t{static_cast<uint32_t>(l.width)} * static_cast<uint32_t>(l.height) > kMaxPixels) {
        r.Fail("bitmap of " + std::to_string(l.width) + " x " + std::to_string(l.height) +
               " pixels is too large");
    }
    const bool rle = l.compression == kBiRle8 || l.compression == kBiRle4;
    const bool known =
        (l.compression == kBiRgb && (l.bits == 1 || l.bits == 4 || l.bits == 8 || l.bits == 16 ||
                                     l.bits == 24 || l.bits == 32)) ||
        (l.compression == kBiRle8 && l.bits == 8) || (l.compression == kBiRle4 && l.bits == 4) ||
        (l.compression == kBiBitfields && (l.bits == 16 || l.bits == 32));
    if (!known) {
        r.Fail("bitmap of " + std::to_string(l.bits) + " bits per pixel in compression " +
               std::to_string(l.compression) + " is not supported");
    }
    // The run-length decoder counts its rows from the bottom, so a negative height has no meaning
    // there.
    if (rle && !l.bottomUp) {
        r.Fail("a compressed bitmap runs top-down");
    }
    std::size_t tableAt = headerSize;
    if (l.compression == kBiBitfields) {
        // The masks follow a plain header; the longer headers hold them (and alpha's) there.
        if (info.size() < kInfoHeader + 12) {
            r.Fail("bitmap colour masks run past the bitmap header");
        }
        for (int i = 0; i < 3; ++i) {
            l.masks[i] = Le32(h + kInfoHeader + 4 * i);
        }
        // Only a header of 56 bytes or more has room for the alpha mask; with a shorter one it is
        // 0 and the pixels end up opaque.
        l.masks[3] = headerSize >= kInfoHeader + 16 ? Le32(h + kInfoHeader + 12) : 0;
        tableAt = headerSize == kInfoHeader ? kInfoHeader + 12 : headerSize;
    } else if (l.bits == 16) {
        l.masks[0] = 0x7C00, l.masks[1] = 0x03E0, l.masks[2] = 0x001F;
    } else if (l.bits == 32) {
        // The top byte gets a mask here, but it counts as alpha only if the caller's place asks
        // for it.
        l.masks[0] = 0xFF0000, l.masks[1] = 0xFF00, l.masks[2] = 0xFF, l.masks[3] = 0xFF000000u;
    }
    if (l.bits <= 8) {
        // A used count of 0 means a full table, for instance 16 entries at 4 bits. At 8 bits after
        // a 40-byte header, a full table of RGBQUADs needs 40 + 256 * 4 = 1064 bytes.
        const uint64_t entries = used != 0 ? used : uint64_t{1} << l.bits;
        // DIB_PAL_COLORS tables hold 16-bit indices into the selected palette.
        const uint64_t unit = usage == kDibPalColors ? 2 : 4;
        if (entries > 256 || tableAt + entries * unit > info.size()) {
            r.Fail("bitmap colour table of " + std::to_string(entries) +
                   " entries runs past the bitmap header");
        }
        if (usage == kDibPalColors) {
            PaletteTable(info.subspan(tableAt, entries * 2), place.logicalPalette, table);
            l.palette = table;
        } else {
            l.palette = info.subspan(tableAt, entries * 4);
        }
    }
    return l;
}

// The rows of the bits: all of the bitmap's, or the scan lines a record names (counted from the
// bottom of a bottom-up bitmap); rows the bits do not hold stay transparent.
void DecodeRows(const RecordBytes& r, const Layout& l, const DibPlace& place,
                std::span<const uint8_t> bits, bool alpha, Bitmap& out) {
    // Rows are padded to whole 32-bit words: 5 pixels at 24 bits are 120 bits, which round up to 4
    // words or 16 bytes.
    const uint64_t stride = ((uint64_t{static_cast<uint32_t>(l.width)} * l.bits + 31) / 32) * 4;
    const auto height = static_cast<uint32_t>(l.height);
    const bool banded = place.scans != 0;
    const uint64_t first = banded ? place.firstScan : 0;
    const uint64_t rows = banded ? std::min<uint64_t>(place.scans, height) : height;
    // The cap on the pixel count keeps this product far from overflowing. Once it passes, the
    // loops below can read rows without further checks.
    if (stride * rows > bits.size()) {
        r.Fail("bitmap bits of " + std::to_string(bits.size()) + " bytes are short of " +
               std::to_string(stride * rows));
    }
    if (banded) {
        // The output may still hold an earlier bitmap's pixels, which would show through in the
        // rows outside the band.
        std::fill(out.pixels.begin(), out.pixels.end(), 0u);
        out.hasAlpha = true;
    }
    for (int32_t y = 0; y < l.height; ++y) {
        // Converts an output row to its scan number. In a bottom-up bitmap 10 rows high, row 0 is
        // scan 9; if the bits hold 3 scans from scan 2, only rows 5 to 7 are filled, and row 7
        // comes from the start of the bits.
        const uint64_t scan = l.bottomUp ? height - 1 - static_cast<uint32_t>(y) : uint64_t(y);
        if (scan < first || scan - first >= rows) {
            continue;
        }
        const uint8_t* row = bits.data() + stride * (scan - first);
        uint32_t* to =
            out.pixels.data() + static_cast<std::size_t>(y) * static_cast<uint32_t>(l.width);
        for (int32_t x = 0; x < l.width; ++x) {
            const auto ux = static_cast<uint32_t>(x);
            switch (l.bits) {
            case 1:
                // The leftmost pixel is the highest bit of its byte, and likewise the high nibble
                // at 4 bits.
                to[x] = PaletteColour(l, (row[ux / 8] >> (7 - ux % 8)) & 1);
                break;
            case 4:
                to[x] = PaletteColour(l, (row[ux / 2] >> (ux % 2 == 0 ? 4 : 0)) & 0xF);
                break;
            case 8:
                to[x] = PaletteColour(l, row[ux]);
                break;
            case 16:
                to[x] =
                    MaskedColour(l, uint32_t{row[ux * 2]} | uint32_t{row[ux * 2 + 1]} << 8, false);
                break;
            case 24:
                to[x] = kOpaque | uint32_t{row[ux * 3 + 2]} << 16 | uint32_t{row[ux * 3 + 1]} << 8 |
                        row[ux * 3];
                break;
            default:
                to[x] = MaskedColour(l, Le32(row + ux * 4), alpha);
                break;
            }
        }
    }
}

// Run-length bitmaps: runs and literal stretches of indices, end-of-line, delta and end
// codes. Pixels the runs skip stay transparent.
void DecodeRle(const RecordBytes& r, const Layout& l, std::span<const uint8_t> bits, Bitmap& out) {
    const bool four = l.compression == kBiRle4;
    std::fill(out.pixels.begin(), out.pixels.end(), 0u);
    out.hasAlpha = true;
    int64_t x = 0;
    int64_t row = 0; // from the bottom
    std::size_t at = 0;
    auto put = [&](uint32_t index) {
        // Pixels beyond the right edge are dropped, not wrapped, yet x still advances, so an
        // overlong run does not disturb the next row.
        if (x < l.width && row < l.height) {
            const int64_t y = l.height - 1 - row;
            out.pixels[static_cast<std::size_t>(y * l.width + x)] = PaletteColour(l, index);
        }
        ++x;
    };
    auto need = [&](std::size_t n) {
        // The subtraction cannot wrap, because the position only moves over bytes that an earlier
        // call has already checked.
        if (bits.size() - at < n) {
            r.Fail("compressed bitmap runs past its bits at byte " + std::to_string(at));
        }
    };
    // Filling the last row ends decoding too, so a missing end code does no harm once that row has
    // its end-of-line.
    while (row < l.height) {
        need(2);
        const uint8_t count = bits[at];
        const uint8_t value = bits[at + 1];
        at += 2;
        if (count > 0) {
            for (uint32_t i = 0; i < count; ++i) {
                // At 4 bits a run alternates the two nibbles, high one first: count 3 with value
                // 0x12 gives 1, 2, 1.
                put(four ? (i % 2 == 0 ? value >> 4 : value & 0xF) : value);
            }
        } else if (value == 0) {
            x = 0, ++row;
        } else if (value == 1) {
            return;
        } else if (value == 2) {
            need(2);
            // A delta moves right and up, since rows count from the bottom, and leaves the skipped
            // pixels transparent.
            x += bits[at];
            row += bits[at + 1];
            at += 2;
        } else {
            // Literal stretches are padded to an even number of bytes: 5 pixels take 3 bytes at 4
            // bits, padded to 4, or 5 bytes at 8 bits, padded to 6. Skipping the padding keeps the
            // next code aligned.
            const std::size_t bytes = four ? (value + 1u) / 2 : value;
            const std::size_t padded = (bytes + 1) & ~std::size_t{1};
            need(padded);
            for (uint32_t i = 0; i < value; ++i) {
                const uint8_t b = bits[at + (four ? i / 2 : i)];
                put(four ? (i % 2 == 0 ? b >> 4 : b & 0xF) : b);
            }
            at += padded;
        }
    }
}

} // namespace

void DecodeDib(const RecordBytes& r, const DibPlace& place, Bitmap& out) {
    const auto info = r.Block(place.infoAt, place.infoSize, 1, "bitmap header");
    const auto bits = r.Block(place.bitsAt, place.bitsSize, 1, "bitmap bits");
    // Declared here so that it outlives the layout, whose palette may point into it.
    std::vector<uint8_t> table;
    const Layout l = ReadLayout(r, info, place, table);
    out.width = l.width;
    out.height = l.height;
    // Both sides are positive and capped by now. The resize clears only newly added pixels, so the
    // decoders must write or clear the rest.
    out.pixels.resize(static_cast<std::size_t>(l.width) * static_cast<std::size_t>(l.height));
    out.hasAlpha = false;
    out.bottomUp = l.bottomUp;
    if (l.compression == kBiRle8 || l.compression == kBiRle4) {
        DecodeRle(r, l, bits, out);
        return;
    }
    const bool alpha = l.bits == 32 && place.alpha && l.masks[3] != 0;
    // Has to precede the row decoder, which raises the flag itself for a band even when the pixels
    // carry no alpha.
    out.hasAlpha = alpha;
    DecodeRows(r, l, place, bits, alpha, out);
}

} // namespace tzemf
