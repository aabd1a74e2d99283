/*
 * Overwrites the remembered attributes with values that stand for "unknown". Both functions change
 * only the writer's record and send nothing to the plotter.
 */
#include "render/output/attributes.h"

namespace tzrender {

namespace {

constexpr LONG kUnknown = -1;
constexpr LONG kNoLineType = 10020; // never equals a real dash count

} // namespace

void ResetLineCaches(PlotWriter* writer) {
    PenAttributes& pen = writer->attributes;
    pen.lineEnd = kUnknown;
    pen.lineJoin = kUnknown;
    pen.miterLimit = kUnknown;
    for (LONG& edge : pen.clipWindow) {
        edge = kUnknown;
    }
}

void ResetPenAttributes(PlotWriter* writer) {
    PenAttributes& pen = writer->attributes;
    pen.merge = kUnknown;
    for (DWORD& colour : pen.penColours) {
        colour = kNoPenColour;
    }
    pen.selectedPen = kUnknown;
    pen.width = kUnknown;
    pen.dashCount = kNoLineType;
    for (LONG& dash : pen.dashes) {
        dash = 0;
    }
    // The line and clip fields are reset here too, so a caller needs no second call to
    // ResetLineCaches.
    ResetLineCaches(writer);
    writer->labels = {};
}

} // namespace tzrender
