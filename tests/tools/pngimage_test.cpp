// PNG files read for printing: every kind of sample in its own encoding, transparency over
// white as image viewers show it, and files that are damaged or claim more than they hold.
#include "pngimage.h"

#include <png.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// Builds small PNG files in memory with libpng, writes them to a temporary path and compares what
// ReadPng makes of them with hand-worked pixels or error messages. Png and the modifiers of
// PngFile describe an image, Encode turns the description into bytes, and the fixture's Write puts
// these where ReadPng opens them. Encode can also stop after a few rows, which yields the damaged
// files for the second test.
struct PngFile {
    png_uint_32 width = 0;
    png_uint_32 height = 0;
    int bitDepth = 8;
    int colourType = PNG_COLOR_TYPE_RGB;
    bool interlaced = false;
    std::vector<BYTE> samples; // rows as the file stores them, big-endian 16-bit samples
    std::vector<png_color> palette;
    std::vector<BYTE> paletteAlpha;
    double gamma = 0; // a gAMA chunk when nonzero

    PngFile Interlaced() const {
        PngFile f = *this;
        f.interlaced = true;
        return f;
    }
    // alpha may be shorter than colours: PNG treats palette entries past its end as opaque.
    PngFile Palette(std::vector<png_color> colours, std::vector<BYTE> alpha) const {
        PngFile f = *this;
        f.palette = std::move(colours);
        f.paletteAlpha = std::move(alpha);
        return f;
    }
    PngFile Gamma(double value) const {
        PngFile f = *this;
        f.gamma = value;
        return f;
    }
};

// samples has to cover the rows that Encode will write, which may be fewer than height.
PngFile Png(png_uint_32 width, png_uint_32 height, int bitDepth, int colourType,
            std::vector<BYTE> samples) {
    PngFile f;
    f.width = width;
    f.height = height;
    f.bitDepth = bitDepth;
    f.colourType = colourType;
    f.samples = std::move(samples);
    return f;
}

// libpng hands over the file piece by piece; the pointer fetched here is the vector that Encode
// gave to png_set_write_fn.
void Append(png_structp png, png_bytep data, size_t length) {
    auto* out = static_cast<std::vector<BYTE>*>(png_get_io_ptr(png));
    out->insert(out->end(), data, data + length);
}

// The file, or only its first rows, flushed as they are, when `rows` is fewer than its height.
void Flush(png_structp) {}

constexpr size_t kChunkBytes = 64;

std::vector<BYTE> Encode(const PngFile& f, png_uint_32 rows = UINT32_MAX) {
    std::vector<BYTE> bytes;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    png_set_write_fn(png, &bytes, Append, Flush);
    // Small data chunks, so that a file cut after its first rows holds them.
    png_set_compression_buffer_size(png, kChunkBytes);
    png_set_IHDR(png, info, f.width, f.height, f.bitDepth, f.colourType,
                 f.interlaced ? PNG_INTERLACE_ADAM7 : PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    if (!f.palette.empty()) {
        png_set_PLTE(png, info, f.palette.data(), static_cast<int>(f.palette.size()));
    }
    if (!f.paletteAlpha.empty()) {
        png_set_tRNS(png, info, f.paletteAlpha.data(), static_cast<int>(f.paletteAlpha.size()),
                     nullptr);
    }
    if (f.gamma != 0) {
        png_set_gAMA(png, info, f.gamma);
    }
    png_write_info(png, info);
    // Packed samples are rounded up to whole bytes: 2 pixels of 16-bit colour take 12 bytes, 4
    // pixels of 2-bit grey take 1.
    const size_t rowBytes = png_get_rowbytes(png, info);
    if (rows < f.height) {
        for (png_uint_32 y = 0; y < rows; ++y) {
            png_write_row(png, &f.samples[y * rowBytes]);
        }
        // Pushes out the rows still held by the compressor. No png_write_end follows, so the file
        // stops without an end chunk, as one cut off would.
        png_write_flush(png);
    } else {
        std::vector<png_bytep> pointers;
        for (png_uint_32 y = 0; y < f.height; ++y) {
            // png_write_image wants non-const row pointers but leaves the rows unchanged. It gets
            // them together because an interlaced image takes several passes over them.
            pointers.push_back(const_cast<png_bytep>(&f.samples[y * rowBytes]));
        }
        png_write_image(png, pointers.data());
        png_write_end(png, info);
    }
    png_destroy_write_struct(&png, &info);
    return bytes;
}

class PngImage : public ::testing::Test {
protected:
    void SetUp() override {
        path_ = (fs::temp_directory_path() /
                 ("tz455-png-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
                  "-" + ::testing::UnitTest::GetInstance()->current_test_info()->name() + ".png"))
                    .string();
    }
    void TearDown() override { fs::remove(path_); }
    void Write(const std::vector<BYTE>& bytes) const {
        std::ofstream(path_, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()),
                   static_cast<std::streamsize>(bytes.size()));
    }
    std::string path_;
};

