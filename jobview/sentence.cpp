/*
 * Decodes the printer-management part of a job from a ByteReader into Command records. The caller
 * picks the decoder: one for the "QRT*" prefix, one for the BEL and name that open a sentence,
 * then one call for each "*XX...;" command. Each decoder starts at the reader's current position
 * and records where its piece began and ended. Commands are checked against a fixed table of
 * parameter counts, except the title block, whose length comes from its own count. Damaged input
 * goes to the reader's Fail, and the code after such calls relies on Fail not returning.
 */
#include "sentence.h"

#include <algorithm>
#include <charconv>
#include <limits>
#include <string>

namespace tzjobview {
namespace {

constexpr uint8_t kBel = 0x07;
constexpr std::size_t kMaxNameLength = 32;
// Room for the longest 32-bit value, "-2147483648": a sign and ten digits.
constexpr std::size_t kMaxNumberLength = 11;

// The parameter counts are enforced exactly by DecodeSentenceCommand, so a wrong count here
// rejects jobs. "CT" has no entry because it is handled before the lookup.
constexpr SentenceEntry kVocabulary[] = {
    {"ID", "model identifier", 1},
    {"TM", "", 1},
    {"RM", "colour, dither", 2},
    {"SF", "media top feed (0.01 mm)", 1},
    {"PR", "resolution index", 1},
    {"CM", "processing mode", 1},
    {"SC", "coordinate unit, resolution", 6},
    {"NS", "", 3},
    {"LY", "", 4},
    {"CB", "colour processing", 1},
    {"ST", "", 3},
    {"DT", "drying time (s)", 1},
    {"DN", "print direction", 1},
    {"HM", "margin type", 2},
    {"MR", "mirror", 2},
    {"RO", "", 1},
    {"MG", "", 1},
    {"RP", "copies", 2},
    {"IP", "passes, dot size", 2},
    {"EF", "print effect", 1},
    {"PN", "", 3},
    {"TL", "line quality", 1},
    {"SL", "scale (0.1 %)", 1},
    {"MP", "ink densities C, M, Y, K", 6},
    {"DG", "maintenance plot", 1},
    {"HU", "head cleaning", 1},
    {"FF", "end of sentence", 1},
};

bool IsUpper(int byte) {
    return byte >= 'A' && byte <= 'Z';
}
bool IsDigit(int byte) {
    return byte >= '0' && byte <= '9';
}

// A signed decimal of 32 bits, or nothing before the next ',' or ';'.
Number SentenceNumber(ByteReader& reader, const std::string& command) {
    const std::size_t start = reader.offset();
    std::string text;
    if (reader.Peek() == '-') {
        text += '-';
        reader.Advance();
    }
    while (IsDigit(reader.Peek())) {
        if (text.size() == kMaxNumberLength) {
            reader.Fail(start, "number too long in " + command);
        }
        text += static_cast<char>(reader.Peek());
        reader.Advance();
    }
    // No digits and no sign means an omitted parameter: nothing is consumed and the result has
    // present unset. A lone "-" is not empty, so it goes on to from_chars and fails there.
    if (text.empty()) {
        return {};
    }
    int32_t value = 0;
    // The length limit alone does not ensure the range: 99999999999 has 11 characters but is
    // refused here as too large for 32 bits.
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size()) {
        reader.Fail(start, "expected a 32-bit number in " + command);
    }
    return {static_cast<double>(value), true};
}

// Splits the title into two names by their zero bytes. With names of 2 and 3 bytes the count is 9,
// so 7 bytes are taken: the printer name at 0 to 1, zeros at 2 and 3, the document name from 4.
Command Title(ByteReader& reader, Command command) {
    const std::size_t countAt = reader.offset();
    const Number count = SentenceNumber(reader, "*CT");
    reader.Expect(",", "',' after the *CT count");
    // The count covers both names, the two zero bytes between them and two more bytes.
    constexpr double kBytesBesideNames = 4;
    if (!count.present || count.value < kBytesBesideNames) {
        reader.Fail(countAt, "expected a *CT count of at least 4");
    }
    const auto text = reader.Take(static_cast<std::size_t>(count.value) - 2, "*CT title text");
    const auto zero = std::find(text.begin(), text.end(), 0);
    const std::size_t printerLength = static_cast<std::size_t>(zero - text.begin());
    // The size test must come first: when no zero is found, printerLength equals the text size and
    // the index after it would lie outside the text.
    if (printerLength + 2 > text.size() || text[printerLength + 1] != 0) {
        reader.Fail(countAt, "expected two zero bytes after the printer name within the " +
                                 std::to_string(text.size()) + " bytes the *CT count gives");
    }
    command.data = text.first(printerLength);
    command.document = text.subspan(printerLength + 2);
    // The closing "*FF0;" is consumed as part of the title, so it does not come back as a command
    // of its own.
    reader.Expect(";*FF0;", "\";*FF0;\" after the title text the *CT count gives");
    command.kind = Kind::Title;
    command.end = reader.offset();
    return command;
}

} // namespace

