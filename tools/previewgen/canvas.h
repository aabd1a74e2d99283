// A picture being drawn: pixels of the 16-colour palette the preview bitmaps use, or any
// colour for the true-colour background.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace previewgen {

struct Rgb {
    uint8_t r, g, b;
    bool operator==(const Rgb&) const = default;
};

// The 16 colours of the 4-bit pictures: index 0 black (repainted blue or grey by the page),
// index 9 pure red (transparent when drawn).
constexpr Rgb kPalette[16] = {
    {0, 0, 0},     {128, 0, 0},     {0, 128, 0},     {128, 128, 0},   {0, 0, 128}, {128, 0, 128},
    {0, 128, 128}, {192, 192, 192}, {128, 128, 128}, {255, 0, 0},     {0, 255, 0}, {255, 255, 0},
    {0, 0, 255},   {255, 0, 255},   {0, 255, 255},   {255, 255, 255},
};
constexpr Rgb kBlack = kPalette[0];
constexpr Rgb kDarkGrey = kPalette[8];
constexpr Rgb kLightGrey = kPalette[7];
constexpr Rgb kTransparent = kPalette[9];
constexpr Rgb kWhite = kPalette[15];
constexpr Rgb kCyan = kPalette[14];
constexpr Rgb kMagenta = kPalette[13];
constexpr Rgb kYellow = kPalette[11];

struct Box {
    int left, top, right, bottom; // right and bottom excluded
};

class Canvas {
public:
    Canvas(int width, int height, Rgb background);

    int Width() const { return width_; }
    int Height() const { return height_; }
    Rgb At(int x, int y) const { return pixels_[static_cast<size_t>(y * width_ + x)]; }

    void Set(int x, int y, Rgb colour); // outside the picture: nothing
    void Fill(const Box& box, Rgb colour);
    void Frame(const Box& box, Rgb colour);

private:
    int width_;
    int height_;
    std::vector<Rgb> pixels_;
};

} // namespace previewgen
