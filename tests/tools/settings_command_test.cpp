// tz455 settings as a user runs it: what it shows, checks, converts and lists, and its exit
// codes.
#include <windows.h>

#include <gtest/gtest.h>

#include <cstdlib>

#include "toolfiles.h"
#include "toolrun.h"

#include "tzdevmode.h"

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

using tztest::ToolRun;

// Every run here is of the settings command.
ToolRun Tool(const std::string& arguments) {
    return tztest::Tool("settings " + arguments);
}

using tztest::ReadFile;
using tztest::WriteFile;

using tztest::Has;

class SettingsCommand : public ::testing::Test {
protected:
    void SetUp() override {
        dir_ = fs::temp_directory_path() /
               ("tz455-settings-" + std::to_string(getpid()) + "-" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir_);
        fs::create_directories(dir_);
    }
    void TearDown() override { fs::remove_all(dir_); }

    // The printer's default DEVMODE as the tool writes it.
    std::vector<BYTE> Defaults() {
        // Tests start from this valid DEVMODE and alter single fields, so what the tool then says
        // can be put down to the field altered.
        const ToolRun run = Tool("show --out " + Path("defaults.dm"));
        EXPECT_EQ(run.status, 0) << run.output;
        return ReadFile(Path("defaults.dm"));
    }

    std::string Path(const char* name) const { return (dir_ / name).string(); }

    fs::path dir_;
};

DriverDevmode& AsDriver(std::vector<BYTE>& bytes) {
    return *reinterpret_cast<DriverDevmode*>(bytes.data());
}

TEST_F(SettingsCommand, ShowsEveryFieldByNameAndWritesTheDevmode) {
    const ToolRun run = Tool("show --out " + Path("defaults.dm"));
    ASSERT_EQ(run.status, 0) << run.output;
    for (const char* line :
         {"  dmDeviceName                 \"TZ-455Pro\"\n", "  dmSize                       220\n",
          "  dmDriverExtra                22964\n",
          "  dmFormName                   \"A4 (210x297mm)\"\n",
          "  PrintMode                    0x00000242\n",
          "  PaperType.name               \"Coated Media\"\n",
          "  Margin.id                    268\n", "  UserSizes[5]                 5000 x 5000\n",
          "  SettingCounts[7]             2\n"}) {
        // Leading blanks, padding and line end belong to the match, so a change of layout fails
        // here as well as a change of value.
        EXPECT_TRUE(Has(run.output, line)) << line << run.output;
    }
    EXPECT_TRUE(
        Has(run.output, "  RegisteredSettings[0][ 0]   factoryNumber=2 name=\"Lines Speed-Mode\""))
        << run.output;
    // The dump goes by the array's slots and not by the counts: list 7 has a count of 2, yet its
    // slot 20 is printed.
    EXPECT_TRUE(Has(run.output, "  RegisteredSettings[7][20] ")) << run.output;
    // Public part and driver's part together: 220 + 22964 = 23184 bytes.
    EXPECT_EQ(ReadFile(Path("defaults.dm")).size(), kTzDevmodeSize);
}

TEST_F(SettingsCommand, ShowsWhatADevmodeFileAndAStoredDevmodeMake) {
    std::vector<BYTE> stored = Defaults();
    AsDriver(stored).dm.dmOrientation = DMORIENT_LANDSCAPE;
    WriteFile(Path("stored.dm"), stored);
    std::vector<BYTE> job = Defaults();
    // One more than the 99 copies the driver allows: show brings the value down to 99, where check
    // refuses it.
    AsDriver(job).dm.dmCopies = 100;
    // With the flag cleared the job makes no claim about orientation, so the stored DEVMODE's
    // landscape has to come through.
    AsDriver(job).dm.dmFields &= ~DM_ORIENTATION;
    WriteFile(Path("job.dm"), job);
    const ToolRun run = Tool("show " + Path("job.dm") + " --stored " + Path("stored.dm"));
    ASSERT_EQ(run.status, 0) << run.output;
    EXPECT_TRUE(Has(run.output, "  dmOrientation                2\n")) << run.output;
    EXPECT_TRUE(Has(run.output, "  dmCopies                     99\n")) << run.output;
}

