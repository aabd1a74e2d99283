/*
 * Splits the job into commands with a small state machine. Next takes one command from the reader,
 * choosing its decoder by the current state and the bytes at hand, then lets Follow update the
 * state for the command after it. An open escape sequence outranks an open sentence, which in turn
 * outranks the RTL or HP-GL/2 context.
 */
#include "decoder.h"

#include "hpgl.h"
#include "sentence.h"

namespace tzjobview {
namespace {

constexpr int kEsc = 0x1B;
constexpr int kBel = 0x07;

bool IsLetter(int byte) {
    return (byte >= 'A' && byte <= 'Z') || (byte >= 'a' && byte <= 'z');
}
bool IsText(int byte) {
    return (byte >= 0x20 && byte < 0x7F) || byte == '\t' || byte == '\r' || byte == '\n';
}
bool IsSeparator(int byte) {
    return byte == ';' || byte == ' ' || byte == '\t' || byte == '\r' || byte == '\n';
}

} // namespace

bool Decoder::Next(Command& command) {
    if (!NextToken(command)) {
        return false;
    }
    Follow(command);
    return true;
}

bool Decoder::NextToken(Command& command) {
    if (escape_.open) {
        command = DecodeEscapePart(reader_, escape_);
        return true;
    }
    if (inSentence_) {
        if (reader_.Peek() == '*') {
            command = DecodeSentenceCommand(reader_);
            return true;
        }
        // Without another "*" the sentence is over, and the same call goes on to read this byte as
        // the start of something else.
        inSentence_ = false;
    }
    if (context_ == Context::Hpgl) {
        // Separators go before the end test, so trailing ones end the job instead of failing below
        // as a byte that is no letter.
        while (IsSeparator(reader_.Peek())) {
            reader_.Advance();
        }
    }
    if (reader_.AtEnd()) {
        return false;
    }
    // "QRT*" and "*CT" are tested before the HP-GL/2 branch, which would take QR for a mnemonic
    // and reject the asterisk.
    const int byte = reader_.Peek();
    if (byte == kEsc) {
        command = DecodeEscapeStart(reader_, escape_);
    } else if (byte == kBel) {
        command = DecodeSentenceStart(reader_);
    } else if (reader_.StartsWith("QRT*")) {
        command = DecodeQrt(reader_);
    } else if (reader_.StartsWith("*CT")) {
        command = DecodeSentenceCommand(reader_);
    } else if (context_ == Context::Hpgl) {
        if (!IsLetter(byte)) {
            reader_.Fail("expected an HP-GL/2 instruction, found " + DescribeByte(byte));
        }
        command = DecodeHpgl(reader_, twoByteLabels_);
    } else {
        if (!IsText(byte)) {
            reader_.Fail("expected an escape sequence, found " + DescribeByte(byte));
        }
        command = Command();
        command.kind = Kind::Text;
        command.offset = reader_.offset();
        // Peek gives -1 at the end of the job, which is not text, so the run stops there too.
        while (IsText(reader_.Peek())) {
            reader_.Advance();
        }
        command.data = reader_.Slice(command.offset, reader_.offset());
        command.end = reader_.offset();
    }
    return true;
}

// The context and label mode that a command leaves behind.
void Decoder::Follow(const Command& command) {
    switch (command.kind) {
    case Kind::Sentence:
        inSentence_ = true;
        break;
    case Kind::Title:
        inSentence_ = false;
        break;
    case Kind::SentenceCommand:
        if (command.code == SentenceCode("FF")) {
            inSentence_ = false;
        }
        break;
    case Kind::Escape:
        // A reset clears both context and label mode, whereas switching between RTL and HP-GL/2
        // leaves the label mode alone.
        if (command.code == kResetCode) {
            context_ = Context::Rtl;
            twoByteLabels_ = false;
        } else if (command.code == EscCode('%', 0, 'B')) {
            context_ = Context::Hpgl;
        } else if (command.code == EscCode('%', 0, 'A')) {
            context_ = Context::Rtl;
        }
        break;
    case Kind::Hpgl:
        if (command.code == HpglCode("LM")) {
            // LM without a parameter counts as 0 and turns two-byte labels off.
            twoByteLabels_ = command.Param(0) == 1;
        } else if (command.code == HpglCode("DF") || command.code == HpglCode("IN")) {
            twoByteLabels_ = false;
        }
        break;
    case Kind::Qrt:
    case Kind::Text:
        break;
    }
}

} // namespace tzjobview
