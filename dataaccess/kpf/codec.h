// Numbers between the file's little-endian slots and the fields they stand for.
#pragma once

#include "layout.h"

#include <windows.h>

namespace tzkpf {

// The field's low `slot.size` bytes into the file.
void Store(const Slot& slot, const BYTE* fields, BYTE* file);
// The file's number into the field, sign-extended.
void Restore(const Slot& slot, const BYTE* file, BYTE* fields);

LONG ReadNumber(const BYTE* at, size_t size);
void WriteNumber(BYTE* at, size_t size, LONG value);

} // namespace tzkpf