TEST_F(SettingsCommand, ChecksADevmodeAsTheSpoolerDoes) {
    std::vector<BYTE> job = Defaults();
    WriteFile(Path("good.dm"), job);
    const ToolRun accepted = Tool("check " + Path("good.dm"));
    EXPECT_EQ(accepted.status, 0) << accepted.output;
    EXPECT_EQ(accepted.output, "accepted\n");
    AsDriver(job).dm.dmCopies = 100;
    WriteFile(Path("bad.dm"), job);
    const ToolRun refused = Tool("check " + Path("bad.dm"));
    // 3 is kept for a DEVMODE that was read and then refused; unreadable files exit with 1 and
    // wrong arguments with 2.
    EXPECT_EQ(refused.status, 3) << refused.output;
    // The message says that the DEVMODE's number of copies is invalid.
    EXPECT_EQ(refused.output, "refused: DEVMODEのｺﾋﾟｰ部数が不正です\n");
}

TEST_F(SettingsCommand, ConvertsAForeignDevmode) {
    // Zero-filled and just the public part long, so dmDriverExtra is 0 and no driver data follows,
    // as from a program that knows nothing of this driver.
    std::vector<BYTE> foreign(kTzPublicSize);
    auto& dm = *reinterpret_cast<DEVMODEW*>(foreign.data());
    dm.dmSpecVersion = 0x0400;
    dm.dmSize = kTzPublicSize;
    dm.dmFields = DM_SCALE | DM_COPIES | DM_ORIENTATION;
    // The scale is out of range while the copies and orientation are within it, so conversion must
    // replace the one with 100 and keep the others.
    dm.dmScale = 401;
    dm.dmCopies = 5;
    dm.dmOrientation = DMORIENT_LANDSCAPE;
    WriteFile(Path("foreign.dm"), foreign);
    const ToolRun run = Tool("convert " + Path("foreign.dm") + " " + Path("driver.dm"));
    ASSERT_EQ(run.status, 0) << run.output;
    EXPECT_EQ(run.output, "wrote " + Path("driver.dm") + " (23184 bytes)\n");
    std::vector<BYTE> converted = ReadFile(Path("driver.dm"));
    ASSERT_EQ(converted.size(), kTzDevmodeSize);
    EXPECT_EQ(AsDriver(converted).dm.dmDriverExtra, kTzDriverExtra);
    EXPECT_EQ(AsDriver(converted).dm.dmScale, 100);
    EXPECT_EQ(AsDriver(converted).dm.dmCopies, 5);
    EXPECT_EQ(AsDriver(converted).dm.dmOrientation, DMORIENT_LANDSCAPE);
    EXPECT_EQ(Tool("check " + Path("driver.dm")).status, 0);
}

TEST_F(SettingsCommand, ListsTheCapabilities) {
    const ToolRun run = Tool("capabilities");
    ASSERT_EQ(run.status, 0) << run.output;
    // Sizes are in tenths of a millimetre: 2100 x 2970 is A4's 210.0 x 297.0 mm, and 5000 x 5000
    // the 500 mm user size.
    for (const char* line : {"papers (24)\n", "   261    2100 x 2970    A4 (210x297mm)\n",
                             "   354    5000 x 5000    User Size 1(500.0x500.0mm)\n",
                             "   256    5000 x 5000    By Application\n", "copies: 1 to 99\n",
                             "paper extents: 1500 x 1500 to 10800 x 32767 (0.1 mm)\n",
                             "resolution: drawn at 720 x 720 dpi, plotter class 720 dpi\n"}) {
        EXPECT_TRUE(Has(run.output, line)) << line << run.output;
    }
}

