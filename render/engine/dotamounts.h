#pragma once
// Ink amounts of the dots of a row: the source pixels under the dots, converted by the band's
// separation, repeats by scaling reusing the converted amounts.

#include "render/engine/kernel.h"

#include <cstdint>

namespace tzengine {

// The first dot of the row whose source pixel lies past the segment's pixels (white), or the
// row's dot count.
int32_t FirstWhiteDot(const BandState& band);

// Amounts of source pixels [first, first + count) of the row, as the band's separation gives
// them, into amounts[planes * i + plane]; copied from the row above when it held the same
// pixels.
void SeparateSpan(const BandState& band, int32_t first, int32_t count, uint16_t* amounts);

// Pixels gathered one by one (not a span of the row) are separated outside the memo, which
// then no longer holds the whole row.
void SeparateGathered(const BandState& band, const uint8_t* const* gathered, int32_t count,
                      uint16_t* amounts);

// Amounts of dots [first, first + count), all before FirstWhiteDot, into amounts[planes * i +
// plane] for dot first + i.
void DotAmounts(const BandState& band, int32_t first, int32_t count, uint16_t* amounts);

} // namespace tzengine
