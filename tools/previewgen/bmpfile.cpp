#include "bmpfile.h"

#include <stdexcept>

namespace previewgen {
namespace {

constexpr uint32_t kFileHeader = 14;
constexpr uint32_t kInfoHeader = 40;

void Put16(std::vector<uint8_t>& out, uint32_t value) {
    out.push_back(static_cast<uint8_t>(value));
    out.push_back(static_cast<uint8_t>(value >> 8));
}

void Put32(std::vector<uint8_t>& out, uint32_t value) {
    Put16(out, value & 0xFFFF);
    Put16(out, value >> 16);
}

uint32_t RowBytes(int width, int bits) {
    return ((static_cast<uint32_t>(width) * static_cast<uint32_t>(bits) + 31) / 32) * 4;
}

// BITMAPFILEHEADER and BITMAPINFOHEADER of a bottom-up picture.
std::vector<uint8_t> Headers(const Canvas& canvas, int bits, uint32_t colours) {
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

uint8_t PaletteIndex(Rgb colour) {
    for (uint8_t n = 0; n < 16; ++n) {
        if (kPalette[n] == colour) {
            return n;
        }
    }
    throw std::logic_error("a colour outside the 16-colour palette");
}

} // namespace

std::vector<uint8_t> FourBitBmp(const Canvas& canvas) {
    std::vector<uint8_t> out = Headers(canvas, 4, 16);
    for (const Rgb& colour : kPalette) {
        out.insert(out.end(), {colour.b, colour.g, colour.r, 0});
    }
    const uint32_t row = RowBytes(canvas.Width(), 4);
    for (int y = canvas.Height() - 1; y >= 0; --y) {
        std::vector<uint8_t> line(row, 0);
        for (int x = 0; x < canvas.Width(); ++x) {
            const uint8_t index = PaletteIndex(canvas.At(x, y));
            line[static_cast<size_t>(x / 2)] |= x % 2 == 0 ? index << 4 : index;
        }
        out.insert(out.end(), line.begin(), line.end());
    }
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
        line.resize(row, 0);
        out.insert(out.end(), line.begin(), line.end());
    }
    return out;
}

} // namespace previewgen
