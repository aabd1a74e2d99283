// Device-managed surfaces: GDI draws nothing into them itself; every hooked call goes to the
// driver that owns the surface.
#include <windows.h>
#include <winddi.h>

#include "objects.h"
#include "tzgdi/control.h"

#include <new>

using namespace tzgdi;

extern "C" HSURF APIENTRY EngCreateDeviceSurface(DHSURF dhsurf, SIZEL sizl, ULONG iFormatCompat) {
    // Zero width or height is accepted; only negative sizes and formats outside 1 to 32 bits are
    // refused.
    if (sizl.cx < 0 || sizl.cy < 0 || iFormatCompat < BMF_1BPP || iFormatCompat > BMF_32BPP) {
        return nullptr;
    }
    auto* surface = new (std::nothrow) Surface;
    if (surface == nullptr) {
        return nullptr;
    }
    // Registering comes before the fields are filled because the surface records its own handle in
    // hsurf.
    auto handle = static_cast<HSURF>(Register(surface));
    SURFOBJ& so = surface->so;
    so.dhsurf = dhsurf;
    so.hsurf = handle;
    so.sizlBitmap = sizl;
    so.iBitmapFormat = iFormatCompat;
    so.iType = STYPE_DEVICE;
    so.iUniq = 1;
    return handle;
}

extern "C" BOOL APIENTRY EngAssociateSurface(HSURF hsurf, HDEV hdev, FLONG flHooks) {
    Surface* surface = FindAs<Surface>(hsurf, Kind::Surface);
    const Device* device = FindAs<Device>(hdev, Kind::Device);
    // Both handles are resolved before anything is written, so a failed call leaves the surface as
    // it was. A repeated call replaces the hooks instead of adding to them.
    if (surface == nullptr || device == nullptr) {
        return FALSE;
    }
    surface->so.hdev = hdev;
    surface->so.dhpdev = device->instance;
    surface->hooks = flHooks;
    return TRUE;
}

extern "C" BOOL APIENTRY EngDeleteSurface(HSURF hsurf) {
    return Delete(hsurf, Kind::Surface) ? TRUE : FALSE;
}

// Returns a pointer into the registered Surface itself and takes no count, which is why
// EngUnlockSurface has nothing to release.
extern "C" SURFOBJ* APIENTRY EngLockSurface(HSURF hsurf) {
    Surface* surface = FindAs<Surface>(hsurf, Kind::Surface);
    return surface != nullptr ? &surface->so : nullptr;
}

extern "C" VOID APIENTRY EngUnlockSurface(SURFOBJ*) {}

extern "C" BOOL WINAPI TzGdiSurfaceInfo(HSURF hsurf, TzGdiSurface* info) {
    // Copies the values out, so later changes to the surface do not show in info.
    const Surface* surface = FindAs<Surface>(hsurf, Kind::Surface);
    if (surface == nullptr || info == nullptr) {
        return FALSE;
    }
    *info = {surface->so.dhsurf,        surface->so.hdev,       surface->hooks,
             surface->so.iBitmapFormat, surface->so.sizlBitmap, surface->so.iType};
    return TRUE;
}
