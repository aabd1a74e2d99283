// The document sheet's Option page driven as a user would: what it shows for a DEVMODE, what
// each control does to the DEVMODE and the other controls, the fit to a paper, the 16-bit
// clamp and the reset to the driver's defaults.
#include "sheettest.h"

#include <cstring>
#include <functional>

namespace {

using tzuitest::AsDriver;
using tzuitest::DevmodeBuffer;
using tzuitest::WString;

// Opens the document sheet at page index 1, plays a script on it and compares the DEVMODE that
// comes out. A test prepares its input from the driver's defaults, often through On, and passes it
// to Run; the script checks the controls while the page is up, and the test checks the output once
// Run has returned. Message boxes are recorded on the way and read afterwards, so a test that runs
// several sheets and counts boxes has to clear them in between.
constexpr int kOptionPage = 1;

// Control numbers of the Option page.
enum : int {
    kNormal = 6003,
    kRatio = 6004,
    kFit = 6005,
    kRatioBox = 6006,
    kFitTarget = 6007,
    kMirror = 6010,
    kTopFeed = 6011,
    kTopFeedBox = 6012,
    kMinimise = 6014,
    kCopies = 6016,
    kConnect = 6019,
    kGapBox = 6021,
    k16Bit = 6023,
    kLoad = 6025,
    kSave = 6026,
    kRasterise = 6028,
    kVersion = 6029,
    kInitialize = 6030,
    kScale = 6516,
    kOutputPaper = 6518,
};
// The ratio box 6006, for example, has its up-down control at 6106.
constexpr int kUpDown = 100; // beside its box's number

constexpr SHORT kSheet = 0x110;
constexpr SHORT kRoll = 0x120;
// The fit table below also uses the codes 258 for A1 and 260 for A3.
constexpr SHORT kA0 = 257;
constexpr SHORT kA4 = 261;

class OptionPageTest : public tzuitest::SheetPageTest {
protected:
    LONG Run(const DevmodeBuffer& in, DevmodeBuffer& out, const tzuitest::PageScript& script,
             DWORD mode = tzuitest::kPromptCopy) {
        return RunPage(kOptionPage, in, out, script, true, mode);
    }

    // FitPaper is set along with the paper, because a refused fit is expected to end at the
    // source's own paper.
    DevmodeBuffer On(SHORT paper, SHORT source) {
        DevmodeBuffer in = Defaults();
        AsDriver(in).dm.dmPaperSize = paper;
        AsDriver(in).dm.dmDefaultSource = source;
        AsDriver(in).FitPaper = paper;
        return in;
    }

