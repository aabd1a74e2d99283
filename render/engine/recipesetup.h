#pragma once
// The colour-correction recipe and the 1K LUT of a device instance, built once from the job's
// colour table block when the instance is created, and the job settings written into the
// recipe header for the halftone engine.

#include <windows.h>

#include "tzdevmode.h"

#include <cstdint>

namespace tzengine {

inline constexpr int kLutEntries = 256;

// How the recipe set-up reaches the data module: its xRtlLookUpTblSearch and its colour table
// blocks (resource type 258), both through the data-module client in the render module.
struct ColourTableAccess {
    INT (*lookUp)(const DEVMODEW* job, WORD deviceResolution, LutRef* ref);
    // The block's address and size, or null when there is none.
    const void* (*block)(UINT id, DWORD* size);
};

// The data-module client's xRtlLookUpTblSearch wrapper and colour table block access.
extern const ColourTableAccess kClientColourTables;

// The recipe's size for the job: the size of its colour table block, or 3000 bytes when the
// job has none. Without a buffer stores that size in *size and returns 0; with a buffer of
// *size bytes below it stores 0 and returns 0; otherwise zero-fills that many bytes of the
// buffer, stores the size and returns 1.
int tColorCorrectionRecipe(const DriverDevmode* job, WORD deviceResolution, uint8_t* recipe,
                           DWORD* size, const ColourTableAccess& access = kClientColourTables);

// Builds the gray, red, green and blue tables of the 1K LUT from the job's colour table block
// and, when the host rasterises, copies the block into the recipe (recipeSize bytes); returns
// 1. A job without correction, or one the data module has no block for, gets the identity. A
// block that the data module names but lacks or holds shorter than it says is a broken
// installation, which must not print in other colours: 0 with the block's id in
// *damagedBlock; 0 also when the block's working copy cannot be allocated.
int Generate1KLut(const DriverDevmode* job, WORD deviceResolution, uint8_t gray[kLutEntries],
                  uint8_t red[kLutEntries], uint8_t green[kLutEntries], uint8_t blue[kLutEntries],
                  uint8_t* recipe, DWORD recipeSize,
                  const ColourTableAccess& access = kClientColourTables,
                  UINT* damagedBlock = nullptr);

// What the job settings give the engine (from the render setup).
struct RecipeJobSettings {
    int deviceResolution;
    bool hostRasterises;
    int gammaPercent; // Gamma x 10: 10 to 220
    int contrast;     // -50 to 50, as the four below
    int brightness;
    int redBalance;
    int greenBalance;
    int blueBalance;
    DWORD colourMode; // low byte the surface format, bits 8 to 15 the dither
    bool variableDot;
};

// Writes the job's resolution, adjustments, halftone method, ink-curve set and output mode
// into the recipe header; the adjustments only when the host rasterises (gamma 100 and zeros
// otherwise).
void SetUpRecipeHeader(uint8_t* recipe, const RecipeJobSettings& settings);

} // namespace tzengine
