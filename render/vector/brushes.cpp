// Solid brushes become pen 1's colour and a solid fill type. The driver realises no brush yet:
// hatch and pattern brushes are refused, so GDI reports their drawing as failed instead of
// losing it silently.
#include "render/vector/brushes.h"

namespace tzvector {
namespace {

constexpr ULONG kMaxColour = 0xFFFFFF;

bool Solid(const BRUSHOBJ* brush) {
    return brush != nullptr && brush->iSolidColor <= kMaxColour;
}

} // namespace

BOOL RealizeBrush(BRUSHOBJ*, SURFOBJ*, SURFOBJ*, SURFOBJ*, XLATEOBJ*, ULONG) {
    return FALSE;
}

bool BrushColour(const BRUSHOBJ* brush, ULONG* colour) {
    if (!Solid(brush)) {
        return false;
    }
    *colour = brush->iSolidColor;
    return true;
}

bool LineBrushAccepted(BRUSHOBJ* brush) {
    return Solid(brush);
}

} // namespace tzvector
