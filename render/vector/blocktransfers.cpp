// Block transfers as the steps of their ROP3: rectangle fills with the brush or with a constant
// and pictures of the source, each on what the previous step left; paints as rectangle fills
// or, inside a complex clip, as a fill of the clip's outline.
#include "render/vector/blocktransfers.h"

#include "render/core/palettes.h"
#include "render/output/writer.h"
#include "render/vector/attributes.h"
#include "render/vector/brushes.h"
#include "render/vector/cliprects.h"
#include "render/vector/paths.h"

#include <limits>

namespace tzvector {
namespace {

constexpr LONG kFillPen = 1;
constexpr ULONG kMaxColour = 0xFFFFFF;
constexpr ULONG kWhite = 0xFFFFFF;
constexpr ULONG kEraseColour = 0xFFFFFFFF;
constexpr ROP4 kSourceCopy = 0xCCCC;
// A picture at least this large both ways on a grey or monochrome surface is halftoned whole.
constexpr LONG kLargePicture = 32;
constexpr LONGLONG kMinLong = std::numeric_limits<LONG>::min();
constexpr LONGLONG kMaxLong = std::numeric_limits<LONG>::max();

bool SolidBrush(const BRUSHOBJ* brush) {
    return brush != nullptr && brush->iSolidColor <= kMaxColour;
}

DWORD SurfaceFormat(const DevData* dev) {
    return dev->colourMode & kColourModeSurfaceMask;
}

// The brush's fill attributes go out once for a whole complex clip, except for a hatch (its
// background and lines are two fills of each rectangle) and for a brush that gives no fill:
// its rectangles must not take the attributes an earlier fill left.
bool FillAttributesOnce(BRUSHOBJ* brush) {
    const RealisedBrush* realised = Realised(brush);
    return FillBrushAccepted(brush) && (SolidBrush(brush) || realised->hatch >= kPatternBrush);
}

void PatternStep(DevData* dev, CLIPOBJ* clip, const RECTL& dest, BRUSHOBJ* brush,
                 POINTL* brushOrigin, BYTE rop) {
    const MIX mix = MixOf(rop) * 0x101;
    if (ComplexClip(clip) && FillAttributesOnce(brush)) {
        ComposeFill(dev, brush, brushOrigin, mix, "");
        brush = nullptr;
    }
    EachClipRect(dev, clip, dest,
                 [&](const RECTL& r) { FillRect(dev, &r, brush, brushOrigin, mix); });
}

void ConstantStep(DevData* dev, CLIPOBJ* clip, const RECTL& dest, BYTE rop) {
    SetMergeFromMix(dev, MixOf(rop), true);
    SelectPen(dev, kFillPen);
    tzrender::PutCmd(&dev->writer, ";FT1");
    EachClipRect(dev, clip, dest, [&](const RECTL& r) { FillRect(dev, &r, nullptr, nullptr, 0); });
}

enum class BrushForm { Rgb, Grey };

// The member for a block transfer of `source` into a picture of this size.
ImageMember BlockMember(const DevData* dev, ULONG format, const RECTL& picture, bool complex,
                        BrushForm* form) {
    *form = BrushForm::Grey;
    if (format == BMF_1BPP || format == BMF_4BPP) {
        *form = BrushForm::Rgb;
        return ImageFewColours;
    }
    const bool large = !complex && picture.right - picture.left >= kLargePicture &&
                       picture.bottom - picture.top >= kLargePicture;
    switch (SurfaceFormat(dev)) {
    case kColourModeMonochrome:
        return large ? ImageBilevel : ImageDitherGrey;
    case kColourModeGray:
        return large ? ImageViaEngineGrey : ImageDitherGrey;
    default:
        *form = BrushForm::Rgb;
        return ImageDirect;
    }
}

// The brush colour and operation every source pixel is combined with; a plain copy without a
// solid brush.
RasterOp PixelOperationOf(const DevData* dev, const BRUSHOBJ* brush, BYTE operation,
                          BrushForm form) {
    RasterOp op = {{0, 0, 0}, kPixelCopy};
    if (!SolidBrush(brush)) {
        return op;
    }
    op.operation = operation;
    const ULONG value = brush->iSolidColor;
    if (form == BrushForm::Grey) {
        const bool monochrome = SurfaceFormat(dev) == kColourModeMonochrome;
        const BYTE grey = monochrome ? (value != 0 ? 0xFF : 0) : static_cast<BYTE>(value);
        op.brush[0] = op.brush[1] = op.brush[2] = grey;
        return op;
    }
    ULONG colour = value;
    if (SurfaceFormat(dev) != kColourModeRgb24) {
        colour = dev->paletteEntries != nullptr && value < dev->paletteCount
                     ? dev->paletteEntries[value]
                     : kWhite;
    }
    op.brush[0] = tzrender::RedOf(colour);
    op.brush[1] = tzrender::GreenOf(colour);
    op.brush[2] = tzrender::BlueOf(colour);
    return op;
}

bool PictureFormat(ULONG format) {
    return format >= BMF_1BPP && format <= BMF_32BPP;
}

// The part of a transfer's destination on the page and the source point it starts from: beyond
// the page nothing prints, and far beyond it no coordinate fits. False when no part is on the
// page or its source lies beyond any bitmap.
bool PagePart(const DevData* dev, const RECTL& dest, POINTL from, RECTL* part, POINTL* partFrom) {
    const RECTL page = {0, 0, dev->writer.transform.printableWidth,
                        dev->writer.transform.printableHeight};
    if (!Intersect(dest, page, part)) {
        return false;
    }
    const LONGLONG x = LONGLONG{from.x} + part->left - dest.left;
    const LONGLONG y = LONGLONG{from.y} + part->top - dest.top;
    if (x > kMaxLong || y > kMaxLong) {
        return false;
    }
    *partFrom = {static_cast<LONG>(x), static_cast<LONG>(y)};
    return true;
}

} // namespace

ULONG ClipDirection(const DevData* dev) {
    switch (dev->pageKind) {
    case kPageSheetAcross:
        return CD_RIGHTUP;
    case kPageSheetAlong:
        return CD_LEFTDOWN;
    case kPageRollAlong:
        return CD_LEFTUP;
    default:
        return CD_RIGHTDOWN;
    }
}

bool PageAcceptsImages(const DevData* dev) {
    return (dev->writer.jobFlags & tzrender::kVectorPagePrimary) != 0;
}

void SendPicture(DevData* dev, const ImageSource& source, CLIPOBJ* clip, XLATEOBJ* translation,
                 const RECTL& dest, POINTL from, BRUSHOBJ* brush, RopStep step) {
    if (!PictureFormat(source.format) || source.width <= 0 || source.height <= 0) {
        return;
    }
    const bool complex = ComplexClip(clip);
    bool merged = false;
    EachClipRect(dev, clip, dest, [&](const RECTL& r) {
        const LONGLONG x = LONGLONG{from.x} + r.left - dest.left;
        const LONGLONG y = LONGLONG{from.y} + r.top - dest.top;
        const LONG width = r.right - r.left;
        const LONG height = r.bottom - r.top;
        if (x < kMinLong || y < kMinLong || x + width > kMaxLong || y + height > kMaxLong) {
            return; // a source beyond any bitmap
        }
        BrushForm form = BrushForm::Rgb;
        const ImageMember member = BlockMember(dev, source.format, r, complex, &form);
        const RasterOp op = PixelOperationOf(dev, brush, step.operation, form);
        const auto left = static_cast<LONG>(x);
        const auto top = static_cast<LONG>(y);
        const ImageRects rects = {r, {left, top, left + width, top + height}};
        if (!merged) {
            SetMerge(dev, step.rop);
            merged = true;
        }
        member(dev, source, translation, rects, op);
    });
}

BOOL BitBlt(DevData* dev, SURFOBJ*, SURFOBJ* psoSrc, SURFOBJ*, CLIPOBJ* pco, XLATEOBJ* pxlo,
            RECTL* prclTrg, POINTL* pptlSrc, POINTL*, BRUSHOBJ* pbo, POINTL* pptlBrush, ROP4 rop4) {
    if (tzrender::HostRasterises(dev)) {
        return FALSE;
    }
    const RopSteps& list = StepsOf(static_cast<BYTE>(rop4 >> 8));
    if (list.count == 0) {
        return TRUE;
    }
    if (prclTrg == nullptr) {
        return FALSE;
    }
    SetClipWindow(dev, nullptr);
    const RECTL dest = *prclTrg;
    RECTL part = {};
    POINTL partFrom = {};
    const bool pictures = PageAcceptsImages(dev) && psoSrc != nullptr &&
                          psoSrc->iType == STYPE_BITMAP && pptlSrc != nullptr &&
                          PagePart(dev, dest, *pptlSrc, &part, &partFrom);
    for (int i = 0; i < list.count; ++i) {
        const RopStep& step = list.steps[i];
        switch (KindOf(step.rop)) {
        case StepKind::Pattern:
            PatternStep(dev, pco, dest, pbo, pptlBrush, step.rop);
            break;
        case StepKind::Constant:
            ConstantStep(dev, pco, dest, step.rop);
            break;
        case StepKind::Source:
            if (pictures) {
                SendPicture(dev, ImageSourceOf(psoSrc), pco, pxlo, part, partFrom, pbo, step);
            }
            break;
        }
    }
    return TRUE;
}

BOOL CopyBits(DevData* dev, SURFOBJ* psoDest, SURFOBJ* psoSrc, CLIPOBJ* pco, XLATEOBJ* pxlo,
              RECTL* prclDest, POINTL* pptlSrc) {
    if (tzrender::HostRasterises(dev)) {
        return FALSE;
    }
    if (PageAcceptsImages(dev)) {
        BitBlt(dev, psoDest, psoSrc, nullptr, pco, pxlo, prclDest, pptlSrc, nullptr, nullptr,
               nullptr, kSourceCopy);
    }
    return TRUE;
}

BOOL CopyFromDevice(SURFOBJ* psoDest, RECTL* prclDest) {
    return EngEraseSurface(psoDest, prclDest, kEraseColour);
}

BOOL Paint(DevData* dev, SURFOBJ* pso, CLIPOBJ* pco, BRUSHOBJ* pbo, POINTL* pptlBrushOrg, MIX mix) {
    if (tzrender::HostRasterises(dev)) {
        return FALSE;
    }
    if (ComplexClip(pco)) {
        PATHOBJ* outline = CLIPOBJ_ppoGetPath(pco);
        if (outline == nullptr) {
            return FALSE;
        }
        const BOOL filled =
            FillPath(dev, pso, outline, nullptr, pbo, pptlBrushOrg, mix, FP_WINDINGMODE);
        EngDeletePath(outline);
        return filled;
    }
    const RECTL area = pco != nullptr && pco->iDComplexity == DC_RECT
                           ? pco->rclBounds
                           : RECTL{0, 0, pso->sizlBitmap.cx, pso->sizlBitmap.cy};
    // A window left by an earlier drawing would cut the paint.
    SetClipWindow(dev, nullptr);
    FillRect(dev, &area, pbo, pptlBrushOrg, mix);
    return TRUE;
}

} // namespace tzvector
