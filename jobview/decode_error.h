// The one failure of job decoding: damaged or unexpected bytes, with the offset where they
// start and what was expected there.
#pragma once

#include <cstddef>
#include <stdexcept>
#include <string>

namespace tzjobview {

class DecodeError : public std::runtime_error {
public:
    DecodeError(std::size_t offset, const std::string& problem);

    std::size_t offset() const { return offset_; }
    const std::string& problem() const { return problem_; }

private:
    std::size_t offset_;
    std::string problem_;
};

} // namespace tzjobview
