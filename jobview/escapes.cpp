/*
 * Decodes escape sequences one value/letter pair at a time and checks each pair against a table.
 * DecodeEscapeStart reads the prefix into the caller's EscapeSequence and decodes the first pair;
 * while that leaves the sequence open, DecodeEscapePart must be called for each further pair,
 * which reuses the stored prefix. Both rely on Pair, which closes the sequence at an upper-case
 * letter. Anything malformed, unlisted or out of range throws through the reader.
 */
#include "escapes.h"

#include <charconv>
#include <cmath>
#include <string>

namespace tzjobview {
namespace {

constexpr double kMaxValue = 2147483647;
constexpr double kMaxCount = kMaxValue;
constexpr std::size_t kMaxValueLength = 16;

// Columns after the meaning are data, fraction and the inclusive limits. A sequence without a row
// here is rejected. A row with data needs a minimum of at least 0 and no fraction, because Pair
// converts its value to a byte count.
constexpr EscapeEntry kEscapes[] = {
    {kResetCode, "reset", false, false, 0, 0},
    {EscCode('%', 0, 'A'), "enter RTL", false, false, 0, 1},
    {EscCode('%', 0, 'B'), "enter HP-GL/2", false, false, -1, 3},
    {EscCode('&', 'a', 'N'), "negative motion", false, false, 0, 1},
    {EscCode('*', 't', 'R'), "raster resolution (dpi)", false, false, 1, 65535},
    {EscCode('*', 't', 'H'), "destination width (decipoints)", false, true, 0, kMaxValue},
    {EscCode('*', 't', 'V'), "destination height (decipoints)", false, true, 0, kMaxValue},
    {EscCode('*', 'r', 'S'), "source width", false, false, 0, kMaxValue},
    {EscCode('*', 'r', 'T'), "source height", false, false, 0, kMaxValue},
    {EscCode('*', 'r', 'A'), "start raster", false, false, 0, 3},
    {EscCode('*', 'r', 'C'), "end raster", false, false, 0, 0},
    {EscCode('*', 'r', 'U'), "simple colour", false, false, -4, 3},
    {EscCode('*', 'b', 'M'), "compression method", false, false, 0, 9},
    {EscCode('*', 'b', 'V'), "transfer plane", true, false, 0, kMaxCount},
    {EscCode('*', 'b', 'W'), "transfer row", true, false, 0, kMaxCount},
    {EscCode('*', 'b', 'Y'), "skip rows", false, false, 0, kMaxValue},
    {EscCode('*', 'v', 'W'), "configure image data", true, false, 0, kMaxCount},
    {EscCode('*', 'v', 'A'), "palette first component", false, false, -32767, 32767},
    {EscCode('*', 'v', 'B'), "palette second component", false, false, -32767, 32767},
    {EscCode('*', 'v', 'C'), "palette third component", false, false, -32767, 32767},
    {EscCode('*', 'v', 'I'), "palette entry", false, false, 0, 32767},
    {EscCode('*', 'v', 'N'), "source transparency (0 transparent)", false, false, 0, 1},
    {EscCode('*', 'p', 'P'), "push (0) or pop (1) the palette", false, false, 0, 1},
};

bool IsParameterised(int byte) {
    return byte >= 0x21 && byte <= 0x2F;
}
bool IsGroup(int byte) {
    return byte >= 0x60 && byte <= 0x7E;
}
bool IsFinal(int byte) {
    return byte >= 0x40 && byte <= 0x5E;
}
bool IsDigit(int byte) {
    return byte >= '0' && byte <= '9';
}

std::string SequenceName(const EscapeSequence& sequence, char letter) {
    std::string name = "ESC";
    name += sequence.parameterised;
    if (sequence.group != 0) {
        name += sequence.group;
    }
    name += letter;
    return name;
}

// Sign, digits and an optional fraction; an empty value field counts as absent.
Number Value(ByteReader& reader) {
    const std::size_t start = reader.offset();
    std::string text;
    // The loop may collect one character more than the limit, which is how the test after it tells
    // a value that is too long from one that just fits.
    while (text.size() <= kMaxValueLength) {
        const int byte = reader.Peek();
        const bool sign = reader.offset() == start && (byte == '+' || byte == '-');
        if (!sign && !IsDigit(byte) && byte != '.') {
            break;
        }
        // The plus sign is consumed but not kept, since std::from_chars does not accept a leading
        // one.
        if (byte != '+') {
            text += static_cast<char>(byte);
        }
        reader.Advance();
    }
    if (text.size() > kMaxValueLength) {
        reader.Fail(start, "escape value too long");
    }
    // A lone sign or point has been consumed by now and still counts as no value.
    if (text.empty() || text == "-" || text == "." || text == "-.") {
        return {};
    }
    double value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // The end check catches values such as "1.2.3", where the conversion stops after "1.2" without
    // an error.
    if (error != std::errc() || end != text.data() + text.size()) {
        reader.Fail(start, "expected a number in the escape sequence");
    }
    return {value, true};
}

// Reads a value, its letter and any data. With ESC at offset 0, ESC*b2m100W gives a pair for 2 at
// offset 0 and one for 100 at offset 5, whose data runs from 9 to an end of 109; both carry
// sequence 0.
Command Pair(ByteReader& reader, EscapeSequence& sequence, std::size_t pairAt) {
    Command command;
    command.kind = Kind::Escape;
    command.offset = pairAt;
    command.sequence = sequence.offset;
    const std::size_t valueAt = reader.offset();
    const Number value = Value(reader);
    const int letter = reader.Peek();
    if (!IsFinal(letter) && !IsGroup(letter)) {
        reader.Fail("expected a parameter letter in the escape sequence, found " +
                    DescribeByte(letter));
    }
    reader.Advance();
    const bool continues = IsGroup(letter);
    // Lower-case letters lie 0x20 above their upper-case forms, so "m" (0x6D) becomes "M" (0x4D)
    // and one table row serves both.
    const char upper = static_cast<char>(continues ? letter - 0x20 : letter);
    command.code = EscCode(sequence.parameterised, sequence.group, upper);
    const EscapeEntry* entry = FindEscape(command.code);
    const std::string name = SequenceName(sequence, upper);
    if (entry == nullptr) {
        reader.Fail(pairAt, "unknown escape sequence " + name);
    }
    // An absent value is checked as 0, so ESC*tR fails against its minimum of 1 while ESC%B
    // passes; the stored parameter still says it was absent.
    const double v = value.present ? value.value : 0;
    if (v < entry->min || v > entry->max || (!entry->fraction && v != std::floor(v))) {
        reader.Fail(valueAt, name + " value out of range");
    }
    command.params.push_back(value);
    if (entry->data) {
        // The bytes after the letter are data, so a lower-case letter would leave no place for a
        // next pair.
        if (continues) {
            reader.Fail(pairAt, "the data transfer " + name + " must end its escape sequence");
        }
        // Gives the generic name for the message, such as "ESC*b#W data", with "#" standing for
        // the count.
        const std::string counted = SequenceName(sequence, '#') + upper;
        command.data = reader.Take(static_cast<std::size_t>(v), counted + " data");
    }
    sequence.open = continues;
    command.more = continues;
    command.end = reader.offset();
    return command;
}

} // namespace

const EscapeEntry* FindEscape(uint32_t code) {
    for (const EscapeEntry& entry : kEscapes) {
        if (entry.code == code) {
            return &entry;
        }
    }
    return nullptr;
}

Command DecodeEscapeStart(ByteReader& reader, EscapeSequence& sequence) {
    // Clears the group and the open flag left by the previous sequence; a reset returns early and
    // relies on this to leave the sequence closed.
    sequence = {};
    sequence.offset = reader.offset();
    reader.Take("ESC");
    const int first = reader.Peek();
    if (first == 'E') {
        reader.Advance();
        Command command;
        command.kind = Kind::Escape;
        command.code = kResetCode;
        command.offset = command.sequence = sequence.offset;
        command.end = reader.offset();
        return command;
    }
    if (!IsParameterised(first)) {
        reader.Fail(sequence.offset,
                    "unknown escape sequence ESC followed by " + DescribeByte(first));
    }
    reader.Advance();
    sequence.parameterised = static_cast<char>(first);
    // The group is optional: in ESC%0A the digit follows at once, so the group stays 0, as in the
    // table's "%" rows.
    if (IsGroup(reader.Peek())) {
        sequence.group = static_cast<char>(reader.Peek());
        reader.Advance();
    }
    return Pair(reader, sequence, sequence.offset);
}

Command DecodeEscapePart(ByteReader& reader, EscapeSequence& sequence) {
    // Here the pair starts at its own value, not at the ESC, whose offset stays in the command's
    // sequence field.
    Command command = Pair(reader, sequence, reader.offset());
    command.continues = true;
    return command;
}

} // namespace tzjobview
