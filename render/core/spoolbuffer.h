// The spool buffer's memory, from the device instance's block list.
#pragma once

#include "render/core/devdata.h"

namespace tzrender {

// Gives the instance its buffer: the largest of 64 KB, 32 KB, ... 1 byte that can be had.
// Returns FALSE when not even one byte can be allocated.
BOOL SpoolAlloc(DevData* dev);

// Returns the buffer to the block list.
void SpoolFree(DevData* dev);

} // namespace tzrender
