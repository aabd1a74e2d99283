/*
 * Funnels text and numbered commands into the byte form of Put, the one place here that checks the
 * room and advances the count, so a refused write changes nothing.
 */
#include "render/raster/rtlblock.h"

#include <charconv>
#include <cstring>

namespace tzraster {

bool RtlBlock::Put(std::string_view text) {
    return Put(reinterpret_cast<const uint8_t*>(text.data()), text.size());
}

bool RtlBlock::Put(const uint8_t* bytes, size_t count) {
    if (count > room()) {
        return false;
    }
    if (count > 0) {
        std::memcpy(data_ + used_, bytes, count);
    }
    used_ += count;
    return true;
}

bool RtlBlock::PutNumber(std::string_view prefix, int64_t value, char suffix) {
    constexpr size_t kMaxCommand = 32;
    char text[kMaxCommand];
    // Escape, 20 characters for the longest int64_t (a minus sign and 19 digits) and the suffix
    // leave 10 for the prefix.
    if (prefix.size() + 1 + 20 + 1 > kMaxCommand) {
        return false;
    }
    text[0] = '\x1b';
    std::memcpy(text + 1, prefix.data(), prefix.size());
    char* end = std::to_chars(text + 1 + prefix.size(), text + kMaxCommand - 1, value).ptr;
    *end++ = suffix;
    return Put(std::string_view(text, static_cast<size_t>(end - text)));
}

} // namespace tzraster