    static bool Enabled(HWND page, int id) { return tzuser::Control(page, id).enabled; }
    // Decimal digits and the minus sign are ASCII, so widening them one by one gives the right
    // UTF-16 text.
    static WString Number(LONG value) {
        std::string digits = std::to_string(value);
        return WString(digits.begin(), digits.end());
    }
};

TEST_F(OptionPageTest, ShowsTheDevmode) {
    DevmodeBuffer in = On(kA4, kRoll);
    DriverDevmode& devmode = AsDriver(in);
    // The field is stored inverted: 0 means that the Mirror box is checked.
    devmode.MirrorOff = 0;
    devmode.MinimizeMargin = 1;
    devmode.PrintMode |= kTzModeAutoConnect;
    // The gap is kept in tenths, so 25 is shown as "2.5".
    devmode.AutoConnectGap = 25;
    devmode.dm.dmCopies = 3;
    // 1 is the ratio mode and 2 the fit to a paper; ScaleRatio is what the page shows and applies
    // in mode 1.
    devmode.ScaleMode = 1;
    devmode.ScaleRatio = 150;
    devmode.TopFeedOn = 1;
    devmode.TopFeedLength = 40;
    DevmodeBuffer out;
    Run(in, out, [&](HWND page) {
        for (int id : {kMirror, kMinimise, kConnect, kRatio, kTopFeed}) {
            EXPECT_EQ(tzuser::Control(page, id).check, UINT(BST_CHECKED)) << id;
        }
        for (int id : {kNormal, kFit, k16Bit, kRasterise}) {
            EXPECT_EQ(tzuser::Control(page, id).check, UINT(BST_UNCHECKED)) << id;
        }
        EXPECT_EQ(tzuser::Control(page, kGapBox).text, u"2.5");
        EXPECT_EQ(tzuser::Control(page, kScale).text, u"150%");
        EXPECT_EQ(tzuser::Control(page, kOutputPaper).text, u"Ratio");
        struct Box {
            int id;
            const char16_t* text;
            LONG low;
            LONG high;
        };
        const Box boxes[] = {
            {kRatioBox, u"150", 25, 400},
            {kCopies, u"3", 1, 99}, // the data module's maximum copy count
            {kTopFeedBox, u"40", 1, 100},
        };
        for (const Box& box : boxes) {
            SCOPED_TRACE(box.id);
            EXPECT_EQ(tzuser::Control(page, box.id).text, box.text);
            // The up-down control must agree with its box in range and position, or the first spin
            // would jump away from the number shown.
            tzuser::ControlRecord updown = tzuser::Control(page, box.id + kUpDown);
            EXPECT_EQ(updown.className, u"msctls_updown32");
            EXPECT_EQ(updown.low, box.low);
            EXPECT_EQ(updown.high, box.high);
            EXPECT_EQ(Number(updown.position), WString(box.text));
        }
        for (int id : {kRatioBox, kConnect, kGapBox, kTopFeedBox, kRasterise, kLoad, kSave,
                       kVersion, kInitialize}) {
            EXPECT_TRUE(Enabled(page, id)) << id;
        }
        // The target list belongs to the fit mode, and this DEVMODE is in ratio mode.
        EXPECT_FALSE(Enabled(page, kFitTarget));
    });
    // Nothing was edited, so closing the sheet must return the same numbers, even for the gap that
    // was displayed as a decimal.
    EXPECT_EQ(AsDriver(out).ScaleRatio, 150u);
    EXPECT_EQ(AsDriver(out).AutoConnectGap, 25u);
}

TEST_F(OptionPageTest, EachControlChangesTheDevmode) {
    // act runs while the page is up, check on the DEVMODE after the sheet has closed. The source
    // matters because top feed and connection are available on rolls only.
    struct Case {
        const char* what;
        SHORT source;
        std::function<void(HWND)> act;
        std::function<void(const DriverDevmode&)> check;
    };
    const Case cases[] = {
        {"ratio mode", kSheet,
         [](HWND page) {
             // The ratio box takes input only in ratio mode, so the mode has to be clicked first.
             EXPECT_TRUE(tzuser::Click(page, kRatio));
             EXPECT_TRUE(tzuser::Type(page, kRatioBox, u"150"));
             EXPECT_EQ(tzuser::Control(page, kRatioBox + kUpDown).position, 150);
         },
         [](const DriverDevmode& d) {
             EXPECT_EQ(d.ScaleMode, 1u);
             EXPECT_EQ(d.ScaleRatio, 150u);
             EXPECT_EQ(d.EffectiveScale, 150u);
         }},
        {"500 typed and left", kSheet,
         [](HWND page) {
             EXPECT_TRUE(tzuser::Click(page, kRatio));
             EXPECT_TRUE(tzuser::Type(page, kRatioBox, u"500"));
             // The limit is applied when the focus leaves the box, not during typing: 500 becomes
             // 400, the upper end of the range.
             EXPECT_TRUE(tzuser::FocusOn(page, kCopies));
             EXPECT_EQ(tzuser::Control(page, kRatioBox).text, u"400");
         },
         [](const DriverDevmode& d) {
             EXPECT_EQ(d.ScaleRatio, 400u);
             EXPECT_EQ(d.EffectiveScale, 400u);
         }},
        {"a ratio typed in normal mode", kSheet,
         [](HWND page) {
             // Type reports false for a disabled control, and the scale stays at 100.
             EXPECT_FALSE(tzuser::Type(page, kRatioBox, u"150")) << "disabled in normal mode";
         },
         [](const DriverDevmode& d) { EXPECT_EQ(d.EffectiveScale, 100u); }},
        {"ratio spun up", kSheet,
         [](HWND page) {
             EXPECT_TRUE(tzuser::Click(page, kRatio));
             // Two steps up from the default of 100; the scale text has to follow at once, without
             // the box being left.
             EXPECT_TRUE(tzuser::Spin(page, kRatioBox + kUpDown, 2));
             EXPECT_EQ(tzuser::Control(page, kRatioBox).text, u"102");
             EXPECT_EQ(tzuser::Control(page, kScale).text, u"102%");
         },
         [](const DriverDevmode& d) { EXPECT_EQ(d.ScaleRatio, 102u); }},
        {"mirror", kSheet, [](HWND page) { EXPECT_TRUE(tzuser::Click(page, kMirror)); },
         [](const DriverDevmode& d) { EXPECT_EQ(d.MirrorOff, 0u); }},
        {"minimised margin", kSheet, [](HWND page) { EXPECT_TRUE(tzuser::Click(page, kMinimise)); },
         [](const DriverDevmode& d) {
             // The flag alone is not enough: the margin record has to change with it, from the
             // sheets' 266 to 270.
             EXPECT_EQ(d.MinimizeMargin, 1u);
             EXPECT_EQ(d.Margin.id, 270u);
         }},
        {"copies, limited on leaving", kSheet,
         [](HWND page) {
             // Below the minimum of 1, so leaving the box turns it into 1.
             EXPECT_TRUE(tzuser::Type(page, kCopies, u"0"));
             EXPECT_TRUE(tzuser::FocusOn(page, kMirror));
             EXPECT_EQ(tzuser::Control(page, kCopies).text, u"1");
             // The focus is still in the box when the sheet closes, so closing must take over the
             // 7 by itself.
             EXPECT_TRUE(tzuser::Type(page, kCopies, u"7"));
         },
         [](const DriverDevmode& d) { EXPECT_EQ(d.dm.dmCopies, 7); }},
        {"top feed on a sheet", kSheet,
         [](HWND page) { EXPECT_FALSE(Enabled(page, kTopFeed)) << "rolls only"; },
         [](const DriverDevmode& d) { EXPECT_EQ(d.TopFeedOn, 0u); }},
        {"top feed on a roll", kRoll,
         [](HWND page) {
             // The length can be typed only once top feed is switched on. Leaving the box then
             // cuts 250 to the maximum of 100.
             EXPECT_FALSE(Enabled(page, kTopFeedBox));
             EXPECT_TRUE(tzuser::Click(page, kTopFeed));
             EXPECT_TRUE(tzuser::Type(page, kTopFeedBox, u"250"));
             EXPECT_TRUE(tzuser::FocusOn(page, kMirror));
             EXPECT_EQ(tzuser::Control(page, kTopFeedBox).text, u"100");
         },
         [](const DriverDevmode& d) {
             EXPECT_EQ(d.TopFeedOn, 1u);
             EXPECT_EQ(d.TopFeedLength, 100u);
         }},
        {"connection and gap", kRoll,
         [](HWND page) {
             EXPECT_FALSE(Enabled(page, kGapBox));
             EXPECT_TRUE(tzuser::Click(page, kConnect));
             // Above the maximum gap, so leaving the box gives 10.0, written with one decimal.
             EXPECT_TRUE(tzuser::Type(page, kGapBox, u"12.34"));
             EXPECT_TRUE(tzuser::FocusOn(page, kMirror));
             EXPECT_EQ(tzuser::Control(page, kGapBox).text, u"10.0");
             // Rounded to the nearest tenth: 2.46 is stored as 25, where cutting off the digits
             // would give 24.
             EXPECT_TRUE(tzuser::Type(page, kGapBox, u"2.46"));
         },
         [](const DriverDevmode& d) {
             EXPECT_NE(d.PrintMode & kTzModeAutoConnect, 0u);
             EXPECT_EQ(d.AutoConnectGap, 25u);
         }},
        {"no connection on sheets", kSheet,
         [](HWND page) { EXPECT_FALSE(Enabled(page, kConnect)); },
         [](const DriverDevmode& d) { EXPECT_EQ(d.PrintMode & kTzModeAutoConnect, 0u); }},
        {"rasterising by computer", kRoll,
         [](HWND page) {
             // The connection is switched on first so that rasterising has something to undo. The
             // two exclude each other: choosing to rasterise clears the connection and locks both
             // it and the gap box.
             EXPECT_TRUE(tzuser::Click(page, kConnect));
             EXPECT_TRUE(tzuser::Click(page, kRasterise));
             EXPECT_EQ(tzuser::Control(page, kConnect).check, UINT(BST_UNCHECKED));
             EXPECT_FALSE(Enabled(page, kConnect));
             EXPECT_FALSE(Enabled(page, kGapBox));
         },
         [](const DriverDevmode& d) {
             EXPECT_EQ(d.PrintMode & kTzModeAutoConnect, 0u);
             EXPECT_EQ(d.QrtEnabled, 1u);
             EXPECT_EQ(d.QrtTool, 1u);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        DevmodeBuffer out;
        // Each case starts from fresh defaults on A4, so no case sees what another one changed.
        EXPECT_EQ(Run(On(kA4, c.source), out, c.act), IDOK);
        c.check(AsDriver(out));
    }
}

// Margins along and across: 17+3 and 3+3 mm on sheets (266), 3+3 and 3+3 on rolls (268), none
// when minimised (270); the smaller of the two ratios of what lies inside them.
TEST_F(OptionPageTest, FitToAPaperScalesByTheSmallerInnerRatio) {
    // The expected scale and paper are those left after the choice, so a refused row holds the
    // fallback values and not the ratio that was computed.
    struct Case {
        SHORT source_paper;
        SHORT source;
        DWORD minimised;
        const char16_t* target;
        DWORD scale;     // (target - margins) * 100 / (source - margins)
        SHORT fit_paper; // the source's own paper when the scale is refused
        bool refused;
    };
    // Sizes are in tenths of a millimetre and the division drops the fraction. A4 to A1 on a roll:
    // along, 8410-60 = 8350 over 2970-60 = 2910 gives 286.9; across, 5940-60 = 5880 over 2100-60 =
    // 2040 gives 288.2; the smaller one is cut to 286. A result outside 25 to 400, the range of
    // the ratio box, is refused.
    const Case cases[] = {
        {kA4, kSheet, 0, u"A1", 288, 258, false}, // min(8210*100/2770, 5880*100/2040)
        {kA4, kSheet, 0, u"A3", 142, 260, false}, // min(4000*100/2770, 2910*100/2040)
        {kA4, kRoll, 0, u"A1", 286, 258, false},  // min(8350*100/2910, 5880*100/2040)
        {kA4, kSheet, 1, u"A3", 141, 260, false}, // 4200*100/2970 and 2970*100/2100
        {kA0, kSheet, 0, u"A3", 34, 260, false},  // min(4000*100/11690, 2910*100/8350)
        {kA0, kSheet, 0, u"A4", 100, kA0, true},  // 23 % is refused
        {kA4, kSheet, 0, u"A0", 100, kA4, true},  // 409 % is refused
        {kA4, kSheet, 0, u"A4", 100, kA4, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.source_paper) + " " + std::to_string(c.scale));
        // The records would otherwise add up over the rounds and spoil the count below.
        tzuser::ClearMessageBoxes();
        DevmodeBuffer in = On(c.source_paper, c.source);
        AsDriver(in).MinimizeMargin = c.minimised;
        DevmodeBuffer out;
        Run(in, out, [&](HWND page) {
            EXPECT_FALSE(Enabled(page, kFitTarget));
            // The target list is disabled until the fit mode is chosen, so the click has to come
            // before the choice.
            EXPECT_TRUE(tzuser::Click(page, kFit));
            EXPECT_TRUE(
                tzuser::Choose(page, kFitTarget, IndexStarting(page, kFitTarget, c.target)));
            EXPECT_EQ(tzuser::Control(page, kScale).text,
                      Number(static_cast<LONG>(c.scale)) + u"%");
        });
        // A refusal does not leave the fit mode; it only puts the scale back to 100 and the target
        // back to the source's paper.
        EXPECT_EQ(AsDriver(out).ScaleMode, 2u);
        EXPECT_EQ(AsDriver(out).EffectiveScale, c.scale);
        EXPECT_EQ(AsDriver(out).FitPaper, c.fit_paper);
        std::vector<tzuser::MessageBoxRecord> boxes = tzuser::MessageBoxes();
        // A4 to A4 also ends at 100 with its own paper, so only the message box tells it from a
        // refusal. The assertion stops here on a wrong count, because boxes[0] is read next.
        ASSERT_EQ(boxes.size(), c.refused ? 1u : 0u);
        if (c.refused) {
            EXPECT_EQ(boxes[0].text, u"This page size cannot scale.");
            EXPECT_EQ(boxes[0].caption, u"");
            EXPECT_EQ(boxes[0].type, UINT(MB_OK));
        }
    }
}

TEST_F(OptionPageTest, TheApplicationsPaperCannotBeFitted) {
    // 256 is the paper listed as "By Application"; it can be neither the source of a fit nor its
    // target.
    DevmodeBuffer in = On(256, kSheet);
    DevmodeBuffer out;
    Run(in, out, [](HWND page) {
        EXPECT_FALSE(Enabled(page, kFit));
        EXPECT_FALSE(Enabled(page, kFitTarget));
        for (const tzuser::ItemRecord& item : tzuser::Control(page, kFitTarget).items) {
            EXPECT_NE(item.text, u"By Application");
        }
    });
}

TEST_F(OptionPageTest, SixteenBitModeClampsLongUserSizesWithOneWarning) {
    DevmodeBuffer in = Defaults();
    // Two lengths lie above the limit and the third exactly on it. The limit of 32760 tenths, the
    // 3276.0 mm of the warning, stays just below 32767, the largest signed 16-bit number.
    AsDriver(in).UserSizes[0] = {5000, 40000};
    AsDriver(in).UserSizes[2] = {6000, 35000};
    AsDriver(in).UserSizes[3] = {5000, 32760};
    DevmodeBuffer out;
    Run(in, out, [](HWND page) { EXPECT_TRUE(tzuser::Click(page, k16Bit)); });
    const DriverDevmode& devmode = AsDriver(out);
    EXPECT_NE(devmode.PrintMode & kTzMode16Bit, 0u);
    EXPECT_EQ(devmode.UserSizes[0].length, 32760u);
    EXPECT_EQ(devmode.UserSizes[2].length, 32760u);
    EXPECT_EQ(devmode.UserSizes[3].length, 32760u);
    std::vector<tzuser::MessageBoxRecord> boxes = tzuser::MessageBoxes();
    // Two sizes were shortened, but they share a single warning.
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].caption, u"Warning");
    EXPECT_EQ(boxes[0].text,
              u"In 16-bit mode, maximum media length is 3276.0mm.\nCurrent size setting will be "
              u"changed.");
    EXPECT_EQ(boxes[0].type, UINT(MB_ICONWARNING));
}

