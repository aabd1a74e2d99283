// The context menu of the Advanced dialog's list of registered settings, driven as a user
// would: what it offers for a factory and a user record, and what each command does.
#include "sheettest.h"

#include <string>
#include <vector>

namespace {

using tzuitest::AsDriver;
using tzuitest::DevmodeBuffer;
using tzuitest::WString;

// Ids of three sorts: the button on the page that opens the dialog, the name and list controls
// inside it, and from kRemove on the commands of the menu.
enum : int {
    kAdvanced = 5010,
    kName = 8038,
    kList = 8039,
    kRemove = 8041,
    kTop = 8043,
    kUp = 8044,
    kDown = 8045,
    kBottom = 8046,
    kHelp = 8047,
};

// Every run starts from the same in_, which the tests leave unchanged after SetUp. Several picks
// in one test therefore do not build on each other.
class SettingsMenuTest : public tzuitest::SheetPageTest {
protected:
    void SetUp() override {
        SheetPageTest::SetUp();
        in_ = Defaults();
        DriverDevmode& devmode = AsDriver(in_);
        // Media codes count up from kTzFirstMediaCode, so the difference is the index of the
        // media's list.
        media_ = static_cast<int>(devmode.PaperType.id) - kTzFirstMediaCode;
        // Taken before the two records are added, so it is both the number of records built in and
        // the position of the user record A; B follows at factory_ + 1.
        factory_ = devmode.SettingCounts[media_];
        for (const char16_t* name : {u"A", u"B"}) {
            // Takes the first free slot and raises the count in one step, so the record belongs to
            // the list before it is filled in.
            RegSetting& mine = devmode.RegisteredSettings[media_][devmode.SettingCounts[media_]++];
            // Copying the first record gives plausible values throughout. Resetting the factory
            // number afterwards is what makes the copy a user record.
            mine = devmode.RegisteredSettings[media_][0];
            mine.factoryNumber = 0;
            // The name is cleared in full first, because copy writes no terminator and the rest of
            // the factory name would otherwise remain behind the letter.
            std::fill(std::begin(mine.name), std::end(mine.name), u'\0');
            std::u16string(name).copy(mine.name, 1);
        }
        before_ = Names(devmode);
    }

    // In the Advanced dialog: chooses the list entry, right-clicks the list and picks the
    // command (0: clicks outside the menu), then OK; the names of the list afterwards.
    std::vector<WString> Pick(int entry, UINT command) {
        DevmodeBuffer out;
        RunPage(0, in_, out, [&](HWND page) {
            // The script must be waiting before the button is clicked, since the click opens the
            // modal dialog and the script is what drives it. The menu choice is queued before the
            // right click for the same reason.
            tzuser::PushModalScript([&](HWND dialog) {
                // A failed ASSERT returns from this lambda only, not from the test, so the
                // remaining steps in the dialog are skipped, OK included.
                ASSERT_TRUE(tzuser::Choose(dialog, kList, entry));
                tzuser::PushMenuChoice([&](const tzuser::MenuRecord& menu) {
                    shown_ = menu;
                    return command;
                });
                EXPECT_TRUE(tzuser::RightClick(dialog, kList));
                // Read while the dialog is still open; after OK there is no list left to ask.
                selection_ = tzuser::Control(dialog, kList).selection;
                // Confirming hands the edited list back to the page, so the names read from the
                // output show the effect of the command.
                EXPECT_TRUE(tzuser::Click(dialog, IDOK));
            });
            EXPECT_TRUE(tzuser::Click(page, kAdvanced));
        });
        return Names(AsDriver(out));
    }

    std::vector<WString> Names(const DriverDevmode& devmode) const {
        std::vector<WString> names;
        for (int n = 0; n < devmode.SettingCounts[media_]; ++n) {
            names.emplace_back(devmode.RegisteredSettings[media_][n].name);
        }
        return names;
    }

    // The list before any change, with the record at `from` moved to `to`, or removed.
    std::vector<WString> Moved(int from, int to) const {
        std::vector<WString> names = before_;
        WString name = names[static_cast<size_t>(from)];
        names.erase(names.begin() + from);
        if (to >= 0) {
            names.insert(names.begin() + to, name);
        }
        return names;
    }

