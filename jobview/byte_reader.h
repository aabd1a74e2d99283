// A checked cursor over the bytes of a job: every read either stays inside the job or throws
// DecodeError naming the offset and what was expected there.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "decode_error.h"

namespace tzjobview {

class ByteReader {
public:
    explicit ByteReader(std::span<const uint8_t> bytes) : bytes_(bytes) {}

    std::size_t offset() const { return offset_; }
    std::size_t left() const { return bytes_.size() - offset_; }
    bool AtEnd() const { return offset_ == bytes_.size(); }

    // The byte `ahead` positions on, or -1 past the end.
    int Peek(std::size_t ahead = 0) const { return ahead < left() ? bytes_[offset_ + ahead] : -1; }
    bool StartsWith(std::string_view literal) const;

    // Consumes the literal when the bytes start with it.
    bool Skip(std::string_view literal);
    void Expect(std::string_view literal, std::string_view what);
    uint8_t Take(std::string_view what);
    std::span<const uint8_t> Take(std::size_t count, std::string_view what);
    void Advance() { ++offset_; }
    std::span<const uint8_t> Slice(std::size_t from, std::size_t to) const {
        return bytes_.subspan(from, to - from);
    }

    [[noreturn]] void Fail(std::size_t at, const std::string& problem) const {
        throw DecodeError(at, problem);
    }
    [[noreturn]] void Fail(const std::string& problem) const { Fail(offset_, problem); }

private:
    std::span<const uint8_t> bytes_;
    std::size_t offset_ = 0;
};

// A byte for a message: the character itself when printable, else its hexadecimal value.
std::string DescribeByte(int byte);

} // namespace tzjobview
