/*
 * Serialises a canvas into the bytes of a bitmap or icon file, entirely in memory. The bitmap
 * functions put Headers in front of the pixel rows; the icon writes its own directory and header,
 * then the same 4-bit image followed by a one-bit mask. All numbers go through Put16 and Put32,
 * low byte first as the formats require. Rows run from the bottom of the picture to the top and
 * are padded to whole 32-bit units, so the sizes in the headers must come from RowBytes too.
 */
#include "bmpfile.h"

#include <stdexcept>

namespace previewgen {
namespace {

constexpr uint32_t kFileHeader = 14;
constexpr uint32_t kInfoHeader = 40;
constexpr size_t kPaletteBytes = 16 * 4;

void Put16(std::vector<uint8_t>& out, uint32_t value) {
    out.push_back(static_cast<uint8_t>(value));
    out.push_back(static_cast<uint8_t>(value >> 8));
}

void Put32(std::vector<uint8_t>& out, uint32_t value) {
    Put16(out, value & 0xFFFF);
    Put16(out, value >> 16);
}

// Rounds up to a multiple of 4 bytes: 18 pixels of 4 bits are 72 bits, which take 12 bytes.
uint32_t RowBytes(int width, int bits) {
    return ((static_cast<uint32_t>(width) * static_cast<uint32_t>(bits) + 31) / 32) * 4;
}

// BITMAPFILEHEADER and BITMAPINFOHEADER of a bottom-up picture.
std::vector<uint8_t> Headers(const Canvas& canvas, int bits, uint32_t colours) {
    // The pixels start after the palette: at 14 + 40 + 64 = 118 with 16 colours, at 54 with none.
    const uint32_t offset = kFileHeader + kInfoHeader + colours * 4;
    const uint32_t size = RowBytes(canvas.Width(), bits) * static_cast<uint32_t>(canvas.Height());
    std::vector<uint8_t> out;
    Put16(out, 0x4D42); // "BM"
    Put32(out, offset + size);
    Put32(out, 0);
    Put32(out, offset);
    Put32(out, kInfoHeader);
    Put32(out, static_cast<uint32_t>(canvas.Width()));
    Put32(out, static_cast<uint32_t>(canvas.Height()));
    Put16(out, 1);
    Put16(out, static_cast<uint32_t>(bits));
    Put32(out, 0); // BI_RGB
    Put32(out, size);
    Put32(out, 2835); // 72 dpi
    Put32(out, 2835);
    Put32(out, colours);
    Put32(out, 0);
    return out;
}

// The palette holds no colour twice, so the index is unique. Throwing stops a picture with a stray
// colour from being written with a wrong one.
uint8_t PaletteIndex(Rgb colour) {
    for (uint8_t n = 0; n < 16; ++n) {
        if (kPalette[n] == colour) {
            return n;
        }
    }
    throw std::logic_error("a colour outside the 16-colour palette");
}

// The palette and the pixel rows, bottom-up; transparent pixels as black when masked.
std::vector<uint8_t> FourBitImage(const Canvas& canvas, bool masked = false) {
    std::vector<uint8_t> out;
    for (const Rgb& colour : kPalette) {
        // Palette entries are stored blue first, with a fourth byte that stays zero.
        out.insert(out.end(), {colour.b, colour.g, colour.r, 0});
    }
    const uint32_t row = RowBytes(canvas.Width(), 4);
    for (int y = canvas.Height() - 1; y >= 0; --y) {
        std::vector<uint8_t> line(row, 0);
        for (int x = 0; x < canvas.Width(); ++x) {
            const Rgb colour = canvas.At(x, y);
            // An icon is drawn by ANDing the mask and then XORing the image, so a masked pixel
            // must be 0 to leave the background as it is.
            const uint8_t index = masked && colour == kTransparent ? 0 : PaletteIndex(colour);
            // The left pixel of a pair takes the high half: x = 5 goes into the low half of byte
            // 2.
            line[static_cast<size_t>(x / 2)] |= x % 2 == 0 ? index << 4 : index;
        }
        out.insert(out.end(), line.begin(), line.end());
    }
    return out;
}

// The icon's AND mask, bottom-up: 1 where the picture is transparent.
std::vector<uint8_t> Mask(const Canvas& canvas) {
    std::vector<uint8_t> out;
    const uint32_t row = RowBytes(canvas.Width(), 1);
    for (int y = canvas.Height() - 1; y >= 0; --y) {
        std::vector<uint8_t> line(row, 0);
        for (int x = 0; x < canvas.Width(); ++x) {
            if (canvas.At(x, y) == kTransparent) {
                // The leftmost pixel is the top bit: x = 10 sets 0x20 in byte 1.
                line[static_cast<size_t>(x / 8)] |= static_cast<uint8_t>(0x80 >> (x % 8));
            }
        }
        out.insert(out.end(), line.begin(), line.end());
    }
    return out;
}

} // namespace

std::vector<uint8_t> FourBitBmp(const Canvas& canvas) {
    std::vector<uint8_t> out = Headers(canvas, 4, 16);
    std::vector<uint8_t> image = FourBitImage(canvas);
    out.insert(out.end(), image.begin(), image.end());
    return out;
}

std::vector<uint8_t> TrueColourBmp(const Canvas& canvas) {
    std::vector<uint8_t> out = Headers(canvas, 24, 0);
    const uint32_t row = RowBytes(canvas.Width(), 24);
    for (int y = canvas.Height() - 1; y >= 0; --y) {
        std::vector<uint8_t> line;
        for (int x = 0; x < canvas.Width(); ++x) {
            const Rgb colour = canvas.At(x, y);
            line.insert(line.end(), {colour.b, colour.g, colour.r});
        }
        // A row of 191 pixels has 573 bytes and is padded to 576.
        line.resize(row, 0);
        out.insert(out.end(), line.begin(), line.end());
    }
    return out;
}

std::vector<uint8_t> FourBitIcon(const Canvas& canvas) {
    const std::vector<uint8_t> image = FourBitImage(canvas, true);
    const std::vector<uint8_t> mask = Mask(canvas);
    // For a 32 x 32 icon: 40 of header, 64 of palette, 512 of pixels and 128 of mask, 744 in all.
    const uint32_t size = kInfoHeader + static_cast<uint32_t>(image.size() + mask.size());
    constexpr uint32_t kDirectory = 6 + 16;
    std::vector<uint8_t> out;
    Put16(out, 0); // ICONDIR: reserved, type 1 (icon), one image
    Put16(out, 1);
    Put16(out, 1);
    // Each side has one byte here, so 256 is the largest the format allows, and it is written as
    // 0.
    out.push_back(static_cast<uint8_t>(canvas.Width())); // ICONDIRENTRY
    out.push_back(static_cast<uint8_t>(canvas.Height()));
    out.push_back(16);
    out.push_back(0);
    Put16(out, 1);
    Put16(out, 4);
    Put32(out, size);
    Put32(out, kDirectory);
    Put32(out, kInfoHeader); // BITMAPINFOHEADER of the image and its mask, one on the other
    Put32(out, static_cast<uint32_t>(canvas.Width()));
    // The doubled height counts the mask's rows along with the image's; the directory entry above
    // keeps the plain height.
    Put32(out, static_cast<uint32_t>(canvas.Height() * 2));
    Put16(out, 1);
    Put16(out, 4);
    Put32(out, 0);
    // The palette is left out of this size but counted in the directory's: 640 against 744 for a
    // 32 x 32 icon.
    Put32(out, static_cast<uint32_t>(image.size() - kPaletteBytes + mask.size()));
    Put32(out, 0);
    Put32(out, 0);
    Put32(out, 16);
    Put32(out, 0);
    out.insert(out.end(), image.begin(), image.end());
    out.insert(out.end(), mask.begin(), mask.end());
    return out;
}

} // namespace previewgen
