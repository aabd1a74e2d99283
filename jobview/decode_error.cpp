/*
 * Builds the exception text by putting the place before the problem, so offset 255 reads "offset
 * 0x000000ff (255): "; both parts also stay available separately.
 */
#include "decode_error.h"

#include <cstdio>

namespace tzjobview {
namespace {

std::string WithOffset(std::size_t offset, const std::string& problem) {
    char where[48];
    std::snprintf(where, sizeof where, "offset 0x%08zx (%zu): ", offset, offset);
    return where + problem;
}

} // namespace

DecodeError::DecodeError(std::size_t offset, const std::string& problem)
    : std::runtime_error(WithOffset(offset, problem)), offset_(offset), problem_(problem) {}

} // namespace tzjobview
