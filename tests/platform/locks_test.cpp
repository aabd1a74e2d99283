/*
 * Checks that a critical section lets its owner enter again, keeps other threads out until each
 * entry has been left, and stops concurrent updates from being lost.
 */
#include <windows.h>

#include <gtest/gtest.h>

#include <thread>
#include <vector>

namespace {

// The attempt has to come from a second thread, because the owner's own would succeed. A
// successful entry is left at once, so the section is free again afterwards.
BOOL TryFromOtherThread(CRITICAL_SECTION& section) {
    BOOL entered = FALSE;
    std::thread([&] {
        entered = TryEnterCriticalSection(&section);
        if (entered) {
            LeaveCriticalSection(&section);
        }
    }).join();
    return entered;
}

TEST(CriticalSection, OwnerEntersAgainAndLeavesAsOften) {
    CRITICAL_SECTION section;
    InitializeCriticalSection(&section);
    EnterCriticalSection(&section);
    EXPECT_TRUE(TryEnterCriticalSection(&section)) << "the owner may enter again";
    EXPECT_FALSE(TryFromOtherThread(section));
    LeaveCriticalSection(&section);
    EXPECT_FALSE(TryFromOtherThread(section)) << "entered twice, left once";
    LeaveCriticalSection(&section);
    EXPECT_TRUE(TryFromOtherThread(section));
    DeleteCriticalSection(&section);
}

TEST(CriticalSection, SerialisesThreads) {
    CRITICAL_SECTION section;
    InitializeCriticalSection(&section);
    constexpr int kThreads = 4;
    constexpr int kRounds = 20000;
    long counter = 0;
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
        threads.emplace_back([&] {
            for (int i = 0; i < kRounds; ++i) {
                EnterCriticalSection(&section);
                // Reading and writing are separate steps: without the section two threads could
                // both read 10 and both write 11, leaving the total below 4 * 20000 = 80000.
                long seen = counter;
                counter = seen + 1;
                LeaveCriticalSection(&section);
            }
        });
    }
    for (std::thread& thread : threads) {
        thread.join();
    }
    EXPECT_EQ(counter, long(kThreads) * kRounds);
    DeleteCriticalSection(&section);
}

} // namespace
