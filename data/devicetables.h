// The device tables of the TZ-455Pro, as shipped. Text lives in the string table
// (resources/TZ455DAT.rc); rows carry string ids.
#pragma once

#include <windows.h>

#include "tz455dat.h"

#include <array>
#include <cstddef>
#include <iterator>

namespace tz455dat {

// Printer information.
// Test builds of the module from these sources may report another version.
#ifdef TZ455DAT_VERSION
constexpr DWORD kVersion = TZ455DAT_VERSION;
#else
constexpr DWORD kVersion = 0x300;
#endif
constexpr DWORD kCapabilities = 0xC4000000u;
constexpr SHORT kMaxCopies = 99;
constexpr LONG kMaxPaperWidth = 10800;
constexpr LONG kMaxPaperLength = 180000;
constexpr LONG kMinPaperWidth = 1500;
constexpr LONG kMinPaperLength = 1500;
constexpr DWORD kAboutTextIds[] = {3073, 3074, 3075};

// Resolutions offered for GDI drawing, and the plotter's own.
constexpr WORD kGdiResolutions[] = {90, 150, 180, 270, 300, 360, 540, 720, 1440};
constexpr WORD kDeviceResolutions[] = {360, 720, 1440};

struct QualityModeRow {
    LONG resolutionIndex;
    DWORD nameId;
};

constexpr QualityModeRow kQualityModes[] = {
    // index  name id
    {0, 2817},  // "360dpi"
    {1, 2818},  // "720x360dpi"
    {2, 2819},  // "360x720dpi"
    {3, 2820},  // "Diagonal720"
    {4, 2821},  // "720dpi"
    {5, 2822},  // "1440x720dpi"
    {6, 2823},  // "720x1440dpi"
    {7, 2824},  // "Diagonal1440"
    {8, 2825},  // "1440dpi"
    {9, 2826},  // "2880x1440dpi"
    {10, 2827}, // "1440x2880dpi"
    {11, 2828}, // "Diagonal2880"
    {12, 2829}, // "HS360dpi"
};
constexpr LONG kDefaultResolutionIndex = 4;

struct MediaRow {
    WORD code;
    DWORD nameId;
    LONG maxWidth;
    LONG maxLength;
    DWORD extra;
};

constexpr MediaRow kMedia[] = {
    // code  name id  max width  max length  extra
    {0x110, 1024, 10800, 70000, 0}, // "Sheet"
    {0x120, 1034, 10800, 70000, 0}, // "Roll"
};
// The roll, which is also the DEVMODE's default source.
constexpr WORD kDefaultMediaCode = 0x120;
// A source value may carry this bit; searches ignore it.
constexpr WORD kMediaSearchIgnored = 0x200;
// Roll media (bit 5 or 6 of the code) are at most this long whatever the row says.
constexpr WORD kRollMediaBits = 0x60;
constexpr LONG kRollMaxLength = 70000;
// Codes whose class (bits 4-7) is one of these carry minimum sizes and placement codes.
constexpr WORD kMediaClassMask = 0xF0;
constexpr WORD kPlacedMediaClasses[] = {0x10, 0x20, 0x40};
constexpr LONG kMediaMinWidth = 1500;
constexpr LONG kMediaMinLength = 1500;

// Resolution indices 0 to 12, one per quality mode.
constexpr int kResolutionIndices = 13;
static_assert(std::size(kQualityModes) == kResolutionIndices);

// Colour table blocks per paper type: 17 raster blocks (host rasterising), one per resolution
// index and four for two indices with particular recipes, and 13 vector blocks (plotter
// rasterising), one per resolution index.
constexpr int kRasterColumns = 17;
constexpr int kVectorColumns = kResolutionIndices;

struct PaperTypeRow {
    DWORD id;
    std::array<DWORD, kRasterColumns> raster;
    std::array<DWORD, kVectorColumns> vector;
};
static_assert(sizeof(PaperTypeRow) == 124);

// A paper type whose raster blocks run upwards from `raster` and whose vector blocks run
// upwards from `vector`, except that those of resolution indices 1 and 2 are swapped.
constexpr PaperTypeRow PaperType(DWORD id, DWORD raster, DWORD vector) {
    PaperTypeRow row{id, {}, {}};
    for (int i = 0; i < kRasterColumns; ++i) {
        row.raster[i] = raster + i;
    }
    for (int i = 0; i < kVectorColumns; ++i) {
        row.vector[i] = vector + i;
    }
    row.vector[1] = vector + 2;
    row.vector[2] = vector + 1;
    return row;
}

constexpr PaperTypeRow kPaperTypes[] = {
    //        id    raster  vector
    PaperType(1281, 3328, 3345), // "Mono. Tracing Paper"
    PaperType(1282, 3358, 3375), // "Color Tracing Paper"
    PaperType(1283, 3388, 3405), // "Plain Paper"
    PaperType(1284, 3388, 3405), // "Recycled Paper"
    PaperType(1285, 3418, 3435), // "Mat Film"
    PaperType(1286, 3448, 3465), // "Coated Media"
    PaperType(1287, 3478, 3495), // "Heavy Coated Paper"
    PaperType(1288, 3478, 3495), // "Glossy Media"
};
constexpr DWORD kDefaultPaperType = 1286;

// Raster column of a resolution index: its own, except for indices 8 and 10 with the two
// presentation recipes.
struct RecipeColumn {
    LONG resolutionIndex;
    DWORD recipeId;
    int column;
};

constexpr RecipeColumn kRecipeColumns[] = {
    // index  recipe  column
    {8, 3597, 13},
    {8, 3598, 14},
    {10, 3597, 15},
    {10, 3598, 16},
};
static_assert(kRasterColumns == kResolutionIndices + std::size(kRecipeColumns));

struct MarginRow {
    WORD mediaMask;
    DWORD id;
    SHORT bottom, top, left, right;
    DWORD type;
};

constexpr MarginRow kMargins[] = {
    // mask  id   bottom top  left right type
    {0x10, 266, 30, 170, 30, 30, 1}, // "Normal(17,3,3,3 mm)"
    {0x10, 267, 50, 250, 50, 50, 2}, // "Type1(25,5,5,5 mm)"
    {0x10, 271, 50, 170, 50, 50, 3}, // "Type2(17,5,5,5 mm)"
    {0x60, 268, 30, 30, 30, 30, 1},  // "Normal(3,3,3,3 mm)"
    {0x60, 269, 250, 50, 50, 50, 2}, // "Type1(5,25,5,5 mm)"
    {0x60, 272, 50, 50, 50, 50, 3},  // "Type2(5,5,5,5 mm)"
    {0xFF, 270, 0, 0, 0, 0, 4},      // "Minimizes Margin(0,0,0,0 mm)"
};
constexpr DWORD kDefaultMargin = 268;

// Flag words of a paper row that give its placement code.
constexpr WORD kPaperFlagUpright = 0x1000;
constexpr WORD kPaperFlagTurned = 0x2000;

// Bits 8 and 9 of a placement code ask for a paper source. No shipped paper has them; test
// builds of the module from these sources give the papers in turn none, 1, 2 and 3.
#ifdef TZ455DAT_PLACEMENT_SOURCES
constexpr bool kPlacementSources = true;
#else
constexpr bool kPlacementSources = false;
#endif

struct PaperRow {
    WORD flags;
    DWORD nameId;
    LONG width, length;
    DWORD kind;
    WORD code;
};

constexpr DWORD kIsoA = kTzPaperIsoA;
constexpr DWORD kJisB = kTzPaperJisB;
constexpr DWORD kArch = kTzPaperArch;
constexpr DWORD kUser = kTzPaperUserSize;

constexpr PaperRow kPapers[] = {
    // flags  name  width length kind code
    {0x1000, 522, 8410, 11890, kIsoA, 257}, // "A0 (841x1189mm)"
    {0x1000, 523, 5940, 8410, kIsoA, 258},  // "A1 (594x841mm)"
    {0x1000, 524, 4200, 5940, kIsoA, 259},  // "A2 (420x594mm)"
    {0x1000, 525, 2970, 4200, kIsoA, 260},  // "A3 (297x420mm)"
    {0x1000, 526, 2100, 2970, kIsoA, 261},  // "A4 (210x297mm)"
    {0x1000, 527, 7280, 10300, kJisB, 270}, // "B1 (728x1030mm)"
    {0x1000, 528, 5150, 7280, kJisB, 271},  // "B2 (515x728mm)"
    {0x1000, 529, 3640, 5150, kJisB, 272},  // "B3 (364x515mm)"
    {0x1000, 530, 2570, 3640, kJisB, 273},  // "B4 (257x364mm)"
    {0x1000, 531, 1820, 2570, kJisB, 274},  // "B5 (182x257mm)"
    {0x1000, 532, 2286, 3048, kArch, 318},  // "Arch A (9x12in)"
    {0x1000, 533, 3048, 4572, kArch, 319},  // "Arch B (12x18in)"
    {0x1000, 534, 4572, 6096, kArch, 320},  // "Arch C (18x24in)"
    {0x1000, 535, 6096, 9144, kArch, 321},  // "Arch D (24x36in)"
    {0x1000, 536, 9144, 12192, kArch, 322}, // "Arch E (36x48in)"
    {0x1000, 537, 7620, 10668, kArch, 323}, // "Arch E1(30x42in)"
    {0x1000, 538, 6604, 9652, kArch, 324},  // "Arch E2(26x38in)"
    {0x1000, 539, 6858, 9906, kArch, 325},  // "Arch E3(27x39in)"
    {0x1000, 547, 5000, 5000, kUser, 354},  // "User Size 1"
    {0x1000, 548, 5000, 5000, kUser, 355},  // "User Size 2"
    {0x1000, 549, 5000, 5000, kUser, 356},  // "User Size 3"
    {0x1000, 550, 5000, 5000, kUser, 357},  // "User Size 4"
    {0x1000, 551, 5000, 5000, kUser, 358},  // "User Size 5"
    {0x1000, 552, 5000, 5000, kUser, 256},  // "By Application"
};
// A4, by its name id.
constexpr DWORD kDefaultPaperName = 526;

struct RecipeRow {
    DWORD id;
    DWORD correction;
    DWORD isDefault;
};

constexpr RecipeRow kRecipes[] = {
    // id  correction default
    {3594, 1, 0}, // "TZ-455C Standard"
    {3595, 1, 1}, // "TZ-455C Standard"
    {3596, 1, 0}, // "Not Correct"
    {3597, 1, 0}, // "Presentation A"
    {3598, 1, 0}, // "Presentation B"
};
constexpr DWORD kDefaultRecipe = 3595;

} // namespace tz455dat
