// HP-GL/2 instructions: a two-letter mnemonic and its parameters, checked against the table of
// the instructions a job may hold.
#pragma once

#include <cstdint>

#include "byte_reader.h"
#include "command.h"

namespace tzjobview {

enum class HpglSyntax : uint8_t {
    Numbers,     // a count of numbers from the entry's mask
    Groups,      // any count of numbers that is a multiple of the entry's group size
    Polyline,    // PE: flags and base-32 or base-64 coordinates
    Label,       // LB: text up to the label terminator
    BufferLabel, // BL: as LB, or nothing when ';' follows at once
    RasterFill,  // RF: index, width, height and width × height pens
};

struct HpglEntry {
    char letters[3];
    const char* meaning;
    HpglSyntax syntax;
    uint32_t counts; // Numbers: bit n set when n parameters are accepted; Groups: group size
};

const HpglEntry* FindHpgl(uint32_t code);

// Decodes the instruction at the reader (it starts with a letter). Labels are read in the
// two-byte label mode when asked. An instruction outside the table comes back marked unknown,
// its parameters skipped up to what ends it.
Command DecodeHpgl(ByteReader& reader, bool twoByteLabels);

// Decodes the PE instruction's body, after the mnemonic.
void DecodePolyline(ByteReader& reader, Command& command);

} // namespace tzjobview
