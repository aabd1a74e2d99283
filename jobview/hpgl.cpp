/*
 * Decodes one HP-GL/2 instruction at the reader into a Command. DecodeHpgl takes the two mnemonic
 * letters, finds their row in a constant table through FindHpgl, and lets the row's syntax choose
 * how the parameters are read and checked. EndInstruction then sets command.end to the offset of
 * whatever stops the instruction, without consuming it. Labels set the end themselves, because
 * their terminator belongs to them. No state is kept between calls: the reader carries the
 * position, and the label mode comes in as an argument.
 */
#include "hpgl.h"

#include <charconv>
#include <cmath>
#include <string>

namespace tzjobview {
namespace {

constexpr uint8_t kEtx = 0x03;
constexpr double kMaxMagnitude = 1073741823; // HP-GL/2 numbers stay within 2^30
// Counts the minus sign and the decimal point as well as the digits; a plus sign is dropped before
// counting.
constexpr std::size_t kMaxNumberLength = 20;
// Keeps the cell count of a raster fill at 255 x 255 = 65025 at most.
constexpr double kMaxRasterFillSide = 255;

// Builds a mask with one bit for each accepted parameter count: Counts(0, 2, 4) is 1 + 4 + 16 =
// 21, so bits 0, 2 and 4 are set.
template <typename... N>
constexpr uint32_t Counts(N... n) {
    return ((1u << n) | ...);
}
// Accepts every count from 0 to n: UpTo(2) is 8 - 1 = 7, bits 0 to 2.
constexpr uint32_t UpTo(int n) {
    return (2u << n) - 1;
}
// Accepts the even counts from 0 to n, adding one bit per recursion until n drops below 0:
// EvenUpTo(6) is 64 + 16 + 4 + 1 = 85. An odd n would give the odd counts instead.
constexpr uint32_t EvenUpTo(int n) {
    return n < 0 ? 0 : (1u << n) | EvenUpTo(n - 2);
}

using S = HpglSyntax;
// Besides being a group size, this value makes DecodeHpgl speak of coordinate pairs in its error
// message.
constexpr uint32_t kPairs = 2;
constexpr uint32_t kBezierPoints = 6;

// Letters must be upper case, since DecodeHpgl raises the mnemonic before the lookup. The last
// column is read only for Numbers, as a mask, and for Groups, as a divisor that must not be 0; the
// other syntaxes leave it at 0. Masks must keep bit 31 clear, because DecodeHpgl uses that bit for
// all counts of 31 and more.
constexpr HpglEntry kInstructions[] = {
    {"AA", "arc absolute", S::Numbers, Counts(3, 4)},
    {"AC", "anchor corner", S::Numbers, Counts(0, 2)},
    {"AD", "alternate font", S::Numbers, EvenUpTo(14)},
    {"AR", "arc relative", S::Numbers, Counts(3, 4)},
    {"AT", "three-point arc absolute", S::Numbers, Counts(4, 5)},
    {"BL", "buffer label", S::BufferLabel, 0},
    {"BP", "begin plot", S::Numbers, EvenUpTo(8)},
    {"BR", "Bezier curves relative", S::Groups, kBezierPoints},
    {"BZ", "Bezier curves absolute", S::Groups, kBezierPoints},
    {"CI", "circle", S::Numbers, Counts(1, 2)},
    {"CP", "character plot", S::Numbers, Counts(0, 2)},
    {"DF", "default values", S::Numbers, Counts(0)},
    {"DI", "label direction", S::Numbers, Counts(0, 2)},
    {"DR", "relative label direction", S::Numbers, Counts(0, 2)},
    {"DV", "vertical labels", S::Numbers, UpTo(2)},
    {"EA", "edge rectangle absolute", S::Numbers, Counts(2)},
    {"EP", "edge polygon", S::Numbers, Counts(0)},
    {"ER", "edge rectangle relative", S::Numbers, Counts(2)},
    {"EW", "edge wedge", S::Numbers, Counts(3, 4)},
    {"FP", "fill polygon", S::Numbers, UpTo(1)},
    {"FT", "fill type", S::Numbers, UpTo(3)},
    {"IN", "initialise", S::Numbers, Counts(0)},
    {"IP", "scaling points", S::Numbers, Counts(0, 2, 4)},
    {"IW", "clip window", S::Numbers, Counts(0, 4)},
    {"LA", "line ends and joins", S::Numbers, EvenUpTo(6)},
    {"LB", "label", S::Label, 0},
    {"LM", "label mode", S::Numbers, UpTo(2)},
    {"LO", "label origin", S::Numbers, UpTo(1)},
    {"LT", "line type", S::Numbers, UpTo(3)},
    {"MC", "merge control", S::Numbers, UpTo(2)},
    {"NP", "number of pens", S::Numbers, UpTo(1)},
    {"PA", "plot absolute", S::Groups, kPairs},
    {"PC", "pen colour", S::Numbers, Counts(0, 1, 4)},
    {"PD", "pen down", S::Groups, kPairs},
    {"PE", "polyline", S::Polyline, 0},
    {"PG", "page advance", S::Numbers, UpTo(1)},
    {"PM", "polygon mode", S::Numbers, UpTo(1)},
    {"PP", "pixel placement", S::Numbers, UpTo(1)},
    {"PR", "plot relative", S::Groups, kPairs},
    {"PS", "page size", S::Numbers, UpTo(2)},
    {"PU", "pen up", S::Groups, kPairs},
    {"PW", "pen width", S::Numbers, UpTo(2)},
    {"RA", "fill rectangle absolute", S::Numbers, Counts(2)},
    {"RF", "raster fill pattern", S::RasterFill, 0},
    {"RO", "rotate coordinates", S::Numbers, UpTo(1)},
    {"RR", "fill rectangle", S::Numbers, Counts(2)},
    {"RT", "three-point arc relative", S::Numbers, Counts(4, 5)},
    {"SA", "select alternate font", S::Numbers, Counts(0)},
    {"SC", "scale", S::Numbers, Counts(0, 4, 5, 7)},
    {"SD", "standard font", S::Numbers, EvenUpTo(14)},
    {"SI", "character size (cm)", S::Numbers, Counts(0, 2)},
    {"SL", "character slant", S::Numbers, UpTo(1)},
    {"SP", "select pen", S::Numbers, UpTo(1)},
    {"SR", "relative character size", S::Numbers, Counts(0, 2)},
    {"SS", "select standard font", S::Numbers, Counts(0)},
    {"TR", "transparency", S::Numbers, UpTo(1)},
    {"UL", "user line type", S::Numbers, UpTo(21)},
    {"WG", "fill wedge", S::Numbers, Counts(3, 4)},
    {"WU", "pen width unit", S::Numbers, UpTo(1)},
};

bool IsLetter(int byte) {
    return (byte >= 'A' && byte <= 'Z') || (byte >= 'a' && byte <= 'z');
}
bool IsDigit(int byte) {
    return byte >= '0' && byte <= '9';
}
bool IsSpace(int byte) {
    return byte == ' ' || byte == '\t' || byte == '\r' || byte == '\n';
}
bool StartsNumber(int byte) {
    return IsDigit(byte) || byte == '+' || byte == '-' || byte == '.';
}
int Upper(int byte) {
    return byte >= 'a' ? byte - 0x20 : byte;
}

void SkipSpaces(ByteReader& reader) {
    while (IsSpace(reader.Peek())) {
        reader.Advance();
    }
}

// Reads an optional sign, then digits with at most one point, and converts them with from_chars.
// Exponents are not read: in 1E5 the number ends at the E, which Numbers then takes for the start
// of a mnemonic.
double HpglNumber(ByteReader& reader, const std::string& name) {
    const std::size_t start = reader.offset();
    std::string text;
    if (reader.Peek() == '+' || reader.Peek() == '-') {
        if (reader.Peek() == '-') {
            text += '-';
        }
        // The plus sign is passed over without being stored, because from_chars accepts only a
        // leading minus.
        reader.Advance();
    }
    bool digits = false;
    bool point = false;
    for (;;) {
        const int byte = reader.Peek();
        if (IsDigit(byte)) {
            digits = true;
        } else if (byte == '.' && !point) {
            point = true;
        } else {
            // A second point ends the number rather than failing, so 1.5.25 reads as 1.5 followed
            // by .25.
            break;
        }
        if (text.size() == kMaxNumberLength) {
            reader.Fail(start, "number too long in " + name);
        }
        text += static_cast<char>(byte);
        reader.Advance();
    }
    double value = 0;
    // A lone sign or point has no digits and is refused here.
    if (!digits ||
        std::from_chars(text.data(), text.data() + text.size(), value).ec != std::errc()) {
        reader.Fail(start, "expected a number in " + name);
    }
    if (std::fabs(value) > kMaxMagnitude) {
        reader.Fail(start, name + " parameter out of range (beyond 2^30)");
    }
    return value;
}

// Numbers separated by commas or spaces, up to whatever ends the instruction: ';', the next
// mnemonic, an escape, a sentence or the end of the job.
void Numbers(ByteReader& reader, Command& command, const std::string& name) {
    SkipSpaces(reader);
    // A separator is optional when the next number shows its own start: 10-5 gives 10 and -5.
    while (StartsNumber(reader.Peek())) {
        command.params.push_back({HpglNumber(reader, name), true});
        SkipSpaces(reader);
        if (reader.Skip(",")) {
            SkipSpaces(reader);
            // A comma promises another number, so a trailing comma as in PA1,2,; is an error.
            if (!StartsNumber(reader.Peek())) {
                reader.Fail("expected a number after ',' in " + name + ", found " +
                            DescribeByte(reader.Peek()));
            }
        }
    }
    // A negative value means the end of the job. It passes here so that EndInstruction can report
    // the instruction as cut off.
    const int next = reader.Peek();
    if (next != ';' && next != 0x1B && next != 0x07 && next != '*' && next >= 0 &&
        !IsLetter(next)) {
        reader.Fail("unexpected " + DescribeByte(next) + " in the parameters of " + name);
    }
}

bool IsWhole(double value, double min, double max) {
    return value == std::floor(value) && value >= min && value <= max;
}

// Accepts no parameters, an index alone, or a full pattern. For a width of 4 and a height of 2
// that is 3 + 8 = 11 numbers; any other count fails.
void CheckRasterFill(ByteReader& reader, const Command& command, const std::string& name) {
    const std::size_t count = command.params.size();
    if (count <= 1) {
        return;
    }
    const double width = command.params.size() > 1 ? command.params[1].value : 0;
    const double height = command.params.size() > 2 ? command.params[2].value : 0;
    if (count < 3 || !IsWhole(width, 1, kMaxRasterFillSide) ||
        !IsWhole(height, 1, kMaxRasterFillSide)) {
        reader.Fail(command.offset, name + " expects an index, a width and a height of 1 to 255");
    }
    // Both sides are known to be whole and at most 255 by now, so the product converts exactly.
    const std::size_t cells = static_cast<std::size_t>(width * height);
    if (count != 3 + cells) {
        reader.Fail(command.offset, name + " " + std::to_string(static_cast<int>(width)) + " x " +
                                        std::to_string(static_cast<int>(height)) + " expects " +
                                        std::to_string(cells) + " pens, found " +
                                        std::to_string(count - 3));
    }
}

// Reads up to the terminator, leaves it out of command.data and then steps over it, so the reader
// ends on the byte after the label.
void Label(ByteReader& reader, Command& command, bool twoByte) {
    const std::size_t start = reader.offset();
    if (twoByte) {
        // The text is walked in steps of two, so the terminator counts only where a pair starts.
        // In 30 00 03 21 00 03 the first 00 03 straddles two pairs and is passed over; the second
        // one ends the label.
        while (!(reader.Peek() == 0 && reader.Peek(1) == kEtx)) {
            if (reader.left() < 2) {
                reader.Fail(command.offset, "expected the two-byte terminator 0x00 0x03 ending "
                                            "the label, but the job ends");
            }
            reader.Advance();
            reader.Advance();
        }
        command.twoByteLabel = true;
    } else {
        while (reader.Peek() != kEtx) {
            if (reader.AtEnd()) {
                reader.Fail(command.offset, "expected ETX ending the label, but the job ends");
            }
            reader.Advance();
        }
    }
    command.data = reader.Slice(start, reader.offset());
    // One step for ETX, and a second one below for the two-byte terminator.
    reader.Advance();
    if (twoByte) {
        reader.Advance();
    }
}

// An instruction ends at ';', an escape, a sentence or the next mnemonic; one that runs into
// the end of the job was cut off.
void EndInstruction(const ByteReader& reader, Command& command, const std::string& name) {
    if (reader.AtEnd()) {
        reader.Fail(command.offset, name + " is cut off: the job ends before ';' or another "
                                           "instruction ends it");
    }
    // The reader still stands on the terminator, so a ';' is not part of the instruction's bytes.
    command.end = reader.offset();
}

// The parameters of an instruction the table does not know, up to what ends it.
void SkipUnknown(ByteReader& reader) {
    // Letters do not stop the skip, unlike in Numbers, because the form of the parameters is not
    // known and a letter may belong to them.
    while (!reader.AtEnd() && reader.Peek() != ';' && reader.Peek() != 0x1B &&
           reader.Peek() != 0x07) {
        reader.Advance();
    }
}

} // namespace

// Expects the code of upper-case letters; returns null for a mnemonic outside the table. The entry
// lives in static storage, so the pointer stays valid.
const HpglEntry* FindHpgl(uint32_t code) {
    for (const HpglEntry& entry : kInstructions) {
        if (HpglCode(entry.letters) == code) {
            return &entry;
        }
    }
    return nullptr;
}

Command DecodeHpgl(ByteReader& reader, bool twoByteLabels) {
    Command command;
    command.kind = Kind::Hpgl;
    command.offset = reader.offset();
    // Mnemonics are accepted in either case and stored in upper case, so pa and PA give the same
    // code and the same name in messages.
    const int first = Upper(reader.Peek());
    const int second = Upper(reader.Peek(1));
    if (!IsLetter(second)) {
        reader.Fail("expected a two-letter HP-GL/2 mnemonic");
    }
    reader.Advance();
    reader.Advance();
    command.code = static_cast<uint32_t>(first) << 8 | static_cast<uint32_t>(second);
    const std::string name = {static_cast<char>(first), static_cast<char>(second)};
    const HpglEntry* entry = FindHpgl(command.code);
    if (entry == nullptr) {
        command.unknown = true;
        SkipUnknown(reader);
        EndInstruction(reader, command, name);
        return command;
    }
    switch (entry->syntax) {
    case S::Numbers:
        Numbers(reader, command, name);
        // Tests the bit of the parameter count. PC has the mask 1 + 2 + 16 = 19, so three
        // parameters give 19 >> 3 = 2, whose low bit is 0, and fail. The count is capped at 31
        // because shifting a 32-bit value by 32 or more is undefined.
        if ((entry->counts >> std::min<std::size_t>(command.params.size(), 31) & 1) == 0) {
            reader.Fail(command.offset, name + " does not take " +
                                            std::to_string(command.params.size()) + " parameters");
        }
        break;
    case S::Groups:
        Numbers(reader, command, name);
        // No numbers at all also pass, as 0 is a multiple of every group size: PD; is valid,
        // PD1,2,3; is not.
        if (command.params.size() % entry->counts != 0) {
            reader.Fail(command.offset,
                        name + " expects " +
                            (entry->counts == kPairs
                                 ? "coordinate pairs"
                                 : "groups of " + std::to_string(entry->counts) + " numbers") +
                            ", found " + std::to_string(command.params.size()) + " numbers");
        }
        break;
    case S::Polyline:
        DecodePolyline(reader, command);
        break;
    case S::BufferLabel:
        // A ';' directly after BL means that there is no text; the reader stays on it and
        // EndInstruction takes over after the switch.
        if (reader.Peek() == ';') {
            break;
        }
        // BL is read byte by byte even when two-byte labels are on.
        Label(reader, command, false);
        command.end = reader.offset();
        return command;
    case S::Label:
        Label(reader, command, twoByteLabels);
        // The terminator has already ended the label, so a job may stop right after it;
        // EndInstruction would refuse that as cut off.
        command.end = reader.offset();
        return command;
    case S::RasterFill:
        Numbers(reader, command, name);
        CheckRasterFill(reader, command, name);
        break;
    }
    EndInstruction(reader, command, name);
    return command;
}

} // namespace tzjobview
