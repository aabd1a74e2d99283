// tz455 settings registered as a user runs it: the lists of every media type, and the edits
// of the DEVMODE's own list with what they write, refuse and exit with.
#include <windows.h>

#include <gtest/gtest.h>

#include "toolfiles.h"
#include "toolrun.h"

#include "tzdevmode.h"

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

using tztest::ToolRun;

// Zero-based list number of media type 1286, the index used in SettingCounts and in the first
// dimension of RegisteredSettings.
constexpr int kCoatedMedia = 1286 - kTzFirstMediaCode; // the defaults' media type
// Factory records on that list, so also the index of its first free slot: a setting added to the
// defaults lands at index 11 and makes the count 12.
constexpr int kFactoryCoated = 11;

ToolRun Tool(const std::string& arguments) {
    return tztest::Tool("settings registered " + arguments);
}

using tztest::ReadFile;
using tztest::WriteFile;

using tztest::Has;

// Views the buffer in place, so writes through the result change the bytes. The buffer must be at
// least as large as DriverDevmode, and the reference dies when the vector is resized.
DriverDevmode& AsDriver(std::vector<BYTE>& bytes) {
    return *reinterpret_cast<DriverDevmode*>(bytes.data());
}

// The string ends at the first zero of the name array, so a stored name needs its terminator.
std::u16string NameAt(std::vector<BYTE>& bytes, int n) {
    return AsDriver(bytes).RegisteredSettings[kCoatedMedia][n].name;
}

class RegisteredCommand : public ::testing::Test {
protected:
    void SetUp() override {
        // Process id and test name keep runs going on at the same time out of each other's files.
        dir_ = fs::temp_directory_path() /
               ("tz455-registered-" + std::to_string(getpid()) + "-" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir_);
        fs::create_directories(dir_);
    }
    void TearDown() override { fs::remove_all(dir_); }

    std::string Path(const char* name) const { return (dir_ / name).string(); }

    // The defaults with user records appended to the coated media's list up to `count`.
    std::vector<BYTE> WithUserRecords(int count) {
        const ToolRun run = tztest::Tool("settings show --out " + Path("defaults.dm"));
        EXPECT_EQ(run.status, 0) << run.output;
        std::vector<BYTE> bytes = ReadFile(Path("defaults.dm"));
        DriverDevmode& devmode = AsDriver(bytes);
        // Starts after the factory records. With count 14 it fills indexes 11, 12 and 13, whose
        // letters 'A' + n are L, M and N; the cases below rely on those names.
        for (int n = devmode.SettingCounts[kCoatedMedia]; n < count; ++n) {
            RegSetting& record = devmode.RegisteredSettings[kCoatedMedia][n];
            // Copying the first factory record fills the fields with usable values; factory number
            // 0 then makes it a user's record, which may be overwritten or removed.
            record = devmode.RegisteredSettings[kCoatedMedia][0];
            record.factoryNumber = 0;
            const std::u16string name = u"Mine " + std::u16string(1, u'A' + n);
            // The copied name is longer than the new one: without clearing, "Mine M" laid over
            // "Lines Speed-Mode" would read "Mine MSpeed-Mode".
            std::fill(std::begin(record.name), std::end(record.name), 0);
            std::copy(name.begin(), name.end(), record.name);
        }
        devmode.SettingCounts[kCoatedMedia] = static_cast<SHORT>(count);
        return bytes;
    }

    fs::path dir_;
};

TEST_F(RegisteredCommand, ListsEveryMediaTypeAndMarksTheSelection) {
    const ToolRun run = Tool("");
    ASSERT_EQ(run.status, 0) << run.output;
    // The star marks the selected setting. Printed numbers start at 1, so 3 for Image Draft is
    // index 2 in the record array.
    for (const char* line : {
             "1281 Mono. Tracing Paper: 4 settings\n",
             "1286 Coated Media: 11 settings (the DEVMODE's media type)\n",
             "  *  1  Lines Speed-Mode         factory 2   colour      quality 4\n",
             "     3  Image Draft              factory 5   colour      quality 0\n",
             "1288 ",
         }) {
        EXPECT_TRUE(Has(run.output, line)) << line << run.output;
    }
}

