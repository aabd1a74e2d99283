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

    // The first `length` bytes of the built module in the environment variable `module`.
    std::string Cut(const char* module, size_t length) const {
        std::ifstream in(std::getenv(module), std::ios::binary);
        const std::string bytes((std::istreambuf_iterator<char>(in)), {});
        const std::string path = (dir_ / (std::string(module) + "-cut.so")).string();
        std::ofstream(path, std::ios::binary).write(bytes.data(), static_cast<long>(length));
        return path;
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

} // namespace
