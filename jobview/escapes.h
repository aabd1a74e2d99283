// PCL/RTL escape sequences: ESC, a parameterised character, an optional group character and
// value/letter pairs, lower-case letters continuing the sequence and an upper-case one ending
// it; each pair is one command. Only the escapes of the table are accepted.
#pragma once

#include <cstdint>

#include "byte_reader.h"
#include "command.h"

namespace tzjobview {

struct EscapeEntry {
    uint32_t code;
    const char* meaning;
    bool data;     // the value counts the bytes that follow the letter
    bool fraction; // the value may have decimals
    double min;
    double max;
};

const EscapeEntry* FindEscape(uint32_t code);

// Where the decoder is between the pairs of a combined escape sequence.
struct EscapeSequence {
    bool open = false;
    char parameterised = 0;
    char group = 0;
    std::size_t offset = 0;
};

// Decodes ESC and its first pair; leaves the sequence open when a lower-case letter ended it.
Command DecodeEscapeStart(ByteReader& reader, EscapeSequence& sequence);
// Decodes the next pair of the open sequence.
Command DecodeEscapePart(ByteReader& reader, EscapeSequence& sequence);

} // namespace tzjobview
