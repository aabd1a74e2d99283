/*
 * Lays out texts and byte blocks behind the fixed records by advancing an offset, and copies them
 * only when there is a buffer. Measuring and filling reach the same offsets because both take
 * their space from Place, provided the calls come in the same order.
 */
#include "pack.h"

namespace tzspool {

BYTE* Packer::Place(size_t size, size_t alignment) {
    // Rounds up to the next multiple: offset 13 with alignment 8 gives (13 + 7) / 8 * 8 = 16.
    used_ = (used_ + alignment - 1) / alignment * alignment;
    BYTE* at = base_ == nullptr ? nullptr : base_ + used_;
    used_ += size;
    return at;
}

LPWSTR Packer::Copy(const Text& text, bool empty_is_null) {
    if (text.empty() && empty_is_null) {
        return nullptr;
    }
    const size_t bytes = (text.size() + 1) * sizeof(WCHAR);
    BYTE* at = Place(bytes, alignof(WCHAR));
    if (at != nullptr) {
        std::memcpy(at, text.c_str(), bytes);
    }
    return reinterpret_cast<LPWSTR>(at);
}

LPBYTE Packer::Copy(const std::vector<BYTE>& bytes) {
    if (bytes.empty()) {
        return nullptr;
    }
    // A DEVMODE holds 32-bit fields.
    BYTE* at = Place(bytes.size(), 8);
    if (at != nullptr) {
        std::memcpy(at, bytes.data(), bytes.size());
    }
    return at;
}

} // namespace tzspool
