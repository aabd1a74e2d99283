#pragma once
// The colour-correction recipe "Not Correct": every ink curve a straight line through its own
// full-scale point, black generation following black, no mixture or neutral tables.

#include <cstdint>

namespace tzengine {

// Linearises one 240-byte curve section in place.
void LineariseSection(uint8_t* section);

} // namespace tzengine
