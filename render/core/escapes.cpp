// The escapes the driver answers and the hooks whose answer never changes.
#include <windows.h>
#include <winddi.h>

#include <cstring>

namespace {

constexpr ULONG kAllBits = 0xFFFFFFFF;

} // namespace

// GDI asks whether banding is supported (NEXTBAND) or which escapes are (QUERYESCSUPPORT,
// the queried number read as 32 bits). Nothing is written to the output.
extern "C" ULONG APIENTRY DrvEscape(SURFOBJ*, ULONG iEsc, ULONG cjIn, PVOID pvIn, ULONG, PVOID) {
    switch (iEsc) {
    case NEXTBAND:
        return 1;
    case QUERYESCSUPPORT: {
        if (pvIn == nullptr || cjIn < sizeof(DWORD)) {
            return 0;
        }
        DWORD queried;
        std::memcpy(&queried, pvIn, sizeof queried);
        return queried == NEXTBAND || queried == QUERYESCSUPPORT ? 1 : 0;
    }
    default:
        return 0;
    }
}

// The drawing escape reads the queried number as 16 bits and supports only the query itself.
extern "C" ULONG APIENTRY DrvDrawEscape(SURFOBJ*, ULONG iEsc, CLIPOBJ*, RECTL*, ULONG cjIn,
                                        PVOID pvIn) {
    if (iEsc != QUERYESCSUPPORT || pvIn == nullptr || cjIn < sizeof(WORD)) {
        return kAllBits;
    }
    WORD queried;
    std::memcpy(&queried, pvIn, sizeof queried);
    return queried == QUERYESCSUPPORT ? 1 : kAllBits;
}

// GDI dithers nothing through the driver.
extern "C" ULONG APIENTRY DrvDitherColor(DHPDEV, ULONG, ULONG, ULONG*) {
    return DCR_SOLID;
}

// Glyphs reach the driver as bitmaps.
extern "C" ULONG APIENTRY DrvGetGlyphMode(DHPDEV, FONTOBJ*) {
    return FO_GLYPHBITS;
}
