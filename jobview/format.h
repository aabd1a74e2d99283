// Text forms of values for the listing and for messages.
#pragma once

#include <cstdint>
#include <span>
#include <string>

namespace tzjobview {

// A number as the job would write it: no decimals when whole, else the shortest exact form.
std::string FormatNumber(double value);

// Bytes in double quotes, printable ASCII as it is and every other byte as \xNN.
std::string Quote(std::span<const uint8_t> bytes);

} // namespace tzjobview
