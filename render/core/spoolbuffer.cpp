/*
 * Keeps at most one spool buffer per device instance: SpoolAlloc releases the old one before
 * halving its request until BlockAlloc succeeds.
 */
#include "render/core/spoolbuffer.h"

namespace tzrender {

namespace {

constexpr DWORD kSpoolStart = 0x20000; // halved before the first try

} // namespace

BOOL SpoolAlloc(DevData* dev) {
    SpoolFree(dev);
    for (DWORD capacity = kSpoolStart / 2; capacity >= 1; capacity /= 2) {
        auto* buffer = static_cast<BYTE*>(BlockAlloc(dev->blocks, capacity));
        if (buffer != nullptr) {
            dev->writer.spool = {buffer, capacity, 0};
            return TRUE;
        }
    }
    return FALSE;
}

// Clearing the whole record drops pointer and capacity together, so no stale address remains.
void SpoolFree(DevData* dev) {
    BlockFree(dev->blocks, dev->writer.spool.buffer);
    dev->writer.spool = {};
}

} // namespace tzrender
