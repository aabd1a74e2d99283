/*
 * Splits the engine's single work area into transfer tables, row buffers, packed rows and halftone
 * memory, placed in that order. ComputeWorkLayout checks the context, sizes the regions in 64-bit
 * arithmetic and writes the offsets only once each size is in range. HalftoneWorkSize runs the
 * same computation and returns just the total, so the reported size and the offsets agree.
 */
#include "render/engine/worklayout.h"

namespace tzengine {
namespace {

// Four regions of at most this size add up to 0x7FFFFFFC, so the total and the offsets still fit
// an int32_t.
constexpr int64_t kMaxRegion = 0x1FFFFFFF;
constexpr int kMaxScale = 10000;
constexpr int kErrorRowPad = 4; // entries around a row of error diffusion
constexpr int kColourCarryPerPixel = 8;
constexpr int kGrayCarryPerPixel = 2;

bool InRange(int64_t size) {
    return size >= 0 && size <= kMaxRegion;
}

int64_t HalftoneBytes(const HalftoneContext& c, const EngineParams& p, int planes) {
    const int64_t dots = int64_t{c.PrintRect.endColumn} - c.PrintRect.firstColumn;
    switch (p.halftoneMethod) {
    case kHalftoneOrdered:
        return kOrderedMemoryBytes + (p.dotDepth == 2 ? planes * kOrderedVariableDotBytes : 0);
    case kHalftoneMatrix:
        return kMatrixMemoryBytes + (p.dotDepth == 2 ? planes * kMatrixVariableDotBytes : 0);
    case kHalftoneErrorDiffusion: {
        const int scale = EffectiveScale(c.ScaleX);
        const int64_t carry =
            SourceWidth(dots, scale) * (planes == 1 ? kGrayCarryPerPixel : kColourCarryPerPixel);
        return carry + 2 * planes * (2 * dots + 2 * kErrorRowPad);
    }
    // An unlisted method gets no halftone memory, yet the layout still succeeds.
    default:
        return 0;
    }
}

} // namespace

int PlanesOf(int inputFormat) {
    return inputFormat == kInputColour ? 4 : inputFormat == kInputGray ? 1 : 0;
}

int EffectiveScale(int16_t scale) {
    if (scale == 0) {
        return 100;
    }
    return scale >= 1 && scale <= kMaxScale ? scale : 0;
}

int64_t SourceWidth(int64_t dots, int scale) {
    // Rounds up so that a partly used source pixel counts: 1001 dots at 200 percent need 501
    // pixels, not 500.
    return (dots * 100 + scale - 1) / scale;
}

bool ComputeWorkLayout(const HalftoneContext& c, const EngineParams& p, WorkLayout& layout) {
    const int planes = PlanesOf(c.InputFormat);
    // Must come before HalftoneBytes: a zero scale would reach the division in SourceWidth.
    if (planes == 0 || EffectiveScale(c.ScaleX) == 0 || EffectiveScale(c.ScaleY) == 0) {
        return false;
    }
    const int64_t pageDots = int64_t{c.PageRect.endColumn} - c.PageRect.firstColumn;
    // Rows fill whole 32-bit words: 1001 dots at 2 bits are 2002 bits, hence 63 words or 252
    // bytes.
    const int64_t rowBytes = (p.dotDepth * pageDots + 31) / 32 * 4;
    const int64_t halftone = HalftoneBytes(c, p, planes);
    const int64_t regions[] = {kTransferTablesBytes, halftone, 2 * rowBytes, rowBytes * planes};
    int64_t total = 0;
    for (int64_t size : regions) {
        if (!InRange(size)) {
            return false;
        }
        total += size;
    }
    // The halftone memory goes last: its size may be a multiple of 2 only, and the rows
    // before it are stored as 32-bit words.
    layout.tables = 0;
    layout.rowBuffers = kTransferTablesBytes;
    layout.packedRows = static_cast<int32_t>(layout.rowBuffers + 2 * rowBytes);
    layout.halftone = static_cast<int32_t>(layout.packedRows + rowBytes * planes);
    layout.halftoneSize = static_cast<int32_t>(halftone);
    layout.rowBytes = static_cast<int32_t>(rowBytes);
    layout.total = static_cast<int32_t>(total);
    return true;
}

int32_t HalftoneWorkSize(const HalftoneContext* context) {
    if (context == nullptr) {
        return -1;
    }
    WorkLayout layout;
    if (!ComputeWorkLayout(*context, ReadEngineParams(context->RecipeRef), layout)) {
        return -1;
    }
    return layout.total;
}

} // namespace tzengine
