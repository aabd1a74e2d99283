// Job DEVMODEs for the recipe set-up, and a stand-in for the data module that serves one
// block of the test's making.
#pragma once

#include <windows.h>

#include "render/engine/recipesetup.h"
#include "tzdevmode.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace colourtest {

struct JobFields {
    DWORD printMode = kTzProcessHost | kTzVectorVariant | kTzVectorSubVariant;
    DWORD colorSetting = kTzRandomDither | kTzColorSetting24Bit;
    short colour = DMCOLOR_COLOR;
    DWORD paperType = 1286;
    LONG resolutionIndex = 8;
    DWORD recipe = 3595;
    DWORD correction = 1;
    SHORT monoDensity = 0;
};

// A zero-filled driver DEVMODE with the fields the recipe set-up and the lookup read.
std::unique_ptr<DriverDevmode> MakeJob(const JobFields& fields);

// What the stand-in serves: the lookup's answer and the block behind it.
struct FakeTables {
    bool lookUpSucceeds = true;
    LutRef ref = {3456, 2216, 256, 0};
    bool blockExists = true;
    std::vector<uint8_t> block = std::vector<uint8_t>(2216);
    int lookUps = 0;
    WORD resolution = 0; // of the last lookup
};

// Reset to the defaults above by every call of ResetFake.
FakeTables& Fake();
void ResetFake();
extern const tzengine::ColourTableAccess kFakeTables;

} // namespace colourtest