TEST_F(OptionPageTest, InitializePutsBackTheDriversDefaults) {
    // The reference passes through the sheet as well, with no control touched, so that anything
    // the sheet itself writes on closing is in both buffers.
    DevmodeBuffer untouched;
    Run(Defaults(), untouched, [](HWND) {});
    DevmodeBuffer in = Defaults();
    DriverDevmode& devmode = AsDriver(in);
    devmode.MirrorOff = 0;
    devmode.dm.dmCopies = 5;
    devmode.ScaleMode = 1;
    devmode.ScaleRatio = 200;
    devmode.dm.dmPaperSize = kA0;
    // The settings tables are indexed by media counted from 0, while PaperType.id is a code that
    // starts at kTzFirstMediaCode.
    int media = static_cast<int>(devmode.PaperType.id) - kTzFirstMediaCode;
    // The count is also the index of the first free slot: with 3 settings, slots 0 to 2 are taken,
    // the new one goes into slot 3 and the count becomes 4.
    SHORT factory = devmode.SettingCounts[media];
    devmode.RegisteredSettings[media][factory] = devmode.RegisteredSettings[media][0];
    // A different first letter keeps the added setting from being a plain duplicate of slot 0.
    devmode.RegisteredSettings[media][factory].name[0] = u'M';
    devmode.SettingCounts[media] = static_cast<SHORT>(factory + 1);
    devmode.SelectedSetting = factory;
    DevmodeBuffer out;
    Run(in, out, [](HWND page) {
        EXPECT_TRUE(tzuser::Click(page, kInitialize));
        // The controls must show the defaults right after the click, before the sheet is closed.
        EXPECT_EQ(tzuser::Control(page, kMirror).check, UINT(BST_UNCHECKED));
        EXPECT_EQ(tzuser::Control(page, kCopies).text, u"1");
    });
    std::vector<tzuser::MessageBoxRecord> boxes = tzuser::MessageBoxes();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].caption, u"Initialize");
    EXPECT_EQ(boxes[0].text, u"Initialize all the current setups.\nAre you sure?");
    EXPECT_EQ(boxes[0].type, UINT(MB_ICONQUESTION | MB_OKCANCEL));
    EXPECT_EQ(AsDriver(out).SettingCounts[media], factory);
    EXPECT_EQ(AsDriver(out).SelectedSetting, 0);
    EXPECT_EQ(AsDriver(out).dm.dmPaperSize, AsDriver(untouched).dm.dmPaperSize);
    // Compares every byte, so lowering the count is not enough: the contents of the added slot
    // must be put back too.
    EXPECT_EQ(out, untouched);
}

