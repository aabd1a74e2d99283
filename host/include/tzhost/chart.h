// The built-in colour test chart and the placing of an image on a page.
#pragma once

#include "tzhost/scene.h"

#include <array>

namespace tzhost {

struct ChartPatch {
    const char* name;
    Rgb colour;
};

// The chart's patches, left to right in its top row, then its bottom row: the inks and their
// mixes, then eight steps of grey from black to white.
constexpr std::array<ChartPatch, 16> kChartPatches = {{
    {"cyan", {0, 255, 255}},
    {"magenta", {255, 0, 255}},
    {"yellow", {255, 255, 0}},
    {"black", {0, 0, 0}},
    {"red", {255, 0, 0}},
    {"green", {0, 255, 0}},
    {"blue", {0, 0, 255}},
    {"white", {255, 255, 255}},
    {"grey 0", {0, 0, 0}},
    {"grey 1", {36, 36, 36}},
    {"grey 2", {73, 73, 73}},
    {"grey 3", {109, 109, 109}},
    {"grey 4", {146, 146, 146}},
    {"grey 5", {182, 182, 182}},
    {"grey 6", {219, 219, 219}},
    {"grey 7", {255, 255, 255}},
}};
constexpr LONG kChartColumns = 8;
constexpr LONG kChartRows = 2;

// The chart with square patches of `patch` pixels.
Image TestChart(LONG patch);

// The rectangle an image of `size` takes when scaled to fit `area`, keeping its proportions,
// centred.
RECTL FitInto(SIZEL size, SIZEL area);

// A page of the image scaled to fit the page.
Scene ImagePage(Image image, SIZEL page);

} // namespace tzhost
