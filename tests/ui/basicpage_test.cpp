// The document sheet with its Basic page, shown natively by the property sheet library's
// stand-in and driven as a user would: what the page shows for a DEVMODE, what each control
// does to the DEVMODE and the other controls, OK and Cancel.
#include "sheettest.h"

#include <tzplatform/dialog_control.h>
#include <tzplatform/user_control.h>

#include <functional>
#include <string>

namespace {

using tzuitest::AsDriver;
using tzuitest::DevmodeBuffer;
using tzuitest::WString;

using tzuitest::kPromptCopy;
using tzuitest::kUntouched;

// Control numbers of the Basic page.
enum : int {
    kPortrait = 5003,
    kLandscape = 5004,
    kRotate = 5005,
    kMediaType = 5008,
    kSettings = 5009,
    kAdvanced = 5010,
    kMediaSize = 5012,
    kUserSize = 5013,
    kMediaSource = 5015,
    kAreaX = 5505,
    kScale = 5516,
    kSourcePaper = 5517,
    kMediaName = 5522,
    kDataResolution = 5528,
    kPass = 5532,
};

// Fixes the page number for the tests below. Page 0 is Basic, the first caption the sheet test
// reads.
class BasicPageTest : public tzuitest::SheetPageTest {
protected:
    // Opens the sheet on a copy of the caller's choices, runs the script on the Basic page and
    // closes the sheet with OK, or with Cancel when ok is false. The answer is IDOK or IDCANCEL,
    // and out holds what the driver wrote back. The default mode both prompts and copies. A test
    // that needs another flag has to pass kPromptCopy along with it, as the permission test does.
    LONG Run(const DevmodeBuffer& in, DevmodeBuffer& out, const tzuitest::PageScript& script,
             bool ok = true, DWORD mode = tzuitest::kPromptCopy) {
        return RunPage(0, in, out, script, ok, mode);
    }
};

// Works without Run, because its script needs the sheet's own window to step through all the
// pages, where Run hands over a single page.
TEST_F(BasicPageTest, TheSheetShowsThreePagesAndOkCopiesTheWorkingDevmode) {
    DevmodeBuffer in = Defaults();
    DevmodeBuffer out;
    WString captions;
    // The script has to be queued before DrvDocumentProperties is called, since that call shows
    // the sheet and comes back only once it is closed. The script therefore has to end by pressing
    // OK itself.
    tzuser::PushSheetScript([&](HWND sheet) {
        for (int n = 0; n < 3; ++n) {
            // Zeroed for each page, so that a caption that cannot be read adds just the bar
            // instead of the text of the page before. Sixteen characters hold the longest expected
            // caption, Utility, with its null.
            WCHAR caption[16] = {};
            GetWindowTextW(tzuser::ShowPage(sheet, n), caption, 16);
            captions += caption + WString(u"|");
        }
        tzuser::PressOk(sheet);
    });
    tztest::TestPrinter& printer = Printer();
    WString name = printer.name();
    // The buffer has its full size before the call, as the driver writes through a plain pointer
    // and cannot enlarge it. The filler shows which bytes were written.
    out.assign(kTzDevmodeSize, kUntouched);
    EXPECT_EQ(ui_.DrvDocumentProperties(nullptr, printer.handle(), name.data(),
                                        reinterpret_cast<PDEVMODEW>(out.data()), &AsDriver(in).dm,
                                        kPromptCopy),
              IDOK);
    EXPECT_EQ(captions, u"Basic|Option|Utility|");
    // One field is checked from the public part and one from the driver's own part, so a copy that
    // stopped after dmSize bytes would be noticed.
    EXPECT_EQ(AsDriver(out).dm.dmSize, kTzPublicSize);
    EXPECT_EQ(AsDriver(out).dm.dmPaperSize, AsDriver(in).dm.dmPaperSize);
    EXPECT_EQ(AsDriver(out).PaperType.id, AsDriver(in).PaperType.id);
}

// Landscape is clicked first so that there is a change to throw away. The comparison takes in the
// whole buffer, so even one byte written on Cancel fails the test.
TEST_F(BasicPageTest, CancelLeavesTheCallersDevmodeAlone) {
    DevmodeBuffer out;
    EXPECT_EQ(Run(
                  Defaults(), out, [](HWND page) { EXPECT_TRUE(tzuser::Click(page, kLandscape)); },
                  false),
              IDCANCEL);
    EXPECT_EQ(out, DevmodeBuffer(kTzDevmodeSize, kUntouched));
}

// First checks the four pairs of orientation and rotation, each on a sheet of its own, then the
// remaining controls on one sheet for the default DEVMODE.
TEST_F(BasicPageTest, ShowsTheDevmode) {
    struct Case {
        SHORT orientation;
        DWORD rotate;
        int radio;
        UINT rotateBox;
    };
    // The Rotate box shows the opposite of the Rotate field in landscape. Rotate 0 leaves the box
    // clear in portrait but ticks it in landscape, and Rotate 1 does the reverse. A change to
    // either half of this rule has to keep the other.
    const Case cases[] = {
        {DMORIENT_PORTRAIT, 0, kPortrait, BST_UNCHECKED},
        {DMORIENT_PORTRAIT, 1, kPortrait, BST_CHECKED},
        {DMORIENT_LANDSCAPE, 0, kLandscape, BST_CHECKED},
        {DMORIENT_LANDSCAPE, 1, kLandscape, BST_UNCHECKED},
    };
    for (const Case& c : cases) {
        // Gives each case its own number in a failure message: 10 and 11 for portrait, 20 and 21
        // for landscape, the last digit being Rotate.
        SCOPED_TRACE(c.orientation * 10 + c.rotate);
        DevmodeBuffer in = Defaults();
        AsDriver(in).dm.dmOrientation = c.orientation;
        AsDriver(in).Rotate = c.rotate;
        DevmodeBuffer out;
        Run(in, out, [&](HWND page) {
            EXPECT_EQ(tzuser::Control(page, c.radio).check, UINT(BST_CHECKED));
            EXPECT_EQ(tzuser::Control(page, kRotate).check, c.rotateBox);
        });
    }
    DevmodeBuffer in = Defaults();
    // Refers into the buffer in, which has to stay alive and keep its size while the script runs.
    // Most expected texts are built from this DEVMODE, so they follow the defaults if those
    // change.
    const DriverDevmode& devmode = AsDriver(in);
    DevmodeBuffer out;
    Run(in, out, [&](HWND page) {
        EXPECT_EQ(Selected(page, kMediaType), WString(devmode.PaperType.name));
        EXPECT_EQ(tzuser::Control(page, kMediaType).items.size(), 8u);
        // Compares the start only, so the text after the paper's name is left open.
        EXPECT_EQ(Selected(page, kMediaSize).substr(0, 2), u"A4");
        // The number kept with each entry is the one that ends up in dmDefaultSource when the
        // entry is chosen, as the roll and sheet cases below confirm.
        EXPECT_EQ(tzuser::Control(page, kMediaSource).items,
                  (std::vector<tzuser::ItemRecord>{{u"Sheet", 0x110}, {u"Roll", 0x120}}));
        EXPECT_EQ(tzuser::Control(page, kMediaName).text, u": " + WString(devmode.PaperType.name));
        EXPECT_EQ(tzuser::Control(page, kSourcePaper).text, u"A4");
        EXPECT_EQ(tzuser::Control(page, kScale).text, u"100%");
        std::string dpi = ": " + std::to_string(devmode.dm.dmYResolution) + "dpi";
        EXPECT_EQ(tzuser::Control(page, kDataResolution).text, WString(dpi.begin(), dpi.end()));
        // PassIndex is a power of two: index 2 means 1 << 2 = 4 passes and the text starts with ":
        // 4". Building the digit from '0' works up to index 3, which is 8 passes; index 4 would
        // need two digits.
        EXPECT_EQ(tzuser::Control(page, kPass).text.substr(0, 3),
                  u": " + WString(1, u'0' + (1 << devmode.PassIndex)));
        EXPECT_TRUE(tzuser::Control(page, kAdvanced).enabled);
        EXPECT_TRUE(tzuser::Control(page, kUserSize).enabled);
        // The counts are kept per media type, in rows numbered from the first media code. The list
        // has exactly as many entries as there are records here, so no extra entry for the present
        // setting is shown.
        int count = devmode.SettingCounts[devmode.PaperType.id - kTzFirstMediaCode];
        EXPECT_EQ(tzuser::Control(page, kSettings).items.size(), static_cast<size_t>(count));
    });
}

// Each case does one thing on the page and then looks at the DEVMODE that OK returned. Every run
// starts from fresh defaults, so the cases do not build on each other and may be reordered.
TEST_F(BasicPageTest, EachControlChangesTheDevmode) {
    struct Case {
        const char* what;
        std::function<void(HWND)> act;
        std::function<void(const DriverDevmode&)> check;
    };
    const Case cases[] = {
        {"landscape", [](HWND page) { EXPECT_TRUE(tzuser::Click(page, kLandscape)); },
         [](const DriverDevmode& d) { EXPECT_EQ(d.dm.dmOrientation, DMORIENT_LANDSCAPE); }},
        {"portrait and rotate",
         [](HWND page) {
             // Portrait is chosen first because the Rotate box has the opposite meaning in
             // landscape. In portrait a ticked box is stored as Rotate 1.
             EXPECT_TRUE(tzuser::Click(page, kPortrait));
             EXPECT_TRUE(tzuser::Click(page, kRotate));
         },
         [](const DriverDevmode& d) {
             EXPECT_EQ(d.dm.dmOrientation, DMORIENT_PORTRAIT);
             EXPECT_EQ(d.Rotate, 1u);
         }},
        {"A1",
         [](HWND page) {
             // The source paper text is read while the page is still open, since it must follow
             // the choice at once and not only after OK.
             EXPECT_TRUE(tzuser::Choose(page, kMediaSize, IndexStarting(page, kMediaSize, u"A1")));
             EXPECT_EQ(tzuser::Control(page, kSourcePaper).text, u"A1");
         },
         [](const DriverDevmode& d) { EXPECT_EQ(d.dm.dmPaperSize, 258); }},
        {"roll", [](HWND page) { EXPECT_TRUE(tzuser::ChooseText(page, kMediaSource, u"Roll")); },
         [](const DriverDevmode& d) {
             // The margin follows the media source: roll, 0x120, brings margin 268, and sheet,
             // 0x110, brings margin 266 in the next case. Code that sets only dmDefaultSource
             // would leave the two out of step.
             EXPECT_EQ(d.dm.dmDefaultSource, 0x120);
             EXPECT_EQ(d.Margin.id, 268u);
         }},
        {"sheet", [](HWND page) { EXPECT_TRUE(tzuser::ChooseText(page, kMediaSource, u"Sheet")); },
         [](const DriverDevmode& d) {
             EXPECT_EQ(d.dm.dmDefaultSource, 0x110);
             EXPECT_EQ(d.Margin.id, 266u);
         }},
        {"glossy media",
         [](HWND page) {
             // A new media type starts at its first record. The settings list moves to entry 0 on
             // the page, and SelectedSetting is 0 in the DEVMODE.
             EXPECT_TRUE(tzuser::ChooseText(page, kMediaType, u"Glossy Media"));
             EXPECT_EQ(tzuser::Control(page, kSettings).selection, 0);
             EXPECT_EQ(tzuser::Control(page, kMediaName).text, u": Glossy Media");
         },
         [](const DriverDevmode& d) {
             EXPECT_EQ(d.PaperType.id, 1288u);
             EXPECT_EQ(d.SelectedSetting, 0);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        DevmodeBuffer out;
        EXPECT_EQ(Run(Defaults(), out, c.act), IDOK);
        c.check(AsDriver(out));
    }
}

// The present setting belongs to the user and not to one media type, so it has to move along when
// the type changes. The test marks it with a brightness of 7 under the starting type and looks for
// the mark under the new one.
TEST_F(BasicPageTest, AMediaTypeChangeKeepsThePresentSetting) {
    DevmodeBuffer in = Defaults();
    DriverDevmode& devmode = AsDriver(in);
    // The row of the starting media type, worked out from the defaults so that the test does not
    // depend on which type they name.
    int from = static_cast<int>(devmode.PaperType.id) - kTzFirstMediaCode;
    devmode.RegisteredSettings[from][kTzPresentSlot].brightness = 7;
    DevmodeBuffer out;
    Run(in, out,
        [](HWND page) { EXPECT_TRUE(tzuser::ChooseText(page, kMediaType, u"Glossy Media")); });
    // The first 7 is the row read after Glossy Media was chosen; the second is the brightness
    // written above.
    EXPECT_EQ(AsDriver(out).RegisteredSettings[7][kTzPresentSlot].brightness, 7);
}

// Compares two runs of the sheet rather than the result with its input, because opening the sheet
// and pressing OK may itself adjust fields. What differs between the runs can then come only from
// the choice.
TEST_F(BasicPageTest, ChoosingThePresentSettingChangesNothing) {
    DevmodeBuffer in = Defaults();
    // With -1 no stored record is selected, and the list ends in a Present Setting entry that
    // carries the same -1.
    AsDriver(in).SelectedSetting = -1;
    DevmodeBuffer unchanged;
    Run(in, unchanged, [](HWND) {});
    DevmodeBuffer out;
    Run(in, out, [](HWND page) {
        std::vector<tzuser::ItemRecord> items = tzuser::Control(page, kSettings).items;
        // Guards the call to back, which must not be made on an empty vector. A failed ASSERT here
        // leaves the script only; the test goes on after Run.
        ASSERT_FALSE(items.empty());
        EXPECT_EQ(items.back(), (tzuser::ItemRecord{u"Present Setting", -1}));
        EXPECT_TRUE(tzuser::Choose(page, kSettings, static_cast<int>(items.size()) - 1));
    });
    EXPECT_EQ(out, unchanged);
    DevmodeBuffer first;
    // The counterpart from the same start: choosing entry 0 does change the DEVMODE, which shows
    // that the choice above was ignored on purpose and not lost.
    Run(in, first, [](HWND page) { EXPECT_TRUE(tzuser::Choose(page, kSettings, 0)); });
    EXPECT_EQ(AsDriver(first).SelectedSetting, 0);
}

// Two steps: the first run chooses the paper the application decides, the second opens the sheet
// again with that paper and a fit scale. Without a known paper size there is no area to show.
TEST_F(BasicPageTest, TheApplicationsPaperShowsNoAreaAndFitBecomesRatio) {
    DevmodeBuffer in = Defaults();
    DevmodeBuffer out;
    Run(in, out, [](HWND page) {
        EXPECT_TRUE(
            tzuser::Choose(page, kMediaSize, IndexStarting(page, kMediaSize, u"By Application")));
        EXPECT_FALSE(tzuser::Control(page, kAreaX).enabled);
    });
    EXPECT_EQ(AsDriver(out).dm.dmPaperSize, 256);
    // A copy, as the next Run reads its input and writes to out. It carries paper 256 over from
    // the first run.
    DevmodeBuffer fit = out;
    // Mode 2 is fit and mode 1 is ratio. The ratio of 150 stored beside the fit mode is what the
    // page shows, and it becomes the effective scale.
    AsDriver(fit).ScaleMode = 2;
    AsDriver(fit).ScaleRatio = 150;
    Run(fit, out, [](HWND page) { EXPECT_EQ(tzuser::Control(page, kScale).text, u"150%"); });
    if (AsDriver(out).dm.dmPaperSize == 256) {
        EXPECT_EQ(AsDriver(out).ScaleMode, 1u);
        EXPECT_EQ(AsDriver(out).EffectiveScale, 150u);
    }
}

// Looks only for the presence of each bitmap in the module, not at its contents, so a picture
// dropped from the resources is noticed without opening a sheet.
TEST_F(BasicPageTest, TheModuleCarriesEveryPreviewPicture) {
    std::vector<WORD> ids = {4096, 4099, 4100, 4101};
    for (WORD base : {256, 512, 1024, 1280}) {
        // Three flag bits give eight pictures for each base, such as 256 to 263. Four bases make
        // 32 numbers, and with the four single ones above 36 are looked up.
        for (WORD flags = 0; flags < 8; ++flags) {
            ids.push_back(static_cast<WORD>(base + flags));
        }
    }
    for (WORD id : ids) {
        EXPECT_NE(FindResourceW(module_, MAKEINTRESOURCEW(id), RT_BITMAP), nullptr) << id;
    }
}

// DM_NOPERMISSION is added to the usual mode, so the sheet still opens and can be closed with OK,
// but the controls listed here must not take input.
TEST_F(BasicPageTest, WithoutPermissionTheSettingsAreDisabled) {
    DevmodeBuffer out;
    Run(
        Defaults(), out,
        [](HWND page) {
            for (int id : {kPortrait, kLandscape, kRotate, kMediaType, kSettings, kMediaSize,
                           kMediaSource}) {
                EXPECT_FALSE(tzuser::Control(page, id).enabled) << id;
            }
        },
        true, kPromptCopy | DM_NOPERMISSION);
}

// The Advanced dialog, opened from the page.
enum : int {
    kAdvColour = 8003,
    kAdvMonochrome = 8005,
    kAdvOutputMode = 8009,
    kAdvVariableDot = 8011,
    kAdvPass = 8019,
    kAdvLineGroup = 8021,
    kAdvByDriver = 8025,
    kAdvByPlotter = 8026,
    kAdvRecipe = 8028,
    kAdvDrying = 8035,
    kAdvSeconds = 8036,
    kAdvName = 8038,
    kAdvList = 8039,
    kAdvAdd = 8040,
    kAdvRemove = 8041,
    kAdvUp = 8044,
    // These are the standard IDOK and IDCANCEL, which Windows also sends to a dialog for Enter and
    // Escape.
    kAdvOk = 1,
    kAdvCancel = 2,
};

using DialogScript = std::function<void(HWND dialog)>;

// Reaches the dialog the way a user does, through the Basic page, so each test also covers how the
// page takes over the dialog's result.
class AdvancedTest : public BasicPageTest {
protected:
    // Opens the Advanced dialog from the Basic page, runs the script in it and presses OK on
    // the sheet; the DEVMODE returned.
    DevmodeBuffer Open(const DevmodeBuffer& in, const DialogScript& script) {
        DevmodeBuffer out;
        EXPECT_EQ(Run(in, out,
                      [&](HWND page) {
                          // Queued before the click, because the click opens the modal dialog and
                          // returns only when it has closed. The script therefore has to end with
                          // the dialog's OK or Cancel; only then does the sheet get its own OK.
                          tzuser::PushModalScript(script);
                          EXPECT_TRUE(tzuser::Click(page, kAdvanced));
                      }),
                  IDOK);
        return out;
    }
    // The row of the present media type in SettingCounts and RegisteredSettings. It is valid only
    // for a media code not below the first one.
    static int MediaOf(const DriverDevmode& devmode) {
        return static_cast<int>(devmode.PaperType.id) - kTzFirstMediaCode;
    }
    // The name of record n under the present media type. The records are numbered from 0, factory
    // ones first.
    static WString NameOf(const DriverDevmode& devmode, int n) {
        return WString(devmode.RegisteredSettings[MediaOf(devmode)][n].name);
    }
};

// Follows values that match no stored record from the dialog into the DEVMODE. They are kept
// twice, in the DEVMODE's own fields and in the present setting's record, and both have to agree.
TEST_F(AdvancedTest, PlotterCorrectionAppliedAsThePresentSetting) {
    DevmodeBuffer in = Defaults();
    DevmodeBuffer out = Open(in, [](HWND dialog) {
        // Correction by the driver is chosen first, so that the line group is seen disabled and
        // the next click is a real change whatever the defaults say.
        ASSERT_TRUE(tzuser::Click(dialog, kAdvByDriver));
        EXPECT_FALSE(tzuser::Control(dialog, kAdvLineGroup).enabled);
        ASSERT_TRUE(tzuser::Click(dialog, kAdvByPlotter));
        EXPECT_TRUE(tzuser::Control(dialog, kAdvLineGroup).enabled);
        // Correction by the plotter takes the recipe and variable dots out of the user's hands:
        // both controls are disabled, and they are also reset to the first recipe and to off.
        EXPECT_FALSE(tzuser::Control(dialog, kAdvRecipe).enabled);
        EXPECT_EQ(tzuser::Control(dialog, kAdvRecipe).selection, 0);
        EXPECT_FALSE(tzuser::Control(dialog, kAdvVariableDot).enabled);
        EXPECT_EQ(tzuser::Control(dialog, kAdvVariableDot).check, UINT(BST_UNCHECKED));
        // The seconds box keeps to 1 to 300.
        ASSERT_TRUE(tzuser::Click(dialog, kAdvDrying));
        ASSERT_TRUE(tzuser::Type(dialog, kAdvSeconds, u"999"));
        EXPECT_EQ(tzuser::Control(dialog, kAdvSeconds).text, u"300");
        EXPECT_TRUE(tzuser::Click(dialog, kAdvOk));
    });
    const DriverDevmode& devmode = AsDriver(out);
    // Edited values are no longer those of a record, hence -1 here and the values in slot 20,
    // which follows the record slots 0 to 19.
    EXPECT_EQ(devmode.SelectedSetting, -1);
    EXPECT_EQ(devmode.Recipe.id, 3595u);
    EXPECT_EQ(devmode.VariableDot, 0);
    EXPECT_EQ(devmode.DryingTime, 300u);
    const RegSetting& present = devmode.RegisteredSettings[MediaOf(devmode)][20];
    EXPECT_EQ(present.colourManagement, kTzByPlotter);
    EXPECT_EQ(present.dryingSeconds, 300);
}

// Choosing a record without editing it keeps the link to that record: SelectedSetting is its place
// in the list and its values are copied into the DEVMODE.
TEST_F(AdvancedTest, OkWithoutAChangeSelectsTheChosenRecord) {
    DevmodeBuffer in = Defaults();
    DevmodeBuffer out = Open(in, [](HWND dialog) {
        ASSERT_TRUE(tzuser::Choose(dialog, kAdvList, 1));
        EXPECT_FALSE(tzuser::Control(dialog, kAdvRemove).enabled) << "a factory record";
        EXPECT_TRUE(tzuser::Click(dialog, kAdvOk));
    });
    const DriverDevmode& devmode = AsDriver(out);
    EXPECT_EQ(devmode.SelectedSetting, 1);
    const RegSetting& chosen = devmode.RegisteredSettings[MediaOf(devmode)][1];
    EXPECT_EQ(devmode.QltMode.resolutionIndex, chosen.resolutionIndex);
}

TEST_F(AdvancedTest, AddOverwriteRemoveAndMoveUserRecords) {
    DevmodeBuffer in = Defaults();
    // Additions go after the factory records, so this count is the index of the first user record.
    // With 3 factory records, the two added below would be numbers 3 and 4.
    const int factory = AsDriver(in).SettingCounts[MediaOf(AsDriver(in))];
    // Empties the record of message boxes, so that the two counted at the end come from this test
    // alone.
    tzuser::ClearMessageBoxes();
    DevmodeBuffer out = Open(in, [&](HWND dialog) {
        ASSERT_TRUE(tzuser::Click(dialog, kAdvColour));
        ASSERT_TRUE(tzuser::Type(dialog, kAdvName, u"Mine"));
        ASSERT_TRUE(tzuser::Click(dialog, kAdvAdd));
        EXPECT_EQ(tzuser::Control(dialog, kAdvList).items.size(), size_t(factory + 1));
        EXPECT_EQ(tzuser::Control(dialog, kAdvList).selection, factory);
        EXPECT_TRUE(tzuser::Control(dialog, kAdvRemove).enabled);
        // The same name in other letter case and colour mode overwrites after asking.
        ASSERT_TRUE(tzuser::Type(dialog, kAdvName, u"MINE"));
        ASSERT_TRUE(tzuser::Click(dialog, kAdvAdd));
        // The count stays the same because the record is replaced in place. Its name changes to
        // MINE, which the end of the test checks.
        EXPECT_EQ(tzuser::Control(dialog, kAdvList).items.size(), size_t(factory + 1));
        // In monochrome it is a record of its own.
        ASSERT_TRUE(tzuser::Click(dialog, kAdvMonochrome));
        ASSERT_TRUE(tzuser::Type(dialog, kAdvName, u"mine"));
        ASSERT_TRUE(tzuser::Click(dialog, kAdvAdd));
        EXPECT_EQ(tzuser::Control(dialog, kAdvList).items.size(), size_t(factory + 2));
        // A factory record's name is refused.
        ASSERT_TRUE(tzuser::Choose(dialog, kAdvList, 0));
        // Read while record 0 is chosen, so the name is certain to belong to a factory record
        // whatever the data module calls it.
        WString taken = tzuser::Control(dialog, kAdvName).text;
        ASSERT_TRUE(tzuser::Click(dialog, kAdvColour));
        ASSERT_TRUE(tzuser::Type(dialog, kAdvName, taken));
        ASSERT_TRUE(tzuser::Click(dialog, kAdvAdd));
        EXPECT_EQ(tzuser::Control(dialog, kAdvList).items.size(), size_t(factory + 2));
        // The top record moved up stays; the last one moves above its neighbour.
        ASSERT_TRUE(tzuser::Choose(dialog, kAdvList, 0));
        // Sent to the dialog itself instead of clicking the button, so the command arrives
        // whatever state the button is in. The top record has nowhere to go and must stay
        // selected.
        SendMessageW(dialog, WM_COMMAND, kAdvUp, 0);
        EXPECT_EQ(tzuser::Control(dialog, kAdvList).selection, 0);
        ASSERT_TRUE(tzuser::Choose(dialog, kAdvList, factory + 1));
        SendMessageW(dialog, WM_COMMAND, kAdvUp, 0);
        // The selection moves with the record: "mine" is now at index factory and "MINE" has gone
        // down to factory + 1.
        EXPECT_EQ(tzuser::Control(dialog, kAdvList).selection, factory);
        // Removing the selected user record leaves its successor selected.
        ASSERT_TRUE(tzuser::Click(dialog, kAdvRemove));
        EXPECT_EQ(tzuser::Control(dialog, kAdvList).items.size(), size_t(factory + 1));
        // With "mine" gone, "MINE" slides up into its index, so the selected number is unchanged
        // but stands for the other record.
        EXPECT_EQ(tzuser::Control(dialog, kAdvList).selection, factory);
        EXPECT_TRUE(tzuser::Click(dialog, kAdvOk));
    });
    std::vector<tzuser::MessageBoxRecord> boxes = tzuser::MessageBoxes();
    // Only the overwrite and the refused name open a box. Adding, moving and removing must not ask
    // anything.
    ASSERT_EQ(boxes.size(), 2u);
    EXPECT_EQ(boxes[0].caption, u"Check");
    EXPECT_EQ(boxes[0].type, UINT(MB_OKCANCEL));
    EXPECT_EQ(boxes[1].text, u"Cannot use this name.");
    EXPECT_EQ(boxes[1].caption, u"Caution");
    const DriverDevmode& devmode = AsDriver(out);
    EXPECT_EQ(devmode.SettingCounts[MediaOf(devmode)], factory + 1);
    EXPECT_EQ(NameOf(devmode, factory), u"MINE");
    EXPECT_EQ(devmode.SelectedSetting, factory);
}

// Fills the list to its limit, tries one more and removes one, then cancels the dialog but presses
// OK on the sheet. What the sheet returns has to be the list as it was before the dialog opened.
TEST_F(AdvancedTest, TheTwentiethRecordIsTheLastAndCancelRestoresTheList) {
    DevmodeBuffer in = Defaults();
    DriverDevmode& before = AsDriver(in);
    const int media = MediaOf(before);
    const int factory = before.SettingCounts[media];
    tzuser::ClearMessageBoxes();
    DevmodeBuffer out;
    Run(in, out, [&](HWND page) {
        tzuser::PushModalScript([&](HWND dialog) {
            // Runs one step past the limit. With 3 factory records, n from 3 to 19 adds 17 and
            // makes 20, and n = 20 is the attempt that gets the message.
            for (int n = factory; n <= 20; ++n) {
                ASSERT_TRUE(tzuser::Click(dialog, n % 2 ? kAdvColour : kAdvMonochrome));
                // The name has 15 + 1 + 10 = 26 characters and is cut to 23. The letter that tells
                // the names apart is the sixteenth, so it survives the cut and no name counts as a
                // repeat.
                std::u16string name = u"Setting number " + WString(1, u'a' + n) + u"1234567890";
                ASSERT_TRUE(tzuser::Type(dialog, kAdvName, name));
                ASSERT_TRUE(tzuser::Click(dialog, kAdvAdd));
            }
            EXPECT_EQ(tzuser::Control(dialog, kAdvList).items.size(), 20u);
            EXPECT_EQ(tzuser::Control(dialog, kAdvList).items[19].text.size(), 23u);
            // Removes a record as well, so Cancel has to undo a removal along with the additions.
            ASSERT_TRUE(tzuser::Choose(dialog, kAdvList, 19));
            ASSERT_TRUE(tzuser::Click(dialog, kAdvRemove));
            EXPECT_TRUE(tzuser::Click(dialog, kAdvCancel));
        });
        EXPECT_TRUE(tzuser::Click(page, kAdvanced));
        // Checked while the page is still open: its list must already be back to the factory
        // records when the dialog closes.
        EXPECT_EQ(tzuser::Control(page, kSettings).items.size(), size_t(factory));
    });
    std::vector<tzuser::MessageBoxRecord> boxes = tzuser::MessageBoxes();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, u"The setting which was able to be registered became full.");
    const DriverDevmode& after = AsDriver(out);
    EXPECT_EQ(after.SettingCounts[media], factory);
    EXPECT_EQ(after.SelectedSetting, before.SelectedSetting);
}

TEST_F(AdvancedTest, MatFilmInMonochromeOpensAt720Dpi) {
    DevmodeBuffer in = Defaults();
    DriverDevmode& devmode = AsDriver(in);
    devmode.PaperType.id = 1285;
    devmode.SelectedSetting = -1;
    devmode.dm.dmColor = DMCOLOR_MONOCHROME;
    // The colour mode is held both in dmColor and in the grey bits of ColorSetting. Both are set
    // so that they agree, and the mask keeps the other bits.
    devmode.ColorSetting = (devmode.ColorSetting & ~kTzGrayMask) | kTzMonochrome;
    devmode.QltMode.resolutionIndex = 0;
    DevmodeBuffer out = Open(in, [](HWND dialog) {
        EXPECT_EQ(tzuser::Control(dialog, kAdvMonochrome).check, UINT(BST_CHECKED));
        EXPECT_EQ(tzuser::Control(dialog, kAdvOutputMode).position, 0);
        // The slider counts the output modes on offer, not resolution indexes: position 1 comes
        // back as resolution index 6.
        EXPECT_TRUE(tzuser::Slide(dialog, kAdvOutputMode, 1));
        EXPECT_TRUE(tzuser::Click(dialog, kAdvOk));
    });
    EXPECT_EQ(AsDriver(out).QltMode.resolutionIndex, 6);
}

// The seconds box keeps to 1 to 300 as the user types, rewriting only what it changed.
TEST_F(AdvancedTest, TheSecondsBoxKeepsToItsRange) {
    struct Case {
        const char16_t* typed;
        const char16_t* shown;
        SHORT seconds;
    };
    // Covers both ends of the range and what lies just outside them. Text without a number and
    // negative numbers give 1, and 70000, too large for the 16-bit seconds field, still gives 300.
    const Case cases[] = {
        {u"45", u"45", 45}, {u"1", u"1", 1},  {u"300", u"300", 300}, {u"301", u"300", 300},
        {u"0", u"1", 1},    {u"-5", u"1", 1}, {u"dry", u"1", 1},     {u"70000", u"300", 300},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.seconds);
        DevmodeBuffer out = Open(Defaults(), [&](HWND dialog) {
            // A click toggles the box, so it is made only when the box is clear; otherwise it
            // would switch drying off.
            if (tzuser::Control(dialog, kAdvDrying).check != BST_CHECKED) {
                ASSERT_TRUE(tzuser::Click(dialog, kAdvDrying));
            }
            ASSERT_TRUE(tzuser::Type(dialog, kAdvSeconds, c.typed));
            EXPECT_EQ(tzuser::Control(dialog, kAdvSeconds).text, WString(c.shown));
            EXPECT_TRUE(tzuser::Click(dialog, kAdvOk));
        });
        EXPECT_EQ(AsDriver(out).DryingTime, static_cast<DWORD>(c.seconds));
    }
}

} // namespace
