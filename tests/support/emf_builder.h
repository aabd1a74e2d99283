// Small enhanced metafiles written record by record for the tests: a header of the given frame
// and reference device, records of any bytes, and EOF; the header's byte and record counts
// are filled in at the end.
#pragma once

#include <cstdint>
#include <cstring>
#include <initializer_list>
#include <vector>

namespace tztest {

class EmfBuilder {
public:
    // `frame` in 0.01 mm (left, top, right, bottom); the reference device of `device` pixels
    // over `millimetres`.
    explicit EmfBuilder(std::initializer_list<int32_t> frame = {0, 0, 10000, 10000},
                        int32_t devicePixels = 1000, int32_t deviceMillimetres = 100) {
        Begin(1);
        Ints({0, 0, 1000, 1000}); // bounds
        Ints(frame);
        Int(0x464D4520);
        Int(0x10000);
        Int(0); // bytes, filled in
        Int(0); // records, filled in
        Int(1); // handles
        Ints({0, 0, 0});
        Ints({devicePixels, devicePixels, deviceMillimetres, deviceMillimetres});
        End();
    }

    // Starts a record of `type`; its size is set by End.
    EmfBuilder& Begin(uint32_t type) {
        start_ = bytes_.size();
        Int(static_cast<int32_t>(type));
        Int(0);
        return *this;
    }
    EmfBuilder& Int(int32_t value) {
        const auto u = static_cast<uint32_t>(value);
        for (int i = 0; i < 4; ++i) {
            bytes_.push_back(static_cast<uint8_t>(u >> (8 * i)));
        }
        return *this;
    }
    EmfBuilder& Ints(std::initializer_list<int32_t> values) {
        for (int32_t v : values) {
            Int(v);
        }
        return *this;
    }
    EmfBuilder& Float(float value) {
        int32_t bits;
        std::memcpy(&bits, &value, sizeof bits);
        return Int(bits);
    }
    EmfBuilder& Bytes(std::initializer_list<uint8_t> values) {
        bytes_.insert(bytes_.end(), values.begin(), values.end());
        return *this;
    }
    EmfBuilder& End() {
        while ((bytes_.size() - start_) % 4 != 0) {
            bytes_.push_back(0);
        }
        Put(start_ + 4, static_cast<uint32_t>(bytes_.size() - start_));
        ++records_;
        return *this;
    }
    // A record of `type` with these fields.
    EmfBuilder& Record(uint32_t type, std::initializer_list<int32_t> fields) {
        return Begin(type).Ints(fields).End();
    }
    // The offset the next record starts at.
    std::size_t Size() const { return bytes_.size(); }

    // EOF, and the header's counts.
    std::vector<uint8_t> Finish() {
        Record(14, {0, 16, 20});
        Put(48, static_cast<uint32_t>(bytes_.size()));
        Put(52, records_);
        return bytes_;
    }

private:
    void Put(std::size_t at, uint32_t value) {
        for (int i = 0; i < 4; ++i) {
            bytes_[at + i] = static_cast<uint8_t>(value >> (8 * i));
        }
    }

    std::vector<uint8_t> bytes_;
    std::size_t start_ = 0;
    uint32_t records_ = 0;
};

} // namespace tztest
