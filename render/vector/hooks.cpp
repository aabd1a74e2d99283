// The drawing entry points GDI calls through the surface's hooks. On the band bitmap of a
// host-rasterised page a call goes to the band renderer; everywhere else to vector
// translation.
#include <windows.h>
#include <winddi.h>

#include "render/core/banddraw.h"
#include "render/vector/blocktransfers.h"
#include "render/vector/brushes.h"
#include "render/core/devdata.h"
#include "render/vector/paths.h"
#include "render/vector/text.h"

using namespace tzrender;

namespace {

// The instance a drawing call draws for; none after a failed write, which cancelled the job:
// nothing more is drawn, on either road.
DevData* DrawingDev(SURFOBJ* surface) {
    // ValidDev gives null for a surface it does not accept, so that test has to come before
    // jobFlags is read through the pointer.
    DevData* dev = ValidDev(surface);
    // Both cases collapse into null, which callers turn into FALSE. The flag is looked at again on
    // each call, so a write that fails halfway through a page stops the next drawing call.
    return dev != nullptr && (dev->writer.jobFlags & kWriteFailed) == 0 ? dev : nullptr;
}

// A foreground mix of no operation draws nothing when the background mix is no operation too,
// or when the brush is a solid colour (no background of its own).
bool DrawsNothing(MIX mix, const BRUSHOBJ* brush) {
    // GDI stores this value in iSolidColor when a brush has no single colour and must be realised,
    // as for hatches and patterns.
    constexpr ULONG kNotSolid = 0xFFFFFFFF;
    // The low byte is the foreground mix, the next one the background mix. R2_NOP is 11, so 0x0B0B
    // draws nothing with any brush, null included. 0x0D0B keeps a background of R2_COPYPEN: a
    // solid brush still draws nothing, but a hatch must go on because its background is painted. A
    // null brush does not count as solid.
    return (mix & 0xFF) == R2_NOP &&
           (((mix >> 8) & 0xFF) == R2_NOP || (brush != nullptr && brush->iSolidColor != kNotSolid));
}

} // namespace

extern "C" BOOL APIENTRY DrvStrokePath(SURFOBJ* pso, PATHOBJ* ppo, CLIPOBJ* pco, XFORMOBJ* pxo,
                                       BRUSHOBJ* pbo, POINTL* pptlBrushOrg, LINEATTRS* plineattrs,
                                       MIX mix) {
    // The device is checked before the mix, so after a failed write even a stroke that would draw
    // nothing returns FALSE.
    DevData* dev = DrawingDev(pso);
    if (dev == nullptr) {
        return FALSE;
    }
    // TRUE tells GDI the call is complete; FALSE would report a failed drawing although no mark
    // was due.
    if (DrawsNothing(mix, pbo)) {
        return TRUE;
    }
    // The surface itself picks the road, not a setting of the page alone, so this is decided anew
    // in each call.
    if (IsBandSurface(dev, pso)) {
        return BandStrokePath(dev, pso, ppo, pco, pxo, pbo, pptlBrushOrg, plineattrs, mix);
    }
    return tzvector::StrokePath(dev, pso, ppo, pco, pxo, pbo, pptlBrushOrg, plineattrs, mix);
}

extern "C" BOOL APIENTRY DrvFillPath(SURFOBJ* pso, PATHOBJ* ppo, CLIPOBJ* pco, BRUSHOBJ* pbo,
                                     POINTL* pptlBrushOrg, MIX mix, FLONG flOptions) {
    DevData* dev = DrawingDev(pso);
    if (dev == nullptr) {
        return FALSE;
    }
    if (DrawsNothing(mix, pbo)) {
        return TRUE;
    }
    // flOptions carries the fill rule, alternate or winding, and reaches either road unchanged;
    // losing it would change which parts of a self-crossing path are filled.
    if (IsBandSurface(dev, pso)) {
        return BandFillPath(dev, pso, ppo, pco, pbo, pptlBrushOrg, mix, flOptions);
    }
    return tzvector::FillPath(dev, pso, ppo, pco, pbo, pptlBrushOrg, mix, flOptions);
}

extern "C" BOOL APIENTRY DrvStrokeAndFillPath(SURFOBJ* pso, PATHOBJ* ppo, CLIPOBJ* pco,
                                              XFORMOBJ* pxo, BRUSHOBJ* pboStroke,
                                              LINEATTRS* plineattrs, BRUSHOBJ* pboFill,
                                              POINTL* pptlBrushOrg, MIX mixFill, FLONG flOptions) {
    DevData* dev = DrawingDev(pso);
    if (dev == nullptr) {
        return FALSE;
    }
    if (DrawsNothing(mixFill, pboFill)) {
        return TRUE;
    }
    // Both brushes and the line attributes go down one road in a single call, so outline and
    // interior land on the same surface.
    if (IsBandSurface(dev, pso)) {
        return BandStrokeAndFillPath(dev, pso, ppo, pco, pxo, pboStroke, plineattrs, pboFill,
                                     pptlBrushOrg, mixFill, flOptions);
    }
    return tzvector::StrokeAndFillPath(dev, pso, ppo, pco, pxo, pboStroke, plineattrs, pboFill,
                                       pptlBrushOrg, mixFill, flOptions);
}

