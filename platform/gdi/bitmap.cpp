// Bitmaps the engine manages for a driver: top-down or bottom-up, rows of the width the driver
// asks for (at least the bytes of the pixels), zero-filled unless told otherwise.
#include "bitmap.h"

#include "pixels.h"
#include "tzgdi/bitmaps.h"

#include <cstdint>
#include <new>

namespace tzgdi {
namespace {

struct FormatBits {
    ULONG format;
    int bits;
};

// Formats outside this table, such as the run-length ones, get 0 bits from BitsPerPixel and are
// refused by EngCreateBitmap.
constexpr FormatBits kFormats[] = {
    {BMF_1BPP, 1}, {BMF_4BPP, 4}, {BMF_8BPP, 8}, {BMF_16BPP, 16}, {BMF_24BPP, 24}, {BMF_32BPP, 32},
};

// Row bytes of the pixels of a line, or -1 when they do not fit a LONG.
int64_t MinimumRowBytes(LONG width, int bits) {
    // Rounds up to whole bytes: 10 pixels of 1 bit need 2. The product is taken in 64 bits because
    // a wide line at 32 bits per pixel would overflow a LONG.
    const int64_t bytes = (int64_t{width} * bits + 7) / 8;
    return bytes <= INT32_MAX ? bytes : -1;
}

} // namespace

Bitmap::~Bitmap() {
    // Bits lent by the caller leave memory null and stay the caller's to free.
    if (memory != nullptr) {
        GlobalFree(memory);
    }
}

Bitmap* BitmapOf(const SURFOBJ* so) {
    if (so == nullptr) {
        return nullptr;
    }
    Surface* surface = FindAs<Surface>(so->hsurf, Kind::Surface);
    // The address test refuses a SURFOBJ that merely carries a registered handle, such as a copy.
    // The type test is what makes the downcast below valid.
    if (surface == nullptr || &surface->so != so || so->iType != STYPE_BITMAP) {
        return nullptr;
    }
    return static_cast<Bitmap*>(surface);
}

int BitsPerPixel(ULONG format) {
    for (const FormatBits& f : kFormats) {
        if (f.format == format) {
            return f.bits;
        }
    }
    return 0;
}

void MarkDrawn(SURFOBJ& so) {
    // The stamp skips 0 when it wraps, since drivers take 0 to mean that the surface must not be
    // cached.
    so.iUniq = so.iUniq + 1 == 0 ? 1 : so.iUniq + 1;
}

} // namespace tzgdi

using namespace tzgdi;

extern "C" HBITMAP APIENTRY EngCreateBitmap(SIZEL sizl, LONG lWidth, ULONG iFormat, FLONG fl,
                                            PVOID pvBits) {
    const int bits = BitsPerPixel(iFormat);
    if (bits == 0 || sizl.cx <= 0 || sizl.cy <= 0) {
        return nullptr;
    }
    const int64_t minimum = MinimumRowBytes(sizl.cx, bits);
    // The row width is taken as given: one that is too small, zero included, is refused rather
    // than replaced by a computed one.
    if (minimum < 0 || lWidth < minimum) {
        return nullptr;
    }
    const uint64_t size = uint64_t{static_cast<ULONG>(lWidth)} * static_cast<ULONG>(sizl.cy);
    // The size must fit cjBits, which is 32 bits wide.
    if (size > UINT32_MAX) {
        return nullptr;
    }
    auto* bitmap = new (std::nothrow) Bitmap;
    if (bitmap == nullptr) {
        return nullptr;
    }
    BYTE* base = static_cast<BYTE*>(pvBits);
    if (base == nullptr) {
        // Both choices allocate fixed memory, so the returned handle is itself the address used as
        // base. GPTR also clears it.
        const UINT flags = (fl & BMF_NOZEROINIT) != 0 ? GMEM_FIXED : GPTR;
        bitmap->memory = GlobalAlloc(flags, static_cast<SIZE_T>(size));
        if (bitmap->memory == nullptr) {
            delete bitmap;
            return nullptr;
        }
        base = static_cast<BYTE*>(bitmap->memory);
    }
    auto handle = static_cast<HSURF>(Register(bitmap));
    SURFOBJ& so = bitmap->so;
    const bool topDown = (fl & BMF_TOPDOWN) != 0;
    so.hsurf = handle;
    so.sizlBitmap = sizl;
    so.cjBits = static_cast<ULONG>(size);
    so.pvBits = base;
    so.pvScan0 = topDown ? base : base + (size - static_cast<ULONG>(lWidth));
    so.lDelta = topDown ? lWidth : -lWidth;
    so.iUniq = 1;
    so.iBitmapFormat = iFormat;
    so.iType = STYPE_BITMAP;
    so.fjBitmap = static_cast<USHORT>(fl & BMF_TOPDOWN);
    return reinterpret_cast<HBITMAP>(handle);
}

// Sets a mark for TzGdiIsBandingSurface to report; the pixels and the stamp are left alone.
extern "C" BOOL APIENTRY EngMarkBandingSurface(HSURF hsurf) {
    Surface* surface = FindAs<Surface>(hsurf, Kind::Surface);
    if (surface == nullptr || surface->so.iType != STYPE_BITMAP) {
        return FALSE;
    }
    static_cast<Bitmap*>(surface)->banding = true;
    return TRUE;
}

extern "C" BOOL APIENTRY EngEraseSurface(SURFOBJ* pso, RECTL* prcl, ULONG iColor) {
    if (BitmapOf(pso) == nullptr || prcl == nullptr) {
        return FALSE;
    }
    // Clips the rectangle to the surface. Its edges are not put in order first, so a reversed
    // rectangle stays reversed.
    const LONG left = prcl->left > 0 ? prcl->left : 0;
    const LONG top = prcl->top > 0 ? prcl->top : 0;
    const LONG right = prcl->right < pso->sizlBitmap.cx ? prcl->right : pso->sizlBitmap.cx;
    const LONG bottom = prcl->bottom < pso->sizlBitmap.cy ? prcl->bottom : pso->sizlBitmap.cy;
    FillRows(*pso, RECTL{left, top, right, bottom}, iColor);
    MarkDrawn(*pso);
    return TRUE;
}

extern "C" BOOL WINAPI TzGdiIsBandingSurface(HSURF surface) {
    const Surface* s = FindAs<Surface>(surface, Kind::Surface);
    return s != nullptr && s->so.iType == STYPE_BITMAP && static_cast<const Bitmap*>(s)->banding
               ? TRUE
               : FALSE;
}
