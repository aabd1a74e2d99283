// Bitmaps of a vector page as HP RTL pictures: the plotter leaves HP-GL/2 at the picture's
// corner, takes its colours, size and rows, scales it to the destination and returns to
// HP-GL/2. One member per kind of source and surface; each picture opens and closes its own
// raster context.
#pragma once

#include <windows.h>
#include <winddi.h>

#include "render/core/devdata.h"

namespace tzvector {

using tzrender::DevData;

// The source bitmap as GDI hands it over (or as the text output builds it).
struct ImageSource {
    const BYTE* scan0; // first scan line
    LONG delta;        // bytes from one scan line to the next, negative for bottom-up bitmaps
    ULONG format;      // BMF_1BPP .. BMF_32BPP
    LONG width;
    LONG height;
};

// The source of a bitmap surface; a null or device surface gives a source of width 0.
ImageSource ImageSourceOf(const SURFOBJ* surface);

// Device pixels; the destination gives the size the plotter scales to, the source the pixels
// sent (both right and bottom exclusive, the source within the bitmap).
struct ImageRects {
    RECTL destination;
    RECTL source;
};

// Pixel operations between a source value a and the brush value b, per colour component.
enum PixelOperation : BYTE {
    kPixelCopy = 0,        // a
    kPixelZero = 1,        // 0x00
    kPixelBrush = 2,       // b
    kPixelAndNotBrush = 3, // a AND NOT b
    kPixelAnd = 4,         // a AND b
    kPixelNotAnd = 5,      // b AND NOT a
    kPixelOrNotBrush = 6,  // a OR NOT b
    kPixelOr = 7,          // a OR b
    kPixelNotOr = 8,       // NOT a OR b
    kPixelSame = 9,        // a
    kPixelNot = 10,        // NOT a
    kPixelNotBrush = 11,   // NOT b
    kPixelNand = 12,       // NOT a OR NOT b
    kPixelNor = 13,        // NOT a AND NOT b
    kPixelXnor = 14,       // a XOR NOT b
    kPixelOne = 15,        // 0xFF
    kPixelXor = 16,        // a XOR b
};
constexpr BYTE kPixelOperations = 17;

// The raster-operation record: the brush colour (R, G, B; the grey members read red) and the
// operation applied to every source pixel before it is sent.
struct RasterOp {
    BYTE brush[3];
    BYTE operation; // PixelOperation; an out-of-range value copies
};

// A source component combined with the brush component.
BYTE ApplyPixelOperation(BYTE operation, BYTE a, BYTE b);

// Every member returns TRUE when the picture was sent (or nothing needed sending) and FALSE on
// an allocation failure (nothing written), a source format it does not take, or a write
// failure noticed between rows (the picture left open).
using ImageMember = BOOL (*)(DevData* dev, const ImageSource& source, XLATEOBJ* translation,
                             const ImageRects& rects, const RasterOp& rop);

// 8- to 32-bit sources on colour surfaces, as direct colour with delta rows.
BOOL ImageDirect(DevData* dev, const ImageSource& source, XLATEOBJ* translation,
                 const ImageRects& rects, const RasterOp& rop);
// 8- to 32-bit sources on colour surfaces, halftoned by the engine (equal-size, large).
BOOL ImageViaEngine(DevData* dev, const ImageSource& source, XLATEOBJ* translation,
                    const ImageRects& rects, const RasterOp& rop);
// 8- to 32-bit sources on colour surfaces, by the ordered dither in three CMY planes.
BOOL ImageDitherColour(DevData* dev, const ImageSource& source, XLATEOBJ* translation,
                       const ImageRects& rects, const RasterOp& rop);
// 8- to 32-bit sources on grey surfaces, halftoned by the engine as one grey plane.
BOOL ImageViaEngineGrey(DevData* dev, const ImageSource& source, XLATEOBJ* translation,
                        const ImageRects& rects, const RasterOp& rop);
// 8- to 32-bit sources on monochrome or grey surfaces, by the ordered dither in one plane.
BOOL ImageDitherGrey(DevData* dev, const ImageSource& source, XLATEOBJ* translation,
                     const ImageRects& rects, const RasterOp& rop);
// 8- to 32-bit sources on monochrome surfaces, as the surface's own one-bit indices.
BOOL ImageBilevel(DevData* dev, const ImageSource& source, XLATEOBJ* translation,
                  const ImageRects& rects, const RasterOp& rop);
// 8-bit sources on 24-bit surfaces scaled by the plotter: the indices with a 256-entry palette.
BOOL ImageStretchIndexed(DevData* dev, const ImageSource& source, XLATEOBJ* translation,
                         const ImageRects& rects, const RasterOp& rop);
// 8- to 32-bit sources on indexed surfaces scaled by the plotter: device colour-table indices.
BOOL ImageStretchOther(DevData* dev, const ImageSource& source, XLATEOBJ* translation,
                       const ImageRects& rects, const RasterOp& rop);
// 1- and 4-bit sources on any surface: the source's own indices with its colours as palette.
BOOL ImageFewColours(DevData* dev, const ImageSource& source, XLATEOBJ* translation,
                     const ImageRects& rects, const RasterOp& rop);

// The two colours (0xBBGGRR) of a 1-bit picture whose palette the caller chooses (bitmap
// text), and whether index 0 is transparent.
struct TwoColours {
    ULONG entries[2];
    bool transparent;
};
// A 1-bit source through the few-colour row writers with the caller's palette.
BOOL ImageTwoColours(DevData* dev, const ImageSource& source, const ImageRects& rects,
                     const TwoColours& colours);

// The raster cursor back to the page's corner (at every page start).
void ResetRasterCursor(DevData* dev);

} // namespace tzvector
