// The colour dialogs of the Advanced dialog's "Color Correction", opened from the Basic page
// as a user would: which one opens, each slider's range and page step, what the boxes accept,
// the Default buttons, the enabling rules, and OK and Cancel on the edited record.
#include "sheettest.h"

#include <tzplatform/dialog_control.h>

#include <commctrl.h>

#include <functional>
#include <string>

namespace {

using tzuitest::AsDriver;
using tzuitest::DevmodeBuffer;
using tzuitest::WString;

using DialogScript = std::function<void(HWND dialog)>;

// A box has the id after its slider's, a rule EachBoxIsLimitedToItsSlidersRange relies on: kGamma
// 8629 has kGammaBox 8630, so 8636 is the contrast box and 8514 the K box. The tests give the ids
// without a name here as plain numbers.
enum : int {
    kAdvanced = 5010,
    kAdvColour = 8003,
    kAdvGrayscale = 8004,
    kAdvMonochrome = 8005,
    kAdvByDriver = 8025,
    kAdvByPlotter = 8026,
    kAdvCorrection = 8029,
    kOk = 1,
    kCancel = 2,
    kInkK = 8513,
    kInkC = 8515,
    kInkY = 8519,
    kInkDefault = 8521,
    kInkAdjust = 8522,
    kRed = 8623,
    kGamma = 8629,
    kGammaBox = 8630,
    kBrightness = 8631,
    kSaturation = 8633,
    kContrast = 8635,
    kColourDefault = 8637,
    kMonoDensity = 8707,
    kThreshold = 8709,
    kMonoDefault = 8711,
};

constexpr SHORT kPlainPaper = 1281;
// Index, within a medium's row of RegisteredSettings, of the record that Correct returns.
constexpr int kPresent = 20;

// How the Advanced dialog is set before "Color Correction": its colour mode and correction.
struct Modes {
    int colourMode;
    int correction;
};
constexpr Modes kInkInColour = {kAdvColour, kAdvByPlotter};
constexpr Modes kColour = {kAdvColour, kAdvByDriver};
constexpr Modes kGray = {kAdvGrayscale, kAdvByDriver};
constexpr Modes kMono = {kAdvMonochrome, kAdvByDriver};

class ColourDialogTest : public tzuitest::SheetPageTest {
protected:
    // The present setting of plain paper at the resolution index, to start from.
    DevmodeBuffer At(SHORT resolution_index) {
        // Starts from the full defaults and overrides just the three fields the dialogs' state is
        // tested against, so a test that needs more, such as MonochromeAt360DpiHasNoDensity,
        // changes the returned buffer before handing it to Correct.
        DevmodeBuffer in = Defaults();
        DriverDevmode& devmode = AsDriver(in);
        devmode.PaperType.id = kPlainPaper;
        devmode.SelectedSetting = -1;
        // The tests use index 4 for 720 dpi and 0 for 360 dpi. It decides both the values that
        // Default sets and whether the monochrome density can be changed.
        devmode.QltMode.resolutionIndex = resolution_index;
        return in;
    }

    // Opens the colour dialog from the Advanced dialog set to the modes, runs the script in it
    // and confirms the Advanced dialog and the sheet; the record the Advanced dialog kept.
    RegSetting Correct(const DevmodeBuffer& in, Modes modes, const DialogScript& script) {
        DevmodeBuffer out;
        // The scripts nest as the dialogs do. The one for a dialog is pushed before the click that
        // opens it, because that dialog runs inside the click; pushed later, it would find no
        // dialog to act on. An ASSERT that fails in a script leaves that lambda alone, so Correct
        // still goes on to return a record.
        RunPage(0, in, out, [&](HWND page) {
            tzuser::PushModalScript([&](HWND advanced) {
                ASSERT_TRUE(tzuser::Click(advanced, modes.colourMode));
                ASSERT_TRUE(tzuser::Click(advanced, modes.correction));
                tzuser::PushModalScript(script);
                ASSERT_TRUE(tzuser::Click(advanced, kAdvCorrection));
                // Clicked whichever way the script left the colour dialog. With the Advanced
                // dialog confirmed every time, a difference in the returned record comes from the
                // colour dialog's own OK or Cancel.
                EXPECT_TRUE(tzuser::Click(advanced, kOk));
            });
            EXPECT_TRUE(tzuser::Click(page, kAdvanced));
        });
        const DriverDevmode& devmode = AsDriver(out);
        // The row is the paper type's offset from kTzFirstMediaCode, taken from the output, so the
        // record follows the medium the sheet ended with. The caller gets a copy, as the output
        // buffer ends with this method.
        return devmode.RegisteredSettings[devmode.PaperType.id - kTzFirstMediaCode][kPresent];
    }

