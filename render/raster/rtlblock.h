#pragma once
// Appends RTL commands and data to a fixed block of memory, counting what it wrote.

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace tzraster {

class RtlBlock {
public:
    RtlBlock(uint8_t* data, size_t capacity, size_t used = 0)
        : data_(data), capacity_(capacity), used_(used) {}

    size_t used() const { return used_; }
    size_t room() const { return capacity_ - used_; }
    uint8_t* data() const { return data_; }

    // A block over the free room, for a group of writes that lands whole or not at all.
    RtlBlock Rest() const { return RtlBlock(data_ + used_, capacity_ - used_); }
    void Commit(const RtlBlock& rest) { used_ += rest.used(); }

    // Each returns false, writing nothing, when the bytes do not fit.
    bool Put(std::string_view text);
    bool Put(const uint8_t* bytes, size_t count);
    // "\e" + prefix + decimal value + suffix, e.g. PutNumber("*b", 42, 'W') gives "\e*b42W".
    bool PutNumber(std::string_view prefix, int64_t value, char suffix);

private:
    uint8_t* data_;
    size_t capacity_;
    size_t used_;
};

} // namespace tzraster
