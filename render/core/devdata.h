// The device instance: one record per printer device context, created by DrvEnablePDEV and
// handed back by GDI to every entry point (as the DHPDEV, or through the surface's dhpdev).
#pragma once

#include <windows.h>
#include <winddi.h>

#include "blocklist.h"
#include "rastersurface.h"

namespace tzrender {

// Written into the first and the last word; every entry point checks both.
constexpr DWORD kDevSignature = 0x35355A54;

// Job state flags.
constexpr DWORD kJobOpen = 0x2;
constexpr DWORD kDocumentEnded = 0x4;
constexpr DWORD kWriteFailed = 0x8;
constexpr DWORD kBandingStarted = 0x20;
constexpr DWORD kVectorPagePrimary = 0x40; // output method bit 8
constexpr DWORD kVectorPageOther = 0x80;
constexpr DWORD kPageEndWritten = 0x100;
constexpr DWORD kPageHeaderWritten = 0x1000;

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

// Actions of the pen movement.
constexpr WORD kPenDraw = 1;
constexpr WORD kPenMove = 2;
constexpr WORD kPenMoveNow = 0x1002;

constexpr size_t kNameSize = 256;
constexpr size_t kScratchSize = 256;

struct SpoolState {
    BYTE* buffer;
    DWORD capacity;
    DWORD fill;
};

struct WriterState {
    WORD peClosed;      // bit 0: the next coordinate reopens the polyline-encoded instruction
    POINTL position;    // last pen position sent, plotter units
    WORD lastAction;    // kPen*
    DWORD vectorOutput; // nonzero once the page's HP-GL/2 context is set up
    CHAR scratch[kScratchSize];
};

// HP-GL/2 attribute values last sent; a command goes out only when its value changes.
struct PenAttributes {
    LONG merge;
    DWORD penColours[3];
    LONG selectedPen;
    LONG width;
    LONG dashCount;
    LONG dashes[20];
    // The line and clip caches that every page start resets.
    LONG lineEnd;
    LONG lineJoin;
    LONG miterLimit;
    LONG clipWindow[4];
};

struct DevData {
    DWORD signature;
    HINSTANCE module;
    BlockList* blocks;
    HANDLE printer;
    HDEV hdev;

    HPALETTE palette;
    const ULONG* paletteEntries;
    DWORD paletteCount;

    DWORD jobFlags;
    DWORD outputMethod;
    DWORD colourMode;
    DWORD bitsPerPixel;
    DWORD gdiResolution;
    DWORD deviceResolution;
    double resolutionRatio; // device / GDI
    DWORD unitsPerInch;     // plotter units
    DWORD resolutionIndex;
    DWORD orientation;
    DWORD pageKind;
    LONG psLength; // plotter units, 0 when not given
    LONG psWidth;
    LONG printableWidth; // GDI pixels
    LONG printableHeight;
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
    SpoolState spool;

    POINTL origin; // of the page on a joined plot, GDI pixels; -1 before the first page
    POINTL farCorner;
    CHAR documentName[kNameSize];
    DWORD specialDocument;
    SURFOBJ* pageSurface;
    POINTL rasterCursor;

    WriterState writer;
    PenAttributes pen;

    RasterSurface raster;

    DWORD signatureLast;
};

// The instance behind a DHPDEV, or null when the handle is not one of ours.
DevData* ValidDev(DHPDEV handle);

// The instance behind a surface GDI passes in, or null.
DevData* ValidDev(SURFOBJ* surface);

} // namespace tzrender
