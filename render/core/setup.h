// The render setup: what the render module needs of the job's settings, derived once while a
// device instance is created. Lengths in 0.1 mm.
#pragma once

#include <windows.h>

namespace tzrender {

struct RenderSetup {
    LONG paperX; // paper extent along the page's x axis as GDI sees it
    LONG paperY;
    LONG psLength; // for ";PS", 0 when not given
    LONG psWidth;
    LONG offsetX; // printable area on the page
    LONG offsetY;
    LONG printableX;
    LONG printableY;
    DWORD outputMethod;
    DWORD orientation;
    DWORD pageKind;
    SHORT scale;
    SHORT gdiResolution;
    SHORT deviceResolution;
    SHORT unitsPerTenthMm; // plotter units per 0.1 mm: 10, 8, 4 (0 unknown)
    LONG autoConnectGap;
    SHORT resolutionIndex;
    DWORD colourMode;
    LONG brightness;
    LONG saturation;
    LONG contrast;
    LONG balanceRed;
    LONG balanceGreen;
    LONG balanceBlue;
    LONG gammaPercent;
    SHORT outputMode; // the recipe's: kRecipeOutputVariableDot or kRecipeOutputBilevel
    SHORT threshold;
    LONG adjustMode;
    LONG copies; // dmCopies when the host rasterises, else 1
};

} // namespace tzrender
