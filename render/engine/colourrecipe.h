#pragma once
// The colour-correction recipe (ColorRecipe): the device instance's copy of its colour table
// block, or zeros, and the halftone engine's parameter block. One getter and one setter per
// header word. The version word may be stored either way round; RecipeFlags and the words
// from InkCurveSet to BlueBalance are high byte first; the resolutions and OutputMode are
// high byte first for version 0 and versions above 5, low byte first for versions 1 to 5.
// Getters given no recipe return the defaults of a missing recipe; setters then do nothing.

#include <cstdint>

namespace tzengine {

inline constexpr uint32_t kRecipeSizeWithoutBlock = 3000; // when the job has no block
inline constexpr uint32_t kBlockBytesNotCopied = 256;     // a block's tail the recipe leaves out
inline constexpr int kRecipeSectionsOffset = 296;
inline constexpr int kRecipeSectionBytes = 240;
inline constexpr int kRecipeStoredSections = 6; // sections 6 and 7 are never reached

inline constexpr int kMethodClassOrdered = 1;
inline constexpr int kMethodClassDiffusion = 10;
inline constexpr int kDefaultInputMax = 255;

int GetTableVersion(const uint8_t* recipe);
// Stores the value itself, low byte first: the normalised form.
void SetTableVersion(uint8_t* recipe, int version);
int GetRecipeFlags(const uint8_t* recipe);
void SetRecipeFlags(uint8_t* recipe, int flags);
int GetInkCurveSet(const uint8_t* recipe);
void SetInkCurveSet(uint8_t* recipe, int set);
int GetHalftoneMethod(const uint8_t* recipe);
void SetHalftoneMethod(uint8_t* recipe, int method);
int GetGammaPercent(const uint8_t* recipe);
void SetGammaPercent(uint8_t* recipe, int percent);
int GetContrastLevel(const uint8_t* recipe);
void SetContrastLevel(uint8_t* recipe, int level);
int GetBrightnessLevel(const uint8_t* recipe);
void SetBrightnessLevel(uint8_t* recipe, int level);
int GetRedBalance(const uint8_t* recipe);
void SetRedBalance(uint8_t* recipe, int level);
int GetGreenBalance(const uint8_t* recipe);
void SetGreenBalance(uint8_t* recipe, int level);
int GetBlueBalance(const uint8_t* recipe);
void SetBlueBalance(uint8_t* recipe, int level);
int GetResolutionX(const uint8_t* recipe);
void SetResolutionX(uint8_t* recipe, int dpi);
int GetResolutionY(const uint8_t* recipe);
void SetResolutionY(uint8_t* recipe, int dpi);
int GetOutputMode(const uint8_t* recipe);
void SetOutputMode(uint8_t* recipe, int mode);
// The input full scale of versions above 7; 255 for every other recipe.
int GetInputMax(const uint8_t* recipe);

// The recipe's resolution: the smaller of the pair, a vertical value below 10 taken as the
// horizontal one.
int GetRecipeResolution(const uint8_t* recipe);

// 10 for the error-diffusion methods (2, 4 to 7, 10 to 12), else 1.
int MethodClass(int halftoneMethod);

// The curve section an ink-curve set and method class select (sets 0 to 3: sections 6/7,
// 0/1, 2/3, 4/5), or -1 for any other set.
int SectionIndex(int inkCurveSet, int methodClass);

} // namespace tzengine
