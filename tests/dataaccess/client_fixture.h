// The client as a driver module runs it: started with a string module that carries the
// entry-point and value names (the render module the build produced), stopped afterwards.
#pragma once

#include <windows.h>

#include <gtest/gtest.h>

#include "modules.h"
#include "tzdataaccess/client.h"

namespace tzaccesstest {

class ClientTest : public ::testing::Test {
protected:
    void SetUp() override {
        names_ = LoadLibraryW(tztest::ModulePath("TZ455GFX").c_str());
        ASSERT_NE(names_, nullptr) << "error " << GetLastError();
        tzaccess::Start(names_);
    }
    void TearDown() override {
        tzaccess::Stop();
        if (names_ != nullptr) {
            FreeLibrary(names_);
        }
    }

    // Stores the data module's path and loads it.
    void LoadModule(const char* module = "TZ455DAT") {
        const tztest::WString path = tztest::ModulePath(module);
        ASSERT_EQ(tzaccess::SetPath(nullptr, path.c_str()), 1);
        ASSERT_EQ(tzaccess::Load(), 1) << tztest::Narrow(path);
    }

    HMODULE names_ = nullptr;
};

} // namespace tzaccesstest
