/*
 * Exercises the GlobalAlloc family: kinds of block, lock counts, bad handles, reallocation, and
 * failures injected through the TzControl calls. The fixture resets the control state around each
 * test and compares the number of live blocks, so a test has to free what it allocates, including
 * blocks whose reallocation failed. Tests that check an error code set the last error to a known
 * value before the call, so a leftover code cannot pass for a fresh one.
 */
#include <windows.h>

#include <tzplatform/control.h>

#include <gtest/gtest.h>

#include <cstring>

namespace {

class GlobalMemory : public ::testing::Test {
protected:
    void SetUp() override {
        TzControlReset();
        // Blocks already alive at this point are part of the baseline, so TearDown compares
        // against this number and not against zero.
        liveBefore_ = TzControlLiveBlocks();
    }
    void TearDown() override {
        EXPECT_EQ(TzControlLiveBlocks(), liveBefore_) << "blocks leaked";
        TzControlReset();
    }
    SIZE_T liveBefore_ = 0;
};

bool AllZero(const void* data, SIZE_T size) {
    const BYTE* bytes = static_cast<const BYTE*>(data);
    for (SIZE_T i = 0; i < size; ++i) {
        if (bytes[i] != 0) {
            return false;
        }
    }
    return true;
}

TEST_F(GlobalMemory, AllocatesEveryKindOfBlock) {
    struct Case {
        const char* label;
        UINT flags;
        bool zeroed;
        bool handleIsAddress;
    };
    const Case cases[] = {
        {"GMEM_FIXED", GMEM_FIXED, false, true},
        {"GPTR", GPTR, true, true},
        {"GMEM_MOVEABLE", GMEM_MOVEABLE, false, false},
        {"GHND", GHND, true, false},
    };
    constexpr SIZE_T kSize = 23328;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        HGLOBAL block = GlobalAlloc(c.flags, kSize);
        ASSERT_NE(block, nullptr);
        EXPECT_EQ(GlobalSize(block), kSize);
        void* data = GlobalLock(block);
        ASSERT_NE(data, nullptr);
        // A fixed block's handle is its address, so locking returns the same value; a moveable
        // block's handle differs from the address of its data.
        EXPECT_EQ(data == block, c.handleIsAddress);
        if (c.zeroed) {
            EXPECT_TRUE(AllZero(data, kSize));
        }
        // Writes to the whole reported size. The pattern also leaves nonzero bytes behind, so if
        // the next case gets the same memory, its zero check fails unless the allocation really
        // clears it.
        std::memset(data, 0xa5, kSize);
        GlobalUnlock(block);
        EXPECT_EQ(GlobalFree(block), nullptr);
    }
}

TEST_F(GlobalMemory, ZeroByteBlocksAreDistinct) {
    // Both blocks stay alive until they have been compared; if the first were freed earlier, its
    // address could be handed out again.
    HGLOBAL a = GlobalAlloc(GMEM_FIXED, 0);
    HGLOBAL b = GlobalAlloc(GMEM_FIXED, 0);
    ASSERT_NE(a, nullptr);
    ASSERT_NE(b, nullptr);
    EXPECT_NE(a, b);
    EXPECT_EQ(GlobalSize(a), 0u);
    GlobalFree(a);
    GlobalFree(b);
}

// The count goes 2, 1, 0. GlobalUnlock returns TRUE while locks remain and FALSE both on reaching
// zero and when the block was not locked, so only the last error tells the last two apart.
TEST_F(GlobalMemory, MoveableBlocksCountLocks) {
    HGLOBAL block = GlobalAlloc(GHND, 64);
    ASSERT_NE(block, nullptr);
    void* first = GlobalLock(block);
    EXPECT_EQ(GlobalLock(block), first);
    EXPECT_TRUE(GlobalUnlock(block)) << "still locked once";
    // A value that is not NO_ERROR shows that GlobalUnlock itself writes NO_ERROR when the count
    // reaches zero.
    SetLastError(0xdeadbeef);
    EXPECT_FALSE(GlobalUnlock(block));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(NO_ERROR)) << "unlocked is not a failure";
    EXPECT_FALSE(GlobalUnlock(block));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_NOT_LOCKED));
    EXPECT_EQ(GlobalFree(block), nullptr);
}

TEST_F(GlobalMemory, FixedBlocksHaveNoLockCount) {
    HGLOBAL block = GlobalAlloc(GPTR, 16);
    EXPECT_EQ(GlobalLock(block), block);
    // One lock is followed by two unlocks and both return TRUE, so for a fixed block the result
    // says nothing about locks still held.
    EXPECT_TRUE(GlobalUnlock(block));
    EXPECT_TRUE(GlobalUnlock(block));
    GlobalFree(block);
}

