#pragma once
// Ink amounts of the dots of a row: the source pixels under the dots, converted by the band's
// separation, repeats by scaling reusing the converted amounts.

#include "render/engine/kernel.h"

#include <cstdint>

namespace tzengine {

// The first dot of the row whose source pixel lies past the segment's pixels (white), or the
// row's dot count.
int32_t FirstWhiteDot(const BandState& band);

// Amounts of dots [first, first + count), all before FirstWhiteDot, into amounts[planes * i +
// plane] for dot first + i.
void DotAmounts(const BandState& band, int32_t first, int32_t count, uint16_t* amounts);

} // namespace tzengine
