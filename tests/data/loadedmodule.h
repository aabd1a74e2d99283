// The built TZ455DAT loaded by path, with its functions resolved by name.
#pragma once

#include <windows.h>

#include <gtest/gtest.h>

#include "modules.h"

namespace tztest {

class LoadedDataModule : public ::testing::Test {
protected:
    void SetUp() override {
        const WString path = ModulePath("TZ455DAT");
        module_ = LoadLibraryW(path.c_str());
        ASSERT_NE(module_, nullptr) << Narrow(path) << " error " << GetLastError();
    }
    void TearDown() override {
        if (module_ != nullptr) {
            FreeLibrary(module_);
        }
    }

    // Through the generic function pointer type, which any function pointer converts to.
    template <class Function>
    Function Resolve(const char* name) {
        const auto proc = reinterpret_cast<void (*)()>(GetProcAddress(module_, name));
        const Function function = reinterpret_cast<Function>(proc);
        EXPECT_NE(function, nullptr) << name;
        return function;
    }

    HMODULE module_ = nullptr;
};

} // namespace tztest