TEST_F(GlobalMemory, LockedBlocksCanBeFreed) {
    HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, 16);
    ASSERT_NE(GlobalLock(block), nullptr);
    EXPECT_EQ(GlobalFree(block), nullptr);
}

TEST_F(GlobalMemory, RejectsHandlesThatAreNoBlocks) {
    int local = 0;
    HGLOBAL freed = GlobalAlloc(GMEM_MOVEABLE, 8);
    GlobalFree(freed);
    // One address never came from GlobalAlloc and the other belongs to a block already freed; both
    // have to be recognised as invalid.
    const HGLOBAL invalid[] = {&local, freed};
    for (HGLOBAL handle : invalid) {
        SetLastError(0);
        // GlobalFree returns null on success, so getting the handle back is the sign of failure.
        EXPECT_EQ(GlobalFree(handle), handle) << "failure returns the handle";
        EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_HANDLE));
        SetLastError(0);
        EXPECT_EQ(GlobalLock(handle), nullptr);
        EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_HANDLE));
        SetLastError(0);
        EXPECT_EQ(GlobalSize(handle), 0u);
        EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_HANDLE));
        EXPECT_FALSE(GlobalUnlock(handle));
        EXPECT_EQ(GlobalReAlloc(handle, 16, GMEM_MOVEABLE), nullptr);
    }
    // Null is no error here: it gives the same result as a successful free, so cleanup code may
    // pass on a failed allocation.
    EXPECT_EQ(GlobalFree(nullptr), nullptr);
}

TEST_F(GlobalMemory, ReallocatesByTheBlocksRules) {
    struct Case {
        const char* label;
        UINT allocFlags;
        bool locked;
        SIZE_T newSize;
        UINT reallocFlags;
        bool succeeds;
        // Compared only when the call succeeds and the value is true. False therefore means that
        // the handle may change, not that it must.
        bool sameHandle;
    };
    constexpr SIZE_T kSize = 64;
    const Case cases[] = {
        {"fixed shrinks in place", GMEM_FIXED, false, 16, 0, true, true},
        {"fixed cannot move to grow", GMEM_FIXED, false, 4096, 0, false, true},
        {"fixed grows when allowed to move", GMEM_FIXED, false, 4096, GMEM_MOVEABLE, true, false},
        {"moveable grows under its handle", GMEM_MOVEABLE, false, 4096, 0, true, true},
        {"locked moveable stays put", GMEM_MOVEABLE, true, 4096, 0, false, true},
        {"locked moveable moves when allowed", GMEM_MOVEABLE, true, 4096, GMEM_MOVEABLE, true,
         true},
        {"attributes cannot change", GMEM_MOVEABLE, false, 64, GMEM_MODIFY | GMEM_MOVEABLE, false,
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        HGLOBAL block = GlobalAlloc(c.allocFlags, kSize);
        BYTE* data = static_cast<BYTE*>(GlobalLock(block));
        for (SIZE_T i = 0; i < kSize; ++i) {
            data[i] = static_cast<BYTE>(i);
        }
        // Locked cases keep their lock across GlobalReAlloc, because that lock is what forbids
        // moving the block unless GMEM_MOVEABLE is passed.
        if (!c.locked) {
            GlobalUnlock(block);
        }
        HGLOBAL moved = GlobalReAlloc(block, c.newSize, c.reallocFlags);
        EXPECT_EQ(moved != nullptr, c.succeeds);
        // A failed reallocation leaves the old block valid at its old 64 bytes, and it still has
        // to be freed.
        HGLOBAL live = moved != nullptr ? moved : block;
        if (moved != nullptr && c.sameHandle) {
            EXPECT_EQ(moved, block);
        }
        EXPECT_EQ(GlobalSize(live), c.succeeds ? c.newSize : kSize);
        const BYTE* kept = static_cast<const BYTE*>(GlobalLock(live));
        // 16 is the smallest new size in the table, so these bytes must survive in each case,
        // whether the block shrank, grew or stayed.
        for (SIZE_T i = 0; i < 16; ++i) {
            ASSERT_EQ(kept[i], i) << "contents kept at " << i;
        }
        EXPECT_EQ(GlobalFree(live), nullptr);
    }
}

// The sizes go 32, 40, 20, 4096. Bytes 20 to 31 held 0xff before the shrink, so the last step must
// clear from offset 20, the current size, and not from the largest size the block once had.
TEST_F(GlobalMemory, GrowingWithZeroInitClearsTheNewBytes) {
    const UINT allocFlags[] = {GMEM_FIXED, GMEM_MOVEABLE};
    for (UINT flags : allocFlags) {
        SCOPED_TRACE(flags);
        HGLOBAL block = GlobalAlloc(flags, 32);
        std::memset(GlobalLock(block), 0xff, 32);
        GlobalUnlock(block);
        HGLOBAL grown = GlobalReAlloc(block, 40, GMEM_MOVEABLE | GMEM_ZEROINIT);
        ASSERT_NE(grown, nullptr);
        grown = GlobalReAlloc(grown, 20, 0);
        grown = GlobalReAlloc(grown, 4096, GMEM_MOVEABLE | GMEM_ZEROINIT);
        ASSERT_NE(grown, nullptr);
        const BYTE* data = static_cast<const BYTE*>(GlobalLock(grown));
        EXPECT_EQ(data[19], 0xff);
        EXPECT_TRUE(AllZero(data + 20, 4096 - 20)) << "bytes beyond the last size are new";
        GlobalFree(grown);
    }
}

TEST_F(GlobalMemory, TheNthAllocationFailsOnce) {
    TzControlFailAllocation(3);
    HGLOBAL blocks[4] = {};
    for (HGLOBAL& block : blocks) {
        SetLastError(0);
        block = GlobalAlloc(GPTR, 8);
    }
    EXPECT_NE(blocks[0], nullptr);
    EXPECT_NE(blocks[1], nullptr);
    EXPECT_EQ(blocks[2], nullptr);
    EXPECT_NE(blocks[3], nullptr) << "only the third fails";
    EXPECT_EQ(TzControlAllocationCount(), 4u) << "failed attempts count";
    // The third entry is null, which GlobalFree accepts, so the loop needs no check.
    for (HGLOBAL block : blocks) {
        GlobalFree(block);
    }
}

TEST_F(GlobalMemory, InjectedFailuresReportOutOfMemory) {
    TzControlFailAllocation(1);
    SetLastError(0);
    EXPECT_EQ(GlobalAlloc(GMEM_MOVEABLE, 8), nullptr);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_NOT_ENOUGH_MEMORY));
}