    static WString Caption(HWND dialog) {
        WCHAR text[64] = {};
        GetWindowTextW(dialog, text, 64);
        return text;
    }
};

// Correction by plotter leads to the ink densities in colour and in monochrome alike. With the
// other corrections the colour mode decides: colour and grayscale share one dialog, and monochrome
// has its own.
TEST_F(ColourDialogTest, TheCorrectionAndColourModeChooseTheDialog) {
    struct Case {
        Modes modes;
        const char16_t* caption;
    };
    const Case cases[] = {
        {kInkInColour, u"Ink Density"},
        {{kAdvMonochrome, kAdvByPlotter}, u"Ink Density"},
        {kColour, u"Color Adjustment (Color)"},
        {kGray, u"Color Adjustment (Color)"},
        {kMono, u"Color Adjustment (Monochrome)"},
        {{kAdvMonochrome, 8027}, u"Color Adjustment (Monochrome)"},
    };
    for (const Case& c : cases) {
        WString caption;
        // The script just reads the caption and presses nothing. It runs before Correct returns,
        // so capturing the local by reference is sound, and the caption stays empty, failing the
        // comparison, if the dialog never opened.
        Correct(At(4), c.modes, [&](HWND dialog) { caption = Caption(dialog); });
        EXPECT_EQ(caption, WString(c.caption));
    }
}

// Each slider's range and page step, and its box limited to the range on leaving it: numbers
// beyond either end and text that is no number (read as 0).
TEST_F(ColourDialogTest, EachBoxIsLimitedToItsSlidersRange) {
    // The texts are what the box shows after it is left. The one for no number is 0 brought into
    // the range, so it differs from "0" where the range starts above 0: "1" for the inks (1 to
    // 100) and "0.1" for gamma, whose positions 1 to 22 are tenths.
    struct Case {
        Modes modes;
        int slider;
        LONG low;
        LONG high;
        LONG page;
        const char16_t* lowest;
        const char16_t* highest;
        const char16_t* noNumber;
    };
    const Case cases[] = {
        {kInkInColour, kInkK, 1, 100, 10, u"1", u"100", u"1"},
        {kInkInColour, kInkC, 1, 100, 10, u"1", u"100", u"1"},
        {kInkInColour, 8517, 1, 100, 10, u"1", u"100", u"1"},
        {kInkInColour, kInkY, 1, 100, 10, u"1", u"100", u"1"},
        {kColour, kRed, -50, 50, 10, u"-50", u"50", u"0"},
        {kColour, 8625, -50, 50, 10, u"-50", u"50", u"0"},
        {kColour, 8627, -50, 50, 10, u"-50", u"50", u"0"},
        {kColour, kGamma, 1, 22, 1, u"0.1", u"2.2", u"0.1"},
        {kColour, kBrightness, -50, 50, 10, u"-50", u"50", u"0"},
        {kColour, kSaturation, -50, 50, 10, u"-50", u"50", u"0"},
        {kColour, kContrast, -50, 50, 10, u"-50", u"50", u"0"},
        {kMono, kMonoDensity, -2, 2, 1, u"-2", u"2", u"0"},
        {kMono, kThreshold, 0, 255, 10, u"0", u"255", u"0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.slider);
        const int box = c.slider + 1;
        Correct(At(4), c.modes, [&](HWND dialog) {
            if (c.modes.correction == kAdvByPlotter) {
                // The ink sliders stay disabled until "Adjust Density" is checked, so without this
                // click the enabled check below would fail.
                ASSERT_TRUE(tzuser::Click(dialog, kInkAdjust));
            }
            tzuser::ControlRecord slider = tzuser::Control(dialog, c.slider);
            EXPECT_TRUE(slider.enabled);
            EXPECT_EQ(slider.low, c.low);
            EXPECT_EQ(slider.high, c.high);
            EXPECT_EQ(SendDlgItemMessageW(dialog, c.slider, TBM_GETPAGESIZE, 0, 0), c.page);
            // The order matters: the text that is no number comes last, because the slider
            // position checked after the loop is the one it leaves behind.
            for (auto [typed, shown] :
                 {std::pair{u"-9999", c.lowest}, std::pair{u"9999", c.highest},
                  std::pair{u"many", c.noNumber}}) {
                ASSERT_TRUE(tzuser::Type(dialog, box, typed));
                // Moving the focus to Cancel makes the box lose it, which is when the text is
                // limited. Cancel is not pressed, so the dialog stays open for the next text.
                ASSERT_TRUE(tzuser::FocusOn(dialog, kCancel));
                EXPECT_EQ(tzuser::Control(dialog, box).text, WString(shown));
            }
            // The slider follows the box. After "many", read as 0, an ink slider stands at 1, a
            // balance slider at 0 and gamma at 1, the position for 0.1.
            EXPECT_EQ(tzuser::Control(dialog, c.slider).position,
                      std::clamp<LONG>(0, c.low, c.high));
        });
    }
}

// Positions are tenths, and rounding comes before the limit: 2.25 rounds to 2.3, position 23, and
// is then held at 22; 0.04 rounds to 0 and is raised to 1. 1.449 gives 14, so it is rounded once
// from the whole text and not first to 1.45. A leading space and a missing leading zero are
// accepted.
TEST_F(ColourDialogTest, TheGammaBoxReadsOneDecimalRoundedHalfUp) {
    struct Case {
        const char16_t* typed;
        const char16_t* shown;
        LONG position;
    };
    const Case cases[] = {
        {u"1.45", u"1.5", 15}, {u"1.449", u"1.4", 14}, {u"2.25", u"2.2", 22},
        {u"0.04", u"0.1", 1},  {u" 2", u"2.0", 20},    {u".75", u"0.8", 8},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.position);
        SHORT gamma = 0;
        const RegSetting kept = Correct(At(4), kColour, [&](HWND dialog) {
            ASSERT_TRUE(tzuser::Type(dialog, kGammaBox, c.typed));
            // Leaving the box for its slider is what rewrites the text and moves the slider; both
            // are checked before OK.
            ASSERT_TRUE(tzuser::FocusOn(dialog, kGamma));
            EXPECT_EQ(tzuser::Control(dialog, kGammaBox).text, WString(c.shown));
            EXPECT_EQ(tzuser::Control(dialog, kGamma).position, c.position);
            gamma = static_cast<SHORT>(c.position);
            EXPECT_TRUE(tzuser::Click(dialog, kOk));
        });
        // The record keeps the slider's position and not the decimal: 1.45 typed is kept as 15.
        EXPECT_EQ(kept.gamma, gamma);
    }
}

// Default sets the density table's values for the record's media and resolution index (plain
// paper at index 4: K 70, C, M, Y 40), or the neutral adjustments.
TEST_F(ColourDialogTest, DefaultSetsTheDefaults) {
    // A case moves sliders away from the defaults with change, presses button, and hands the
    // record kept after OK to check. Without the change first, a Default button that did nothing
    // could pass.
    struct Case {
        const char* name;
        Modes modes;
        SHORT resolution_index;
        std::function<void(HWND)> change;
        int button;
        std::function<void(const RegSetting&)> check;
    };
    const Case cases[] = {
        {"ink in colour", kInkInColour, 4,
         [](HWND d) {
             tzuser::Click(d, kInkAdjust);
             tzuser::Slide(d, kInkK, 5);
             tzuser::Slide(d, kInkC, 5);
         },
         kInkDefault,
         [](const RegSetting& s) {
             EXPECT_EQ(s.densityK, 70);
             EXPECT_EQ(s.densityC, 40);
             EXPECT_EQ(s.densityY, 40);
         }},
        {"ink in grayscale",
         {kAdvGrayscale, kAdvByPlotter},
         0,
         [](HWND d) {
             tzuser::Click(d, kInkAdjust);
             tzuser::Slide(d, kInkK, 5);
         },
         kInkDefault,
         [](const RegSetting& s) {
             // Resolution index 0 has densities of its own: black is full at 100 and the colour
             // inks are 0, below the 1 where their sliders start.
             EXPECT_EQ(s.densityK, 100);
             EXPECT_EQ(s.densityC, 0);
             // Default resets the densities but leaves "Adjust Density" checked.
             EXPECT_EQ(s.adjustDensity, 1u);
         }},
        {"colour adjustment", kColour, 4,
         [](HWND d) {
             tzuser::Slide(d, kRed, 20);
             tzuser::Slide(d, kGamma, 15);
             tzuser::Slide(d, kContrast, -7);
         },
         kColourDefault,
         [](const RegSetting& s) {
             EXPECT_EQ(s.balanceR, 0);
             // Neutral gamma is position 10, that is 1.0, while the other adjustments are neutral
             // at 0.
             EXPECT_EQ(s.gamma, 10);
             EXPECT_EQ(s.contrast, 0);
         }},
        {"monochrome adjustment", kMono, 4,
         [](HWND d) {
             tzuser::Slide(d, kMonoDensity, 2);
             tzuser::Slide(d, kThreshold, 40);
         },
         kMonoDefault,
         [](const RegSetting& s) {
             EXPECT_EQ(s.monoDensity, 0);
             // The threshold's default is the top of its range of 0 to 255, not its middle.
             EXPECT_EQ(s.threshold, 255);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The check runs on the record returned after all dialogs are confirmed, so it proves that
        // the defaults were kept and not merely shown.
        c.check(Correct(At(c.resolution_index), c.modes, [&](HWND dialog) {
            c.change(dialog);
            ASSERT_TRUE(tzuser::Click(dialog, c.button));
            EXPECT_TRUE(tzuser::Click(dialog, kOk));
        }));
    }
}

// The cases pin three rules: the ink controls wait for "Adjust Density", grayscale disables the
// colour inks, balance and saturation but leaves gamma, brightness and contrast, and monochrome
// density needs index 4 while the threshold works at index 0 too.
TEST_F(ColourDialogTest, WhatEachModeLetsTheUserChange) {
    struct Case {
        const char* name;
        Modes modes;
        SHORT resolution_index;
        bool adjust; // check "Adjust Density" first
        std::vector<int> enabled;
        std::vector<int> disabled;
    };
    const Case cases[] = {
        {"ink, not adjusted",
         kInkInColour,
         4,
         false,
         {kInkAdjust},
         {kInkK, 8501, 8502, 8503, 8514, kInkC, kInkY, 8520, kInkDefault}},
        {"ink in colour",
         kInkInColour,
         4,
         true,
         {kInkK, 8514, kInkC, 8516, kInkY, kInkDefault},
         {}},
        {"ink in grayscale",
         {kAdvGrayscale, kAdvByPlotter},
         4,
         true,
         {kInkK, 8501, kInkDefault},
         {kInkC, 8504, 8505, 8506, 8516, kInkY}},
        {"colour", kColour, 4, false, {kRed, 8601, kSaturation, kGamma, kBrightness}, {}},
        {"grayscale",
         kGray,
         4,
         false,
         {kGamma, kGammaBox, kBrightness, kContrast, 8636},
         {8601, 8602, kRed, 8624, 8627, 8628, 8617, kSaturation, 8634}},
        {"monochrome at 720 dpi", kMono, 4, false, {kMonoDensity, 8701, 8708, kThreshold}, {}},
        {"monochrome at 360 dpi",
         kMono,
         0,
         false,
         {kThreshold, 8710, kMonoDefault},
         {8701, 8702, 8703, kMonoDensity, 8708}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Correct(At(c.resolution_index), c.modes, [&](HWND dialog) {
            if (c.adjust) {
                // One click is enough to check the box, since it starts unchecked: the first case
                // finds the sliders disabled without it.
                ASSERT_TRUE(tzuser::Click(dialog, kInkAdjust));
            }
            for (int id : c.enabled) {
                // The id is printed because the loop goes on after a failure, and the line number
                // alone would not tell which control was wrong.
                EXPECT_TRUE(tzuser::Control(dialog, id).enabled) << id;
            }
            for (int id : c.disabled) {
                EXPECT_FALSE(tzuser::Control(dialog, id).enabled) << id;
            }
        });
    }
}

TEST_F(ColourDialogTest, OkKeepsTheChangesAndCancelDropsThem) {
    // An empty script changes nothing, so this record is the baseline that Cancel has to give
    // back.
    const RegSetting before = Correct(At(4), kColour, [](HWND) {});
    for (int button : {kOk, kCancel}) {
        // At(4) builds a fresh DEVMODE for each button, so what OK kept cannot reach the pass for
        // Cancel.
        const RegSetting kept = Correct(At(4), kColour, [&](HWND dialog) {
            ASSERT_TRUE(tzuser::Slide(dialog, kBrightness, 30));
            // The script does not move the focus out of the contrast box itself, so OK has to take
            // in text that was typed last: -12 must reach the record.
            ASSERT_TRUE(tzuser::Type(dialog, 8636, u"-12"));
            EXPECT_TRUE(tzuser::Click(dialog, button));
        });
        EXPECT_EQ(kept.brightness, button == kOk ? 30 : before.brightness);
        EXPECT_EQ(kept.contrast, button == kOk ? -12 : before.contrast);
    }
}

TEST_F(ColourDialogTest, MonochromeAt360DpiHasNoDensity) {
    DevmodeBuffer in = At(0);
    // Asks for a density that index 0 does not allow, to show that the dialog does not carry it
    // through.
    AsDriver(in).MonoDensity = 2;
    const RegSetting kept = Correct(in, kMono, [](HWND dialog) {
        EXPECT_EQ(tzuser::Control(dialog, kMonoDensity).position, 0);
        EXPECT_EQ(tzuser::Control(dialog, 8708).text, u"0");
        ASSERT_TRUE(tzuser::Slide(dialog, kThreshold, 128));
        EXPECT_TRUE(tzuser::Click(dialog, kOk));
    });
    // Pressing OK stores 0 in place of the 2 asked for, while the threshold moved in the same
    // dialog is kept.
    EXPECT_EQ(kept.monoDensity, 0);
    EXPECT_EQ(kept.threshold, 128);
}

} // namespace
