#pragma once
// Memory a band takes for itself and gives back when done: none when it cannot be had (or
// more is asked than a band ever needs), and the band then does without what it is for.

#include <windows.h>

#include <cstdint>

namespace tzengine {

class ScratchMemory {
public:
    explicit ScratchMemory(int64_t bytes)
        : memory_(bytes > 0 && bytes <= kLargest
                      ? GlobalAlloc(GMEM_FIXED, static_cast<SIZE_T>(bytes))
                      : nullptr) {}
    ~ScratchMemory() {
        if (memory_ != nullptr) {
            GlobalFree(memory_);
        }
    }
    ScratchMemory(const ScratchMemory&) = delete;
    ScratchMemory& operator=(const ScratchMemory&) = delete;

    template <typename T>
    T* As() const {
        return static_cast<T*>(memory_);
    }

private:
    static constexpr int64_t kLargest = int64_t{1} << 28;
    HGLOBAL memory_;
};

} // namespace tzengine