TEST_F(PngImage, SamplesComeInTheImagesOwnEncodingOverWhite) {
    struct Case {
        const char* name;
        PngFile file;
        std::vector<BYTE> rgb;
    };
    // Over white a channel becomes (c * a + 255 * (255 - a)) / 255: with alpha 128, 0 gives 127
    // and 255 stays 255, while alpha 0 gives white whatever the colour. A 16-bit sample is divided
    // by 257 and rounded, so 0x0100, or 256, gives 1. The 2-bit byte 0x1B holds 0, 1, 2 and 3,
    // which scale by 85. The linear 128 becomes 255 * (128 / 255) ^ (1 / 2.2), about 186.
    const Case kCases[] = {
        {"8-bit colour",
         Png(2, 1, 8, PNG_COLOR_TYPE_RGB, {1, 2, 3, 250, 128, 0}),
         {1, 2, 3, 250, 128, 0}},
        // 16-bit samples print as their 8-bit roundings, not as linear light.
        {"16-bit colour",
         Png(2, 1, 16, PNG_COLOR_TYPE_RGB,
             {0x7F, 0x7F, 0x80, 0x80, 0xFF, 0xFF, 0, 0, 0x01, 0x00, 0x7F, 0x80}),
         {127, 128, 255, 0, 1, 127}},
        {"16-bit grey", Png(1, 1, 16, PNG_COLOR_TYPE_GRAY, {0x24, 0x24}), {36, 36, 36}},
        // Half-transparent blue over white is a light blue of half the white, as viewers show.
        {"8-bit colour and alpha",
         Png(3, 1, 8, PNG_COLOR_TYPE_RGBA, {0, 0, 255, 128, 10, 20, 30, 0, 10, 20, 30, 255}),
         {127, 127, 255, 255, 255, 255, 10, 20, 30}},
        {"16-bit grey and alpha",
         Png(1, 1, 16, PNG_COLOR_TYPE_GRAY_ALPHA, {0x00, 0x00, 0x80, 0x00}),
         {127, 127, 127}},
        {"palette with transparent entries",
         Png(2, 1, 8, PNG_COLOR_TYPE_PALETTE, {0, 1}).Palette({{0, 0, 255}, {200, 100, 0}}, {128}),
         {127, 127, 255, 200, 100, 0}},
        {"2-bit grey",
         Png(4, 1, 2, PNG_COLOR_TYPE_GRAY, {0x1B}),
         {0, 0, 0, 85, 85, 85, 170, 170, 170, 255, 255, 255}},
        {"interlaced colour",
         Png(3, 2, 8, PNG_COLOR_TYPE_RGB,
             {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18})
             .Interlaced(),
         {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18}},
        {"interlaced colour and alpha",
         Png(1, 2, 8, PNG_COLOR_TYPE_RGBA, {0, 0, 255, 128, 1, 2, 3, 255}).Interlaced(),
         {127, 127, 255, 1, 2, 3}},
        // A file of linear samples (gamma 1.0): half its light is 186 in sRGB.
        {"linear gamma", Png(1, 1, 8, PNG_COLOR_TYPE_GRAY, {128}).Gamma(1.0), {186, 186, 186}},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        Write(Encode(c.file));
        const tzhost::Image image = tz455::ReadPng(path_);
        EXPECT_EQ(image.width, static_cast<LONG>(c.file.width));
        EXPECT_EQ(image.height, static_cast<LONG>(c.file.height));
        EXPECT_EQ(image.rgb, c.rgb);
    }
}

TEST_F(PngImage, RefusesDamagedFilesAndClaimsBeyondTheLimitsOrTheFile) {
    const PngFile small = Png(64, 64, 8, PNG_COLOR_TYPE_RGB, std::vector<BYTE>(64 * 64 * 3, 7));
    // The first row of an image of 60000 x 3333 pixels, in a file of a few hundred bytes.
    const PngFile claim = Png(60000, 3333, 8, PNG_COLOR_TYPE_RGB, std::vector<BYTE>(60000 * 3, 0));
    // One pixel wider than the claim above and a single row high, so the width alone has to cause
    // the refusal.
    const PngFile wide = Png(60001, 1, 8, PNG_COLOR_TYPE_GRAY, std::vector<BYTE>(60001, 0));
    struct Case {
        const char* name;
        std::vector<BYTE> bytes;
        std::string message;
    };
    // The claim stands for 60000 * 3333 * 3 bytes, about 600 MB. Deflate shrinks data by at most
    // about 1032 to 1, so even blank rows would need some 580 KB of file.
    const Case kCases[] = {
        {"not a PNG",
         {'G', 'I', 'F', '8', '9', 'a', 0, 0, 0, 0},
         "not a PNG image that can be read (not a PNG file)"},
        {"cut in its data", Encode(small, 32), "damaged PNG image"},
        {"a claim the file cannot hold", Encode(claim, 1),
         "an image of 60000 x 3333 pixels is more than the file holds"},
        {"wider than the limit", Encode(wide), "an image of 60001 x 1 pixels is too large"},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        Write(c.bytes);
        try {
            tz455::ReadPng(path_);
            // Reached when ReadPng accepts the file; the failure is recorded and the loop goes on
            // to the next case.
            ADD_FAILURE() << "read";
        } catch (const std::runtime_error& e) {
            // Compares the start of the message, path first, so further detail may follow the
            // expected text.
            EXPECT_EQ(std::string(e.what()).rfind(path_ + ": " + c.message, 0), 0u) << e.what();
        }
    }
}

} // namespace
