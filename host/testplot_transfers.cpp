// The test plot's panels of block transfers: a source bitmap over a hatched background through
// a dozen typical ROP3s with a solid brush, and a bitmap stretched upright and mirrored either
// way.
#include "testplot_plot.h"

namespace tzhost {
namespace {

constexpr Rgb kGreen = {0, 160, 0};

constexpr BYTE kRops[] = {0xCC, 0x66, 0x88, 0xEE, 0xB8, 0xE2, 0x5A, 0xF0, 0x00, 0xFF, 0x55, 0xAA};
constexpr double kRopLeft = 8;
constexpr double kRopTop = 122;
constexpr double kRopSide = 11;
constexpr double kRopStep = 13;

constexpr double kStretchLeft = 158;
constexpr double kStretchTop = 170;
constexpr double kStretchWidth = 7;
constexpr double kStretchHeight = 22;
constexpr double kStretchStep = 9;

// Four bands across (white, black, red, yellow) with a black diagonal, so that a mirrored
// copy shows which way it runs.
Image Bands(LONG width, LONG height) {
    const Rgb bands[] = {kWhite, kBlack, kRed, kYellow};
    Image image{width, height, {}};
    for (LONG y = 0; y < height; ++y) {
        for (LONG x = 0; x < width; ++x) {
            const bool diagonal = std::abs(x * height - y * width) < width + height;
            const Rgb c = diagonal ? kBlack : bands[x * 4 / width];
            image.rgb.insert(image.rgb.end(), {c.red, c.green, c.blue});
        }
    }
    return image;
}

} // namespace

void RopTransfers(const Plot& p, Scene* scene) {
    for (size_t i = 0; i < std::size(kRops); ++i) {
        const double left = kRopLeft + static_cast<double>(i) * kRopStep;
        Shape cell;
        p.Box(&cell, left, kRopTop, left + kRopSide, kRopTop + kRopSide);
        scene->Fill(cell, Brush::Hatch(HS_DIAGCROSS, kBlue, kWhite));
        const RECTL at = p.Rect(left, kRopTop, left + kRopSide, kRopTop + kRopSide);
        const size_t image = scene->AddImage(Bands(at.right - at.left, at.bottom - at.top));
        scene->Blit(image, {at.left, at.top}, Brush{kGreen}, kRops[i]);
    }
}

void StretchedBitmaps(const Plot& p, Scene* scene) {
    const size_t image = scene->AddImage(Bands(8, 8));
    for (int i = 0; i < 3; ++i) {
        const double left = kStretchLeft + i * kStretchStep;
        const RECTL r =
            p.Rect(left, kStretchTop, left + kStretchWidth, kStretchTop + kStretchHeight);
        // Upright, mirrored across, mirrored down.
        const RECTL to[] = {
            r, {r.right, r.top, r.left, r.bottom}, {r.left, r.bottom, r.right, r.top}};
        scene->Stretch(image, to[i]);
    }
}

} // namespace tzhost
