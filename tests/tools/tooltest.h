// A test of the tool with a folder of its own, removed after it, and the job file in it.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace tztest {

class ToolTest : public ::testing::Test {
protected:
    void SetUp() override {
        const ::testing::UnitTest& unit = *::testing::UnitTest::GetInstance();
        dir_ = std::filesystem::temp_directory_path() /
               ("tz455-" + std::string(unit.current_test_info()->test_suite_name()) + "-" +
                std::to_string(unit.random_seed()) + "-" + unit.current_test_info()->name());
        std::filesystem::remove_all(dir_);
        std::filesystem::create_directories(dir_);
        job_ = (dir_ / "job.plt").string();
    }
    void TearDown() override { std::filesystem::remove_all(dir_); }

    std::filesystem::path dir_;
    std::string job_;
};

} // namespace tztest
