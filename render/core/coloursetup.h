// The colour set-up of a new device instance: the colour-correction recipe and the 1K LUT
// from the job's colour table block, the recipe header for the halftone engine, and the
// palette translation of 256-colour raster jobs.
#pragma once

#include "render/core/devdata.h"
#include "render/core/setup.h"
#include "tzdevmode.h"

namespace tzrender {

// The job's recipe, from the block list; its size in *size. FALSE when it cannot be had.
BOOL PrepareRecipe(DevData* dev, const DriverDevmode& job, WORD deviceResolution, DWORD* size);

// The gray, red, green and blue tables of the 1K LUT (the identity when the job asks for no
// block or the data module has none for it); the recipe takes the block's colour tables when
// the host rasterises. FALSE when the block is damaged, reported by its id.
BOOL PrepareLut(DevData* dev, const DriverDevmode& job, WORD deviceResolution, DWORD recipeSize);

// The job's resolution, adjustments, halftone method and output mode into the recipe header.
void SetUpRecipe(DevData* dev, const RenderSetup& setup);

// Host-rasterised 256-colour jobs: entry i of the red, green and blue tables becomes the
// corrected colour of index i of the standard palette.
void TranslatePalette(DevData* dev);

} // namespace tzrender
