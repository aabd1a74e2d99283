// Finding and loading the data module: the stored path, attach and the version check.
#include "tzdataaccess/client.h"

#include "client/state.h"

namespace tzaccess {
namespace {

// Printer-information versions accepted: major version 3, bits 4 to 7 clear.
constexpr DWORD kMajorVersion = 3;
constexpr DWORD kForbiddenVersionBits = 0xF0;

size_t Length(LPCWSTR text) {
    size_t n = 0;
    while (text[n] != 0) {
        ++n;
    }
    return n;
}

// Null equals nothing, not even another null, so a missing path always counts as a change.
bool SameText(LPCWSTR a, LPCWSTR b) {
    if (a == nullptr || b == nullptr) {
        return false;
    }
    size_t i = 0;
    for (; a[i] != 0; ++i) {
        if (a[i] != b[i]) {
            return false;
        }
    }
    // The loop ended at the end of a, so b must end here too: "ab" and "abc" differ. A shorter b
    // is caught in the loop, where its terminator differs from a's character.
    return b[i] == 0;
}

// The flags ask for fixed memory, so the handle is itself the pointer. The owner frees it with
// GlobalFree, as FreePath does.
LPWSTR CopyText(LPCWSTR text) {
    const size_t count = Length(text) + 1;
    auto* copy = static_cast<LPWSTR>(GlobalAlloc(GMEM_ZEROINIT, count * sizeof(WCHAR)));
    if (copy != nullptr) {
        for (size_t i = 0; i < count; ++i) {
            copy[i] = text[i];
        }
    }
    return copy;
}

// Drops the path only; a loaded module stays loaded.
void FreePath() {
    ClientState& state = State();
    if (state.path != nullptr) {
        GlobalFree(state.path);
        state.path = nullptr;
    }
}

// Replaces the stored path (taking ownership of `copy`), unloading a module of another path.
void StorePath(LPWSTR copy) {
    ClientState& state = State();
    // Compare before freeing, since the comparison reads the old path.
    if (!SameText(state.path, copy)) {
        Unload();
    }
    FreePath();
    state.path = copy;
}

// The printer's DRIVER_INFO_2 in a zero-filled GlobalAlloc buffer, or null.
DRIVER_INFO_2W* ReadDriverInfo(HANDLE printer) {
    DWORD needed = 0;
    // This call is expected to fail and only reports the size. If it fails for another reason,
    // needed stays too small and the check below gives up.
    GetPrinterDriverW(printer, nullptr, 2, nullptr, 0, &needed);
    if (needed < sizeof(DRIVER_INFO_2W)) {
        return nullptr;
    }
    auto* info = static_cast<DRIVER_INFO_2W*>(GlobalAlloc(GMEM_ZEROINIT, needed));
    if (info == nullptr) {
        return nullptr;
    }
    // The strings of the structure lie in the same buffer, so pDataFile is valid only until info
    // is freed.
    if (!GetPrinterDriverW(printer, nullptr, 2, reinterpret_cast<LPBYTE>(info), needed, &needed) ||
        info->pDataFile == nullptr) {
        GlobalFree(info);
        return nullptr;
    }
    return info;
}

void DeleteLock() {
    ClientState& state = State();
    int expected = kLockReady;
    // The exchange lets a single caller delete the critical section; a second call finds the state
    // changed and does nothing.
    if (state.lock_state.compare_exchange_strong(expected, kNoLock, std::memory_order_acq_rel)) {
        DeleteCriticalSection(&state.lock);
    }
}

} // namespace

void Start(HMODULE string_module) {
    ClientState& state = State();
    int expected = kNoLock;
    // Only the thread that moves the state from kNoLock initialises the critical section; the
    // others wait below until it is ready.
    if (state.lock_state.compare_exchange_strong(expected, kLockStarting,
                                                 std::memory_order_acquire)) {
        InitializeCriticalSection(&state.lock);
        state.lock_state.store(kLockReady, std::memory_order_release);
    }
    // Another thread's initialisation is a few instructions away from its end.
    while (state.lock_state.load(std::memory_order_acquire) == kLockStarting) {
    }
    // Null keeps the string module set earlier.
    if (string_module != nullptr) {
        state.string_module.store(string_module, std::memory_order_relaxed);
    }
}

// Release takes the lock, so the lock must be deleted last.
void Stop() {
    Release();
    DeleteLock();
}

// FreeLibrary must not be called from DllMain, so the module handle is forgotten without being
// freed, and the lock is not taken.
void StopInDllMain() {
    FreePath();
    State().data_module = nullptr;
    ForgetEntries();
    DeleteLock();
}

INT SetPath(HMODULE string_module, LPCWSTR path) {
    ClientLock lock;
    ClientState& state = State();
    if (string_module != nullptr) {
        state.string_module.store(string_module, std::memory_order_relaxed);
    }
    if (path == nullptr) {
        return 1;
    }
    // Copy first: when memory runs out, the old path and its module stay in use.
    LPWSTR copy = CopyText(path);
    if (copy == nullptr) {
        return 0;
    }
    StorePath(copy);
    return 1;
}

INT Load() {
    ClientLock lock;
    ClientState& state = State();
    if (state.path == nullptr) {
        return 0;
    }
    // A module that is already loaded counts as success and is not loaded again, so one
    // FreeLibrary in Unload balances it.
    if (state.data_module == nullptr) {
        state.data_module = LoadLibraryW(state.path);
        if (state.data_module == nullptr) {
            return 0;
        }
        ForgetEntries();
    }
    return 1;
}

// Callers such as Release already hold the lock; a critical section can be entered again by the
// thread that owns it.
void Unload() {
    ClientLock lock;
    ClientState& state = State();
    if (state.data_module != nullptr) {
        FreeLibrary(state.data_module);
        state.data_module = nullptr;
        // The cached addresses point into the module just freed and must not be called again.
        ForgetEntries();
    }
}

void Release() {
    ClientLock lock;
    Unload();
    FreePath();
}

// Attaching again to a printer with the same data file keeps the loaded module; another file
// unloads it through StorePath.
INT Attach(HANDLE printer) {
    if (printer == nullptr) {
        return 0;
    }
    DRIVER_INFO_2W* info = ReadDriverInfo(printer);
    if (info == nullptr) {
        return 0;
    }
    ClientLock lock;
    ClientState& state = State();
    if (!SameText(state.path, info->pDataFile)) {
        LPWSTR copy = CopyText(info->pDataFile);
        if (copy == nullptr) {
            GlobalFree(info);
            return 0;
        }
        StorePath(copy);
    }
    // Only now, since pDataFile was compared and copied out of this buffer.
    GlobalFree(info);
    if (!Load()) {
        // Forgets a path that would not load, so no later Load repeats it.
        FreePath();
        return 0;
    }
    return 1;
}

// The last error tells which of the three steps failed. After a failure in the second or third,
// the module stays attached until Release or another path.
INT AttachAndCheck(HANDLE printer, PrinterInfoRec* info) {
    if (!Attach(printer)) {
        SetLastError(kErrorNotAttached);
        return 0;
    }
    if (!PrinterInfo(info)) {
        SetLastError(kErrorNoPrinterInfo);
        return 0;
    }
    // Only the low word is judged: 0x0305 passes, 0x0315 fails on bit 4, and 0x0405 fails on the
    // major version.
    const DWORD version = info->version & 0xFFFF;
    if ((version >> 8) != kMajorVersion || (version & kForbiddenVersionBits) != 0) {
        SetLastError(kErrorOtherVersion);
        return 0;
    }
    return 1;
}

} // namespace tzaccess
