// One record's bytes with checked reads: a field or block past the record's end throws
// EmfError naming the record and what ran past it.
#pragma once

#include "tzemf/error.h"
#include "tzemf/records.h"

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <span>
#include <string>

namespace tzemf {

class RecordBytes {
public:
    RecordBytes(std::span<const uint8_t> bytes, uint32_t record, uint32_t type, std::size_t offset)
        : bytes_(bytes), record_(record), type_(type), offset_(offset) {}

    std::size_t size() const { return bytes_.size(); }
    uint32_t type() const { return type_; }

    uint32_t U32(std::size_t at) const { return Read<uint32_t>(at); }
    int32_t I32(std::size_t at) const { return Read<int32_t>(at); }
    float F32(std::size_t at) const { return Read<float>(at); }
    Point PointAt(std::size_t at) const { return {I32(at), I32(at + 4)}; }
    Size SizeAt(std::size_t at) const { return {I32(at), I32(at + 4)}; }
    Rect RectAt(std::size_t at) const { return {I32(at), I32(at + 4), I32(at + 8), I32(at + 12)}; }
    Xform XformAt(std::size_t at) const;

    // `count` items of `unit` bytes at `at`; `what` names the block in the error ("string").
    std::span<const uint8_t> Block(uint64_t at, uint64_t count, uint64_t unit,
                                   const char* what) const;

    [[noreturn]] void Fail(const std::string& problem) const {
        throw EmfError(record_, type_, offset_, problem);
    }

private:
    template <typename T>
    T Read(std::size_t at) const {
        if (at > bytes_.size() || bytes_.size() - at < sizeof(T)) {
            Fail("field at byte " + std::to_string(at) + " runs past the record");
        }
        T value;
        std::memcpy(&value, bytes_.data() + at, sizeof value);
        return value;
    }

    std::span<const uint8_t> bytes_;
    uint32_t record_;
    uint32_t type_;
    std::size_t offset_;
};

} // namespace tzemf
