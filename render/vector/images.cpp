/*
 * Holds two helpers for the picture members: one describes a GDI bitmap surface as an ImageSource,
 * the other combines one colour component with the brush. Neither keeps state.
 */
#include "render/vector/images.h"

namespace tzvector {

// The result points into the surface's own pixels, so it is valid only as long as they are.
ImageSource ImageSourceOf(const SURFOBJ* surface) {
    if (surface == nullptr || surface->iType != STYPE_BITMAP) {
        return ImageSource{nullptr, 0, 0, 0, 0};
    }
    return ImageSource{static_cast<const BYTE*>(surface->pvScan0), surface->lDelta,
                       surface->iBitmapFormat, surface->sizlBitmap.cx, surface->sizlBitmap.cy};
}

// Operands widen to int, so ~b sets the high bits and the cast keeps the low byte: a = 0xF0, b =
// 0x3C under kPixelAndNotBrush gives 0xC0.
BYTE ApplyPixelOperation(BYTE operation, BYTE a, BYTE b) {
    switch (operation) {
    case kPixelZero:
        return 0x00;
    case kPixelBrush:
        return b;
    case kPixelAndNotBrush:
        return static_cast<BYTE>(a & ~b);
    case kPixelAnd:
        return static_cast<BYTE>(a & b);
    case kPixelNotAnd:
        return static_cast<BYTE>(b & ~a);
    case kPixelOrNotBrush:
        return static_cast<BYTE>(a | ~b);
    case kPixelOr:
        return static_cast<BYTE>(a | b);
    case kPixelNotOr:
        return static_cast<BYTE>(~a | b);
    case kPixelNot:
        return static_cast<BYTE>(~a);
    case kPixelNotBrush:
        return static_cast<BYTE>(~b);
    case kPixelNand:
        return static_cast<BYTE>(~a | ~b);
    case kPixelNor:
        return static_cast<BYTE>(~a & ~b);
    case kPixelXnor:
        return static_cast<BYTE>(a ^ ~b);
    case kPixelOne:
        return 0xFF;
    case kPixelXor:
        return static_cast<BYTE>(a ^ b);
    default:
        return a;
    }
}

} // namespace tzvector
