#include "pngimage.h"

#include <png.h>

#include <cstdint>
#include <stdexcept>

namespace tz455 {
namespace {

// Larger images would not fit the memory of one page's source.
constexpr png_uint_32 kLargestSide = 60000;
constexpr uint64_t kLargestPixels = 200'000'000;

struct Reader {
    png_image image = {};
    Reader() { image.version = PNG_IMAGE_VERSION; }
    ~Reader() { png_image_free(&image); }
    Reader(const Reader&) = delete;
    Reader& operator=(const Reader&) = delete;
};

} // namespace

tzhost::Image ReadPng(const std::string& path) {
    Reader reader;
    png_image& png = reader.image;
    if (!png_image_begin_read_from_file(&png, path.c_str())) {
        throw std::runtime_error(path + ": not a PNG image that can be read (" + png.message + ")");
    }
    if (png.width == 0 || png.height == 0 || png.width > kLargestSide ||
        png.height > kLargestSide || uint64_t{png.width} * png.height > kLargestPixels) {
        throw std::runtime_error(path + ": an image of " + std::to_string(png.width) + " x " +
                                 std::to_string(png.height) + " pixels is too large");
    }
    png.format = PNG_FORMAT_RGB;
    tzhost::Image out;
    out.width = static_cast<LONG>(png.width);
    out.height = static_cast<LONG>(png.height);
    out.rgb.resize(PNG_IMAGE_SIZE(png));
    const png_color white = {255, 255, 255};
    if (!png_image_finish_read(&png, &white, out.rgb.data(), 0, nullptr)) {
        throw std::runtime_error(path + ": damaged PNG image (" + png.message + ")");
    }
    return out;
}

} // namespace tz455
