#pragma once
// The band routines: the pixels GDI drew into a band bitmap, turned into the halftone engine's
// input planes in the plotter's scan order and handed to the engine chunk by chunk.

#include "render/engine/context.h"
#include "render/words/colourmode.h"
#include "render/words/pagekind.h"

#include <cstdint>

namespace tzband {

// Surface pixels, right and bottom exclusive.
struct BandRect {
    int32_t left;
    int32_t top;
    int32_t right;
    int32_t bottom;
};

// The band bitmap as GDI left it; pixel (0, 0) is the band rectangle's top-left corner.
struct BandBitmap {
    uint8_t* scan0;  // first scan line
    int32_t delta;   // bytes from one scan line to the next, negative for bottom-up bitmaps
    uint32_t format; // bitmap format number: 3, 4, 5, 6 for 8, 16, 24, 32 bits per pixel
    int32_t width;
    int32_t height;
};

using EngineCall = int (*)(tzengine::HalftoneContext* context);

// What the band routines read of the device instance.
struct BandJob {
    uint32_t pageKind;
    bool mirrored; // the walk-reversal bit of the output method word
    int32_t pageWidth;
    int32_t pageHeight;
    int32_t feedOrigin;             // this page's offset along the feed axis of a joined plot
    uint32_t surfaceFormat;         // kColourMode...
    uint8_t threshold;              // monochrome: grey below it is inked
    const uint8_t* saturation;      // 256-entry table, null when saturation is off
    const uint8_t* channelTable[3]; // indexed surfaces: red, green, blue of each palette index
    uint8_t* planes[3];             // red, green, blue; the grey formats use planes[0] only
    int32_t planeRows;              // the most rows one engine call takes
    int32_t planeStride;            // bytes between plane rows, at least the scan-row width
    tzengine::HalftoneContext* engine;
    EngineCall render = tzengine::RenderBand;
};

// Each converts the band and returns 1, or 0 when the bitmap format, the page kind or the
// band do not fit the job, or the engine fails; a failure ends the page.
int BandToEngineRGB(const BandJob& job, const BandBitmap& band, const BandRect& rect);
int BandToEngineIndexed(const BandJob& job, const BandBitmap& band, const BandRect& rect);
int BandToEngineGrey(const BandJob& job, const BandBitmap& band, const BandRect& rect);

using BandRoutine = int (*)(const BandJob& job, const BandBitmap& band, const BandRect& rect);

// The routine for a surface format, or null for an unknown one.
BandRoutine BandRoutineFor(uint32_t surfaceFormat);

} // namespace tzband
