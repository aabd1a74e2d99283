// The Advanced dialog's rules on the record it edits: the corrections each refresh makes and
// what the controls offer for the record, apart from any window.
#pragma once

#include <windows.h>

#include "tzregsetting.h"

namespace tzui {

constexpr int kPassIndexes = 4;
constexpr int kDithers = 4;
constexpr int kOutputModePositions = 3;

// What the controls offer for a corrected record.
struct EditorView {
    int outputModePosition;    // 0 to 2
    int dataResolutionSteps;   // 6, 8 or 9
    bool variableDot;          // enabled
    bool passes[kPassIndexes]; // the pass indexes the combo lists
    bool lineQuality;          // the "Line Quality" group enabled
    bool recipe;               // the recipe combo enabled
    bool dithers[kDithers];    // the dither buttons enabled
};

constexpr SHORT kFullDensity = 100;

// The default densities of a media type at a resolution index.
struct Densities {
    SHORT k;
    SHORT cmy;
};
Densities DefaultDensities(const RegSetting& setting);

// Monochrome rather than colour or grayscale.
bool IsMonochrome(const RegSetting& setting);

// Brings the record into the ranges its media type and modes allow, in the order a refresh
// does, and says what the controls offer. `presentation_b`: the third recipe is offered.
EditorView CorrectSetting(RegSetting& setting, bool presentation_b);

// The resolution index the output mode slider's position stands for.
SHORT ResolutionAt(const RegSetting& setting, int position);

} // namespace tzui