// Each edit on the defaults (or on a file of them with user records): its exit code, what it
// says, and the list of the coated media written; a refused edit writes nothing.
TEST_F(RegisteredCommand, EditsTheListAsTheAdvancedDialogDoes) {
    struct Case {
        const char* name;
        int user_records; // the coated media's count in the file given; 0: no file
        std::string arguments;
        int status;
        const char* says;
        std::function<void(std::vector<BYTE>&)> check;
    };
    const Case cases[] = {
        {"add", 0, "--add 'My Lines'", 0, "added \"My Lines\"",
         [](std::vector<BYTE>& out) {
             EXPECT_EQ(AsDriver(out).SettingCounts[kCoatedMedia], kFactoryCoated + 1);
             EXPECT_EQ(NameAt(out, kFactoryCoated), u"My Lines");
             EXPECT_EQ(AsDriver(out).SelectedSetting, kFactoryCoated);
         }},
        {"overwrite in other letter case", 14, "--add 'MINE M'", 0, "overwrote \"MINE M\"",
         [](std::vector<BYTE>& out) {
             // Names match without regard to case, so the record at index 12 is reused and the
             // count stays 14; the spelling typed now replaces the stored one.
             EXPECT_EQ(AsDriver(out).SettingCounts[kCoatedMedia], 14);
             EXPECT_EQ(NameAt(out, 12), u"MINE M");
             EXPECT_EQ(AsDriver(out).SelectedSetting, 12);
         }},
        {"a factory name", 0, "--add presentation", 1, "Cannot use this name.", nullptr},
        {"the twenty-first", 20, "--add 'One more'", 1,
         "The setting which was able to be registered became full.", nullptr},
        {"the twentieth", 19, "--add 'Twenty'", 0, "added \"Twenty\"",
         [](std::vector<BYTE>& out) { EXPECT_EQ(AsDriver(out).SettingCounts[kCoatedMedia], 20); }},
        {"select", 0, "--select 'image DRAFT'", 0, "selected \"image DRAFT\"",
         [](std::vector<BYTE>& out) {
             EXPECT_EQ(AsDriver(out).SelectedSetting, 2);
             EXPECT_EQ(AsDriver(out).QltMode.resolutionIndex, 0);
         }},
        {"remove before the selection", 14, "--remove 'mine m' --select 'Mine N'", 0,
         "removed \"mine m\"",
         [](std::vector<BYTE>& out) {
             EXPECT_EQ(AsDriver(out).SettingCounts[kCoatedMedia], 13);
             // Removal closes the gap, so Mine N moves from index 13 to 12. The selection has to
             // follow the shortened list: the old index 13 would lie beyond its 13 records.
             EXPECT_EQ(NameAt(out, 12), u"Mine N");
             EXPECT_EQ(AsDriver(out).SelectedSetting, 12);
         }},
        {"remove a factory setting", 0, "--remove 'Image Draft'", 1,
         "\"Image Draft\" is a factory setting", nullptr},
        {"remove what is not there", 0, "--remove Nothing", 1, "no registered setting \"Nothing\"",
         nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string arguments = c.arguments + " --out " + Path("out.dm");
        if (c.user_records > 0) {
            WriteFile(Path("in.dm"), WithUserRecords(c.user_records));
            arguments = Path("in.dm") + " " + arguments;
        }
        // The cases share one output name; a file left by an earlier success would make a refusal
        // look as if it had written.
        fs::remove(Path("out.dm"));
        const ToolRun run = Tool(arguments);
        EXPECT_EQ(run.status, c.status) << run.output;
        EXPECT_TRUE(Has(run.output, c.says)) << run.output;
        EXPECT_EQ(fs::exists(Path("out.dm")), c.status == 0);
        if (c.check != nullptr && fs::exists(Path("out.dm"))) {
            std::vector<BYTE> out = ReadFile(Path("out.dm"));
            // The checks read through AsDriver, which tests no size, so a short file has to end
            // the test here.
            ASSERT_EQ(out.size(), size_t(kTzDevmodeSize));
            c.check(out);
        }
    }
}

TEST_F(RegisteredCommand, WrongArgumentsExitWithTwo) {
    // Usage errors exit with 2, refused edits with 1. In turn: an edit with no --out, a name of 24
    // characters, two input files, and an option without its value.
    for (const std::string& arguments :
         {std::string("--add Mine"), "--add 123456789012345678901234 --out " + Path("out.dm"),
          std::string("a.dm b.dm"), std::string("--select")}) {
        SCOPED_TRACE(arguments);
        const ToolRun run = Tool(arguments);
        EXPECT_EQ(run.status, 2) << run.output;
        EXPECT_TRUE(Has(run.output, "usage: tz455 settings")) << run.output;
    }
    const ToolRun run = tztest::Tool("settings show --add Mine --out " + Path("out.dm"));
    EXPECT_EQ(run.status, 2) << run.output;
    EXPECT_FALSE(fs::exists(Path("out.dm")));
}

} // namespace
