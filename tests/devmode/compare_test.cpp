// CompareDevmodes judges whether two private parts give the same output.
#include "tzdataaccess/devmode.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace {

using tzaccess::CompareDevmodes;

// The common starting point for both sides of a comparison. make_unique value-initialises the
// record, so fields not set here, such as ScaleMode, Rotate and AutoConnectGap, start at zero and
// a row that sets them to 1 is a real change.
std::unique_ptr<DriverDevmode> Base() {
    auto devmode = std::make_unique<DriverDevmode>();
    devmode->PrintMode = 0x242;
    devmode->ColorSetting = 0x202;
    devmode->PaperType.id = 1286;
    devmode->Margin.id = 268;
    devmode->QltMode.resolutionIndex = 4;
    devmode->DataResolutionStep = 7;
    devmode->CoordinateUnit = 0x4000000;
    devmode->MirrorOff = 1;
    devmode->ScaleRatio = 100;
    devmode->FitPaper = 258;
    devmode->EffectiveScale = 100;
    devmode->Recipe.id = 3595;
    devmode->GammaOn = 1;
    devmode->Gamma = 10;
    return devmode;
}

// One row changes one field of a fresh Base record; same is the value CompareDevmodes must return,
// 1 for equal output and 0 for different.
struct Case {
    const char* what;
    std::function<void(DriverDevmode&)> change;
    INT same;
};

// A row must move its field away from the value in Base, or it tests nothing. MirrorOff shows both
// sides of the true-or-false rule: from 1 to 0 is a difference, from 1 to 7 is not. A newly
// compared field needs a row expecting 0 here.
const Case kCases[] = {
    {"PrintMode", [](DriverDevmode& d) { d.PrintMode = 0x241; }, 0},
    {"ColorSetting", [](DriverDevmode& d) { d.ColorSetting = 0x1002; }, 0},
    {"paper type", [](DriverDevmode& d) { d.PaperType.id = 1285; }, 0},
    {"margin", [](DriverDevmode& d) { d.Margin.id = 269; }, 0},
    {"MinimizeMargin", [](DriverDevmode& d) { d.MinimizeMargin = 1; }, 0},
    {"resolution index", [](DriverDevmode& d) { d.QltMode.resolutionIndex = 8; }, 0},
    {"DataResolutionStep", [](DriverDevmode& d) { d.DataResolutionStep = 6; }, 0},
    {"CoordinateUnit", [](DriverDevmode& d) { d.CoordinateUnit = 0x1000000; }, 0},
    {"MirrorOff off", [](DriverDevmode& d) { d.MirrorOff = 0; }, 0},
    {"ScaleMode", [](DriverDevmode& d) { d.ScaleMode = 1; }, 0},
    {"ScaleRatio", [](DriverDevmode& d) { d.ScaleRatio = 101; }, 0},
    {"FitPaper", [](DriverDevmode& d) { d.FitPaper = 257; }, 0},
    {"EffectiveScale", [](DriverDevmode& d) { d.EffectiveScale = 99; }, 0},
    {"recipe", [](DriverDevmode& d) { d.Recipe.id = 3594; }, 0},
    {"GammaOn off", [](DriverDevmode& d) { d.GammaOn = 0; }, 0},
    {"Gamma", [](DriverDevmode& d) { d.Gamma = 11; }, 0},
    {"Rotate", [](DriverDevmode& d) { d.Rotate = 1; }, 0},
    {"AutoConnectGap", [](DriverDevmode& d) { d.AutoConnectGap = 1; }, 0},
    // Compared as true or false only.
    {"MirrorOff another nonzero", [](DriverDevmode& d) { d.MirrorOff = 7; }, 1},
    {"GammaOn another nonzero", [](DriverDevmode& d) { d.GammaOn = 2; }, 1},
    // Not compared at all.
    {"Brightness", [](DriverDevmode& d) { d.Brightness = 20; }, 1},
    {"DensityK", [](DriverDevmode& d) { d.DensityK = 40; }, 1},
    {"PassIndex", [](DriverDevmode& d) { d.PassIndex = 2; }, 1},
    {"DeviceResolution", [](DriverDevmode& d) { d.DeviceResolution = 1440; }, 1},
    {"margin name", [](DriverDevmode& d) { d.Margin.name[0] = static_cast<WCHAR>('X'); }, 1},
    {"registered settings", [](DriverDevmode& d) { d.RegisteredSettings[3][4].gamma = 3; }, 1},
    {"public part", [](DriverDevmode& d) { d.dm.dmCopies = 5; }, 1},
};

TEST(CompareDevmodes, ComparesTheSettingsThatChangeTheOutput) {
    const auto a = Base();
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.what);
        // Built anew for each row, so that an earlier change can't carry over into a later result.
        auto b = Base();
        c.change(*b);
        EXPECT_EQ(CompareDevmodes(a.get(), b.get()), c.same);
        // The answer must not depend on the order of the arguments.
        EXPECT_EQ(CompareDevmodes(b.get(), a.get()), c.same);
    }
}

TEST(CompareDevmodes, NullIsNeverEqual) {
    const auto a = Base();
    // The same record on both sides is equal, which shows that the zeros below come from the null
    // and not from the record.
    EXPECT_EQ(CompareDevmodes(a.get(), a.get()), 1);
    EXPECT_EQ(CompareDevmodes(a.get(), nullptr), 0);
    EXPECT_EQ(CompareDevmodes(nullptr, a.get()), 0);
}

} // namespace
