// Solid brushes become pen 1's colour and a solid fill type. The driver realises no brush yet:
// hatch and pattern brushes are refused, so GDI reports their drawing as failed instead of
// losing it silently.
#include "render/vector/brushes.h"

#include "render/output/writer.h"
#include "render/vector/attributes.h"

namespace tzvector {
namespace {

constexpr ULONG kMaxColour = 0xFFFFFF;
constexpr LONG kFillPen = 1;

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

void ComposeFill(DevData* dev, BRUSHOBJ* brush, const POINTL*, MIX mix, const CHAR* fillCommand) {
    if (!Solid(brush)) {
        return;
    }
    SetMergeFromMix(dev, mix & 0xFF, true);
    SetPenColour(dev, brush, kFillPen);
    SelectPen(dev, kFillPen);
    tzrender::PutCmd(&dev->writer, ";FT1");
    tzrender::PutCmd(&dev->writer, fillCommand);
}

} // namespace tzvector
