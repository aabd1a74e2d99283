// The record table's row: a record type, its name, its smallest size and its handler (none for
// a record the reader knows but cannot play, which is skipped and counted).
#pragma once

#include "record_bytes.h"
#include "tzemf/records.h"

#include <map>
#include <span>

namespace tzemf {

// What handlers decode into, kept from record to record so that playing allocates nothing once
// the largest bitmap has been seen.
struct Scratch {
    Bitmap source;
    Bitmap mask;
    Pen pen;
    Font font;
    // Logical palettes by object index (their entries in the file) and the one selected, for
    // bitmaps whose colour tables index it.
    std::map<uint32_t, std::span<const uint8_t>> palettes;
    std::span<const uint8_t> palette;
};

using Handler = void (*)(const RecordBytes&, Sink&, Scratch&);

struct RecordKind {
    uint32_t type;
    const char* name;
    uint32_t minSize;
    Handler handler;
};

// The row of a type, or null for a type the reader does not know.
const RecordKind* FindRecord(uint32_t type);

} // namespace tzemf
