/*
 * Draws into a row-major pixel array, with pixel (x, y) at y * width + x. Fill and Frame go
 * through Set, which drops whatever falls outside, so boxes may overlap the edge.
 */
#include "canvas.h"

namespace previewgen {

Canvas::Canvas(int width, int height, Rgb background)
    : width_(width), height_(height),
      pixels_(static_cast<size_t>(width) * static_cast<size_t>(height), background) {}

void Canvas::Set(int x, int y, Rgb colour) {
    if (x >= 0 && y >= 0 && x < width_ && y < height_) {
        pixels_[static_cast<size_t>(y * width_ + x)] = colour;
    }
}

void Canvas::Fill(const Box& box, Rgb colour) {
    for (int y = box.top; y < box.bottom; ++y) {
        for (int x = box.left; x < box.right; ++x) {
            Set(x, y, colour);
        }
    }
}

void Canvas::Frame(const Box& box, Rgb colour) {
    for (int x = box.left; x < box.right; ++x) {
        Set(x, box.top, colour);
        // The box excludes its bottom and right, so the last row drawn is one less.
        Set(x, box.bottom - 1, colour);
    }
    for (int y = box.top; y < box.bottom; ++y) {
        Set(box.left, y, colour);
        Set(box.right - 1, y, colour);
    }
}

} // namespace previewgen
