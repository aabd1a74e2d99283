// The listing of a job: one line per command with its offset and decoded parameters, and a
// summary after every page.
#pragma once

#include <cstdint>
#include <ostream>
#include <span>

namespace tzjobview {

// Writes the listing. Damaged bytes end it with DecodeError, after the lines of every command
// decoded before them.
void WriteListing(std::span<const uint8_t> job, std::ostream& out);

} // namespace tzjobview
