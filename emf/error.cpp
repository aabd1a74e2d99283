#include "tzemf/error.h"

#include "tzemf/records.h"

#include <charconv>

namespace tzemf {
namespace {

std::string Describe(uint32_t record, uint32_t type, std::size_t offset,
                     const std::string& problem) {
    // A record whose type could not be read is named by its number alone.
    const std::string name = type == 0 ? "" : " (" + RecordName(type) + ")";
    char hex[2 * sizeof offset];
    const auto end = std::to_chars(hex, hex + sizeof hex, offset, 16).ptr;
    return "record " + std::to_string(record) + name + " at offset 0x" + std::string(hex, end) +
           ": " + problem;
}

} // namespace

EmfError::EmfError(uint32_t record, uint32_t type, std::size_t offset, const std::string& problem)
    : std::runtime_error(Describe(record, type, offset, problem)), record_(record), type_(type),
      offset_(offset), problem_(problem) {}

} // namespace tzemf
