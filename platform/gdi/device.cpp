// Device contexts as the engine keeps them, and the abort check a driver makes between bands
// and pages.
#include <windows.h>
#include <winddi.h>

#include "objects.h"
#include "tzgdi/control.h"

#include <new>

using namespace tzgdi;

// Creates and deletes device objects and sets the values the engine keeps for them. Each setter
// looks its handle up by kind and returns FALSE when no device is found. TzGdiAbortDevice raises a
// flag that EngCheckAbort reads through a surface's device handle.
extern "C" HDEV WINAPI TzGdiCreateDevice(void) {
    auto* device = new (std::nothrow) Device;
    return device != nullptr ? static_cast<HDEV>(Register(device)) : nullptr;
}

extern "C" VOID WINAPI TzGdiDeleteDevice(HDEV device) {
    Delete(device, Kind::Device);
}

extern "C" BOOL WINAPI TzGdiSetDeviceInstance(HDEV hdev, DHPDEV instance) {
    Device* device = FindAs<Device>(hdev, Kind::Device);
    if (device == nullptr) {
        return FALSE;
    }
    device->instance = instance;
    return TRUE;
}

extern "C" BOOL WINAPI TzGdiSetDeviceStyleStep(HDEV hdev, LONG x, LONG y, LONG den) {
    Device* device = FindAs<Device>(hdev, Kind::Device);
    // Checks all three numbers before storing any, so a refused call leaves the earlier style
    // steps in place.
    if (device == nullptr || x <= 0 || y <= 0 || den <= 0) {
        return FALSE;
    }
    device->xStyleStep = x;
    device->yStyleStep = y;
    device->denStyleStep = den;
    return TRUE;
}

extern "C" BOOL WINAPI TzGdiSetDeviceRealizeBrush(
    HDEV hdev, BOOL(APIENTRY* realize)(BRUSHOBJ*, SURFOBJ*, SURFOBJ*, SURFOBJ*, XLATEOBJ*, ULONG)) {
    Device* device = FindAs<Device>(hdev, Kind::Device);
    if (device == nullptr) {
        return FALSE;
    }
    device->realizeBrush = realize;
    return TRUE;
}

extern "C" BOOL WINAPI TzGdiAbortDevice(HDEV hdev) {
    Device* device = FindAs<Device>(hdev, Kind::Device);
    if (device == nullptr) {
        return FALSE;
    }
    // Nothing in these functions lowers the flag again, so later abort checks for this device keep
    // answering TRUE.
    device->aborted = true;
    return TRUE;
}

extern "C" ULONG WINAPI TzGdiLiveObjects(void) {
    return LiveDriverObjects();
}

extern "C" BOOL APIENTRY EngCheckAbort(SURFOBJ* pso) {
    if (pso == nullptr) {
        return FALSE;
    }
    const Device* device = FindAs<Device>(pso->hdev, Kind::Device);
    // A surface whose device is not found counts as not aborted.
    return device != nullptr && device->aborted ? TRUE : FALSE;
}
