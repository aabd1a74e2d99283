// Palettes: indexed ones keep a copy of their entries; RGB, BGR and bit-field ones none.
#include <windows.h>
#include <winddi.h>

#include "objects.h"
#include "tzgdi/control.h"

#include <new>

using namespace tzgdi;

namespace {
// While set, every palette creation fails before anything is allocated; palettes that already
// exist are unaffected.
bool g_failPalettes = false;
}

extern "C" VOID WINAPI TzGdiFailPalettes(BOOL fail) {
    g_failPalettes = fail != FALSE;
}

// Builds the palette completely before registering it, so no handle exists for a half-made one.
// Unknown modes, an indexed palette without entries and a failed copy delete it and return null.
extern "C" HPALETTE APIENTRY EngCreatePalette(ULONG iMode, ULONG cColors, ULONG* pulColors,
                                              FLONG flRed, FLONG flGreen, FLONG flBlue) {
    if (g_failPalettes) {
        return nullptr;
    }
    auto* palette = new (std::nothrow) Palette;
    if (palette == nullptr) {
        return nullptr;
    }
    palette->mode = iMode;
    try {
        switch (iMode) {
        case PAL_INDEXED:
            if (cColors == 0) {
                delete palette;
                return nullptr;
            }
            if (pulColors != nullptr) {
                palette->colours.assign(pulColors, pulColors + cColors);
            } else {
                // Without a colour array, the entries start as zero but the count is kept.
                palette->colours.assign(cColors, 0);
            }
            break;
        case PAL_BITFIELDS:
            // The three masks take the place of entries, so TzGdiPaletteColours reports a count of
            // 3 for this mode.
            palette->colours = {flRed, flGreen, flBlue};
            break;
        case PAL_RGB:
        case PAL_BGR:
            break;
        default:
            delete palette;
            return nullptr;
        }
    } catch (const std::bad_alloc&) {
        delete palette;
        return nullptr;
    }
    return static_cast<HPALETTE>(Register(palette));
}

extern "C" BOOL APIENTRY EngDeletePalette(HPALETTE hpal) {
    return Delete(hpal, Kind::Palette) ? TRUE : FALSE;
}

// The count is the full number of entries even when capacity is smaller: with 256 entries and a
// capacity of 16, it reports 256 and copies 16. A caller can pass null colours first to learn the
// size.
extern "C" BOOL WINAPI TzGdiPaletteColours(HPALETTE palette, ULONG* mode, ULONG* count,
                                           ULONG* colours, ULONG capacity) {
    const Palette* found = FindAs<Palette>(palette, Kind::Palette);
    if (found == nullptr) {
        return FALSE;
    }
    if (mode != nullptr) {
        *mode = found->mode;
    }
    const ULONG n = static_cast<ULONG>(found->colours.size());
    if (count != nullptr) {
        *count = n;
    }
    for (ULONG i = 0; colours != nullptr && i < n && i < capacity; ++i) {
        colours[i] = found->colours[i];
    }
    return TRUE;
}
