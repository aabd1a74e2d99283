/*
 * Checks how BuildForms turns the papers of the loaded data module into a forms list, with the
 * caller's user sizes laid over the module's own and a mask choosing the kinds. The tests work on
 * one list_ member, which a successful build replaces and a failed one leaves alone. LoadModule
 * has to run before a build that is meant to succeed.
 */
#include "client_fixture.h"

#include "tzdataaccess/forms.h"
#include "tzwide.h"

#include <string>

#ifndef _WIN32
#include "tzplatform/control.h"
#endif

namespace {

using namespace tzaccess;
using tzaccesstest::ClientTest;
using WText = std::basic_string<WCHAR>;

constexpr DWORD kIsoA = 2;
constexpr DWORD kArch = 64;

class BuildFormsTest : public ClientTest {
protected:
    void TearDown() override {
        // Runs after failed builds too, when the list may still be the zeroed one from the
        // declaration.
        FreeForms(&list_);
        ClientTest::TearDown();
    }
    FormsList list_{};
};

TEST_F(BuildFormsTest, AllPapersWithTheUserSizesInOrder) {
    LoadModule();
    const UserSize sizes[kUserSizeCount] = {{1600, 1700}, {2000, 3000}, {3000, 4000},
                                            {4000, 5000}, {5000, 6000}, {6000, 12000}};
    ASSERT_EQ(BuildForms(&list_, kAllPaperKinds, sizes, kUserSizeCount), 1);
    ASSERT_EQ(list_.count, 24u);
    EXPECT_EQ(list_.valid, 1u);
    EXPECT_EQ(WText(list_.forms[0].name), WText(TZW("A0 (841x1189mm)")));
    EXPECT_EQ(list_.forms[17].paperCode, 325);
    for (int i = 0; i < kUserSizeCount; ++i) {
        SCOPED_TRACE(i);
        // The user sizes fill indexes 18 to 23, so table row 5, 6000 x 12000, lands in "By
        // Application".
        const FormRec& form = list_.forms[18 + i];
        EXPECT_EQ(form.kind, kUserSizeKind);
        EXPECT_EQ(form.width, static_cast<LONG>(sizes[i].width));
        EXPECT_EQ(form.length, static_cast<LONG>(sizes[i].length));
    }
    EXPECT_EQ(WText(list_.forms[23].name), WText(TZW("By Application")));
}

TEST_F(BuildFormsTest, ShortUserTableLeavesTheRestAsShipped) {
    LoadModule();
    const UserSize sizes[] = {{1600, 1700}, {2000, 3000}};
    ASSERT_EQ(BuildForms(&list_, kAllPaperKinds, sizes, 2), 1);
    EXPECT_EQ(list_.forms[19].width, 2000);
    EXPECT_EQ(list_.forms[20].width, 5000);
    EXPECT_EQ(list_.forms[23].length, 5000);

    // Without a table, form 18 goes from 1600 back to the module's 5000: sizes of an earlier build
    // are not carried over.
    ASSERT_EQ(BuildForms(&list_, kAllPaperKinds, nullptr, 0), 1) << "rebuilt in place";
    EXPECT_EQ(list_.count, 24u);
    EXPECT_EQ(list_.forms[18].width, 5000);
}

TEST_F(BuildFormsTest, KindMaskSelectsPapers) {
    LoadModule();
    ASSERT_EQ(BuildForms(&list_, kIsoA | kArch, nullptr, 0), 1);
    ASSERT_EQ(list_.count, 13u);
    EXPECT_EQ(list_.forms[4].paperCode, 261);
    EXPECT_EQ(list_.forms[5].paperCode, 318);

    // The pointer itself is compared, so freeing the old array or swapping in a copy would count
    // as a change.
    const FormRec* kept = list_.forms;
    EXPECT_EQ(BuildForms(&list_, 0x100, nullptr, 0), 0) << "no paper of that kind";
    EXPECT_EQ(list_.forms, kept) << "a failed build keeps the list";
    EXPECT_EQ(list_.count, 13u);
}

TEST_F(BuildFormsTest, FailsWithoutDataModule) {
    EXPECT_EQ(BuildForms(&list_, kAllPaperKinds, nullptr, 0), 0);
    EXPECT_EQ(list_.forms, nullptr);
    EXPECT_EQ(list_.valid, 0u);
}

#ifndef _WIN32
TEST_F(BuildFormsTest, FailedAllocationKeepsTheList) {
    LoadModule();
    ASSERT_EQ(BuildForms(&list_, kAllPaperKinds, nullptr, 0), 1);
    const FormRec* kept = list_.forms;
    const DWORD count = list_.count;
    TzControlFailAllocation(1);
    // This build asks for fewer papers, so a list replaced by mistake would show in the count as
    // well.
    EXPECT_EQ(BuildForms(&list_, kIsoA, nullptr, 0), 0);
    TzControlResetAllocationFailures();
    EXPECT_EQ(list_.forms, kept);
    EXPECT_EQ(list_.count, count);
    EXPECT_EQ(list_.valid, 1u);
}
#endif

} // namespace
