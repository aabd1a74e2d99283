// What the drawing calls ask of a brush: its realisation, the colour a pen takes from it and
// whether a line or an area can be drawn with it. Brushes the plotter cannot draw are refused,
// so GDI reports their drawing as failed instead of losing it silently.
#include "render/vector/brushes.h"

namespace tzvector {
namespace {

constexpr ULONG kMaxColour = 0xFFFFFF;

bool Solid(const BRUSHOBJ* brush) {
    return brush != nullptr && brush->iSolidColor <= kMaxColour;
}

bool Hatched(const RealisedBrush* brush) {
    return brush->hatch < kPatternBrush;
}

} // namespace

const RealisedBrush* Realised(BRUSHOBJ* brush) {
    if (brush == nullptr || Solid(brush)) {
        return nullptr;
    }
    return static_cast<const RealisedBrush*>(BRUSHOBJ_pvGetRbrush(brush));
}

bool BrushColour(BRUSHOBJ* brush, ULONG* colour) {
    if (Solid(brush)) {
        *colour = brush->iSolidColor;
        return true;
    }
    const RealisedBrush* realised = Realised(brush);
    if (realised == nullptr) {
        return false;
    }
    if (realised->colourCount == 1) {
        *colour = BrushColours(realised)[0];
        return true;
    }
    if (Hatched(realised) && realised->colourCount >= 2) {
        *colour = BrushColours(realised)[kHatchLines];
        return true;
    }
    return false;
}

bool LineBrushAccepted(BRUSHOBJ* brush) {
    if (Solid(brush)) {
        return true;
    }
    const RealisedBrush* realised = Realised(brush);
    return realised != nullptr && (Hatched(realised) || realised->colourCount == 1);
}

bool FillBrushAccepted(BRUSHOBJ* brush) {
    if (LineBrushAccepted(brush)) {
        return true;
    }
    const RealisedBrush* realised = Realised(brush);
    return realised != nullptr && realised->grid != 0;
}

} // namespace tzvector
