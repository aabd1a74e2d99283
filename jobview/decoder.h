// Decodes a whole plotter job into commands, one at a time, following the job from one
// context to the next: sentences, the RTL context of escapes and the HP-GL/2 context.
#pragma once

#include <cstdint>
#include <span>

#include "byte_reader.h"
#include "command.h"
#include "escapes.h"

namespace tzjobview {

class Decoder {
public:
    explicit Decoder(std::span<const uint8_t> job) : reader_(job) {}

    // Decodes the next command into `command`; false at the end of the job. Throws
    // DecodeError for damaged bytes.
    bool Next(Command& command);
    std::size_t offset() const { return reader_.offset(); }

private:
    enum class Context : uint8_t { Rtl, Hpgl };

    bool NextToken(Command& command);
    void Follow(const Command& command);

    ByteReader reader_;
    Context context_ = Context::Rtl;
    bool inSentence_ = false;
    bool twoByteLabels_ = false;
    EscapeSequence escape_;
};

} // namespace tzjobview
