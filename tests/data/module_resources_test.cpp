/*
 * Loads the TZ455DAT module afresh for each test and looks at it through plain Win32 calls:
 * exported names, a string table entry and a resource of a custom type. The fixture opens the
 * module before the test body and frees it afterwards, so the handle is valid only in between.
 */
#include <windows.h>

#include <gtest/gtest.h>

#include "modules.h"
#include "tzwide.h"

namespace {

constexpr WORD kColourBlockType = 258;
constexpr WORD kFirstColourBlock = 3328;

class DataModule : public ::testing::Test {
protected:
    void SetUp() override {
        path_ = tztest::ModulePath("TZ455DAT");
        module_ = LoadLibraryW(path_.c_str());
        ASSERT_NE(module_, nullptr) << tztest::Narrow(path_) << " error " << GetLastError();
    }
    void TearDown() override {
        // TearDown also runs after the fatal assertion in SetUp, so the handle can still be null
        // here.
        if (module_ != nullptr) {
            FreeLibrary(module_);
        }
    }
    tztest::WString path_;
    HMODULE module_ = nullptr;
};

TEST_F(DataModule, ResolvesExportByName) {
    EXPECT_NE(GetProcAddress(module_, "DllMain"), nullptr);
    // Seeded so that the code checked below must come from the failed lookup.
    SetLastError(0xdeadbeef);
    EXPECT_EQ(GetProcAddress(module_, "xRtlNoSuchEntry"), nullptr);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_PROC_NOT_FOUND));
}

TEST_F(DataModule, ReadsStringTable) {
    WCHAR text[32] = {};
    EXPECT_EQ(LoadStringW(module_, 1035, text, 32), 4);
    EXPECT_EQ(tztest::WString(text), tztest::WString(TZW("Roll")));
}

TEST_F(DataModule, ReadsColourBlockResource) {
    HRSRC found = FindResourceW(module_, MAKEINTRESOURCEW(kFirstColourBlock),
                                MAKEINTRESOURCEW(kColourBlockType));
    ASSERT_NE(found, nullptr);
    HGLOBAL loaded = LoadResource(module_, found);
    ASSERT_NE(loaded, nullptr);
    EXPECT_NE(LockResource(loaded), nullptr);
    EXPECT_GT(SizeofResource(module_, found), 0u);
}

}  // namespace
