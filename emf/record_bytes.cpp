#include "record_bytes.h"

namespace tzemf {

Xform RecordBytes::XformAt(std::size_t at) const {
    return {F32(at), F32(at + 4), F32(at + 8), F32(at + 12), F32(at + 16), F32(at + 20)};
}

std::span<const uint8_t> RecordBytes::Block(uint64_t at, uint64_t count, uint64_t unit,
                                            const char* what) const {
    // Counts come from the file: the product is checked before it can wrap.
    const uint64_t size = bytes_.size();
    if (at > size || (unit != 0 && count > (size - at) / unit)) {
        Fail(std::string(what) + " runs past the record");
    }
    return bytes_.subspan(static_cast<std::size_t>(at), static_cast<std::size_t>(count * unit));
}

} // namespace tzemf
