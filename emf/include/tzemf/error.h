// The one failure of reading a drawing: a damaged record, named by its number (from 1, the
// header first), its type and its offset in the file, with what is wrong in it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <stdexcept>
#include <string>

namespace tzemf {

class EmfError : public std::runtime_error {
public:
    EmfError(uint32_t record, uint32_t type, std::size_t offset, const std::string& problem);

    uint32_t record() const { return record_; }
    uint32_t type() const { return type_; }
    std::size_t offset() const { return offset_; }
    const std::string& problem() const { return problem_; }

private:
    uint32_t record_;
    uint32_t type_;
    std::size_t offset_;
    std::string problem_;
};

} // namespace tzemf
