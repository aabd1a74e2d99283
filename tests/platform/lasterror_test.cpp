/*
 * Checks that the last-error code is kept per thread: 5 survives another thread's setting 7.
 */
#include <windows.h>

#include <gtest/gtest.h>

#include <thread>

namespace {

TEST(LastError, IsKeptPerThread) {
    SetLastError(5);
    DWORD other = 0xdeadbeef;
    std::thread([&] {
        other = GetLastError();
        SetLastError(7);
    }).join();
    EXPECT_EQ(other, 0u);
    EXPECT_EQ(GetLastError(), 5u);
}

}  // namespace
