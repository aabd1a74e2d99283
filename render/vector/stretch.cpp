// Stretched transfers of a vector page. The rectangles are clipped in proportion: the source
// to its bitmap, the destination to the clip, each cut cutting the other by the ratio of their
// sizes. The picture is then scaled by the plotter, or stretched by the platform into bitmaps
// of at most kStretchLimit bytes, cut into slices along the feed, that go out at their own
// size.
#include "render/vector/blocktransfers.h"

#include "render/vector/attributes.h"
#include "render/vector/bitmapformat.h"
#include "render/vector/cliprects.h"
#include "render/vector/stretchspans.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>

namespace tzvector {
namespace {

constexpr uint64_t kStretchLimit = 0x1400000;
constexpr RopStep kSourceCopy = {0xCC, kPixelCopy};
constexpr RasterOp kPlainCopy = {{0, 0, 0}, kPixelCopy};
// An equal-size picture at least this large both ways is halftoned by the engine.
constexpr LONG kEnginePicture = 32;

ULONG Bits(ULONG format) {
    return static_cast<ULONG>(FormatBits(format));
}

uint64_t Stride(uint64_t width, ULONG bits) {
    return (width * bits + 31) / 32 * 4;
}

// A bitmap of the source's format for one stretched slice, locked; null when there is no room.
SURFOBJ* CreateSlice(LONG width, LONG height, ULONG format, HSURF* handle) {
    const SIZEL size = {width, height};
    *handle = reinterpret_cast<HSURF>(
        EngCreateBitmap(size, static_cast<LONG>(Stride(static_cast<uint64_t>(width), Bits(format))),
                        format, BMF_TOPDOWN, nullptr));
    if (*handle == nullptr) {
        return nullptr;
    }
    SURFOBJ* slice = EngLockSurface(*handle);
    if (slice == nullptr) {
        EngDeleteSurface(*handle);
    }
    return slice;
}

void DeleteSlice(SURFOBJ* slice, HSURF handle) {
    EngUnlockSurface(slice);
    EngDeleteSurface(handle);
}

struct Transfer {
    Span x, y;   // destination
    Span sx, sy; // source
};

// Stretches source span [sx, sy] of `source` into a new bitmap of width x height, mirrored as
// asked; null on failure.
SURFOBJ* StretchedCopy(DevData* dev, SURFOBJ* source, ULONG format, LONG width, LONG height,
                       Span sx, Span sy, bool mirrorX, bool mirrorY, HSURF* handle) {
    SURFOBJ* slice = CreateSlice(width, height, format, handle);
    if (slice == nullptr) {
        return nullptr;
    }
    RECTL to = {mirrorX ? width : 0, mirrorY ? height : 0, mirrorX ? 0 : width,
                mirrorY ? 0 : height};
    RECTL from = {sx.from, sy.from, sx.to, sy.to};
    if (!EngStretchBlt(slice, source, nullptr, nullptr, nullptr, &dev->colourAdjustment, nullptr,
                       &to, &from, nullptr, COLORONCOLOR)) {
        DeleteSlice(slice, *handle);
        return nullptr;
    }
    return slice;
}

// The platform stretches the picture slice by slice, each slice at most kStretchLimit bytes
// and cut across the feed, and each goes out as a picture at its own size.
BOOL PlatformStretch(DevData* dev, SURFOBJ* source, CLIPOBJ* clip, XLATEOBJ* translation,
                     const Transfer& t) {
    const ULONG format = source->iType == STYPE_BITMAP && source->iBitmapFormat >= BMF_1BPP &&
                                 source->iBitmapFormat <= BMF_32BPP
                             ? source->iBitmapFormat
                             : BMF_24BPP;
    const ULONG bits = Bits(format);
    const LONG width = t.x.Length();
    const LONG height = t.y.Length();
    // Rows run along x on pages fed along y: the slices are bands of rows there, of columns
    // elsewhere.
    const bool bands = (dev->pageKind & kPageAcrossBit) != 0;
    const uint64_t sliceLength =
        bands ? kStretchLimit / Stride(static_cast<uint64_t>(width), bits)
              : kStretchLimit / static_cast<uint64_t>(height) / 4 * 32 / bits;
    const LONG step = static_cast<LONG>(std::clamp<uint64_t>(sliceLength, 1, 0x7FFFFFFF));
    const LONG total = bands ? height : width;
    SetClipWindow(dev, nullptr);
    for (LONG offset = 0; offset < total; offset += std::min(step, total - offset)) {
        const LONG length = std::min(step, total - offset);
        Span sx = t.sx, sy = t.sy;
        RECTL dest = {t.x.Low(), t.y.Low(), t.x.Low() + width, t.y.Low() + height};
        if (bands) {
            sy = SliceSource(t.y, t.sy, offset, length);
            dest.top += offset;
            dest.bottom = dest.top + length;
        } else {
            sx = SliceSource(t.x, t.sx, offset, length);
            dest.left += offset;
            dest.right = dest.left + length;
        }
        HSURF handle = nullptr;
        SURFOBJ* slice =
            StretchedCopy(dev, source, format, dest.right - dest.left, dest.bottom - dest.top, sx,
                          sy, t.x.Backwards(), t.y.Backwards(), &handle);
        if (slice == nullptr) {
            return FALSE;
        }
        SendPicture(dev, ImageSourceOf(slice), clip, translation, dest, {0, 0}, nullptr,
                    kSourceCopy);
        DeleteSlice(slice, handle);
    }
    return TRUE;
}

ImageMember ScaledMember(const DevData* dev, ULONG format, const Transfer& t) {
    if (format == BMF_1BPP || format == BMF_4BPP) {
        return ImageFewColours;
    }
    const DWORD surface = dev->colourMode & kColourModeSurfaceMask;
    if (t.x.Length() == t.sx.Length() && t.y.Length() == t.sy.Length()) {
        const bool small = t.x.Length() < kEnginePicture || t.y.Length() < kEnginePicture;
        switch (surface) {
        case kColourModeMonochrome:
            return small ? ImageDitherGrey : ImageBilevel;
        case kColourModeGray:
            return small ? ImageDitherGrey : ImageViaEngineGrey;
        default:
            return small ? ImageDitherColour : ImageViaEngine;
        }
    }
    if (surface == kColourModeRgb24) {
        return format == BMF_8BPP ? ImageStretchIndexed : ImageDirect;
    }
    return ImageStretchOther;
}

// The source read from its last scan line up, for a picture turned upside down: the source
// span's rows counted from the other end.
ImageSource UpsideDown(ImageSource source, Span* rows) {
    if (source.height > 0) {
        source.scan0 += static_cast<ptrdiff_t>(source.height - 1) * source.delta;
        source.delta = -source.delta;
    }
    *rows = {source.height - rows->to, source.height - rows->from};
    return source;
}

// The plotter scales the source rectangle to the destination. A picture upside down is read
// with its scan order reversed; one mirrored across is first turned by the platform at its
// own size.
BOOL PlotterScale(DevData* dev, SURFOBJ* source, XLATEOBJ* translation, const Transfer& t) {
    const ULONG format = source->iBitmapFormat;
    const ImageMember member = ScaledMember(dev, format, t);
    const RECTL dest = {t.x.Low(), t.y.Low(), t.x.Low() + t.x.Length(), t.y.Low() + t.y.Length()};
    SetMerge(dev, kSourceCopy.rop);
    SetClipWindow(dev, nullptr);
    if (!t.x.Backwards()) {
        Span rows = t.sy;
        const ImageSource picture =
            t.y.Backwards() ? UpsideDown(ImageSourceOf(source), &rows) : ImageSourceOf(source);
        return member(dev, picture, translation, {dest, {t.sx.from, rows.from, t.sx.to, rows.to}},
                      kPlainCopy);
    }
    HSURF handle = nullptr;
    SURFOBJ* turned = StretchedCopy(dev, source, format, t.sx.Length(), t.sy.Length(), t.sx, t.sy,
                                    true, t.y.Backwards(), &handle);
    if (turned == nullptr) {
        return FALSE;
    }
    const BOOL sent = member(dev, ImageSourceOf(turned), translation,
                             {dest, {0, 0, t.sx.Length(), t.sy.Length()}}, kPlainCopy);
    DeleteSlice(turned, handle);
    return sent;
}

} // namespace

BOOL StretchBlt(DevData* dev, SURFOBJ* psoDest, SURFOBJ* psoSrc, SURFOBJ*, CLIPOBJ* pco,
                XLATEOBJ* pxlo, COLORADJUSTMENT*, POINTL*, RECTL* prclDest, RECTL* prclSrc, POINTL*,
                ULONG) {
    if (tzrender::HostRasterises(dev)) {
        return FALSE;
    }
    if (!PageAcceptsImages(dev)) {
        return TRUE;
    }
    if (psoSrc == nullptr || prclDest == nullptr || prclSrc == nullptr) {
        return FALSE;
    }
    Transfer t = {{prclDest->left, prclDest->right},
                  {prclDest->top, prclDest->bottom},
                  {prclSrc->left, prclSrc->right},
                  {prclSrc->top, prclSrc->bottom}};
    Orient(&t.x, &t.sx);
    Orient(&t.y, &t.sy);
    // A clip reaching beyond the surface is held to it: nothing beyond prints.
    const RECTL surface = {0, 0, psoDest->sizlBitmap.cx, psoDest->sizlBitmap.cy};
    RECTL bounds = surface;
    if (pco != nullptr && pco->iDComplexity != DC_TRIVIAL &&
        !Intersect(pco->rclBounds, surface, &bounds)) {
        return TRUE;
    }
    if (!ClipSpans(&t.x, &t.sx, psoSrc->sizlBitmap.cx, bounds.left, bounds.right) ||
        !ClipSpans(&t.y, &t.sy, psoSrc->sizlBitmap.cy, bounds.top, bounds.bottom)) {
        return TRUE;
    }
    const ULONG format = psoSrc->iBitmapFormat;
    const bool complex = ComplexClip(pco);
    if (psoSrc->iType != STYPE_BITMAP || psoDest->iBitmapFormat == BMF_1BPP) {
        return PlatformStretch(dev, psoSrc, pco, pxlo, t);
    }
    if (format == BMF_1BPP || format == BMF_4BPP) {
        return complex ? PlatformStretch(dev, psoSrc, pco, pxlo, t)
                       : PlotterScale(dev, psoSrc, pxlo, t);
    }
    if (format < BMF_8BPP || format > BMF_32BPP) {
        return TRUE;
    }
    const uint64_t stretched = Stride(static_cast<uint64_t>(t.x.Length()), Bits(format)) *
                               static_cast<uint64_t>(t.y.Length());
    return complex || stretched <= kStretchLimit ? PlatformStretch(dev, psoSrc, pco, pxlo, t)
                                                 : PlotterScale(dev, psoSrc, pxlo, t);
}

} // namespace tzvector
