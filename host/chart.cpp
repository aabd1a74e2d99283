/*
 * Builds a test chart of flat colour patches as an RGB image, and puts an image on a page as one
 * stretch, centred at the largest size that keeps its proportions.
 */
#include "tzhost/chart.h"

#include <cstdint>

namespace tzhost {

Image TestChart(LONG patch) {
    Image chart;
    chart.width = patch * kChartColumns;
    chart.height = patch * kChartRows;
    chart.rgb.resize(static_cast<size_t>(chart.width) * static_cast<size_t>(chart.height) * 3);
    for (LONG y = 0; y < chart.height; ++y) {
        for (LONG x = 0; x < chart.width; ++x) {
            // The division comes first, so pixels of one patch share an index: with patch 10, x 25
            // and y 13 give column 2 of row 1.
            const Rgb& c =
                kChartPatches[static_cast<size_t>(y / patch * kChartColumns + x / patch)].colour;
            BYTE* p = &chart.rgb[(static_cast<size_t>(y) * chart.width + x) * 3];
            p[0] = c.red;
            p[1] = c.green;
            p[2] = c.blue;
        }
    }
    return chart;
}

RECTL FitInto(SIZEL size, SIZEL area) {
    if (size.cx <= 0 || size.cy <= 0 || area.cx <= 0 || area.cy <= 0) {
        return {0, 0, 0, 0};
    }
    // The image takes the whole width unless that makes it taller than the area.
    LONG width = area.cx;
    // Products are 64-bit so that large sizes do not overflow. 4000 x 3000 into 1000 x 500 gives
    // height 750, too tall, so it becomes 666 x 500 at left 167.
    auto height = static_cast<LONG>(int64_t{size.cy} * area.cx / size.cx);
    if (height > area.cy) {
        height = area.cy;
        width = static_cast<LONG>(int64_t{size.cx} * area.cy / size.cy);
    }
    width = width > 0 ? width : 1;
    height = height > 0 ? height : 1;
    const LONG left = (area.cx - width) / 2;
    const LONG top = (area.cy - height) / 2;
    return {left, top, left + width, top + height};
}

Scene ImagePage(Image image, SIZEL page) {
    Scene scene;
    // Read before the image is moved away.
    const RECTL place = FitInto(SIZEL{image.width, image.height}, page);
    const size_t id = scene.AddImage(std::move(image));
    scene.Stretch(id, place);
    return scene;
}

} // namespace tzhost
