#include "pngimage.h"

#include <png.h>

#include <cerrno>
#include <csetjmp>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <stdexcept>
#include <vector>

namespace tz455 {
namespace {

// Deflate never packs more than this many bytes of data into one byte of a stream.
constexpr uint64_t kDeflateBestRatio = 1032;
// sRGB's exponents in libpng's fixed point: the display's, and the file's encoding of it.
constexpr png_fixed_point kDisplayGamma = PNG_GAMMA_sRGB;
constexpr png_fixed_point kSrgbEncoding = 45455;
constexpr int kOpaque = 255;
constexpr size_t kReadBuffer = size_t{1} << 20;

// libpng reports errors by a long jump back into the function that called it; the frames it
// jumps over hold nothing to destroy.
struct Decoder {
    FILE* file = nullptr;
    std::vector<char> readBuffer; // the file's, kept until it is closed
    png_structp png = nullptr;
    png_infop info = nullptr;
    char message[200] = {};
    // The samples as the file stores them.
    int fileBitDepth = 0;
    int fileChannels = 0;
};

void OnError(png_structp png, png_const_charp message) {
    auto* decoder = static_cast<Decoder*>(png_get_error_ptr(png));
    std::snprintf(decoder->message, sizeof decoder->message, "%s", message);
    png_longjmp(png, 1);
}

void OnWarning(png_structp, png_const_charp) {}

// The header, with the transformations to 8-bit red, green, blue and perhaps alpha.
bool ReadHeader(Decoder& d) {
    if (setjmp(png_jmpbuf(d.png))) {
        return false;
    }
    png_init_io(d.png, d.file);
    png_read_info(d.png, d.info);
    d.fileBitDepth = png_get_bit_depth(d.png, d.info);
    d.fileChannels = png_get_channels(d.png, d.info);
    png_fixed_point gamma = kSrgbEncoding;
    png_get_gAMA_fixed(d.png, d.info, &gamma);
    png_set_gamma_fixed(d.png, kDisplayGamma, gamma);
    png_set_expand(d.png);
    png_set_gray_to_rgb(d.png);
    png_set_scale_16(d.png);
    png_set_interlace_handling(d.png);
    png_read_update_info(d.png, d.info);
    return true;
}

bool ReadRows(Decoder& d, png_bytepp rows) {
    if (setjmp(png_jmpbuf(d.png))) {
        return false;
    }
    png_read_image(d.png, rows);
    return true;
}

// One row at a time, for images that are not interlaced.
bool ReadRow(Decoder& d, png_bytep row) {
    if (setjmp(png_jmpbuf(d.png))) {
        return false;
    }
    png_read_row(d.png, row, nullptr);
    return true;
}

struct Closer {
    Decoder& d;
    ~Closer() {
        png_destroy_read_struct(&d.png, &d.info, nullptr);
        if (d.file != nullptr) {
            std::fclose(d.file);
        }
    }
};

// A colour over white by its opacity, rounded.
BYTE OverWhite(BYTE colour, BYTE alpha) {
    return static_cast<BYTE>((colour * alpha + kOpaque * (kOpaque - alpha) + kOpaque / 2) /
                             kOpaque);
}

void Composite(const BYTE* rgba, size_t pixels, BYTE* rgb) {
    for (size_t i = 0; i < pixels; ++i, rgba += 4, rgb += 3) {
        for (int c = 0; c < 3; ++c) {
            rgb[c] = OverWhite(rgba[c], rgba[3]);
        }
    }
}

std::string Damaged(const std::string& path, const Decoder& d) {
    return path + ": damaged PNG image (" + d.message + ")";
}

// Compressed pixel data of a whole image, filter bytes included.
uint64_t RawBytes(png_uint_32 width, png_uint_32 height, int bitDepth, int channels) {
    return uint64_t{height} * ((uint64_t{width} * channels * bitDepth + 7) / 8 + 1);
}

} // namespace

tzhost::Image ReadPng(const std::string& path) {
    Decoder d;
    Closer closer{d};
    d.file = std::fopen(path.c_str(), "rb");
    if (d.file == nullptr) {
        throw std::runtime_error(path + ": not a PNG image that can be read (" +
                                 std::strerror(errno) + ")");
    }
    // The decoder asks for a chunk at a time; large reads keep the system calls few.
    d.readBuffer.resize(kReadBuffer);
    std::setvbuf(d.file, d.readBuffer.data(), _IOFBF, d.readBuffer.size());
    BYTE signature[8] = {};
    if (std::fread(signature, 1, sizeof signature, d.file) != sizeof signature ||
        png_sig_cmp(signature, 0, sizeof signature) != 0) {
        throw std::runtime_error(path + ": not a PNG image that can be read (not a PNG file)");
    }
    d.png = png_create_read_struct(PNG_LIBPNG_VER_STRING, &d, OnError, OnWarning);
    d.info = d.png != nullptr ? png_create_info_struct(d.png) : nullptr;
    if (d.info == nullptr) {
        throw std::bad_alloc();
    }
    png_set_sig_bytes(d.png, sizeof signature);
    if (!ReadHeader(d)) {
        throw std::runtime_error(path + ": not a PNG image that can be read (" + d.message + ")");
    }
    const png_uint_32 width = png_get_image_width(d.png, d.info);
    const png_uint_32 height = png_get_image_height(d.png, d.info);
    const auto tooLarge = [&](const std::string& why) {
        return std::runtime_error(path + ": an image of " + std::to_string(width) + " x " +
                                  std::to_string(height) + " pixels is " + why);
    };
    if (width > kLargestPngSide || height > kLargestPngSide ||
        uint64_t{width} * height > kLargestPngPixels) {
        throw tooLarge("too large");
    }
    std::error_code error;
    const uint64_t fileBytes = std::filesystem::file_size(path, error);
    if (!error &&
        RawBytes(width, height, d.fileBitDepth, d.fileChannels) / kDeflateBestRatio > fileBytes) {
        throw tooLarge("more than the file holds");
    }

    tzhost::Image out;
    out.width = static_cast<LONG>(width);
    out.height = static_cast<LONG>(height);
    const size_t rowBytes = size_t{width} * 3;
    out.rgb.resize(rowBytes * height);
    const bool alpha = png_get_channels(d.png, d.info) == 4;
    const bool interlaced = png_get_interlace_type(d.png, d.info) != PNG_INTERLACE_NONE;
    // Interlaced images take every row at once; transparent ones of those a whole image of
    // red, green, blue and alpha besides.
    std::vector<BYTE> decoded(alpha ? size_t{width} * 4 * (interlaced ? height : 1) : 0);
    const size_t decodedRow = size_t{width} * 4;
    auto rowOf = [&](png_uint_32 y) {
        return alpha ? &decoded[interlaced ? y * decodedRow : 0] : &out.rgb[y * rowBytes];
    };
    if (interlaced) {
        std::vector<png_bytep> rows(height);
        for (png_uint_32 y = 0; y < height; ++y) {
            rows[y] = rowOf(y);
        }
        if (!ReadRows(d, rows.data())) {
            throw std::runtime_error(Damaged(path, d));
        }
    }
    for (png_uint_32 y = 0; y < height; ++y) {
        if (!interlaced && !ReadRow(d, rowOf(y))) {
            throw std::runtime_error(Damaged(path, d));
        }
        if (alpha) {
            Composite(rowOf(y), width, &out.rgb[y * rowBytes]);
        }
    }
    return out;
}

} // namespace tz455
