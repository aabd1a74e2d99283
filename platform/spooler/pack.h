// Spooler records with their strings and blobs in the caller's buffer, the way the spooler
// hands them out: a call with too small a buffer fails with ERROR_INSUFFICIENT_BUFFER and the
// size needed; the same call with that size fills the records.
#pragma once

#include <windows.h>

#include "tzplatform/spooler_control.h"

#include <cstring>
#include <vector>

namespace tzspool {

// Appends variable parts after the fixed records. Measures when it has no buffer.
class Packer {
public:
    Packer(BYTE* base, size_t fixed) : base_(base), used_(fixed) {}

    // A zero-terminated copy; null for an empty text when `empty_is_null`.
    LPWSTR Copy(const Text& text, bool empty_is_null = false);
    LPBYTE Copy(const std::vector<BYTE>& bytes); // null for no bytes

    size_t size() const { return used_; }

private:
    BYTE* Place(size_t size, size_t alignment);

    BYTE* base_;
    size_t used_;
};

// Runs fill(i, packer) -> Record for each of `count` records, first to measure, then, when
// the buffer holds them, to fill it. Sets *needed either way.
template <typename Record, typename Fill>
BOOL Deliver(LPBYTE buffer, DWORD size, LPDWORD needed, size_t count, Fill fill) {
    if (needed == nullptr) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    Packer measure(nullptr, count * sizeof(Record));
    for (size_t i = 0; i < count; ++i) {
        fill(i, measure);
    }
    *needed = static_cast<DWORD>(measure.size());
    if (size < measure.size() || (buffer == nullptr && measure.size() != 0)) {
        SetLastError(ERROR_INSUFFICIENT_BUFFER);
        return FALSE;
    }
    Packer write(buffer, count * sizeof(Record));
    for (size_t i = 0; i < count; ++i) {
        const Record record = fill(i, write);
        std::memcpy(buffer + i * sizeof(Record), &record, sizeof(Record));
    }
    return TRUE;
}

} // namespace tzspool
