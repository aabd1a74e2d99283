// The Advanced dialog's corrections of the record it edits and what its controls offer, as
// tables over media types, colour modes and resolution indexes.
#include <gtest/gtest.h>

#include "sheets/settingeditor.h"

namespace tzui {
namespace {

// Names the three combinations the tests need of two separate fields of a record, its colour mode
// and its grayscale flag.
enum Mode { kColour, kGray, kMono };

// Grayscale and monochrome share the same colour mode and differ in the grayscale flag alone.
// Fields not set here stay zero, and each test overwrites those it is about.
RegSetting Setting(SHORT media, Mode mode, SHORT index) {
    RegSetting s{};
    s.mediaCode = media;
    s.colourMode = mode == kColour ? kTzSettingColour : kTzSettingMono;
    s.grayscale = mode == kGray ? 1 : 0;
    s.resolutionIndex = index;
    s.passIndex = 1;
    s.dither = kTzDitherPattern;
    return s;
}

// The same index can stand at different slider positions depending on the media: index 4 is
// position 2 for 1283, 1 for 1286 and 0 for 1287. Indexes the slider has no place of its own for,
// such as 13 or -1, show position 0 and are not changed.
TEST(SettingEditor, OutputModeSliderFollowsTheResolutionAndTheMedia) {
    struct Case {
        SHORT media;
        Mode mode;
        SHORT index;
        int position;
        SHORT correctedIndex;
    };
    const Case cases[] = {
        {1281, kColour, 3, 1, 3},
        {1283, kColour, 4, 2, 4},
        {1284, kColour, 12, 0, 12},
        {1282, kColour, 2, 0, 2},
        {1286, kColour, 4, 1, 4},
        {1286, kColour, 7, 2, 7},
        {1285, kColour, 4, 1, 4},
        {1285, kMono, 4, 0, 4},
        {1285, kGray, 5, 1, 5},
        {1285, kColour, 8, 2, 8},
        {1287, kColour, 4, 0, 4},
        {1288, kColour, 8, 1, 8},
        {1287, kColour, 11, 2, 11},
        {1281, kColour, 13, 0, 13},
        {1282, kColour, -1, 0, -1},
        // Mat Film: no 360 dpi in monochrome, no diagonal 720 in colour or grayscale.
        {1285, kMono, 0, 0, 4},
        {1285, kColour, 7, 1, 4},
        {1285, kGray, 7, 1, 4},
        {1285, kColour, 0, 0, 0},
        {1285, kMono, 7, 1, 7},
        {1281, kMono, 0, 1, 0},
    };
    for (const Case& c : cases) {
        RegSetting s = Setting(c.media, c.mode, c.index);
        // Corrects the record in place and returns what the controls show. The position belongs to
        // the corrected index: media 1285 in colour with index 7 is first set to 4 and then shown
        // at position 1.
        EditorView view = CorrectSetting(s, true);
        EXPECT_EQ(view.outputModePosition, c.position) << c.media << " " << c.index;
        EXPECT_EQ(s.resolutionIndex, c.correctedIndex) << c.media << " " << c.index;
    }
}

// Goes from position to index with ResolutionAt and back with CorrectSetting. The way back is not
// one to one: for media 1287 both 10 and 11 show position 2, but choosing position 2 yields 10.
TEST(SettingEditor, SliderPositionsStandForResolutionIndexes) {
    struct Case {
        SHORT media;
        Mode mode;
        SHORT indexes[3];
    };
    const Case cases[] = {
        {1281, kColour, {12, 0, 4}}, {1284, kMono, {12, 0, 4}},   {1282, kGray, {0, 4, 8}},
        {1286, kColour, {0, 4, 8}},  {1285, kColour, {0, 4, 8}},  {1285, kGray, {0, 4, 8}},
        {1285, kMono, {4, 6, 8}},    {1287, kColour, {4, 8, 10}}, {1288, kMono, {4, 8, 10}},
    };
    for (const Case& c : cases) {
        RegSetting s = Setting(c.media, c.mode, 0);
        for (int position = 0; position < 3; ++position) {
            EXPECT_EQ(ResolutionAt(s, position), c.indexes[position]) << c.media << " " << position;
            // The index shows the slider where it was put.
            s.resolutionIndex = ResolutionAt(s, position);
            EXPECT_EQ(CorrectSetting(s, true).outputModePosition, position) << c.media;
        }
    }
}

TEST(SettingEditor, DataResolutionPassAndVariableDotByResolutionIndex) {
    // Inputs come first, then what the controls offer, then the record after correction. steps is
    // a count, so the highest step allowed is one less: with 6 steps, step 8 becomes 5, and -2
    // becomes 0.
    struct Case {
        SHORT index;
        SHORT management;
        SHORT step, pass, variableDot;
        int steps;
        const char* passes; // the pass indexes offered
        SHORT correctedStep, correctedPass;
        bool dotEnabled;
    };
    // A pass index not on offer moves to a neighbouring one: at index 0 pass 3 becomes 2, at index
    // 5 pass 0 becomes 1. One out of range becomes 1, as 9 does at index 3. Indexes 9, 11 and 13
    // offer all four yet still correct some: at 9 passes 0 and 1 become 2, at 11 passes 0 and 3
    // become 1.
    const Case cases[] = {
        {0, kTzByDriver, 5, 3, 1, 6, "YYYN", 5, 2, true},
        {12, kTzByDriver, 8, 0, 1, 6, "YYYN", 5, 0, true},
        {3, kTzByDriver, -2, 9, 1, 6, "YYYN", 0, 1, true},
        {1, kTzByDriver, 7, 3, 1, 6, "YYYY", 5, 3, true},
        {4, kTzByPlotter, 7, 0, 1, 8, "YYYY", 7, 0, false},
        {6, kTzByDriver, 8, 3, 1, 8, "YYYY", 7, 3, true},
        {5, kTzByDriver, 3, 0, 1, 8, "NYYY", 3, 1, true},
        {7, kTzByDriver, 3, 3, 1, 8, "YYYN", 3, 2, true},
        {8, kTzByDriver, 8, 0, 1, 9, "NYYY", 8, 1, false},
        {10, kTzByDriver, 9, 3, 1, 9, "NYYY", 8, 3, false},
        {9, kTzByDriver, 0, 0, 1, 9, "YYYY", 0, 2, false},
        {9, kTzByDriver, 0, 1, 0, 9, "YYYY", 0, 2, false},
        {9, kTzByDriver, 0, 3, 0, 9, "YYYY", 0, 3, false},
        {11, kTzByDriver, 0, 0, 1, 9, "YYYY", 0, 1, false},
        {11, kTzByDriver, 0, 3, 1, 9, "YYYY", 0, 1, false},
        {11, kTzByDriver, 0, 2, 1, 9, "YYYY", 0, 2, false},
        {13, kTzByDriver, 0, 2, 1, 9, "YYYY", 0, 2, false},
    };
    for (const Case& c : cases) {
        RegSetting s = Setting(1281, kColour, c.index);
        s.colourManagement = c.management;
        s.dataResolutionStep = c.step;
        s.passIndex = c.pass;
        s.variableDot = c.variableDot;
        EditorView view = CorrectSetting(s, true);
        SCOPED_TRACE(testing::Message() << "index " << c.index << " pass " << c.pass);
        EXPECT_EQ(view.dataResolutionSteps, c.steps);
        EXPECT_EQ(s.dataResolutionStep, c.correctedStep);
        for (int n = 0; n < kPassIndexes; ++n) {
            // The character at place n stands for pass index n, so "YYYN" means that index 3 is
            // not offered.
            EXPECT_EQ(view.passes[n], c.passes[n] == 'Y') << n;
        }
        EXPECT_EQ(s.passIndex, c.correctedPass);
        EXPECT_EQ(view.variableDot, c.dotEnabled);
        // Where the control is disabled the stored value is cleared as well: index 8 goes in with
        // 1 and comes out with 0. Where it is enabled the value is kept.
        EXPECT_EQ(s.variableDot, c.dotEnabled ? c.variableDot : 0);
    }
}

// These settings depend on each other: mode and management decide whether a recipe may be chosen,
// and a chosen recipe in turn narrows the dithers.
TEST(SettingEditor, DitherRecipeAndLineQualityByColourModeAndManagement) {
    struct Case {
        Mode mode;
        SHORT management;
        SHORT media, index, recipe, dither;
        const char* dithers; // the buttons enabled
        SHORT correctedDither, correctedRecipe;
        bool recipeEnabled, lineQuality;
    };
    // In monochrome no button is enabled and the dither is forced, to 2 by plotter and to 1
    // otherwise. For media 1286 in colour by driver at index 8, recipe 1 leaves button 0 alone and
    // turns dither 3 into 0, while recipe 0 leaves all four and keeps 2. At index 4 the recipe
    // itself is reset to 0. Where button 0 is off, dither 0 becomes 1; a dither of 7 becomes 3 and
    // a recipe of 3 becomes 0.
    const Case cases[] = {
        {kMono, kTzByDriver, 1281, 0, 0, 3, "NNNN", 1, 0, false, false},
        {kMono, kTzByPlotter, 1281, 0, 0, 0, "NNNN", 2, 0, false, true},
        {kMono, kTzNoCorrection, 1286, 8, 1, 0, "NNNN", 1, 0, false, false},
        {kGray, kTzByDriver, 1281, 0, 0, 0, "NYYY", 1, 0, false, false},
        {kGray, kTzByDriver, 1281, 0, 0, 2, "NYYY", 2, 0, false, false},
        {kColour, kTzByPlotter, 1286, 8, 2, 0, "NYYY", 1, 0, false, true},
        {kColour, kTzByPlotter, 1281, 4, 0, 3, "NYYY", 3, 0, false, true},
        {kColour, kTzByDriver, 1286, 8, 1, 3, "YNNN", 0, 1, true, false},
        {kColour, kTzByDriver, 1286, 8, 2, 2, "YNNN", 0, 2, true, false},
        {kColour, kTzByDriver, 1286, 8, 0, 2, "YYYY", 2, 0, true, false},
        {kColour, kTzByDriver, 1286, 4, 1, 2, "YYYY", 2, 0, false, false},
        {kColour, kTzByDriver, 1282, 8, 1, 2, "YYYY", 2, 0, false, false},
        {kColour, kTzNoCorrection, 1286, 8, 1, 1, "YYYY", 1, 0, false, false},
        {kGray, kTzByDriver, 1286, 8, 1, 1, "NYYY", 1, 0, false, false},
        {kColour, kTzByDriver, 1286, 8, 3, 0, "YYYY", 0, 0, true, false},
        {kColour, kTzByDriver, 1281, 0, 0, 7, "YYYY", 3, 0, false, false},
    };
    for (const Case& c : cases) {
        RegSetting s = Setting(c.media, c.mode, c.index);
        s.colourManagement = c.management;
        s.recipe = c.recipe;
        s.dither = c.dither;
        EditorView view = CorrectSetting(s, true);
        SCOPED_TRACE(testing::Message() << "mode " << c.mode << " management " << c.management
                                        << " media " << c.media << " recipe " << c.recipe);
        for (int n = 0; n < kDithers; ++n) {
            EXPECT_EQ(view.dithers[n], c.dithers[n] == 'Y') << n;
        }
        EXPECT_EQ(s.dither, c.correctedDither);
        EXPECT_EQ(s.recipe, c.correctedRecipe);
        EXPECT_EQ(view.recipe, c.recipeEnabled);
        // In this table the control is on in exactly the rows managed by the plotter, whatever
        // their colour mode.
        EXPECT_EQ(view.lineQuality, c.lineQuality);
    }
    // Without the third recipe it falls back to the standard one.
    RegSetting s = Setting(1286, kColour, 8);
    s.recipe = 2;
    // The second argument tells whether the third recipe exists. With true, the table above keeps
    // recipe 2 for this media, mode and index under kTzByDriver.
    CorrectSetting(s, false);
    EXPECT_EQ(s.recipe, 0);
}

TEST(SettingEditor, InkDensitiesFromTheDefaultTableUnlessAdjusted) {
    struct Case {
        SHORT media;
        Mode mode;
        SHORT index;
        DWORD adjust;
        SHORT k, c, m, y;
        SHORT wantK, wantC, wantM, wantY;
    };
    // Without adjustment the four fives are replaced by the defaults of the row. With it, values
    // in range stay and others take the default instead of the nearest limit: for media 1287 in
    // colour, cyan 0 and yellow 101 both become 55, while magenta 50 and black 5 remain. Outside
    // colour the three colour inks are 0 even when adjusted.
    const Case cases[] = {
        {1281, kColour, 0, 0, 5, 5, 5, 5, 100, 70, 70, 70},
        {1281, kColour, 12, 0, 5, 5, 5, 5, 100, 70, 70, 70},
        {1282, kColour, 8, 0, 5, 5, 5, 5, 60, 40, 40, 40},
        {1285, kColour, 6, 0, 5, 5, 5, 5, 40, 100, 100, 100},
        {1286, kGray, 8, 0, 5, 5, 5, 5, 90, 0, 0, 0},
        {1288, kMono, 10, 0, 5, 5, 5, 5, 90, 0, 0, 0},
        {1283, kColour, 1, 0, 5, 5, 5, 5, 100, 100, 100, 100},
        {1287, kColour, 4, 1, 5, 0, 50, 101, 5, 55, 50, 55},
        {1287, kGray, 4, 1, 5, 20, 50, 60, 5, 0, 0, 0},
    };
    for (const Case& c : cases) {
        RegSetting s = Setting(c.media, c.mode, c.index);
        s.adjustDensity = c.adjust;
        s.densityK = c.k;
        s.densityC = c.c;
        s.densityM = c.m;
        s.densityY = c.y;
        // The returned view is not needed here, since the densities are corrected in the record
        // itself.
        CorrectSetting(s, true);
        SCOPED_TRACE(testing::Message()
                     << c.media << " index " << c.index << " adjust " << c.adjust);
        EXPECT_EQ(s.densityK, c.wantK);
        EXPECT_EQ(s.densityC, c.wantC);
        EXPECT_EQ(s.densityM, c.wantM);
        EXPECT_EQ(s.densityY, c.wantY);
    }
}

} // namespace
} // namespace tzui
