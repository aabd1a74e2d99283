/*
 * Exercises form enumeration on a fresh printer: with no forms the call succeeds without a buffer,
 * and once two forms are added a size query sizes the buffer for the real call.
 */
#include "spooler_fixture.h"

#include <vector>

namespace {

using tzspool::Text;
using tzspooltest::SpoolerTest;

TEST_F(SpoolerTest, EnumeratesFormsAfterSizeQuery) {
    DWORD needed = 0xdeadbeef;
    DWORD returned = 0xdeadbeef;
    EXPECT_TRUE(EnumFormsW(printer_, 1, nullptr, 0, &needed, &returned)) << "no forms yet";
    EXPECT_EQ(needed, 0u);
    EXPECT_EQ(returned, 0u);

    ASSERT_TRUE(
        tzspool::AddForm(name_, TZW("A4"), {210000, 297000}, {0, 0, 210000, 297000}, FORM_BUILTIN));
    ASSERT_TRUE(tzspool::AddForm(name_, TZW("Poster 600 x 900"), {600000, 900000},
                                 {5000, 5000, 595000, 895000}, FORM_USER));

    SetLastError(0xdeadbeef);
    // The failed query still stores the byte count in needed, which sizes the vector below, while
    // returned goes to 0.
    EXPECT_FALSE(EnumFormsW(printer_, 1, nullptr, 0, &needed, &returned));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INSUFFICIENT_BUFFER));
    EXPECT_EQ(returned, 0u);
    std::vector<BYTE> buffer(needed);
    ASSERT_TRUE(EnumFormsW(printer_, 1, buffer.data(), needed, &needed, &returned));
    ASSERT_EQ(returned, 2u);
    // The records lie one after another from the start of the buffer, in the order the forms were
    // added.
    const auto* forms = reinterpret_cast<const FORM_INFO_1W*>(buffer.data());
    EXPECT_EQ(Text(forms[0].pName), TZW("A4"));
    EXPECT_EQ(forms[0].Flags, static_cast<DWORD>(FORM_BUILTIN));
    EXPECT_EQ(forms[0].Size.cy, 297000);
    EXPECT_EQ(Text(forms[1].pName), TZW("Poster 600 x 900"));
    EXPECT_EQ(forms[1].ImageableArea.left, 5000);
    EXPECT_EQ(forms[1].ImageableArea.bottom, 895000);

    SetLastError(0xdeadbeef);
    // This buffer just held the level 1 data.
    EXPECT_FALSE(EnumFormsW(printer_, 2, buffer.data(), needed, &needed, &returned));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_LEVEL));
}

} // namespace
