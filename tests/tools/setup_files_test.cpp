// tz455 settings save and load, print --settings, and tz455 maintenance as a user runs them.
#include <windows.h>

#include <gtest/gtest.h>

#include "toolfiles.h"
#include "toolrun.h"
#include "tooltest.h"

#include "tzdevmode.h"

#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

using tztest::Tool;
using tztest::ToolRun;

using tztest::ReadFile;
using tztest::WriteFile;

// Low byte first, as the file stores its 16-bit numbers: 1286, which is 0x0506, is written as 06
// 05. Both at and at + 1 must lie within the bytes, since [] checks neither.
void Put16(std::vector<BYTE>& bytes, size_t at, int value) {
    bytes[at] = static_cast<BYTE>(value);
    bytes[at + 1] = static_cast<BYTE>(value >> 8);
}

using tztest::Has;

// The factory lists hold 59 registered settings.
constexpr size_t kDefaultFileSize = 4 + 176 + 112 * 59;
// File offsets: header, then the settings block.
constexpr size_t kVersionAt = 2;
// Offsets in the settings block are added to the 4-byte header: orientation opens the block at
// byte 4, and the media code stands at byte 22.
constexpr size_t kOrientationAt = 4 + 0;
constexpr size_t kMediaCodeAt = 4 + 18;

class SetupFiles : public tztest::ToolTest {
protected:
    std::string Path(const char* name) const { return (dir_ / name).string(); }
    // A well-formed file for the tests to patch or cut, so that a refusal comes from the bytes
    // they changed.
    std::vector<BYTE> SavedDefaults() {
        const ToolRun run = Tool("settings save " + Path("defaults.kpf"));
        EXPECT_EQ(run.status, 0) << run.output;
        return ReadFile(Path("defaults.kpf"));
    }
};

TEST_F(SetupFiles, SavedLoadedAndSavedAgainTheSameFile) {
    const ToolRun saved = Tool("settings save " + Path("a.kpf"));
    ASSERT_EQ(saved.status, 0) << saved.output;
    // 4 bytes of header, 176 of settings and 59 records of 112 make 6788.
    EXPECT_TRUE(Has(saved.output, "wrote " + Path("a.kpf") + " (6788 bytes, 59 registered"))
        << saved.output;
    EXPECT_EQ(ReadFile(Path("a.kpf")).size(), kDefaultFileSize);
    const ToolRun loaded = Tool("settings load " + Path("a.kpf") + " --out " + Path("a.dm"));
    ASSERT_EQ(loaded.status, 0) << loaded.output;
    EXPECT_EQ(ReadFile(Path("a.dm")).size(), kTzDevmodeSize);
    // Saved from the loaded DEVMODE this time, not from the defaults, so a value that loading or
    // saving alters shows as a difference between the two files.
    const ToolRun again = Tool("settings save " + Path("b.kpf") + " " + Path("a.dm"));
    ASSERT_EQ(again.status, 0) << again.output;
    EXPECT_EQ(ReadFile(Path("b.kpf")), ReadFile(Path("a.kpf")));
}

TEST_F(SetupFiles, AnOlderFilesMediaCodeLoadsAsTodays) {
    std::vector<BYTE> file = SavedDefaults();
    // Version 250: six counts, four bytes fewer; every count 0 and no records.
    file.resize(4 + 172);
    // The version tells the loader which layout and which media numbering to expect; here 1286 has
    // to come out as 1288.
    Put16(file, kVersionAt, 250);
    Put16(file, kMediaCodeAt, 1286);
    for (size_t i = 0; i < 6; ++i) {
        // The old counts sit at block offset 158, file bytes 162 to 173. Left as they were, they
        // could promise records that the cut above has removed.
        Put16(file, 4 + 158 + 2 * i, 0);
    }
    WriteFile(Path("old.kpf"), file);
    const ToolRun run = Tool("settings load " + Path("old.kpf") + " --out " + Path("old.dm"));
    ASSERT_EQ(run.status, 0) << run.output;
    std::vector<BYTE> devmode = ReadFile(Path("old.dm"));
    ASSERT_EQ(devmode.size(), kTzDevmodeSize);
    const auto& loaded = *reinterpret_cast<const DriverDevmode*>(devmode.data());
    EXPECT_EQ(loaded.PaperType.id, 1288u);
    // The file has a count for this list, and its 0 empties the list.
    EXPECT_EQ(loaded.SettingCounts[0], 0);
    EXPECT_EQ(loaded.SettingCounts[3], 10); // "Recycled Paper" keeps its own list
}

TEST_F(SetupFiles, PrintsWithTheFilesSettings) {
    std::vector<BYTE> file = SavedDefaults();
    // Changed in the file and not by an option of print, so landscape in the output shows that the
    // file was used.
    Put16(file, kOrientationAt, DMORIENT_LANDSCAPE);
    WriteFile(Path("landscape.kpf"), file);
    const ToolRun run = Tool("print --pages 1 --settings " + Path("landscape.kpf") + " -o " + job_);
    ASSERT_EQ(run.status, 0) << run.output;
    EXPECT_TRUE(Has(run.output, ", landscape, ")) << run.output;
}

