/*
 * Recovers the device instance from what GDI passes in: the surface form takes the handle out of
 * dhpdev and leaves the signature checks and error code to the handle form.
 */
#include "render/core/devdata.h"

namespace tzrender {

DevData* ValidDev(DHPDEV handle) {
    auto* dev = reinterpret_cast<DevData*>(handle);
    if (dev == nullptr || dev->signature != kDevSignature || dev->signatureLast != kDevSignature) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    return dev;
}

DevData* ValidDev(SURFOBJ* surface) {
    if (surface == nullptr) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    return ValidDev(surface->dhpdev);
}

} // namespace tzrender
