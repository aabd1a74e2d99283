/*
 * Checks how the settings of a print job turn into the setup a rendering device is opened with.
 * Job supplies a fresh colour job and each case changes only the fields it is about, so no case
 * depends on another. The two packed words, output method and colour mode, are tested on their own
 * in tables; the last test then runs MakeRenderSetup with a page placement and finds the same
 * words among the other fields.
 */
#include "render/core/jobsettings.h"

#include "render/core/devdata.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

using namespace tzrender;

std::unique_ptr<DriverDevmode> Job() {
    auto job = std::make_unique<DriverDevmode>();
    job->dm.dmColor = DMCOLOR_COLOR;
    job->dm.dmCopies = 3;
    job->dm.dmScale = 100;
    job->dm.dmPrintQuality = 720;
    job->DeviceResolution = 720;
    job->CoordinateUnit = kTzUnit4;
    job->PrintMode = 0x242;
    job->ColorSetting = 0x1002;
    job->MirrorOff = 1;
    return job;
}

TEST(JobSettings, OutputMethodFollowsWhoRasterisesAndTheRoll) {
    struct Case {
        DWORD printMode;
        DWORD mirrorOff;
        DWORD orientation;
        DWORD word;
    };
    // The top bit needs both 0x4000 in the print mode and orientation 1 or 2; 16, 32 and
    // 0xFF000001 leave it clear. MirrorOff 0 adds 4 to 0x81, but does not change 0x8100.
    const Case cases[] = {
        {0x001, 0, 1, 0x85},        {0x001, 1, 1, 0x81},           {0x4001, 0, 1, 0x80000085},
        {0x4001, 1, 2, 0x80000081}, {0x4001, 0, 0xFF000001, 0x85}, {0x4001, 0, 16, 0x85},
        {0x242, 0, 1, 0x8100},      {0x142, 1, 1, 0x8300},         {0x112, 1, 1, 0x8200},
        {0x212, 1, 1, 0x8000},      {0x4242, 1, 2, 0x80008100},    {0x4242, 1, 32, 0x8100},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.printMode);
        SCOPED_TRACE(c.orientation);
        auto job = Job();
        job->PrintMode = c.printMode;
        job->MirrorOff = c.mirrorOff;
        EXPECT_EQ(OutputMethodWord(*job, c.orientation), c.word);
    }
}

TEST(JobSettings, ColourModeIsTheSurfaceFormatAndTheDither) {
    struct Case {
        SHORT colour;
        DWORD colorSetting;
        DWORD word;
    };
    // Colour jobs exchange the low digits 1 and 2 and keep the upper part, except that 0x0000 and
    // 0x0300 both become 0x0100. Monochrome jobs keep 0x10 and 0x20, and 0x0002 falls back to
    // 0x0120.
    const Case cases[] = {
        {DMCOLOR_COLOR, 0x1002, 0x1001},      {DMCOLOR_COLOR, 0x1001, 0x1002},
        {DMCOLOR_COLOR, 0x2002, 0x2001},      {DMCOLOR_COLOR, 0x0202, 0x0201},
        {DMCOLOR_COLOR, 0x0002, 0x0101},      {DMCOLOR_COLOR, 0x0302, 0x0101},
        {DMCOLOR_MONOCHROME, 0x210, 0x210},   {DMCOLOR_MONOCHROME, 0x1020, 0x1020},
        {DMCOLOR_MONOCHROME, 0x0002, 0x0120},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.colorSetting);
        auto job = Job();
        job->dm.dmColor = c.colour;
        job->ColorSetting = c.colorSetting;
        EXPECT_EQ(ColourModeWord(*job), c.word);
    }
}

TEST(JobSettings, RenderSetupTakesThePlacementAndTheJob) {
    auto job = Job();
    job->dm.dmPrintQuality = 1440;
    job->CoordinateUnit = kTzUnit8;
    job->VariableDot = 1;
    job->Gamma = 22;
    job->Brightness = -50;
    job->BalanceB = 7;
    job->Threshold = 0x180;
    job->AdjustMode = 0;
    job->AutoConnectGap = 45;
    job->QltMode.resolutionIndex = 9;
    // The sizes 2910 and 2900 differ slightly so that psWidth and printableY cannot be confused
    // unnoticed.
    const tzaccess::PlacementResult page = {1,  1,  2040, 2910, 2100,     2970,
                                            30, 40, 2040, 2900, {0, 0, 0}};
    RenderSetup setup;
    MakeRenderSetup(*job, page, &setup);
    EXPECT_EQ(setup.paperX, 2100);
    EXPECT_EQ(setup.paperY, 2970);
    EXPECT_EQ(setup.psLength, 2040);
    EXPECT_EQ(setup.psWidth, 2910);
    EXPECT_EQ(setup.offsetX, 30);
    EXPECT_EQ(setup.offsetY, 40);
    EXPECT_EQ(setup.printableY, 2900);
    EXPECT_EQ(setup.gdiResolution, 720); // the smaller of the two
    EXPECT_EQ(setup.deviceResolution, 720);
    EXPECT_EQ(setup.unitsPerTenthMm, 8);
    // VariableDot accounts for the difference of 4: 7 here, 3 when it is off below.
    EXPECT_EQ(setup.outputMode, 7);
    // Gamma counts tenths, so 22 stands for 2.2, or 220 percent.
    EXPECT_EQ(setup.gammaPercent, 220);
    EXPECT_EQ(setup.brightness, -50);
    EXPECT_EQ(setup.balanceBlue, 7);
    EXPECT_EQ(setup.threshold, 0x180);
    EXPECT_EQ(setup.adjustMode, 0);
    EXPECT_EQ(setup.autoConnectGap, 45);
    EXPECT_EQ(setup.resolutionIndex, 9);
    EXPECT_EQ(setup.copies, 1); // the plotter makes the copies
    EXPECT_EQ(setup.outputMethod, 0x8100u);
    EXPECT_EQ(setup.colourMode, 0x1001u);

    job->PrintMode = kTzProcessHost;
    job->CoordinateUnit = 0;
    job->VariableDot = 0;
    // Fills the same setup again, so values left from the first call would show.
    MakeRenderSetup(*job, page, &setup);
    EXPECT_EQ(setup.copies, 3); // the band loop repeats the page
    EXPECT_EQ(setup.unitsPerTenthMm, 0);
    EXPECT_EQ(setup.outputMode, 3);
}

} // namespace