    DevmodeBuffer in_;
    std::vector<WString> before_;
    int media_ = 0;
    int factory_ = 0;
    tzuser::MenuRecord shown_;
    // Starts at -1, which is no list position, so a run that never reached the list cannot pass
    // for a selection of the first entry.
    int selection_ = -1;
};

TEST_F(SettingsMenuTest, OffersTheMovesRemoveAndHelp) {
    // Command 0 picks nothing: the run is made just to record the menu in shown_.
    Pick(factory_, 0);
    std::vector<tzuser::MenuItemRecord> items = {
        {u"Top", kTop}, {u"Up", kUp},         {u"Down", kDown}, {u"Bottom", kBottom},
        {u"", 0, true}, {u"Remove", kRemove}, {u"", 0, true},   {u"Help(&W)", kHelp},
    };
    EXPECT_EQ(shown_.items, items) << "a user record can be removed";
    EXPECT_NE(shown_.owner, nullptr);

    Pick(0, 0);
    // Item 5 is Remove, counting the separator at 4. The rest of the menu must be the same for
    // both sorts of record.
    items[5].enabled = false;
    EXPECT_EQ(shown_.items, items) << "a factory record cannot";
}

TEST_F(SettingsMenuTest, EachCommandActsOnTheChosenRecord) {
    const int a = factory_;
    const int b = factory_ + 1;
    struct Case {
        const char* what;
        int entry;
        UINT command;
        std::vector<WString> names;
        int selection;
    };
    // The selection follows the moved record, so Down on A ends at b. After removing A it stays at
    // a, where B has moved up. A command that cannot apply leaves both list and selection as they
    // were.
    const Case cases[] = {
        {"the last to the top", b, kTop, Moved(b, 0), 0},
        {"up", a, kUp, Moved(a, a - 1), a - 1},
        {"the top up stays", 0, kUp, Moved(0, 0), 0},
        {"down", a, kDown, Moved(a, b), b},
        {"the last down stays", b, kDown, Moved(b, b), b},
        {"the first to the bottom", 0, kBottom, Moved(0, b), b},
        {"a user record removed", a, kRemove, Moved(a, -1), a},
        {"a factory record is not", 0, kRemove, Moved(0, 0), 0},
        {"help changes nothing", a, kHelp, Moved(a, a), a},
        {"a click outside", a, 0, Moved(a, a), a},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Has to come first: the selection compared next is set by this run.
        EXPECT_EQ(Pick(c.entry, c.command), c.names);
        EXPECT_EQ(selection_, c.selection);
    }
}

TEST_F(SettingsMenuTest, OpensAtThePointClickedOrFromTheKeyboardAtTheListsCorner) {
    struct Case {
        const char* what;
        bool keyboard;
    };
    for (const Case c : {Case{"a click", false}, Case{"the keyboard", true}}) {
        SCOPED_TRACE(c.what);
        RECT list{};
        bool shown = false;
        DevmodeBuffer out;
        RunPage(0, in_, out, [&](HWND page) {
            tzuser::PushModalScript([&](HWND dialog) {
                // The rectangle is taken inside the script, while the list's window exists, and
                // kept for the comparison after the dialog has closed.
                GetWindowRect(GetDlgItem(dialog, kList), &list);
                tzuser::PushMenuChoice([&](const tzuser::MenuRecord& menu) {
                    shown_ = menu;
                    shown = true;
                    return UINT(0);
                });
                if (c.keyboard) {
                    // Windows reports a context menu asked for by keyboard as WM_CONTEXTMENU with
                    // both coordinates -1. Used as a real point this would put the menu off the
                    // list, so the dialog has to choose a place itself.
                    SendMessageW(dialog, WM_CONTEXTMENU,
                                 reinterpret_cast<WPARAM>(GetDlgItem(dialog, kList)),
                                 MAKELPARAM(-1, -1));
                } else {
                    EXPECT_TRUE(tzuser::RightClick(dialog, kList));
                }
                EXPECT_TRUE(tzuser::Click(dialog, IDOK));
            });
            EXPECT_TRUE(tzuser::Click(page, kAdvanced));
        });
        // shown_ keeps the menu of the previous round, so without this check a menu that failed to
        // open could be judged by old coordinates.
        ASSERT_TRUE(shown);
        // The simulated click lands in the middle of the list: for a list from 10 to 110 across, x
        // is 60. From the keyboard the upper left corner is expected.
        POINT expected = c.keyboard
                             ? POINT{list.left, list.top}
                             : POINT{(list.left + list.right) / 2, (list.top + list.bottom) / 2};
        EXPECT_EQ(shown_.at.x, expected.x);
        EXPECT_EQ(shown_.at.y, expected.y);
    }
}

TEST_F(SettingsMenuTest, ARightClickElsewhereOpensNoMenu) {
    bool shown = false;
    DevmodeBuffer out;
    RunPage(0, in_, out, [&](HWND page) {
        tzuser::PushModalScript([&](HWND dialog) {
            // Serves as a detector: it would be called if a menu opened, and sets the flag then.
            tzuser::PushMenuChoice([&](const tzuser::MenuRecord&) {
                shown = true;
                return UINT(0);
            });
            EXPECT_TRUE(tzuser::RightClick(dialog, kName));
            // The dialog is closed with OK as usual, which shows that the click on the name field
            // left nothing open that would block it.
            EXPECT_TRUE(tzuser::Click(dialog, IDOK));
        });
        EXPECT_TRUE(tzuser::Click(page, kAdvanced));
    });
    EXPECT_FALSE(shown);
}

} // namespace
