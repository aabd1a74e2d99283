// The document sheet's Utility page driven as a user would: each maintenance command asks first
// and then goes to the printer as a job of its own, byte for byte, through the native spooler.
#include "sheettest.h"

#include "tzplatform/control.h"
#include "tzplatform/spooler_control.h"

#include <string>

namespace {

using tzuitest::DevmodeBuffer;
using tzuitest::WString;

// The last of the sheet's three pages, counted from 0; being other than 0, it is brought up
// through ShowPage before the script runs.
constexpr int kUtilityPage = 2;
constexpr int kMonitor = 7008;

class UtilityPageTest : public tzuitest::SheetPageTest {
protected:
    // The base SetUp has to come first: SheetPrinter() creates the printer on this first call, and
    // its driver is the module loaded there. Clearing by the printer's name starts the test with
    // an empty job list.
    void SetUp() override {
        SheetPageTest::SetUp();
        tzspool::ClearJobs(SheetPrinter().name());
    }

    // Opens a fresh sheet on default settings, clicks the one button and confirms with OK. The
    // returned DEVMODE is dropped, since these tests look at message boxes and jobs instead.
    void Press(int button, DWORD mode = tzuitest::kPromptCopy) {
        DevmodeBuffer out;
        RunPage(
            kUtilityPage, Defaults(), out,
            [&](HWND page) { EXPECT_TRUE(tzuser::Click(page, button)) << button; }, true, mode);
    }
};

// The name is expected twice, as the caption of the question and as the document name of the job.
struct Command {
    int button;
    const char16_t* name;
    const char16_t* question;
    std::string bytes;
};
// The four byte strings share their first ten bytes and their last five; only the five in between
// tell the commands apart.
const Command kCommands[] = {
    {7000, u"Head Cleaning",
     u"Performs print head cleaning.\n\nBefore executing, please check the plotter is ready to "
     u"plot.",
     "\aKesto_PM;*HU0;*FF1;"},
    {7002, u"Nozzle Check",
     u"Plots the nozzle check pattern.\n\nBefore executing, please check the plotter is ready to "
     u"plot.",
     "\aKesto_PM;*DG5;*FF1;"},
    {7004, u"Plotter Settings",
     u"Plots the plotter settings.\n\nBefore executing, please check the plotter is ready to plot.",
     "\aKesto_PM;*DG2;*FF1;"},
    {7006, u"Color Palette",
     u"Plots the color palette pattern.\n\nBefore executing, please check the plotter is ready to "
     u"plot.",
     "\aKesto_PM;*DG0;*FF1;"},
};

TEST_F(UtilityPageTest, EachCommandIsAJobOfItsOwnAfterItsQuestion) {
    for (const Command& command : kCommands) {
        SCOPED_TRACE(command.button);
        tzuser::ClearMessageBoxes();
        // The printer is the same for the whole loop, so without clearing both records the second
        // pass would find two boxes and two jobs where one is expected.
        tzspool::ClearJobs(SheetPrinter().name());
        Press(command.button);
        std::vector<tzuser::MessageBoxRecord> boxes = tzuser::MessageBoxes();
        ASSERT_EQ(boxes.size(), 1u);
        EXPECT_EQ(boxes[0].caption, command.name);
        EXPECT_EQ(boxes[0].text, command.question);
        EXPECT_EQ(boxes[0].type, UINT(MB_ICONQUESTION | MB_OKCANCEL));
        std::vector<tzspool::Job> jobs = tzspool::Jobs(SheetPrinter().name());
        ASSERT_EQ(jobs.size(), 1u);
        EXPECT_EQ(jobs[0].document, command.name);
        // Checks the table itself: 1 control byte, 8 letters of the name and a semicolon, then two
        // commands of 5 bytes, 20 in all.
        EXPECT_EQ(command.bytes.size(), 20u);
        EXPECT_EQ(std::string(jobs[0].bytes.begin(), jobs[0].bytes.end()), command.bytes);
        EXPECT_EQ(jobs[0].pages, 1u);
        EXPECT_TRUE(jobs[0].ended);
        EXPECT_FALSE(jobs[0].cancelled);
    }
}

TEST_F(UtilityPageTest, AFailedWriteSaysError) {
    // Faults are attached to the printer by name, so they must be set before the button is
    // pressed.
    tzspool::WriteFaults faults;
    faults.failing_call = 1;
    ASSERT_TRUE(tzspool::SetWriteFaults(SheetPrinter().name(), faults));
    Press(kCommands[1].button);
    std::vector<tzuser::MessageBoxRecord> boxes = tzuser::MessageBoxes();
    // The first box is still the command's question; the second is the failure notice, shown
    // without an owner window.
    ASSERT_EQ(boxes.size(), 2u);
    EXPECT_EQ(boxes[1].owner, nullptr);
    EXPECT_EQ(boxes[1].text, u"error");
    EXPECT_EQ(boxes[1].caption, u"error");
    EXPECT_EQ(boxes[1].type, UINT(MB_ICONWARNING));
    std::vector<tzspool::Job> jobs = tzspool::Jobs(SheetPrinter().name());
    // The failed job stays in the spooler's record marked as cancelled, so one job is expected
    // here rather than none.
    ASSERT_EQ(jobs.size(), 1u);
    EXPECT_TRUE(jobs[0].cancelled);
}

TEST_F(UtilityPageTest, TheStatusMonitorStaysHiddenAndWithoutPermissionNothingIsSent) {
    DevmodeBuffer out;
    RunPage(
        kUtilityPage, Defaults(), out,
        [](HWND page) {
            EXPECT_FALSE(tzuser::Control(page, kMonitor).visible);
            for (const Command& command : kCommands) {
                // Both the state and its effect are checked: the button reads as disabled, and
                // Click returns false on it.
                EXPECT_FALSE(tzuser::Control(page, command.button).enabled) << command.button;
                EXPECT_FALSE(tzuser::Click(page, command.button));
            }
        },
        true, tzuitest::kPromptCopy | DM_NOPERMISSION);
    // With no question and no job recorded, the refused clicks are shown to have had no effect.
    EXPECT_TRUE(tzspool::Jobs(SheetPrinter().name()).empty());
    EXPECT_TRUE(tzuser::MessageBoxes().empty());
}

// The monitor is the plotter maker's program: a machine without it, or whose entry names a
// directory without it, is told so and the sheet goes on.
TEST_F(UtilityPageTest, AMissingStatusMonitorIsReported) {
    // The null entry stands for a registry without the key, the other for an InstDir value that
    // points to a directory lacking the program. Both expect the same message.
    const char16_t* directories[] = {nullptr, u"/nonexistent/monitor"};
    for (const char16_t* directory : directories) {
        SCOPED_TRACE(directory == nullptr ? "not installed" : "program missing");
        // Emptied on each pass, so that the first really runs without an InstDir value.
        TzControlRegistryClear();
        if (directory != nullptr) {
            ASSERT_TRUE(TzControlRegistrySetString(
                HKEY_LOCAL_MACHINE, u"SOFTWARE\\Kesto\\KestoGLSpool", u"InstDir", directory));
        }
        tzuser::ClearMessageBoxes();
        DevmodeBuffer out;
        // IDOK shows that the sheet outlived the warning and was still confirmed by the OK that
        // RunPage presses after the script.
        EXPECT_EQ(RunPage(kUtilityPage, Defaults(), out,
                          [](HWND page) {
                              // Sends the page the notification a click produces, id in the low
                              // word and BN_CLICKED in the high one, so the test does not depend
                              // on the button being visible.
                              SendMessageW(page, WM_COMMAND, MAKEWPARAM(kMonitor, BN_CLICKED),
                                           reinterpret_cast<LPARAM>(GetDlgItem(page, kMonitor)));
                          }),
                  IDOK);
        std::vector<tzuser::MessageBoxRecord> boxes = tzuser::MessageBoxes();
        ASSERT_EQ(boxes.size(), 1u);
        EXPECT_EQ(boxes[0].text, u"Failed to start status monitor.\nCouldn't find "
                                 u"\"PlotWatch.exe\"\nor not installed status monitor.");
        EXPECT_FALSE(boxes[0].has_caption);
        EXPECT_EQ(boxes[0].type, UINT(MB_ICONWARNING));
        EXPECT_TRUE(tzspool::Jobs(SheetPrinter().name()).empty());
    }
    TzControlRegistryClear();
}

// The program's path goes to WinExec quoted, so that a folder with a blank in its name cannot
// make it run the program its first word names.
TEST_F(UtilityPageTest, TheMonitorIsStartedByItsQuotedPath) {
    ASSERT_TRUE(TzControlRegistrySetString(HKEY_LOCAL_MACHINE, u"SOFTWARE\\Kesto\\KestoGLSpool",
                                           u"InstDir", u"/opt/Kesto Monitor"));
    DevmodeBuffer out;
    RunPage(kUtilityPage, Defaults(), out, [](HWND page) {
        SendMessageW(page, WM_COMMAND, MAKEWPARAM(kMonitor, BN_CLICKED),
                     reinterpret_cast<LPARAM>(GetDlgItem(page, kMonitor)));
    });
    // The directory, a backslash and the program name are joined and the whole is put in quotes,
    // so the blank in the folder name stays inside one argument.
    EXPECT_EQ(std::string(TzControlLastProgram()), "\"/opt/Kesto Monitor\\PlotWatch.exe\"");
    TzControlRegistryClear();
    tzuser::ClearMessageBoxes();
}

} // namespace
