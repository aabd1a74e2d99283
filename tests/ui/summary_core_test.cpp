// The summary's speed labels and the preview key, on records made here.
#include <gtest/gtest.h>

#include "sheets/summary.h"

namespace tzui {
namespace {

TEST(SpeedLabel, FollowsTheResolutionAndTheMedia) {
    struct Case {
        LONG index;
        LONG media;
        bool monochrome;
        const char* label;
    };
    // Neither argument decides alone: index 4 gives HQ on media 1281 but NM on 1285, and 1285
    // turns to HS once monochrome is set. The last two rows take an index of -1 and a media of
    // 1289, and both expect HS.
    const Case cases[] = {
        {0, 1281, false, "NM"},  {3, 1282, false, "HS"},  {4, 1281, false, "HQ"},
        {4, 1285, false, "NM"},  {4, 1285, true, "HS"},   {4, 1284, true, "HQ"},
        {5, 1285, false, "NM"},  {7, 1284, false, "HQ"},  {8, 1286, false, "HQ"},
        {8, 1287, false, "NM"},  {11, 1288, false, "HQ"}, {12, 1281, false, "HS"},
        {-1, 1283, false, "HS"}, {4, 1289, false, "HS"},
    };
    for (const Case& c : cases) {
        EXPECT_STREQ(SpeedLabel(c.index, c.media, c.monochrome), c.label)
            << c.index << " " << c.media;
    }
}

TEST(PreviewKey, BaseAndFlagsFromSourceMarginsDirectionMirrorAndPlacement) {
    constexpr WORD kSheet = 0x110;
    constexpr WORD kRoll = 0x120;
    constexpr WORD kUpright = 0x5811;
    constexpr WORD kTurned = 0xA812;
    struct Case {
        WORD source;
        DWORD minimised;
        SHORT bottom, top;
        SHORT orientation;
        DWORD mirrorOff;
        WORD placement;
        DWORD key;
    };
    // Each key is a base plus flags: 1 for portrait, 2 when MirrorOff is 0, 4 for the turned
    // placement. The fourth row is thus 256 + 1 + 2 + 4 = 263. A sheet's base is 256, or 1280 with
    // margins minimised; a roll's is 512 with margins 30 and 30, and 1024 with 250 and 50, so the
    // eighth row is 1024 + 2 + 4 = 1030.
    const Case cases[] = {
        {kSheet, 0, 30, 170, DMORIENT_LANDSCAPE, 1, kUpright, 256},
        {kSheet, 0, 30, 170, DMORIENT_PORTRAIT, 1, kUpright, 257},
        {kSheet, 0, 30, 170, DMORIENT_LANDSCAPE, 0, kUpright, 258},
        {kSheet, 0, 30, 170, DMORIENT_PORTRAIT, 0, kTurned, 263},
        {kSheet, 1, 0, 0, DMORIENT_LANDSCAPE, 1, kUpright, 1280},
        {kRoll, 0, 30, 30, DMORIENT_LANDSCAPE, 1, kUpright, 512},
        {kRoll, 0, 30, 30, DMORIENT_PORTRAIT, 1, kTurned, 517},
        {kRoll, 0, 250, 50, DMORIENT_LANDSCAPE, 0, kTurned, 1030},
        {kRoll, 1, 0, 0, DMORIENT_PORTRAIT, 0, kUpright, 515}, // rolls keep their margin base
    };
    for (const Case& c : cases) {
        // Zeroed afresh for each row, so that no field carries over from the row before.
        DriverDevmode devmode{};
        devmode.MinimizeMargin = c.minimised;
        devmode.Margin.bottom = c.bottom;
        devmode.Margin.top = c.top;
        devmode.dm.dmOrientation = c.orientation;
        devmode.MirrorOff = c.mirrorOff;
        // Monochrome with ColorSetting left at zero adds no colour flag, which leaves the table's
        // keys to the base and the three low flags.
        devmode.dm.dmColor = DMCOLOR_MONOCHROME;
        MediaRec source{};
        source.code = c.source;
        EXPECT_EQ(PreviewKey(devmode, source, c.placement, true), c.key) << c.key;
    }
    // One record serves the three checks below. Landscape, MirrorOff 1 and the upright placement
    // hold the key at 256, so what is added to it comes from the colour fields alone.
    DriverDevmode devmode{};
    MediaRec sheet{};
    sheet.code = kSheet;
    devmode.dm.dmOrientation = DMORIENT_LANDSCAPE;
    devmode.MirrorOff = 1;
    devmode.dm.dmColor = DMCOLOR_COLOR;
    devmode.ColorSetting = kTzColorSetting24Bit;
    EXPECT_EQ(PreviewKey(devmode, sheet, kUpright, true), kPreviewColour | 256);
    devmode.dm.dmColor = DMCOLOR_MONOCHROME;
    devmode.ColorSetting = kTzGrayscale;
    EXPECT_EQ(PreviewKey(devmode, sheet, kUpright, true), kPreviewGrayscale | 256);
    // The record is still the grayscale one; only the last argument changed, and with false the
    // colour flag is left out.
    EXPECT_EQ(PreviewKey(devmode, sheet, kUpright, false), 256u) << "the Option page's key";
}

} // namespace
} // namespace tzui
