// The spool buffer: the one path of the job's bytes to WritePrinter, and the job's one failure
// signal (the write-failed flag).
#pragma once

#include "render/engine/context.h"
#include "render/output/plotwriter.h"

namespace tzrender {

// Appends bytes, flushing whenever the buffer becomes full. Bytes are dropped while no job is
// open or after a write has failed. Returns 1.
int SpoolWrite(PlotWriter* writer, const void* bytes, DWORD length);

// Hands the filled part to the spooler and empties the buffer. A failing or stalled
// WritePrinter sets the write-failed flag. Returns 1.
int SpoolFlush(PlotWriter* writer);

// The halftone engine's output hook; the context's owner is the device instance's writer.
// Returns 1 once a write has failed, so the engine stops rendering, else 0.
int SpoolWriteFromEngine(tzengine::HalftoneContext* context, uint32_t length, const uint8_t* bytes,
                         void* unused);

} // namespace tzrender
