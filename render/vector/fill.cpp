// Fill attributes in front of a fill command, and the rectangle fill of the transfer, paint and
// text calls.
#include "render/output/format.h"
#include "render/output/transform.h"
#include "render/output/writer.h"
#include "render/vector/attributes.h"
#include "render/vector/brushes.h"

namespace tzvector {
namespace {

constexpr LONG kFillPen = 1;
constexpr size_t kRectangleCommandSize = 32;

// An extent of 0 would fill nothing; the thinnest rectangle still marks the page.
LONG Extent(LONG from, LONG to) {
    return to != from ? to - from : 1;
}

} // namespace

void ComposeFill(DevData* dev, BRUSHOBJ* brush, const POINTL*, MIX mix, const CHAR* fillCommand) {
    ULONG colour = 0;
    if (!BrushColour(brush, &colour)) {
        return;
    }
    SetMergeFromMix(dev, mix & 0xFF, true);
    SetPenColour(dev, brush, kFillPen);
    SelectPen(dev, kFillPen);
    tzrender::PutCmd(&dev->writer, ";FT1");
    tzrender::PutCmd(&dev->writer, fillCommand);
}

void FillRect(DevData* dev, const RECTL* rect, BRUSHOBJ* brush, const POINTL* brushOrigin,
              MIX mix) {
    tzrender::PlotWriter* w = &dev->writer;
    const POINTL a = tzrender::ToPlotter(w->transform, rect->left, rect->top);
    const POINTL b = tzrender::ToPlotter(w->transform, rect->right, rect->bottom);
    tzrender::PenMove(w, tzrender::kPenMoveNow, POINTFIX{rect->left * 16, rect->top * 16});
    CHAR command[kRectangleCommandSize];
    tzrender::FormatCmd(command, sizeof command, ";RR%l,%l", {Extent(a.x, b.x), Extent(a.y, b.y)});
    if (brush != nullptr) {
        ComposeFill(dev, brush, brushOrigin, mix, command);
    } else {
        tzrender::PutCmd(w, command);
    }
}

} // namespace tzvector
