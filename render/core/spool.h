// The spool buffer: the one path of the job's bytes to WritePrinter, and the job's one failure
// signal (the write-failed flag).
#pragma once

#include "context.h"
#include "devdata.h"

namespace tzrender {

// Gives the instance its buffer: the largest of 64 KB, 32 KB, ... 1 byte that can be had.
// Returns FALSE when not even one byte can be allocated.
BOOL SpoolAlloc(DevData* dev);

// Appends bytes, flushing whenever the buffer becomes full. Bytes are dropped while no job is
// open or after a write has failed. Returns 1.
int SpoolWrite(DevData* dev, const void* bytes, DWORD length);

// Hands the filled part to the spooler and empties the buffer. A failing or stalled
// WritePrinter sets the write-failed flag. Returns 1.
int SpoolFlush(DevData* dev);

// The halftone engine's output hook; the context's owner is the device instance. Returns 1 once
// a write has failed, so the engine stops rendering, else 0.
int SpoolWriteFromEngine(tzengine::HalftoneContext* context, uint32_t length, const uint8_t* bytes,
                         void* unused);

// Returns the buffer to the block list.
void SpoolFree(DevData* dev);

} // namespace tzrender
