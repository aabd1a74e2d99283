/*
 * Builds the colour data of an instance in steps that depend on each other. PrepareRecipe stores
 * the recipe buffer in the instance, PrepareLut fills the four tables and works on that buffer,
 * and SetUpRecipe writes the job settings into its header. TranslatePalette reads the finished
 * tables and the saturation table and then overwrites three of the tables, so it comes after both
 * are filled and must run only once per table set.
 */
#include "render/core/coloursetup.h"

#include "render/band/bandsaturation.h"
#include "render/core/enableerror.h"
#include "render/core/palettes.h"
#include "render/engine/recipesetup.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <iterator>

namespace tzrender {

namespace {

// The order is the index into dev->lut; kRed + c relies on the three colours following each other.
enum Lut { kGray, kRed, kGreen, kBlue };

constexpr char kDamagedBlock[] = "Colour table block ";
constexpr char kMissingOrCut[] = " missing or cut.";

// A broken installation, named by the block.
void ReportDamagedBlock(UINT id) {
    // Ten characters hold the largest 32-bit id, 4294967295. std::to_chars writes no terminator;
    // the one copied with the second text ends the message.
    char message[sizeof kDamagedBlock + 10 + sizeof kMissingOrCut] = {};
    char* end = std::copy(std::begin(kDamagedBlock), std::end(kDamagedBlock) - 1, message);
    end = std::to_chars(end, message + sizeof message, id).ptr;
    std::copy(std::begin(kMissingOrCut), std::end(kMissingOrCut), end);
    ReportEnableError(message);
}

} // namespace

BOOL PrepareRecipe(DevData* dev, const DriverDevmode& job, WORD deviceResolution, DWORD* size) {
    *size = 0;
    // The call without a buffer only asks for the size; the second call fills the recipe.
    tzengine::tColorCorrectionRecipe(&job, deviceResolution, nullptr, size);
    if (*size == 0) {
        return FALSE;
    }
    auto* recipe = static_cast<uint8_t*>(BlockAlloc(dev->blocks, *size));
    if (recipe == nullptr) {
        return FALSE;
    }
    if (!tzengine::tColorCorrectionRecipe(&job, deviceResolution, recipe, size)) {
        BlockFree(dev->blocks, recipe);
        return FALSE;
    }
    // The instance gets the pointer only after success, and the memory stays with the block list.
    dev->recipe = recipe;
    return TRUE;
}

BOOL PrepareLut(DevData* dev, const DriverDevmode& job, WORD deviceResolution, DWORD recipeSize) {
    UINT damaged = 0;
    if (tzengine::Generate1KLut(&job, deviceResolution, dev->lut[kGray], dev->lut[kRed],
                                dev->lut[kGreen], dev->lut[kBlue],
                                static_cast<uint8_t*>(dev->recipe), recipeSize,
                                tzengine::kClientColourTables, &damaged) != 0) {
        return TRUE;
    }
    // A failure that names no block is returned without a message.
    if (damaged != 0) {
        ReportDamagedBlock(damaged);
    }
    return FALSE;
}

void SetUpRecipe(DevData* dev, const RenderSetup& setup) {
    if (dev->recipe == nullptr) {
        return;
    }
    const tzengine::RecipeJobSettings settings = {
        setup.deviceResolution, HostRasterises(dev),  setup.gammaPercent, setup.contrast,
        setup.brightness,       setup.balanceRed,     setup.balanceGreen, setup.balanceBlue,
        setup.colourMode,       setup.outputMode == 7};
    tzengine::SetUpRecipeHeader(static_cast<uint8_t*>(dev->recipe), settings);
}

void TranslatePalette(DevData* dev) {
    if (!HostRasterises(dev) || (dev->colourMode & kColourModeSurfaceMask) != kColourModeIndexed8) {
        return;
    }
    // All results first: each is looked up in the tables as they were.
    std::array<std::array<BYTE, 3>, 256> corrected;
    for (size_t i = 0; i < kStandardPalette.size(); ++i) {
        const ULONG entry = kStandardPalette[i];
        uint8_t rgb[3] = {RedOf(entry), GreenOf(entry), BlueOf(entry)};
        if (dev->saturation != 0) {
            tzband::SaturatePixel(dev->saturationTable, rgb);
        }
        // Tested after saturation, since a setting of -100 turns every colour into its luminance.
        // Neutral colours send all three channels through the gray table, so they stay neutral.
        const bool gray = rgb[0] == rgb[1] && rgb[1] == rgb[2];
        for (int c = 0; c < 3; ++c) {
            corrected[i][c] = dev->lut[gray ? kGray : kRed + c][rgb[c]];
        }
    }
    // Writing in place would spoil later lookups: once red entry 5 is replaced, a palette colour
    // with red 5 would read the new value. The gray table is left as it is.
    for (size_t i = 0; i < corrected.size(); ++i) {
        for (int c = 0; c < 3; ++c) {
            dev->lut[kRed + c][i] = corrected[i][c];
        }
    }
}

} // namespace tzrender