TEST_F(SettingsCommand, SaysWhatIsWrong) {
    // Forty bytes end inside dmDeviceName, before the size members, so no declared length can be
    // read.
    WriteFile(Path("short.dm"), std::vector<BYTE>(40));
    std::vector<BYTE> cut = Defaults();
    // Leaves the 220 public bytes whole and cuts into the driver's part, so the declared sizes,
    // 23184 bytes together, can be compared with the 1000 present.
    cut.resize(1000);
    WriteFile(Path("cut.dm"), cut);
    struct Case {
        std::string arguments;
        int status;
        std::string message;
    };
    // Exit 2 means the command line was wrong, 1 that a file could not be used. The wrong-number
    // cases name files that were not made: the count is judged before a file is opened.
    const Case cases[] = {
        {"", 2, "tz455 settings: no command given\n"},
        {"print", 2, "tz455 settings: unknown command print\n"},
        {"check", 2, "tz455 settings: wrong number of files for check\n"},
        {"check a b", 2, "tz455 settings: wrong number of files for check\n"},
        {"show --out", 2, "tz455 settings: --out needs a value\n"},
        {"check x --out y", 2, "tz455 settings: --out belongs to show and registered\n"},
        {"show --colour", 2, "tz455 settings: unknown option --colour\n"},
        {"check " + Path("missing.dm"), 1,
         "tz455 settings: cannot read " + Path("missing.dm") + ": No such file or directory\n"},
        {"check " + Path("short.dm"), 1,
         "tz455 settings: " + Path("short.dm") +
             " holds 40 bytes, too few for a DEVMODE (76 at least)\n"},
        {"check " + Path("cut.dm"), 1,
         "tz455 settings: " + Path("cut.dm") +
             " holds 1000 bytes, but its DEVMODE declares 220 + 22964\n"},
        {"show --ui-module " + Path("none.so"), 1,
         "tz455 settings: no interface module at " + Path("none.so") + "\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.arguments);
        const ToolRun run = Tool(c.arguments);
        EXPECT_EQ(run.status, c.status) << run.output;
        // Compares the beginning, leaving room for more text after the message; shorter output
        // gives a shorter piece and fails without throwing.
        EXPECT_EQ(run.output.substr(0, c.message.size()), c.message);
    }
    EXPECT_FALSE(fs::exists(Path("y")));
}

TEST_F(SettingsCommand, HelpTellsTheCommands) {
    const ToolRun run = Tool("--help");
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.output.rfind("usage: tz455 settings show", 0), 0u) << run.output;
}

// The sheet itself needs Wine and a display; what the command refuses before it starts them.
TEST_F(SettingsCommand, TheDialogSaysWhatItLacks) {
    struct Case {
        const char* display;
        std::string arguments;
        int status;
        std::string message;
    };
    const std::string out = Path("chosen.dm");
    // The refusals come in order: arguments first with 2, then the display, then the Windows
    // build, both with 1. Each case gets past the tests that come before its own.
    const Case cases[] = {
        {":0", "", 2, "tz455 settings dialog: --out FILE is missing\n"},
        {":0", "--out " + out + " --colour", 2, "tz455 settings dialog: unknown option --colour\n"},
        {"", "--out " + out, 1, "tz455 settings: no display to show the sheet on"},
        {":0", "--out " + out + " --windows-build /nowhere", 1,
         "tz455 settings: no Windows lane file (build it: scripts/common.sh build_windows) at "
         "/nowhere/render/TZ455GFX.dll\n"},
    };
    const char* display = std::getenv("DISPLAY");
    // A copy, because setenv in the loop may overwrite or free the text getenv points to.
    const std::string saved = display != nullptr ? display : "";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.arguments);
        setenv("DISPLAY", c.display, 1);
        // Were this one left set, an empty DISPLAY might not count as having no display.
        unsetenv("WAYLAND_DISPLAY");
        const ToolRun run = Tool("dialog " + c.arguments);
        // Expectations rather than assertions: an early return would skip the line that puts
        // DISPLAY back for later tests.
        EXPECT_EQ(run.status, c.status);
        EXPECT_EQ(run.output.rfind(c.message, 0), 0u) << run.output;
        EXPECT_FALSE(fs::exists(out));
    }
    // A DISPLAY that was unset is unset again, not left as an empty string.
    display != nullptr ? setenv("DISPLAY", saved.c_str(), 1) : unsetenv("DISPLAY");
    EXPECT_EQ(Tool("dialog --help").status, 0);
}

} // namespace