extern "C" BOOL APIENTRY DrvTextOut(SURFOBJ* pso, STROBJ* pstro, FONTOBJ* pfo, CLIPOBJ* pco,
                                    RECTL* prclExtra, RECTL* prclOpaque, BRUSHOBJ* pboFore,
                                    BRUSHOBJ* pboOpaque, POINTL* pptlOrg, MIX mix) {
    // These pointers are tested before the device is looked up, so a missing argument sets the
    // last error, while a refused device returns FALSE without setting one here. A null clip is
    // refused too, although elsewhere it can stand for no clipping.
    if (pso == nullptr || pstro == nullptr || pfo == nullptr || pco == nullptr) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    DevData* dev = DrawingDev(pso);
    if (dev == nullptr) {
        return FALSE;
    }
    if (IsBandSurface(dev, pso)) {
        return BandTextOut(dev, pso, pstro, pfo, pco, prclExtra, prclOpaque, pboFore, pboOpaque,
                           pptlOrg, mix);
    }
    return tzvector::WriteText(dev, pso, pstro, pfo, pco, prclExtra, prclOpaque, pboFore, pboOpaque,
                               pptlOrg, mix);
}

extern "C" BOOL APIENTRY DrvBitBlt(SURFOBJ* psoTrg, SURFOBJ* psoSrc, SURFOBJ* psoMask, CLIPOBJ* pco,
                                   XLATEOBJ* pxlo, RECTL* prclTrg, POINTL* pptlSrc,
                                   POINTL* pptlMask, BRUSHOBJ* pbo, POINTL* pptlBrush, ROP4 rop4) {
    DevData* dev = DrawingDev(psoTrg);
    if (dev == nullptr) {
        return FALSE;
    }
    // The target decides the road; the source and mask are passed on unexamined. A ROP4 is not a
    // mix, so DrawsNothing has no part here.
    if (IsBandSurface(dev, psoTrg)) {
        return BandBitBlt(dev, psoTrg, psoSrc, psoMask, pco, pxlo, prclTrg, pptlSrc, pptlMask, pbo,
                          pptlBrush, rop4);
    }
    return tzvector::BitBlt(dev, psoTrg, psoSrc, psoMask, pco, pxlo, prclTrg, pptlSrc, pptlMask,
                            pbo, pptlBrush, rop4);
}

extern "C" BOOL APIENTRY DrvStretchBlt(SURFOBJ* psoDest, SURFOBJ* psoSrc, SURFOBJ* psoMask,
                                       CLIPOBJ* pco, XLATEOBJ* pxlo, COLORADJUSTMENT* pca,
                                       POINTL* pptlHTOrg, RECTL* prclDest, RECTL* prclSrc,
                                       POINTL* pptlMask, ULONG iMode) {
    DevData* dev = DrawingDev(psoDest);
    if (dev == nullptr) {
        return FALSE;
    }
    // Neither iMode nor the instance is handed to the band road; the vector road below receives
    // both, along with GDI's own colour adjustment.
    if (IsBandSurface(dev, psoDest)) {
        // The device's colour adjustment, not the one GDI passes.
        return BandStretchBlt(psoDest, psoSrc, psoMask, pco, pxlo, &dev->colourAdjustment,
                              pptlHTOrg, prclDest, prclSrc, pptlMask);
    }
    return tzvector::StretchBlt(dev, psoDest, psoSrc, psoMask, pco, pxlo, pca, pptlHTOrg, prclDest,
                                prclSrc, pptlMask, iMode);
}

extern "C" BOOL APIENTRY DrvPaint(SURFOBJ* pso, CLIPOBJ* pco, BRUSHOBJ* pbo, POINTL* pptlBrushOrg,
                                  MIX mix) {
    // Unlike in the path calls, the mix is tested first, so a paint that draws nothing returns
    // TRUE even when DrawingDev would give null.
    if (DrawsNothing(mix, pbo)) {
        return TRUE;
    }
    DevData* dev = DrawingDev(pso);
    if (dev == nullptr) {
        return FALSE;
    }
    if (IsBandSurface(dev, pso)) {
        return BandPaint(dev, pso, pco, pbo, pptlBrushOrg, mix);
    }
    return tzvector::Paint(dev, pso, pco, pbo, pptlBrushOrg, mix);
}

// Neither has a band road: GDI's own renderer realises brushes and copies into its bitmaps.
extern "C" BOOL APIENTRY DrvRealizeBrush(BRUSHOBJ* pbo, SURFOBJ* psoTarget, SURFOBJ* psoPattern,
                                         SURFOBJ* psoMask, XLATEOBJ* pxlo, ULONG iHatch) {
    // This bypasses DrawingDev; RealizeBrush validates the target surface itself. GDI calls in
    // here when drawing code asks for a realisation through BRUSHOBJ_pvGetRbrush, so it can run in
    // the middle of another drawing call.
    return tzvector::RealizeBrush(pbo, psoTarget, psoPattern, psoMask, pxlo, iHatch);
}

extern "C" BOOL APIENTRY DrvCopyBits(SURFOBJ* psoDest, SURFOBJ* psoSrc, CLIPOBJ* pco,
                                     XLATEOBJ* pxlo, RECTL* prclDest, POINTL* pptlSrc) {
    // This must precede the device lookup: when the source is a device surface, the destination is
    // normally a plain bitmap with no instance behind it. A null source is not caught here and
    // goes on to CopyBits.
    if (psoSrc != nullptr && psoSrc->iType != STYPE_BITMAP) {
        return tzvector::CopyFromDevice(psoDest, prclDest);
    }
    DevData* dev = DrawingDev(psoDest);
    if (dev == nullptr) {
        return FALSE;
    }
    return tzvector::CopyBits(dev, psoDest, psoSrc, pco, pxlo, prclDest, pptlSrc);
}
