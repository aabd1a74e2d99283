// A job file mapped read-only, so that a large job is read as the decoder goes rather than
// copied into memory first.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

namespace tzjobview {

class JobFile {
public:
    // Throws std::runtime_error naming the file when it cannot be read.
    explicit JobFile(const std::string& path);
    ~JobFile();
    JobFile(const JobFile&) = delete;
    JobFile& operator=(const JobFile&) = delete;

    std::span<const uint8_t> bytes() const { return {data_, size_}; }

private:
    const uint8_t* data_ = nullptr;
    std::size_t size_ = 0;
};

} // namespace tzjobview
