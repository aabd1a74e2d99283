// Device-independent bitmaps of records: the header with its colour table or masks and the
// bits (1, 4, 8, 16, 24 and 32 bits per pixel, run-length 4 and 8, bit fields), checked against
// the record and decoded into 32-bit pixels.
#pragma once

#include "record_bytes.h"
#include "tzemf/records.h"

namespace tzemf {

// Where a record keeps a bitmap: its header and bits as offsets into the record.
struct DibPlace {
    uint32_t infoAt = 0;
    uint32_t infoSize = 0;
    uint32_t bitsAt = 0;
    uint32_t bitsSize = 0;
    uint32_t usage = 0;     // DIB_RGB_COLORS or DIB_PAL_COLORS
    bool alpha = false;     // 32-bit pixels carry alpha (a transfer that blends per pixel)
    uint32_t firstScan = 0; // SETDIBITSTODEVICE: the bits hold `scans` scan lines from this one
    uint32_t scans = 0;     // 0: the bits hold every row
    // The selected logical palette's entries (red, green, blue, flags), which a DIB_PAL_COLORS
    // colour table indexes; empty: the default palette.
    std::span<const uint8_t> logicalPalette = {};
};

// Throws EmfError for a damaged or unsupported bitmap; `out` keeps its storage between calls.
void DecodeDib(const RecordBytes& r, const DibPlace& place, Bitmap& out);

} // namespace tzemf
