// Printer-management sentences: BEL, the sentence name, then "*" + two letters + parameters
// + ";" commands from a fixed vocabulary; the title block "*CT" is one of them.
#pragma once

#include <cstdint>

#include "byte_reader.h"
#include "command.h"

namespace tzjobview {

struct SentenceEntry {
    char letters[3];
    const char* meaning;
    uint8_t params; // the number of comma-separated parameters, empty ones included
};

const SentenceEntry* FindSentenceCommand(uint32_t code);

// "QRT*", which must be followed by a sentence.
Command DecodeQrt(ByteReader& reader);
// BEL, the name and ";".
Command DecodeSentenceStart(ByteReader& reader);
// One "*XX...;" command; the title block when it is "*CT".
Command DecodeSentenceCommand(ByteReader& reader);

} // namespace tzjobview