TEST_F(OptionPageTest, InitializeKeepsThePresentSettingLastConfirmed) {
    DevmodeBuffer in = Defaults();
    DriverDevmode& devmode = AsDriver(in);
    int media = static_cast<int>(devmode.PaperType.id) - kTzFirstMediaCode;
    // A reference into the input buffer, which Run takes as const, so the comparison at the end
    // still sees the values set here.
    RegSetting& present = devmode.RegisteredSettings[media][kTzPresentSlot];
    present = devmode.RegisteredSettings[media][1];
    // These two values set the present setting apart from the registered one it was copied from,
    // so the test notices if the reset overwrites the slot.
    present.factoryNumber = 0;
    present.dryingSeconds = 42;
    // Not an index into the settings; the reset has to return the selection to 0 and still leave
    // the present slot alone.
    devmode.SelectedSetting = -1;
    DevmodeBuffer out;
    Run(in, out, [](HWND page) { EXPECT_TRUE(tzuser::Click(page, kInitialize)); });
    const DriverDevmode& reset = AsDriver(out);
    EXPECT_EQ(reset.SelectedSetting, 0);
    EXPECT_EQ(
        std::memcmp(&reset.RegisteredSettings[media][kTzPresentSlot], &present, sizeof(RegSetting)),
        0);
}