TEST_F(GlobalMemory, ReallocationsCountAndKeepTheBlockWhenTheyFail) {
    HGLOBAL block = GlobalAlloc(GMEM_FIXED, 8);
    std::memset(block, 0x5a, 8);
    // Counting starts at this call: the GlobalAlloc above does not count, and the GlobalReAlloc
    // below is attempt number 1.
    TzControlFailAllocation(1);
    EXPECT_EQ(GlobalReAlloc(block, 4096, GMEM_MOVEABLE), nullptr);
    EXPECT_EQ(GlobalSize(block), 8u);
    EXPECT_EQ(static_cast<BYTE*>(block)[7], 0x5a);
    GlobalFree(block);
}

TEST_F(GlobalMemory, CancellingTheNthFailure) {
    TzControlFailAllocation(1);
    // Zero withdraws the pending failure, so the allocation that would have been the first to fail
    // succeeds.
    TzControlFailAllocation(0);
    HGLOBAL block = GlobalAlloc(GPTR, 8);
    EXPECT_NE(block, nullptr);
    GlobalFree(block);
}

TEST_F(GlobalMemory, AllocationsAboveTheLimitFail) {
    // The limit itself is still allowed: 4096 bytes succeed and 4097 fail. Reallocations are held
    // to it by their new size.
    TzControlFailAllocationsAbove(4096);
    HGLOBAL fits = GlobalAlloc(GPTR, 4096);
    EXPECT_NE(fits, nullptr);
    EXPECT_EQ(GlobalAlloc(GPTR, 4097), nullptr);
    EXPECT_EQ(GlobalReAlloc(fits, 8192, GMEM_MOVEABLE), nullptr);
    GlobalFree(fits);
}

// The driver's way with large buffers: halve until an allocation succeeds.
TEST_F(GlobalMemory, RetryingSmallerFindsTheLimit) {
    TzControlFailAllocationsAbove(5000);
    SIZE_T size = 0x20000;
    HGLOBAL block = nullptr;
    // The size is halved before each attempt, so 131072 itself is not tried. 65536, 32768, 16384
    // and 8192 exceed 5000, and 4096 is the first to fit.
    while (block == nullptr && size > 1) {
        size /= 2;
        block = GlobalAlloc(GMEM_FIXED, size);
    }
    EXPECT_EQ(size, 4096u);
    GlobalFree(block);
}

TEST_F(GlobalMemory, BlocksBeyondTheAddressSpaceFail) {
    SetLastError(0);
    // The request is for 2147483648 bytes. The cast comes before the shift, so the value is
    // computed in SIZE_T and not in int.
    EXPECT_EQ(GlobalAlloc(GMEM_FIXED, SIZE_T(1) << 31), nullptr);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_NOT_ENOUGH_MEMORY));
}

} // namespace
