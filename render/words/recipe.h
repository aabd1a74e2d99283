// The words of the colour-correction recipe that choose the halftoning.
#pragma once

// Halftone method.
inline constexpr int kHalftoneOrdered = 1;
inline constexpr int kHalftoneMatrix = 3;
inline constexpr int kHalftoneErrorDiffusion = 10;

// Output mode: one bit per dot, or two (variable dots).
inline constexpr int kRecipeOutputBilevel = 3;
inline constexpr int kRecipeOutputVariableDot = 7;
