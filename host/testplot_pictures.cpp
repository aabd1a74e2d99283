// The test plot's panel of pictures: a photo-like 24-bit image and an 8-bit indexed one
// stretched, a 1-bit logo at its own size and a 4-bit one stretched.
#include "testplot_plot.h"

#include <cmath>

namespace tzhost {
namespace {

constexpr Rgb kWhite = {255, 255, 255};
constexpr Rgb kBlack = {0, 0, 0};

BYTE Channel(double v) {
    return static_cast<BYTE>(std::lround(std::clamp(v, 0.0, 255.0)));
}

// A sky fading to the horizon, a green hill and an orange sun.
Image Photo(LONG width, LONG height) {
    Image image{width, height, {}};
    for (LONG y = 0; y < height; ++y) {
        for (LONG x = 0; x < width; ++x) {
            const double u = static_cast<double>(x) / width, v = static_cast<double>(y) / height;
            const double hill = 0.62 + 0.12 * std::sin(u * 5.0);
            const double sun = std::hypot(u - 0.72, (v - 0.3) * height / width);
            double r = 70 + 160 * v, g = 130 + 110 * v, b = 235;
            if (sun < 0.09) {
                r = 250, g = 150 + 600 * sun, b = 40;
            } else if (v > hill) {
                r = 40 + 60 * u, g = 150 - 70 * (v - hill), b = 50;
            }
            image.rgb.insert(image.rgb.end(), {Channel(r), Channel(g), Channel(b)});
        }
    }
    return image;
}

// 256 colours in 16 x 16 cells: red across, green down, blue falling along the diagonal.
Image Indexed(LONG side) {
    Image image{side, side, {}, 8};
    for (int i = 0; i < 256; ++i) {
        const int across = i & 15, down = i >> 4;
        image.palette.push_back({static_cast<BYTE>(across * 17), static_cast<BYTE>(down * 17),
                                 static_cast<BYTE>(255 - (across + down) * 8)});
    }
    for (LONG y = 0; y < side; ++y) {
        for (LONG x = 0; x < side; ++x) {
            image.indices.push_back(static_cast<BYTE>((y * 16 / side) * 16 + x * 16 / side));
        }
    }
    return image;
}

// A ring crossed by a bar, black on white.
Image Logo(LONG width, LONG height) {
    Image image{width, height, {}, 1};
    image.palette = {kWhite, kBlack};
    const double r = 0.45 * std::min(width, height);
    for (LONG y = 0; y < height; ++y) {
        for (LONG x = 0; x < width; ++x) {
            const double dx = x - width / 2.0, dy = y - height / 2.0;
            const double d = std::hypot(dx, dy);
            const bool ring = d < r && d > 0.7 * r;
            const bool bar = std::abs(dx + dy) < 0.12 * r && d < r;
            image.indices.push_back(ring || bar ? 1 : 0);
        }
    }
    return image;
}

// Nested frames in sixteen colours.
Image Frames(LONG width, LONG height) {
    Image image{width, height, {}, 4};
    for (int i = 0; i < 16; ++i) {
        image.palette.push_back({static_cast<BYTE>(i & 1 ? 255 : i * 12),
                                 static_cast<BYTE>(i & 2 ? 255 : i * 8),
                                 static_cast<BYTE>(i & 4 ? 255 : i * 4)});
    }
    for (LONG y = 0; y < height; ++y) {
        for (LONG x = 0; x < width; ++x) {
            const LONG edge = std::min({x, y, width - 1 - x, height - 1 - y});
            image.indices.push_back(static_cast<BYTE>(edge / 2 % 16));
        }
    }
    return image;
}

} // namespace

// In the strip between the line styles and the fills.
void Pictures(const Plot& p, Scene* scene) {
    scene->Stretch(scene->AddImage(Photo(132, 40)), p.Rect(95, 66, 131, 77));
    scene->Stretch(scene->AddImage(Indexed(32)), p.Rect(136, 66, 150, 77));
    const RECTL logo = p.Rect(155, 66, 170, 77);
    scene->Blit(scene->AddImage(Logo(logo.right - logo.left, logo.bottom - logo.top)),
                POINT{logo.left, logo.top});
    scene->Stretch(scene->AddImage(Frames(40, 20)), p.Rect(175, 66, 197, 77));
}

} // namespace tzhost