TEST_F(SetupFiles, RefusedFilesLeaveNothingWritten) {
    std::vector<BYTE> newer = SavedDefaults();
    Put16(newer, kVersionAt, 301);
    WriteFile(Path("newer.kpf"), newer);
    std::vector<BYTE> foreign = SavedDefaults();
    // The first two header bytes hold the plotter model; the version follows at byte 2.
    Put16(foreign, 0, 1051);
    WriteFile(Path("foreign.kpf"), foreign);
    std::vector<BYTE> cut = SavedDefaults();
    // One byte short of 6788, so the file ends at 6787 inside the last record, number 2 of its
    // list.
    cut.pop_back();
    WriteFile(Path("cut.kpf"), cut);
    // A target that already exists, with known bytes: a refused load has to leave them, so the
    // output must not be emptied before the input has proved good.
    WriteFile(Path("kept.dm"), {1, 2, 3});
    struct Case {
        const char* file;
        const char* message;
    };
    const Case cases[] = {
        {"newer.kpf", "File version is unknown. (the file is of version 301"},
        {"foreign.kpf", "Plotter model is different. (the file is for plotter model 1051"},
        {"cut.kpf", "File load is failed. (the file ends at byte 6787 inside record 2 of "
                    "media type 1288"},
        {"missing.kpf", "cannot read "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        const ToolRun load = Tool("settings load " + Path(c.file) + " --out " + Path("kept.dm"));
        EXPECT_EQ(load.status, 1);
        EXPECT_TRUE(Has(load.output, c.message)) << load.output;
        EXPECT_EQ(ReadFile(Path("kept.dm")), (std::vector<BYTE>{1, 2, 3}));
        // print takes the same files and must give the same refusal, without leaving a job file.
        const ToolRun print = Tool("print --pages 1 --settings " + Path(c.file) + " -o " + job_);
        EXPECT_EQ(print.status, 1);
        EXPECT_TRUE(Has(print.output, c.message)) << print.output;
        EXPECT_FALSE(fs::exists(job_));
    }
}

TEST_F(SetupFiles, WrongArgumentsExitWithTwo) {
    // What is wrong is the form of the line: files too few or too many, an option misplaced,
    // unknown or without its value, and a maintenance command that is absent, unknown, doubled or
    // lacks its -o.
    for (const std::string arguments :
         {"settings save", "settings load a.kpf", "settings save a.kpf b.dm c.dm",
          "settings save a.kpf --out b.dm", "settings load a.kpf --out", "settings load --x a",
          "print --pages 1 -o job.plt --settings", "maintenance", "maintenance nozzle-check",
          "maintenance cleaning -o job.plt", "maintenance nozzle-check palette-plot -o job.plt"}) {
        SCOPED_TRACE(arguments);
        const ToolRun run = Tool(arguments);
        EXPECT_EQ(run.status, 2) << run.output;
        EXPECT_TRUE(Has(run.output, "usage: tz455 ")) << run.output;
    }
    EXPECT_FALSE(fs::exists("job.plt"));
    const ToolRun help = Tool("settings load --help");
    EXPECT_EQ(help.status, 0);
    EXPECT_TRUE(Has(help.output, "Setup-parameter files keep")) << help.output;
}

// Each command a job of one page holding its 20 bytes, with its document name.
TEST_F(SetupFiles, MaintenanceJobsAreTheUtilityPagesBytes) {
    struct Case {
        const char* command;
        const char* document;
        // One more than the 20 job bytes; the byte left over is zero and stays out of the
        // comparison below.
        const char bytes[21];
    };
    // The four jobs share their first ten bytes and their last five; the five between, such as
    // *HU0; or *DG5;, tell them apart.
    const Case cases[] = {
        {"head-cleaning", "Head Cleaning", {7,   'K', 'e', 's', 't', 'o', '_', 'P', 'M', ';',
                                            '*', 'H', 'U', '0', ';', '*', 'F', 'F', '1', ';'}},
        {"nozzle-check", "Nozzle Check", {7,   'K', 'e', 's', 't', 'o', '_', 'P', 'M', ';',
                                          '*', 'D', 'G', '5', ';', '*', 'F', 'F', '1', ';'}},
        {"settings-plot", "Plotter Settings", {7,   'K', 'e', 's', 't', 'o', '_', 'P', 'M', ';',
                                               '*', 'D', 'G', '2', ';', '*', 'F', 'F', '1', ';'}},
        {"palette-plot", "Color Palette", {7,   'K', 'e', 's', 't', 'o', '_', 'P', 'M', ';',
                                           '*', 'D', 'G', '0', ';', '*', 'F', 'F', '1', ';'}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.command);
        const ToolRun run = Tool(std::string("maintenance ") + c.command + " -o " + job_);
        ASSERT_EQ(run.status, 0) << run.output;
        EXPECT_EQ(run.output, "wrote " + job_ + ": \"" + c.document + "\", 20 bytes\n");
        EXPECT_EQ(ReadFile(job_), std::vector<BYTE>(c.bytes, c.bytes + 20));
    }
}

} // namespace