// A linear search by packed letters. The result points into the static table, and null means an
// unknown command.
const SentenceEntry* FindSentenceCommand(uint32_t code) {
    for (const SentenceEntry& entry : kVocabulary) {
        if (SentenceCode(entry.letters) == code) {
            return &entry;
        }
    }
    return nullptr;
}

Command DecodeQrt(ByteReader& reader) {
    Command command;
    command.kind = Kind::Qrt;
    command.offset = reader.offset();
    reader.Expect("QRT*", "\"QRT*\"");
    if (reader.Peek() != kBel) {
        reader.Fail("expected BEL opening the sentence after \"QRT*\", found " +
                    DescribeByte(reader.Peek()));
    }
    // BEL has only been peeked at, so it stays in the reader for DecodeSentenceStart to take.
    command.end = reader.offset();
    return command;
}

Command DecodeSentenceStart(ByteReader& reader) {
    Command command;
    command.kind = Kind::Sentence;
    command.offset = reader.offset();
    reader.Take("BEL");
    const std::size_t nameAt = reader.offset();
    while (reader.Peek() != ';') {
        const int byte = reader.Peek();
        // The loop ends on ';' before this test, so a name of exactly 32 characters passes and a
        // 33rd fails. An empty name is accepted.
        if (byte <= 0x20 || byte >= 0x7F || reader.offset() - nameAt == kMaxNameLength) {
            reader.Fail(nameAt, "expected a sentence name of at most 32 printable characters "
                                "ending in ';'");
        }
        reader.Advance();
    }
    command.data = reader.Slice(nameAt, reader.offset());
    reader.Advance();
    command.end = reader.offset();
    return command;
}

Command DecodeSentenceCommand(ByteReader& reader) {
    Command command;
    command.kind = Kind::SentenceCommand;
    command.offset = reader.offset();
    reader.Expect("*", "'*'");
    const int first = reader.Peek();
    const int second = reader.Peek(1);
    if (!IsUpper(first) || !IsUpper(second)) {
        reader.Fail(command.offset, "expected two capital letters after '*'");
    }
    reader.Advance();
    reader.Advance();
    // The first letter goes in the high byte: "SF" gives 0x5346.
    command.code = static_cast<uint32_t>(first) << 8 | static_cast<uint32_t>(second);
    const std::string name = {'*', static_cast<char>(first), static_cast<char>(second)};
    if (command.code == SentenceCode("CT")) {
        return Title(reader, command);
    }
    const SentenceEntry* entry = FindSentenceCommand(command.code);
    if (entry == nullptr) {
        reader.Fail(command.offset, "unknown printer-management command " + name);
    }
    // Each pass stores one parameter, present or not, so "*FF;" yields one empty parameter and
    // "*RM,;" yields two. This is why the table has no count of zero.
    for (;;) {
        command.params.push_back(SentenceNumber(reader, name));
        if (reader.Skip(";")) {
            break;
        }
        if (!reader.Skip(",")) {
            reader.Fail("expected a number, ',' or ';' in " + name + ", found " +
                        DescribeByte(reader.Peek()));
        }
    }
    if (command.params.size() != entry->params) {
        reader.Fail(command.offset, name + " takes " + std::to_string(entry->params) +
                                        " parameters, found " +
                                        std::to_string(command.params.size()));
    }
    command.end = reader.offset();
    return command;
}

} // namespace tzjobview