TEST_F(OptionPageTest, VersionShowsTheVersionDialogEvenWithoutPermission) {
    for (DWORD mode : {tzuitest::kPromptCopy, tzuitest::kPromptCopy | DM_NOPERMISSION}) {
        SCOPED_TRACE(mode);
        WString caption;
        bool ok_shown = false;
        // Pushed before the sheet runs, because the dialog is modal: the click on the version
        // button returns only after this script has closed it with OK.
        tzuser::PushModalScript([&](HWND dialog) {
            WCHAR text[32] = {};
            GetWindowTextW(dialog, text, 32);
            caption = text;
            // Only noted here and checked after the run, so that a dialog that never opens fails
            // the test instead of passing unseen.
            ok_shown = tzuser::Control(dialog, IDOK).visible;
            EXPECT_TRUE(tzuser::Click(dialog, IDOK));
        });
        DevmodeBuffer out;
        Run(
            Defaults(), out, [](HWND page) { EXPECT_TRUE(tzuser::Click(page, kVersion)); }, mode);
        EXPECT_EQ(caption, u"Version");
        EXPECT_TRUE(ok_shown);
        // Drops a script that was not used, which would otherwise wait for a dialog of the next
        // round.
        tzuser::ClearScripts();
    }
}

TEST_F(OptionPageTest, WithoutPermissionTheSettingsAreDisabled) {
    DevmodeBuffer out;
    // A roll is used because top feed and connection are disabled on sheets anyway, which would
    // prove nothing about the permission.
    Run(
        On(kA4, kRoll), out,
        [](HWND page) {
            // The version button is left out on purpose, as it keeps working without permission.
            // The up-down controls are listed with their boxes, since spinning would change the
            // value too.
            for (int id : std::initializer_list<int>{
                     kNormal, kRatio, kFit, kRatioBox, kRatioBox + kUpDown, kMirror, kTopFeed,
                     kMinimise, kCopies, kCopies + kUpDown, kConnect, kGapBox, k16Bit, kLoad, kSave,
                     kRasterise, kInitialize}) {
                EXPECT_FALSE(Enabled(page, id)) << id;
            }
        },
        tzuitest::kPromptCopy | DM_NOPERMISSION);
}

} // namespace
