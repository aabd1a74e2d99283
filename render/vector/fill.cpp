// Fill attributes in front of a fill command: a solid fill with pen 1; a hatch as a solid
// background under transparent hatch lines of pen 2; a pattern of cells as a raster fill whose
// cells select pens carrying the pattern's colours. Then the rectangle fill of the transfer,
// paint and text calls.
#include "render/output/format.h"
#include "render/output/transform.h"
#include "render/output/writer.h"
#include "render/vector/attributes.h"
#include "render/vector/brushes.h"

#include <algorithm>

namespace tzvector {
namespace {

using tzrender::PlotWriter;

constexpr LONG kFillPen = 1;
constexpr LONG kHatchPen = 2;
constexpr ULONG kNoOperation = R2_NOP;
constexpr ULONG kWhite = 0xFFFFFF;
constexpr LONG kPatternPens = 4; // the first pen of a pattern's colours
constexpr ULONG kPens = 256;
constexpr LONG kNoJoin = 5;
constexpr LONG kButt = 0;
constexpr size_t kCommandSize = 64;

void PutFormatted(DevData* dev, const CHAR* format,
                  std::initializer_list<tzrender::FormatArg> values) {
    CHAR command[kCommandSize];
    tzrender::FormatCmd(command, sizeof command, format, values);
    tzrender::PutCmd(&dev->writer, command);
}

LONG Resolution(const DevData* dev) {
    return static_cast<LONG>(
        dev->writer.transform.gdiResolution != 0 ? dev->writer.transform.gdiResolution : 1);
}

// Pen 1 fills the area with the colour it was given.
void SolidFill(DevData* dev, const CHAR* fillCommand) {
    SelectPen(dev, kFillPen);
    tzrender::PutCmd(&dev->writer, ";FT1");
    tzrender::PutCmd(&dev->writer, fillCommand);
}

void Anchor(DevData* dev, const POINTL* origin) {
    if (origin == nullptr) {
        tzrender::PutCmd(&dev->writer, ";AC");
        return;
    }
    const POINTL at = tzrender::ToPlotter(dev->writer.transform, origin->x, origin->y);
    PutFormatted(dev, ";AC%l,%l", {at.x, at.y});
}

// HS_* as the plotter's fill type and angle on an upright page.
struct HatchFill {
    LONG type;
    LONG angle;
};
constexpr HatchFill kHatchFills[] = {{3, 0}, {3, 90}, {3, 315}, {3, 45}, {4, 0}, {4, 45}};

// The page's turn against the plotter's axes.
LONG Turn(DWORD orientation) {
    switch (orientation) {
    case 1:
    case 32:
        return 90;
    case 16:
    case 0xFF000002:
        return 180;
    case 0xFF000001:
    case 0xFF000020:
        return 270;
    default:
        return 0;
    }
}

void HatchedFill(DevData* dev, const RealisedBrush* brush, ULONG fore, ULONG back,
                 const CHAR* fillCommand) {
    const bool rgb = (dev->colourMode & kColourModeSurfaceMask) == kColourModeRgb24;
    ULONG background = rgb || dev->paletteCount == 0 ? kWhite : dev->paletteCount - 1;
    ULONG foreground = 0;
    if (brush->colourCount >= 2) {
        foreground = BrushColours(brush)[kHatchLines];
        background = BrushColours(brush)[kHatchBackground];
    }
    if (back != kNoOperation) {
        SetMergeFromMix(dev, back, true);
        SetPenColourOf(dev, background, kFillPen);
        SolidFill(dev, fillCommand);
    }
    if (fore == kNoOperation) {
        return;
    }
    const PlotWriter& w = dev->writer;
    const LONG r = Resolution(dev);
    const HatchFill hatch = kHatchFills[brush->hatch];
    const LONG angle = (hatch.angle + Turn(w.transform.orientation)) % 360;
    // About 1.7 mm between the lines of a pen about 0.2 mm wide.
    const LONG spacing = static_cast<LONG>(LONGLONG{r * 17 / 254} * w.transform.unitsPerInch / r);
    SetMergeFromMix(dev, fore, true);
    tzrender::PutCmd(&dev->writer, ";TR1");
    SetPenWidth(dev, r * 14 / 180);
    SetLineType(dev, nullptr, 0);
    SetLineEnd(dev, kButt);
    SetLineJoin(dev, kNoJoin, 0);
    SetPenColourOf(dev, foreground, kHatchPen);
    SelectPen(dev, kHatchPen);
    PutFormatted(dev, ";FT%l,%l,%l", {hatch.type, spacing, angle});
    tzrender::PutCmd(&dev->writer, fillCommand);
    tzrender::PutCmd(&dev->writer, ";TR0");
}

// Raster fill pattern 1: one pen per colour from pen 4 on, or from pen 0 (over the cached
// pens 1-3) when the colours would not fit.
void PatternFill(DevData* dev, const RealisedBrush* brush, ULONG fore, const CHAR* fillCommand) {
    SetMergeFromMix(dev, fore, true);
    const ULONG count = brush->colourCount;
    const LONG base = count + kPatternPens >= kPens ? 0 : kPatternPens;
    if (base == 0) {
        ForgetPenColours(dev);
    }
    for (ULONG i = 0; i < count; ++i) {
        SendPatternPen(dev, base + static_cast<LONG>(i), BrushColours(brush)[i]);
    }
    PutFormatted(dev, ";RF1,%l,%l", {brush->width, brush->height});
    const BYTE* cells = BrushData(brush);
    for (ULONG i = 0; i < brush->width * brush->height; ++i) {
        PutFormatted(dev, ",%l", {cells[i] + base});
    }
    tzrender::PutCmd(&dev->writer, ";FT11,1");
    tzrender::PutCmd(&dev->writer, fillCommand);
}

// An extent of 0 would fill nothing; the thinnest rectangle still marks the page.
LONG Extent(LONG from, LONG to) {
    return to != from ? to - from : 1;
}

} // namespace

void ComposeFill(DevData* dev, BRUSHOBJ* brush, const POINTL* brushOrigin, MIX mix,
                 const CHAR* fillCommand) {
    const ULONG fore = mix & 0xFF;
    const ULONG back = mix >> 8 & 0xFF;
    ULONG colour = 0;
    const RealisedBrush* realised = Realised(brush);
    if (realised == nullptr || realised->colourCount == 1) {
        if (BrushColour(brush, &colour)) {
            SetMergeFromMix(dev, fore, true);
            SetPenColour(dev, brush, kFillPen);
            SolidFill(dev, fillCommand);
        }
        return;
    }
    if (realised->hatch >= kPatternBrush && realised->grid == 0) {
        return;
    }
    Anchor(dev, brushOrigin);
    if (realised->hatch < kPatternBrush) {
        HatchedFill(dev, realised, fore, back, fillCommand);
    } else {
        PatternFill(dev, realised, fore, fillCommand);
    }
}

void FillRect(DevData* dev, const RECTL* rect, BRUSHOBJ* brush, const POINTL* brushOrigin,
              MIX mix) {
    PlotWriter* w = &dev->writer;
    // Corners held to the page: beyond it nothing prints, and far beyond it no coordinate fits.
    const auto across = [&](LONG x) { return std::clamp(x, LONG{0}, w->transform.printableWidth); };
    const auto down = [&](LONG y) { return std::clamp(y, LONG{0}, w->transform.printableHeight); };
    const RECTL onPage = {across(rect->left), down(rect->top), across(rect->right),
                          down(rect->bottom)};
    const POINTL a = tzrender::ToPlotter(w->transform, onPage.left, onPage.top);
    const POINTL b = tzrender::ToPlotter(w->transform, onPage.right, onPage.bottom);
    tzrender::PenMove(w, tzrender::kPenMoveNow, POINTFIX{onPage.left * 16, onPage.top * 16});
    CHAR command[kCommandSize];
    tzrender::FormatCmd(command, sizeof command, ";RR%l,%l", {Extent(a.x, b.x), Extent(a.y, b.y)});
    if (brush != nullptr) {
        ComposeFill(dev, brush, brushOrigin, mix, command);
    } else {
        tzrender::PutCmd(w, command);
    }
}

} // namespace tzvector
