// One decoded command of a plotter job, with the bytes it came from.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace tzjobview {

enum class Kind : uint8_t {
    Qrt,             // "QRT*" in front of a sentence
    Sentence,        // BEL, the sentence name and ";"
    SentenceCommand, // "*" + two letters + parameters + ";"
    Title,           // "*CT" count "," printer name, two zero bytes, document name ";*FF0;"
    Text,            // printable bytes in the RTL context, which the plotter does not print
    Escape,          // one parameter of a PCL/RTL escape sequence (combined ones give several)
    Hpgl,            // an HP-GL/2 instruction
};

// Commands are told apart by a code built from their letters (see the three makers below).
constexpr uint32_t SentenceCode(const char (&letters)[3]) {
    return static_cast<uint32_t>(letters[0]) << 8 | static_cast<uint32_t>(letters[1]);
}
constexpr uint32_t HpglCode(const char (&letters)[3]) {
    return SentenceCode(letters);
}
// ESC, parameterised character, group character (0 for none), final letter (upper case).
constexpr uint32_t EscCode(char parameterised, char group, char letter) {
    return static_cast<uint32_t>(parameterised) << 16 | static_cast<uint32_t>(group) << 8 |
           static_cast<uint32_t>(letter);
}
constexpr uint32_t kResetCode = 'E';

struct Number {
    double value = 0;
    bool present = false; // sentence and escape parameters may be empty
};

// One item of a polyline-encoded (PE) instruction: a coordinate pair or a pen selection.
struct PolylineItem {
    std::size_t offset = 0;
    bool selectsPen = false;
    bool penUp = false;
    bool absolute = false;
    double x = 0; // the pen number when selectsPen
    double y = 0;
};

struct Command {
    Kind kind = Kind::Text;
    uint32_t code = 0;
    std::size_t offset = 0;
    std::size_t end = 0;      // one past the last byte, data included
    std::size_t sequence = 0; // escapes: offset of the ESC that opened the sequence
    bool continues = false;   // escapes: a later pair of the same sequence
    bool more = false;        // escapes: another pair of the same sequence follows
    std::vector<Number> params;
    std::span<const uint8_t> data;     // transfer data, label text, title printer name or text
    std::span<const uint8_t> document; // title block: the document name
    std::vector<PolylineItem> polyline;
    bool twoByteLabel = false; // LB in two-byte label mode: data holds byte pairs
    bool unknown = false;      // an HP-GL/2 instruction outside the table, skipped

    double Param(std::size_t i, double fallback = 0) const {
        return i < params.size() && params[i].present ? params[i].value : fallback;
    }
    bool Has(std::size_t i) const { return i < params.size() && params[i].present; }
};

// The command's name as the listing shows it: "*RM", "ESC*b#W", "PE".
std::string CommandName(const Command& command);

} // namespace tzjobview
