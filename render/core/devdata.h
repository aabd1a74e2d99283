// The device instance: one record per printer device context, created by DrvEnablePDEV and
// handed back by GDI to every entry point (as the DHPDEV, or through the surface's dhpdev).
#pragma once

#include <windows.h>
#include <winddi.h>

#include "render/core/blocklist.h"
#include "render/core/rastersurface.h"
#include "render/output/plotwriter.h"
#include "render/words/colourmode.h"
#include "render/words/outputmethod.h"
#include "render/words/pagekind.h"

namespace tzrender {

// Written into the first and the last word; every entry point checks both.
constexpr DWORD kDevSignature = 0x35355A54;

constexpr size_t kNameSize = 256;

struct DevData {
    DWORD signature;
    HINSTANCE module;
    BlockList* blocks;
    HDEV hdev;

    HPALETTE palette;
    const ULONG* paletteEntries;
    DWORD paletteCount;

    DWORD outputMethod;
    DWORD colourMode;
    DWORD bitsPerPixel;
    DWORD deviceResolution;
    double resolutionRatio; // device / GDI
    DWORD resolutionIndex;
    DWORD pageKind;
    LONG psLength; // plotter units, 0 when not given
    LONG psWidth;
    CHAR* sentence; // printer-management sentence, null when there is none

    COLORADJUSTMENT colourAdjustment;
    WORD copiesToRepeat;
    BYTE lut[4][256]; // gray, red, green, blue
    void* recipe;
    DWORD saturation;
    BYTE saturationTable[256];
    LONG overlap;     // GDI pixels
    DWORD bandBudget; // megabytes
    BYTE blackThreshold;
    DWORD adjustMode;
    CHAR printerName[kNameSize];

    HSURF deviceSurface;

    POINTL origin; // of the page on a joined plot, GDI pixels; -1 before the first page
    POINTL farCorner;
    CHAR documentName[kNameSize];
    DWORD specialDocument;
    SURFOBJ* pageSurface;
    POINTL rasterCursor; // where the last picture was placed, page scan order (column, row)

    PlotWriter writer;

    RasterSurface raster;

    DWORD signatureLast;
};

// Whether the host rasterises the job's pages (raster mode); in the vector modes the plotter
// does.
inline bool HostRasterises(const DevData* dev) {
    return (dev->outputMethod & kOutputRasterMask) != 0;
}

// The instance behind a DHPDEV, or null when the handle is not one of ours.
DevData* ValidDev(DHPDEV handle);

// The instance behind a surface GDI passes in, or null.
DevData* ValidDev(SURFOBJ* surface);

} // namespace tzrender
