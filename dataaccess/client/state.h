// The client's process-wide state and its lock.
#pragma once

#include <windows.h>

#include <atomic>

namespace tzaccess {

// String ids of the entry-point names: 0 to 30.
constexpr UINT kEntryCount = 31;

// The lock's life: Start initialises it once, also when several threads start at once.
enum LockState : int { kNoLock, kLockStarting, kLockReady };

struct ClientState {
    // Written by Start, also inside a DllMain, where the lock may not be taken.
    std::atomic<HMODULE> string_module = nullptr;
    LPWSTR path = nullptr; // GlobalAlloc copy
    HMODULE data_module = nullptr;
    CRITICAL_SECTION lock{};
    std::atomic<int> lock_state = kNoLock;
    std::atomic<FARPROC> entries[kEntryCount] = {};
};

ClientState& State();

// Holds the client lock for its scope (once Start has initialised it).
class ClientLock {
public:
    ClientLock();
    ~ClientLock();
    ClientLock(const ClientLock&) = delete;
    ClientLock& operator=(const ClientLock&) = delete;

private:
    bool held_;
};

// Sets every cached entry point to null.
void ForgetEntries();

} // namespace tzaccess
