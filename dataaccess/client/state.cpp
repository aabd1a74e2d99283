/*
 * Holds the single client state and the scoped lock over it; held_ remembers whether the
 * constructor entered, so the destructor leaves the section only in that case.
 */
#include "state.h"

namespace tzaccess {
namespace {
constinit ClientState g_state;
}

ClientState& State() {
    return g_state;
}

ClientLock::ClientLock() : held_(g_state.lock_state.load(std::memory_order_acquire) == kLockReady) {
    if (held_) {
        EnterCriticalSection(&g_state.lock);
    }
}

ClientLock::~ClientLock() {
    if (held_) {
        LeaveCriticalSection(&g_state.lock);
    }
}

void ForgetEntries() {
    for (std::atomic<FARPROC>& entry : g_state.entries) {
        entry.store(nullptr, std::memory_order_relaxed);
    }
}

} // namespace tzaccess
