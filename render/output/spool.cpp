/*
 * Collects the job's bytes in a buffer and passes them to WritePrinter whenever it fills or a
 * caller flushes. Failure is kept as a flag in the writer: once set, further bytes are discarded,
 * and only SpoolWriteFromEngine reports it through its result.
 */
#include "render/output/spool.h"

#include <winspool.h>

#include <cstring>

namespace tzrender {

namespace {

bool Accepting(const PlotWriter* writer) {
    return (writer->jobFlags & kJobOpen) != 0 && (writer->jobFlags & kWriteFailed) == 0 &&
           writer->spool.buffer != nullptr;
}

} // namespace

int SpoolWrite(PlotWriter* writer, const void* bytes, DWORD length) {
    auto* from = static_cast<const BYTE*>(bytes);
    SpoolState& spool = writer->spool;
    while (length > 0 && Accepting(writer)) {
        DWORD room = spool.capacity - spool.fill;
        // An exact fit takes the path below, so the buffer is never left full. With capacity 4096
        // and fill 4000, 200 bytes go in as 96, a flush, then 104.
        if (length < room) {
            std::memcpy(spool.buffer + spool.fill, from, length);
            spool.fill += length;
            break;
        }
        std::memcpy(spool.buffer + spool.fill, from, room);
        spool.fill = spool.capacity;
        from += room;
        length -= room;
        SpoolFlush(writer);
    }
    return 1;
}

int SpoolFlush(PlotWriter* writer) {
    SpoolState& spool = writer->spool;
    DWORD offset = 0;
    while (offset < spool.fill && (writer->jobFlags & kWriteFailed) == 0) {
        DWORD remaining = spool.fill - offset;
        DWORD written = 0;
        // A write that reports success without taking a byte would never finish: the job is
        // treated as failed then, like a refused write.
        if (!WritePrinter(writer->printer, spool.buffer + offset, remaining, &written) ||
            written == 0) {
            writer->jobFlags |= kWriteFailed;
            break;
        }
        offset += written < remaining ? written : remaining;
    }
    // Emptied after a failure too; the unwritten bytes are dropped, not retried.
    spool.fill = 0;
    return 1;
}

int SpoolWriteFromEngine(tzengine::HalftoneContext* context, uint32_t length, const uint8_t* bytes,
                         void*) {
    auto* writer = static_cast<PlotWriter*>(context->Owner);
    SpoolWrite(writer, bytes, length);
    // A result of 0 may mean that the bytes are only buffered so far.
    return (writer->jobFlags & kWriteFailed) != 0 ? 1 : 0;
}

} // namespace tzrender
