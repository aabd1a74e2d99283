/*
 * Buffers the job's bytes and passes them to WritePrinter. SpoolWrite fills the buffer and calls
 * SpoolFlush each time it is full; the remainder waits for the next flush. Callers learn of a
 * failure from kWriteFailed in jobFlags, not from the return values of these two, and once it is
 * set further bytes are dropped.
 */
#include "spool.h"

#include <winspool.h>

#include <cstring>

namespace tzrender {

namespace {

constexpr DWORD kSpoolStart = 0x20000; // halved before the first try

bool Accepting(const DevData* dev) {
    return (dev->jobFlags & kJobOpen) != 0 && (dev->jobFlags & kWriteFailed) == 0 &&
           dev->spool.buffer != nullptr;
}

} // namespace

BOOL SpoolAlloc(DevData* dev) {
    SpoolFree(dev);
    // Halving 1 gives 0, which ends the loop after the one-byte try.
    for (DWORD capacity = kSpoolStart / 2; capacity >= 1; capacity /= 2) {
        auto* buffer = static_cast<BYTE*>(BlockAlloc(dev->blocks, capacity));
        if (buffer != nullptr) {
            dev->spool = {buffer, capacity, 0};
            return TRUE;
        }
    }
    return FALSE;
}

int SpoolWrite(DevData* dev, const void* bytes, DWORD length) {
    auto* from = static_cast<const BYTE*>(bytes);
    SpoolState& spool = dev->spool;
    // Checked again on each turn, since the flush below may have failed; the rest is then dropped.
    while (length > 0 && Accepting(dev)) {
        DWORD room = spool.capacity - spool.fill;
        // Strictly less, so a write that fills the buffer exactly is flushed at once and there is
        // room left on the next call. With 65536 bytes, 65000 of them filled, a write of 1000
        // copies 536, flushes and keeps 464.
        if (length < room) {
            std::memcpy(spool.buffer + spool.fill, from, length);
            spool.fill += length;
            break;
        }
        std::memcpy(spool.buffer + spool.fill, from, room);
        spool.fill = spool.capacity;
        from += room;
        length -= room;
        SpoolFlush(dev);
    }
    return 1;
}

int SpoolFlush(DevData* dev) {
    SpoolState& spool = dev->spool;
    DWORD offset = 0;
    while (offset < spool.fill && (dev->jobFlags & kWriteFailed) == 0) {
        DWORD remaining = spool.fill - offset;
        DWORD written = 0;
        // A write that reports success without taking a byte would never finish: the job is
        // treated as failed then, like a refused write.
        if (!WritePrinter(dev->printer, spool.buffer + offset, remaining, &written) ||
            written == 0) {
            dev->jobFlags |= kWriteFailed;
            break;
        }
        // WritePrinter may take only part of the bytes, and the loop sends the rest. The count is
        // capped so that the offset cannot pass the fill.
        offset += written < remaining ? written : remaining;
    }
    // Emptied after a failure too; the unsent bytes are discarded.
    spool.fill = 0;
    return 1;
}

int SpoolWriteFromEngine(tzengine::HalftoneContext* context, uint32_t length, const uint8_t* bytes,
                         void*) {
    auto* dev = static_cast<DevData*>(context->Owner);
    SpoolWrite(dev, bytes, length);
    // SpoolWrite returns 1 in either case, so the result comes from the flag.
    return (dev->jobFlags & kWriteFailed) != 0 ? 1 : 0;
}

void SpoolFree(DevData* dev) {
    BlockFree(dev->blocks, dev->spool.buffer);
    // The null buffer makes Accepting refuse writes until SpoolAlloc runs again.
    dev->spool = {};
}

} // namespace tzrender
