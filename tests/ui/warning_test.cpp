// The Warning dialog that "Minimizes Margin" on the Option page shows until its check box
// asks it not to: what it says and the DEVMODE flag its check box keeps.
#include "sheettest.h"

#include <tzplatform/dialog_control.h>

namespace {

using tzuitest::AsDriver;
using tzuitest::DevmodeBuffer;
using tzuitest::WString;

enum : int {
    kMinimise = 6014,
    kQuiet = 12001,
    kHelp = 12000,
    kOk = 1,
};

class WarningTest : public tzuitest::SheetPageTest {
protected:
    // Checks "Minimizes Margin" with the script waiting for the warning; whether it showed.
    bool Minimise(const DevmodeBuffer& in, DevmodeBuffer& out,
                  const std::function<void(HWND)>& script) {
        bool shown = false;
        RunPage(1, in, out, [&](HWND page) {
            tzuser::PushModalScript([&](HWND dialog) {
                shown = true;
                script(dialog);
            });
            EXPECT_TRUE(tzuser::Click(page, kMinimise));
            tzuser::ClearScripts();
        });
        return shown;
    }
};

TEST_F(WarningTest, SaysTheMarginsAreNotBorderless) {
    DevmodeBuffer out;
    std::vector<WString> texts;
    tzuser::ControlRecord quiet;
    WString caption;
    EXPECT_TRUE(Minimise(Defaults(), out, [&](HWND dialog) {
        WCHAR title[32] = {};
        GetWindowTextW(dialog, title, 32);
        caption = title;
        for (int id : {12002, 12003}) {
            texts.push_back(tzuser::Control(dialog, id).text);
        }
        quiet = tzuser::Control(dialog, kQuiet);
        EXPECT_TRUE(tzuser::Control(dialog, kHelp).enabled);
        EXPECT_TRUE(tzuser::Click(dialog, kOk));
    }));
    EXPECT_EQ(caption, u"Warning");
    EXPECT_EQ(texts, (std::vector<WString>{u"This function cannot do borderless print.",
                                           u"Refer to Help for detail."}));
    EXPECT_EQ(quiet.text, u"In the future, do not show this message.");
    EXPECT_EQ(quiet.check, UINT(BST_UNCHECKED));
    EXPECT_EQ(AsDriver(out).MinimizeMargin, 1u);
}

// The check box sets the flag when checked and clears it when unchecked again.
TEST_F(WarningTest, TheCheckBoxKeepsTheFlag) {
    for (int clicks : {0, 1, 2}) {
        SCOPED_TRACE(clicks);
        DevmodeBuffer out;
        EXPECT_TRUE(Minimise(Defaults(), out, [&](HWND dialog) {
            for (int n = 0; n < clicks; ++n) {
                ASSERT_TRUE(tzuser::Click(dialog, kQuiet));
            }
            EXPECT_TRUE(tzuser::Click(dialog, kOk));
        }));
        EXPECT_EQ(AsDriver(out).UiFlags & kTzUiNoBorderlessWarning,
                  clicks == 1 ? kTzUiNoBorderlessWarning : 0);
    }
}

TEST_F(WarningTest, ADevmodeThatAskedForQuietShowsNone) {
    DevmodeBuffer in = Defaults();
    AsDriver(in).UiFlags |= kTzUiNoBorderlessWarning;
    DevmodeBuffer out;
    EXPECT_FALSE(Minimise(in, out, [](HWND) {}));
    EXPECT_EQ(AsDriver(out).MinimizeMargin, 1u);
}

} // namespace
