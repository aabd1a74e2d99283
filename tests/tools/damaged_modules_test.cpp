// The tool given a damaged driver module: a message and exit code 1, never a crash.
#include <gtest/gtest.h>

#include "toolrun.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

namespace {

namespace fs = std::filesystem;

using tztest::Tool;
using tztest::ToolRun;

class DamagedModules : public ::testing::Test {
protected:
    void SetUp() override {
        dir_ = fs::temp_directory_path() /
               ("tz455-damaged-" + std::to_string(getpid()) + "-" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir_);
        fs::create_directories(dir_);
    }
    void TearDown() override { fs::remove_all(dir_); }

    // The built module in the environment variable `module`.
    static std::string Bytes(const char* module) {
        std::ifstream in(std::getenv(module), std::ios::binary);
        return std::string((std::istreambuf_iterator<char>(in)), {});
    }
    std::string Write(const std::string& name, const std::string& bytes) const {
        const std::string path = (dir_ / name).string();
        std::ofstream(path, std::ios::binary) << bytes;
        return path;
    }
    // The first `length` bytes of the module.
    std::string Cut(const char* module, size_t length) const {
        return Write(std::string(module) + "-cut.so", Bytes(module).substr(0, length));
    }
    // The data module with every resource whose entry begins with `entry` (its type, and its
    // name when given, as 0xFFFF number pairs) given another type, as a damaged resource
    // section loses them; returns its path and counts them in *count.
    std::string WithoutResources(const char* name, const std::string& entry, int* count) const {
        std::string bytes = Bytes("TZ455DAT");
        *count = 0;
        for (size_t at = bytes.find(entry); at != std::string::npos;
             at = bytes.find(entry, at + 1)) {
            bytes[at + 3] = '\x7f';
            ++*count;
        }
        return Write(name, bytes);
    }

    fs::path dir_;
};

// Cut inside its segments, a module would be mapped with pages past the end of its file.
TEST_F(DamagedModules, ACutModuleIsRefusedWithItsPathAndTheReason) {
    constexpr size_t kInsideTheSegments = 154020;
    const std::string data = Cut("TZ455DAT", kInsideTheSegments);
    const std::string render = Cut("TZ455GFX", kInsideTheSegments);
    const std::string job = (dir_ / "job.plt").string();
    struct Case {
        std::string arguments;
        std::string message;
    };
    const Case cases[] = {
        {"tables " + data, "tz455 tables: cannot load " + data +
                               ": not a whole module for this system (error 193)\n"},
        {"print --pages 1 -o " + job + " --render-module " + render,
         "tz455 print: cannot load the render module: not a whole module for this system "
         "(error 193)\n"},
        {"print --pages 1 -o " + job + " --data-module " + data,
         "tz455 print: cannot load the printer's data module\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.arguments);
        const ToolRun run = Tool(c.arguments);
        EXPECT_EQ(run.status, 1);
        EXPECT_EQ(run.output, c.message);
        EXPECT_FALSE(fs::exists(job));
    }
}

// A data module that lost its colour table blocks or the strings naming its quality modes no
// longer prints in other colours, or with the quality's name missing, as if all were well.
TEST_F(DamagedModules, ADataModuleThatLostItsResourcesFailsTheJob) {
    // Type 258 with any number; the string block 177 (ids 2816 to 2831) of type 6.
    const std::string colourBlocks("\xff\xff\x02\x01\xff\xff", 6);
    const std::string qualityNames("\xff\xff\x06\x00\xff\xff\xb1\x00", 8);
    int blocks = 0;
    int strings = 0;
    const std::string noBlocks = WithoutResources("noblocks.so", colourBlocks, &blocks);
    const std::string noNames = WithoutResources("nonames.so", qualityNames, &strings);
    ASSERT_EQ(blocks, 180);
    ASSERT_EQ(strings, 1);
    const std::string job = (dir_ / "job.plt").string();
    struct Case {
        std::string data;
        std::string message;
    };
    const Case cases[] = {
        {noBlocks, "tz455 print: DrvEnablePDEV failed: an argument was refused (error 87)\n"},
        {noNames, "tz455 print: no quality mode with the index 0\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.data);
        const ToolRun run =
            Tool("print --chart --quality 0 --paper 274 -o " + job + " --data-module " + c.data);
        EXPECT_EQ(run.status, 1);
        EXPECT_EQ(run.output, c.message);
        EXPECT_FALSE(fs::exists(job));
    }
}

} // namespace
