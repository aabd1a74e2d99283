// The device instance: one record per printer device context, created by DrvEnablePDEV and
// handed back by GDI to every entry point (as the DHPDEV, or through the surface's dhpdev).
#pragma once

#include <windows.h>
#include <winddi.h>

#include "render/core/blocklist.h"
#include "render/core/rastersurface.h"
#include "render/output/plotwriter.h"

namespace tzrender {

// Written into the first and the last word; every entry point checks both.
constexpr DWORD kDevSignature = 0x35355A54;

// Output method word.
constexpr DWORD kOutputRasterMask = 0x000000FF; // nonzero: the host rasterises
constexpr DWORD kOutputVectorMask = 0x0000FF00; // nonzero: the plotter rasterises HP-GL/2
constexpr DWORD kOutputVectorPrimary = 0x00000100;
constexpr DWORD kOutputAutoConnect = 0x80000000;

// Low byte of the colour mode word: the surface format.
constexpr DWORD kFormatRgb24 = 1;
constexpr DWORD kFormatIndexed8 = 2;
constexpr DWORD kFormatMonochrome = 16;
constexpr DWORD kFormatGray = 32;

// Page kind bits.
constexpr DWORD kPageKindRollAcross = 1; // pages follow each other down the y axis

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
    DWORD vectorMode;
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
    POINTL rasterCursor;

    PlotWriter writer;

    RasterSurface raster;

    DWORD signatureLast;
};

// The instance behind a DHPDEV, or null when the handle is not one of ours.
DevData* ValidDev(DHPDEV handle);

// The instance behind a surface GDI passes in, or null.
DevData* ValidDev(SURFOBJ* surface);

} // namespace tzrender
