// The bands of a page: where the first band lies and how the band moves on, by page kind.
// Rolls are banded from the origin forwards, sheets from the far edge back to the origin.
#pragma once

#include <windows.h>

namespace tzrender {

struct BandPage {
    DWORD pageKind;
    LONG width; // printable size, GDI pixels
    LONG height;
    SIZEL bandSize;  // of the band bitmap
    bool continuing; // a later page of a joined plot: its overlap is not drawn again
    LONG overlap;
};

// The page's first band and the step between bands; false for an unknown page kind.
bool FirstBand(const BandPage& page, RECTL& band, LONG& step);

// Moves the band by the step; false when the page is finished.
bool NextBand(const BandPage& page, RECTL& band, LONG step);

} // namespace tzrender
